// A group's traits, threat and activation tables, taken from its type.

#include <utility>
#include <vector>

#include "content/KX_EnemyGroupModel.h"

namespace QRN::KX {

// The override replaces the type's traits and does not add to them: type traits 3 with own traits
// 4 give 4, not 7. A group without a type also answers with its own.
EnemyTraitsSet1 KX_EnemyGroupModel::GroupTraits() const {
    if (OverrideTypeTraits || !EnemyType) return TraitsSet1;
    return EnemyType->TraitsSet1;
}

int KX_EnemyGroupModel::MaxUnitCount() const { return EnemyType ? EnemyType->MaxUnitCount : 0; }

float KX_EnemyGroupModel::UnitThreat() const {
    if (!EnemyType) return 0.0f;
    return IsEliteOrUnique() ? EnemyType->UnitThreatElite : EnemyType->UnitThreatReg;
}

float KX_EnemyGroupModel::GroupThreat() const {
    if (!EnemyType) return 0.0f;
    return IsEliteOrUnique() ? EnemyType->TotalGroupThreatElite : EnemyType->TotalGroupThreatReg;
}

// Compares one unit's threat with an even share of the group's: unit 3, group 8 and 4 units give 3
// > 2, so true. The division is done in float, so a count of zero gives infinity or NaN and the
// answer is false for ordinary threats.
bool KX_EnemyGroupModel::IsHighTreatFactor() const {
    return UnitThreat() > GroupThreat() / static_cast<float>(MaxUnitCount());
}

// Rank alone is not enough: UseRegularActivations is true by default, so a type must switch it off
// before its elite groups use the elite tables. Threat does not look at this switch.
bool KX_EnemyGroupModel::UsesEliteTables() const {
    return EnemyType && IsEliteOrUnique() && !EnemyType->UseRegularActivations;
}

namespace {
template <class T>
const std::vector<T>& EmptyList() {
    // Static, because the getters below return references that must outlive the call.
    static const std::vector<T> empty;
    return empty;
}
} // namespace

const std::vector<KX_EnemyActionModel*>& KX_EnemyGroupModel::Actions() const {
    if (!EnemyType) return EmptyList<KX_EnemyActionModel*>();
    return UsesEliteTables() ? EnemyType->ActionsElite : EnemyType->ActionsReg;
}
const std::vector<KX_EnemyBonusModel*>& KX_EnemyGroupModel::Bonus() const {
    if (!EnemyType) return EmptyList<KX_EnemyBonusModel*>();
    return UsesEliteTables() ? EnemyType->BonusElite : EnemyType->BonusReg;
}
const std::vector<KX_EnemyTargetModel*>& KX_EnemyGroupModel::Targets() const {
    if (!EnemyType) return EmptyList<KX_EnemyTargetModel*>();
    return UsesEliteTables() ? EnemyType->TargetsElite : EnemyType->TargetsReg;
}
const std::vector<HeroTraits>& KX_EnemyGroupModel::TargetTraits() const {
    if (!EnemyType) return EmptyList<HeroTraits>();
    return UsesEliteTables() ? EnemyType->TargetTraitsElite : EnemyType->TargetTraitsReg;
}

// Goes by colour value, so ColorMagenta, which has no entry here, gives null.
const char* KX_EnemyGroupModel::ColorName(const Platform::Color& color) {
    const std::pair<Platform::Color, const char*> kNames[] = {
        {ColorGray, "Gray"}, {ColorBlack, "Black"}, {ColorPurple, "Purple"}, {ColorBlue, "Blue"}, {ColorRed, "Red"}};
    for (const auto& [c, name] : kNames)
        if (c == color) return name;
    return nullptr;
}

Platform::Color KX_EnemyGroupModel::GetDefaultColor() const {
    switch (Rank) {
    case GroupRank::Regular:
    case GroupRank::First: return ColorGray;
    case GroupRank::Second: return ColorBlack;
    case GroupRank::Elite:
    case GroupRank::Unique:
    case GroupRank::EliteOnly: return ColorRed;
    }
    // Reached only by a rank value outside the enum, since the switch covers each named rank.
    return ColorMagenta;
}

} // namespace QRN::KX

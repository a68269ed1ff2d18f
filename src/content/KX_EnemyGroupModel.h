#pragma once
// An enemy group card: its type, rank and traits, and the tables it activates with.

#include <vector>

#include "content/ContentBase.h"
#include "content/KX_EnemyTypeModel.h"
#include "content/TraitBits.h"
#include "platform/system/Color.h"
#include "platform/system/EnumNames.h"

namespace QRN::KX {

enum class GroupRank : int { Regular = 0, First = 1, Second = 2, Elite = 3, Unique = 4, EliteOnly = 5 };
PLATFORM_ENUM_NAMES(GroupRank,
    {GroupRank::Regular, "Regular"}, {GroupRank::First, "First"}, {GroupRank::Second, "Second"},
    {GroupRank::Elite, "Elite"}, {GroupRank::Unique, "Unique"}, {GroupRank::EliteOnly, "EliteOnly"})

// Elite, Unique and EliteOnly are the elite side; every other rank is the regular side.
constexpr bool IsEliteSide(GroupRank rank) {
    return rank == GroupRank::Elite || rank == GroupRank::Unique || rank == GroupRank::EliteOnly;
}

class KX_EnemyGroupModel : public ModelBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_EnemyGroupModel")
public:
    static constexpr Platform::Color ColorRed{0.5803922f, 0.105882354f, 0.11372549f, 1.0f};
    static constexpr Platform::Color ColorBlack{0.13333334f, 0.13333334f, 0.13333334f, 1.0f};
    static constexpr Platform::Color ColorGray{0.3647059f, 0.37254903f, 0.38039216f, 1.0f};
    static constexpr Platform::Color ColorPurple{0.5019608f, 0.21960784f, 0.47058824f, 1.0f};
    static constexpr Platform::Color ColorBlue{0.0f, 0.48235294f, 0.60784316f, 1.0f};
    static constexpr Platform::Color ColorMagenta{1.0f, 0.0f, 1.0f, 1.0f};
    // The name a group colour goes by in the pictures' names (the interface's "group_<name>" in
    // lower case, the board's "EnemyGroup_<name>"); null for a colour no group takes.
    static const char* ColorName(const Platform::Color& color);

    KX_EnemyTypeModel* EnemyType = nullptr;
    GroupRank Rank = GroupRank::Regular;
    bool OverrideTypeTraits = false;
    EnemyTraitsSet1 TraitsSet1 = static_cast<EnemyTraitsSet1>(0);
    bool IsSharingMiniature = false;
    KX_EnemyGroupModel* SharedMiniatureModel = nullptr;

    bool IsElite() const { return Rank == GroupRank::Elite; }
    bool IsEliteOnly() const { return Rank == GroupRank::EliteOnly; }
    bool IsEliteOrUnique() const { return IsEliteSide(Rank); }

    // The traits the group answers with: its own when it overrides the type's.
    EnemyTraitsSet1 GroupTraits() const;
    int MaxUnitCount() const;
    float UnitThreat() const;
    float GroupThreat() const;
    bool IsHighTreatFactor() const;

    const std::vector<KX_EnemyActionModel*>& Actions() const;
    const std::vector<KX_EnemyBonusModel*>& Bonus() const;
    const std::vector<KX_EnemyTargetModel*>& Targets() const;
    const std::vector<HeroTraits>& TargetTraits() const;

    bool HasAnyTraits(EnemyTraitsSet1 mask) const { return TraitBits::HasAny(GroupTraits(), mask); }
    bool HasAllTraits(EnemyTraitsSet1 mask) const { return TraitBits::HasAll(GroupTraits(), mask); }
    Platform::Color GetDefaultColor() const;

private:
    bool UsesEliteTables() const;
};
PLATFORM_JSON_RECORD(KX_EnemyGroupModel, EnemyType, Rank, OverrideTypeTraits, TraitsSet1, IsSharingMiniature,
                     SharedMiniatureModel)

} // namespace QRN::KX

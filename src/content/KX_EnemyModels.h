/*
 * Describes enemy content as plain records that the JSON macros fill field by field. A group card
 * points to its type and takes counts, threat and activation tables from it, choosing the regular
 * or the elite half by rank. Traits come from the type too, unless the group overrides them.
 * Actions, bonuses, targets and surge priorities are small records that carry a text key, some
 * with a range. The filter at the end tests a group through the same questions the group answers
 * for other callers.
 */
#pragma once
// Enemy content: types with their activation tables, group cards, actions, bonuses, targets,
// surge priorities, and the filter with which scripts pick group models.

#include <string>
#include <vector>

#include "content/ContentBase.h"
#include "platform/system/EnumNames.h"
#include "content/KX_HeroModel.h"
#include "platform/system/Color.h"

namespace QRN::KX {

// The ranks are not ordered by strength for comparisons; ask IsEliteSide rather than testing for a
// rank of at least Elite.
enum class GroupRank : int { Regular = 0, First = 1, Second = 2, Elite = 3, Unique = 4, EliteOnly = 5 };
// Each trait is one bit so that a field can hold several: Mercenary with Creature is 1 | 8 = 9. A
// new trait needs the next free power of two, 32, and a line in the flag names below.
enum class EnemyTraitsSet1 : int { Mercenary = 1, Hunter = 2, Vorric = 4, Creature = 8, Villain = 16 };
// Bits as well, so that a filter can accept several sizes in one mask.
enum class EnemySize : int { SMALL_1x1 = 1, MEDIUM_1x2 = 2, LARGE_2x2 = 4, HUGE_2x3 = 8 };
PLATFORM_ENUM_NAMES(GroupRank,
    {GroupRank::Regular, "Regular"}, {GroupRank::First, "First"}, {GroupRank::Second, "Second"},
    {GroupRank::Elite, "Elite"}, {GroupRank::Unique, "Unique"}, {GroupRank::EliteOnly, "EliteOnly"})
PLATFORM_FLAG_NAMES(EnemyTraitsSet1,
    {EnemyTraitsSet1::Mercenary, "Mercenary"}, {EnemyTraitsSet1::Hunter, "Hunter"},
    {EnemyTraitsSet1::Vorric, "Vorric"}, {EnemyTraitsSet1::Creature, "Creature"},
    {EnemyTraitsSet1::Villain, "Villain"})
PLATFORM_FLAG_NAMES(EnemySize,
    {EnemySize::SMALL_1x1, "SMALL_1x1"}, {EnemySize::MEDIUM_1x2, "MEDIUM_1x2"}, {EnemySize::LARGE_2x2, "LARGE_2x2"},
    {EnemySize::HUGE_2x3, "HUGE_2x3"})

// Elite, Unique and EliteOnly are the elite side; every other rank is the regular side.
constexpr bool IsEliteSide(GroupRank rank) {
    return rank == GroupRank::Elite || rank == GroupRank::Unique || rank == GroupRank::EliteOnly;
}

class KX_EnemyActionModel : public ModelBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_EnemyActionModel")
public:
    std::string Key;
    // Holds when the record gives no range of its own.
    int DefaultRange = 3;
    std::string SecondaryPriority;
};
// Ties the field names to the JSON record; a field left out of this list is not read or written
// with it.
PLATFORM_JSON_RECORD(KX_EnemyActionModel, Key, DefaultRange, SecondaryPriority)

class KX_EnemyBonusModel : public ModelBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_EnemyBonusModel")
public:
    std::string Key;
    int AdditionalRange = 0;
};
PLATFORM_JSON_RECORD(KX_EnemyBonusModel, Key, AdditionalRange)

class KX_EnemyTargetModel : public ModelBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_EnemyTargetModel")
public:
    std::string Key;
};
PLATFORM_JSON_RECORD(KX_EnemyTargetModel, Key)

class KX_EnemySurgePriorityModel : public ModelBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_EnemySurgePriorityModel")
public:
    std::string Key;
};
PLATFORM_JSON_RECORD(KX_EnemySurgePriorityModel, Key)

class KX_EnemyGroupModel;

// Fields ending in Reg serve groups on the regular side and those ending in Elite the elite side;
// the group model makes that choice, not the type.
class KX_EnemyTypeModel : public ModelBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_EnemyTypeModel")
public:
    std::string KeySingular;
    std::string KeyPlural;
    std::string KeyInstructionsReg;
    std::string KeyInstructionsElite;
    std::string KeySecondaryPriorityOverride;
    bool UseAnArticle = false;
    // The divisor in the group's IsHighTreatFactor, so it should be above zero for a type whose
    // threat is compared.
    int MaxUnitCount = 0;
    int MaxInPlayGroupCount = 0;
    // Not in the JSON list below, so reading the type's own record leaves it empty.
    std::vector<KX_EnemyGroupModel*> EnemyGroups;
    RuntimeSprite Icon;
    RuntimeSprite ImagePlacement;
    RuntimeTexture Portrait;
    std::vector<RuntimeAudioClip> RevealSounds;
    float UnitThreatReg = 0.0f;
    float UnitThreatElite = 0.0f;
    // Threat of the whole group, against UnitThreatReg for one unit; the group model compares the
    // two per head.
    float TotalGroupThreatReg = 0.0f;
    float TotalGroupThreatElite = 0.0f;
    float GroupFameReg = 0.0f;
    float GroupFameElite = 0.0f;
    EnemySize Size = EnemySize::SMALL_1x1;
    // The default for each group of this type; a group with OverrideTypeTraits ignores it.
    EnemyTraitsSet1 TraitsSet1 = static_cast<EnemyTraitsSet1>(0);
    std::vector<KX_EnemyActionModel*> ActionsReg;
    std::vector<KX_EnemyBonusModel*> BonusReg;
    std::vector<KX_EnemyTargetModel*> TargetsReg;
    std::vector<HeroTraits> TargetTraitsReg;
    // While true, elite groups also activate from the Reg tables, and the four Elite tables below
    // go unread by the group's getters. Their threat still comes from the Elite fields.
    bool UseRegularActivations = true;
    std::vector<KX_EnemyActionModel*> ActionsElite;
    std::vector<KX_EnemyBonusModel*> BonusElite;
    std::vector<KX_EnemyTargetModel*> TargetsElite;
    std::vector<HeroTraits> TargetTraitsElite;
    std::vector<std::string> SurgePrioritiesReg;
    std::vector<std::string> SurgePrioritiesElite;

    // Asks about the type alone; the group's methods of the same name respect its override.
    bool HasAllTraits(EnemyTraitsSet1 mask) const { return TraitBits::HasAll(TraitsSet1, mask); }
    bool HasAnyTraits(EnemyTraitsSet1 mask) const { return TraitBits::HasAny(TraitsSet1, mask); }
    void UnloadRuntimeAssets();
};
// Pointer fields such as ActionsReg belong to the list too, while EnemyGroups stays out of it.
PLATFORM_JSON_RECORD(KX_EnemyTypeModel, KeySingular, KeyPlural, KeyInstructionsReg, KeyInstructionsElite,
                     KeySecondaryPriorityOverride, UseAnArticle, MaxUnitCount, MaxInPlayGroupCount, Icon,
                     ImagePlacement, Portrait, RevealSounds, UnitThreatReg, UnitThreatElite, TotalGroupThreatReg,
                     TotalGroupThreatElite, GroupFameReg, GroupFameElite, Size, TraitsSet1, ActionsReg, BonusReg,
                     TargetsReg, TargetTraitsReg, UseRegularActivations, ActionsElite, BonusElite, TargetsElite,
                     TargetTraitsElite, SurgePrioritiesReg, SurgePrioritiesElite)

class KX_EnemyGroupModel : public ModelBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_EnemyGroupModel")
public:
    static constexpr Platform::Color ColorRed{0.5803922f, 0.105882354f, 0.11372549f, 1.0f};
    static constexpr Platform::Color ColorBlack{0.13333334f, 0.13333334f, 0.13333334f, 1.0f};
    static constexpr Platform::Color ColorGray{0.3647059f, 0.37254903f, 0.38039216f, 1.0f};
    static constexpr Platform::Color ColorPurple{0.5019608f, 0.21960784f, 0.47058824f, 1.0f};
    static constexpr Platform::Color ColorBlue{0.0f, 0.48235294f, 0.60784316f, 1.0f};
    static constexpr Platform::Color ColorMagenta{1.0f, 0.0f, 1.0f, 1.0f};

    // Not owned through this pointer, and may be null; the group's getters then answer with zero
    // or an empty list.
    KX_EnemyTypeModel* EnemyType = nullptr;
    GroupRank Rank = GroupRank::Regular;
    bool OverrideTypeTraits = false;
    // Counts only with OverrideTypeTraits set or without a type; read GroupTraits() to get the
    // traits in force.
    EnemyTraitsSet1 TraitsSet1 = static_cast<EnemyTraitsSet1>(0);
    bool IsSharingMiniature = false;
    KX_EnemyGroupModel* SharedMiniatureModel = nullptr;

    // True for the Elite rank alone. For the choice of threat or tables use IsEliteOrUnique, which
    // also takes in Unique and EliteOnly.
    bool IsElite() const { return Rank == GroupRank::Elite; }
    bool IsEliteOnly() const { return Rank == GroupRank::EliteOnly; }
    bool IsEliteOrUnique() const { return IsEliteSide(Rank); }

    // The traits the group answers with: its own when it overrides the type's.
    EnemyTraitsSet1 GroupTraits() const;
    int MaxUnitCount() const;
    // Picks the type's regular or elite figure by rank; 0 without a type.
    float UnitThreat() const;
    float GroupThreat() const;
    bool IsHighTreatFactor() const;

    // This and the next three return references into the type's own lists, so the type must
    // outlive their use.
    const std::vector<KX_EnemyActionModel*>& Actions() const;
    const std::vector<KX_EnemyBonusModel*>& Bonus() const;
    const std::vector<KX_EnemyTargetModel*>& Targets() const;
    const std::vector<HeroTraits>& TargetTraits() const;

    // Goes through GroupTraits(), so a type with Hunter is not matched when the group overrides
    // its traits with Villain.
    bool HasAnyTraits(EnemyTraitsSet1 mask) const { return TraitBits::HasAny(GroupTraits(), mask); }
    bool HasAllTraits(EnemyTraitsSet1 mask) const { return TraitBits::HasAll(GroupTraits(), mask); }
    // Derived from Rank alone: gray for Regular and First, black for Second, red for the elite
    // side.
    Platform::Color GetDefaultColor() const;

private:
    // Elite rank with a type whose UseRegularActivations is off; the four list getters share this
    // one test so that they stay on the same side.
    bool UsesEliteTables() const;
};
PLATFORM_JSON_RECORD(KX_EnemyGroupModel, EnemyType, Rank, OverrideTypeTraits, TraitsSet1, IsSharingMiniature,
                     SharedMiniatureModel)

struct KX_EnemyGroupFilter {
    // Default is IncludeElites, which leaves rank out of the decision.
    enum class EliteOptions : int { NoElites = 0, IncludeElites = 1, OnlyElites = 2 };

    // One shared bit satisfies this mask, while the next one needs all its bits: with mask 3, a
    // group with trait 1 passes here and fails there.
    EnemyTraitsSet1 MustHaveAnyFromSet1 = static_cast<EnemyTraitsSet1>(0);
    EnemyTraitsSet1 MustHaveAllFromSet1 = static_cast<EnemyTraitsSet1>(0);
    EnemyTraitsSet1 ExcludeAllFromSet1 = static_cast<EnemyTraitsSet1>(0);
    EliteOptions Elites = EliteOptions::IncludeElites;
    EnemySize Size = static_cast<EnemySize>(0);

    bool MeetsCriteria(const KX_EnemyGroupModel* groupModel) const;
};

} // namespace QRN::KX

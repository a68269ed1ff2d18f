/*
 * Describes an enemy type as a record read from JSON, with paired regular and elite figures and
 * activation tables. The type only stores both halves; a group card that points to it chooses
 * between them by its rank and UseRegularActivations. Traits and sizes are bit flags, so filters
 * and trait tests can combine them in one mask. Action, bonus and target lists hold pointers to
 * records kept elsewhere.
 */
#pragma once
// An enemy type with its activation tables, threat, fame, size and traits.

#include <string>
#include <vector>

#include "content/ContentBase.h"
#include "content/KX_EnemyActionModel.h"
#include "content/KX_EnemyBonusModel.h"
#include "content/KX_EnemyTargetModel.h"
#include "content/KX_HeroModel.h"
#include "content/TraitBits.h"
#include "platform/system/EnumNames.h"

namespace QRN::KX {

// One bit per trait, so Hunter with Villain is 2 | 16 = 18; a new value must be an unused power of
// two.
enum class EnemyTraitsSet1 : int { Mercenary = 1, Hunter = 2, Vorric = 4, Creature = 8, Villain = 16 };
// A type carries one size, but a filter may join several bits.
enum class EnemySize : int { SMALL_1x1 = 1, MEDIUM_1x2 = 2, LARGE_2x2 = 4, HUGE_2x3 = 8 };
PLATFORM_FLAG_NAMES(EnemyTraitsSet1,
    {EnemyTraitsSet1::Mercenary, "Mercenary"}, {EnemyTraitsSet1::Hunter, "Hunter"},
    {EnemyTraitsSet1::Vorric, "Vorric"}, {EnemyTraitsSet1::Creature, "Creature"},
    {EnemyTraitsSet1::Villain, "Villain"})
PLATFORM_FLAG_NAMES(EnemySize,
    {EnemySize::SMALL_1x1, "SMALL_1x1"}, {EnemySize::MEDIUM_1x2, "MEDIUM_1x2"}, {EnemySize::LARGE_2x2, "LARGE_2x2"},
    {EnemySize::HUGE_2x3, "HUGE_2x3"})

class KX_EnemyGroupModel;

class KX_EnemyTypeModel : public ModelBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_EnemyTypeModel")
public:
    std::string KeySingular;
    std::string KeyPlural;
    std::string KeyInstructionsReg;
    std::string KeyInstructionsElite;
    std::string KeySecondaryPriorityOverride;
    bool UseAnArticle = false;
    // Group code divides the group threat by this count.
    int MaxUnitCount = 0;
    int MaxInPlayGroupCount = 0;
    // Absent from the JSON list below, so this record's own data does not fill it.
    std::vector<KX_EnemyGroupModel*> EnemyGroups;
    RuntimeSprite Icon;
    RuntimeSprite ImagePlacement;
    RuntimeTexture Portrait;
    std::vector<RuntimeAudioClip> RevealSounds;
    float UnitThreatReg = 0.0f;
    float UnitThreatElite = 0.0f;
    float TotalGroupThreatReg = 0.0f;
    float TotalGroupThreatElite = 0.0f;
    float GroupFameReg = 0.0f;
    float GroupFameElite = 0.0f;
    // Starts as the smallest size, not zero, so a type that gives none still passes a filter
    // asking for small ones.
    EnemySize Size = EnemySize::SMALL_1x1;
    EnemyTraitsSet1 TraitsSet1 = static_cast<EnemyTraitsSet1>(0);
    std::vector<KX_EnemyActionModel*> ActionsReg;
    std::vector<KX_EnemyBonusModel*> BonusReg;
    std::vector<KX_EnemyTargetModel*> TargetsReg;
    std::vector<HeroTraits> TargetTraitsReg;
    // True makes elite groups use the Reg tables as well; set it to false for the Elite tables to
    // take effect.
    bool UseRegularActivations = true;
    std::vector<KX_EnemyActionModel*> ActionsElite;
    std::vector<KX_EnemyBonusModel*> BonusElite;
    std::vector<KX_EnemyTargetModel*> TargetsElite;
    std::vector<HeroTraits> TargetTraitsElite;
    std::vector<std::string> SurgePrioritiesReg;
    std::vector<std::string> SurgePrioritiesElite;

    // Looks at the type's own traits, without any override a group may carry.
    bool HasAllTraits(EnemyTraitsSet1 mask) const { return TraitBits::HasAll(TraitsSet1, mask); }
    bool HasAnyTraits(EnemyTraitsSet1 mask) const { return TraitBits::HasAny(TraitsSet1, mask); }
    // Unloads the two sprites and the portrait where they have a path; RevealSounds are left
    // alone.
    void UnloadRuntimeAssets();
};
// A new field must be named here as well to take part in reading and writing.
PLATFORM_JSON_RECORD(KX_EnemyTypeModel, KeySingular, KeyPlural, KeyInstructionsReg, KeyInstructionsElite,
                     KeySecondaryPriorityOverride, UseAnArticle, MaxUnitCount, MaxInPlayGroupCount, Icon,
                     ImagePlacement, Portrait, RevealSounds, UnitThreatReg, UnitThreatElite, TotalGroupThreatReg,
                     TotalGroupThreatElite, GroupFameReg, GroupFameElite, Size, TraitsSet1, ActionsReg, BonusReg,
                     TargetsReg, TargetTraitsReg, UseRegularActivations, ActionsElite, BonusElite, TargetsElite,
                     TargetTraitsElite, SurgePrioritiesReg, SurgePrioritiesElite)

} // namespace QRN::KX

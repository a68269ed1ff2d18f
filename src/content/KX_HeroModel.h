#pragma once
// Heroes with their class skills, allies, and the hero trait filter of script actions.

#include <string>
#include <vector>

#include "content/ContentBase.h"
#include "platform/system/EnumNames.h"
#include "content/KX_InventoryItemModel.h"

namespace QRN::KX {

// Bit-set helpers shared by every trait rule.
namespace TraitBits {
template <class E>
constexpr int Bits(E e) { return static_cast<int>(e); }
template <class E>
constexpr bool HasAny(E have, E t) { return (Bits(have) & Bits(t)) != 0; }
template <class E>
constexpr bool HasAll(E have, E t) { return (Bits(have) & Bits(t)) == Bits(t); }
// Exclude sharing a bit rejects; a non-zero any must share one; a non-zero all must be contained.
template <class E>
constexpr bool MeetsCriteria(E have, E any, E all, E exclude) {
    if (Bits(exclude) != 0 && HasAny(have, exclude)) return false;
    if (Bits(any) != 0 && !HasAny(have, any)) return false;
    if (Bits(all) != 0 && !HasAll(have, all)) return false;
    return true;
}
} // namespace TraitBits

class KX_SkillModel : public ModelBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_SkillModel")
public:
    enum class SkillExceptions : int { IsArmor = 1, IsAccessory = 2, IsWeapon = 4 };

    std::string NameKey;
    int Cost = 0;
    SkillExceptions Exceptions = static_cast<SkillExceptions>(0);
    bool IsReplacementSkill = false;
    std::string ReplacementSkillKey;

    bool HasAny(SkillExceptions e) const { return TraitBits::HasAny(Exceptions, e); }
    bool HasAll(SkillExceptions e) const { return TraitBits::HasAll(Exceptions, e); }
};
PLATFORM_JSON_RECORD(KX_SkillModel, NameKey, Cost, Exceptions, IsReplacementSkill, ReplacementSkillKey)
PLATFORM_FLAG_NAMES(KX_SkillModel::SkillExceptions,
    {KX_SkillModel::SkillExceptions::IsArmor, "IsArmor"}, {KX_SkillModel::SkillExceptions::IsAccessory, "IsAccessory"},
    {KX_SkillModel::SkillExceptions::IsWeapon, "IsWeapon"})

class KX_HeroModel : public ModelBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_HeroModel")
public:
    enum class CharacterGender : int { Male = 0, Female = 1 };
    enum class HeroTraits : int { Hero = 1, Ally = 2, HeavyWeapon = 4, Leader = 8, Hulmar = 16 };

    std::string NameKey;
    RuntimeSprite Icon;
    RuntimeTexture Portrait;
    std::vector<KX_InventoryItemModel*> StartingItems;
    std::vector<KX_SkillModel*> Skills;
    CharacterGender Gender = CharacterGender::Male;
    WeaponTraits WeaponType = WeaponTraits::None;
    HeroTraits Traits = static_cast<HeroTraits>(0);

    bool IsUsingMelee() const { return WeaponType == WeaponTraits::Melee; }
    bool IsUsingLongRange() const { return WeaponType == WeaponTraits::Ranged_Long; }
    bool IsUsingPistol() const { return WeaponType == WeaponTraits::Ranged_Pistol; }

    bool HasAny(HeroTraits t) const { return TraitBits::HasAny(Traits, t); }
    bool HasAll(HeroTraits t) const { return TraitBits::HasAll(Traits, t); }
    bool MeetsCriteria(HeroTraits any, HeroTraits all, HeroTraits exclude) const {
        return TraitBits::MeetsCriteria(Traits, any, all, exclude);
    }

    bool CanUseWeaponType(const KX_InventoryItemModel* weapon) const;
    KX_SkillModel* GetSkill(int skillId) const;
    void GetSkillsAtLevel(int level, KX_SkillModel*& skillA, KX_SkillModel*& skillB) const;
    void UnloadRuntimeAssets();
};
PLATFORM_JSON_RECORD(KX_HeroModel, NameKey, Icon, Portrait, StartingItems, Skills, Gender, WeaponType, Traits)
PLATFORM_ENUM_NAMES(KX_HeroModel::CharacterGender,
    {KX_HeroModel::CharacterGender::Male, "Male"}, {KX_HeroModel::CharacterGender::Female, "Female"})
PLATFORM_FLAG_NAMES(KX_HeroModel::HeroTraits,
    {KX_HeroModel::HeroTraits::Hero, "Hero"}, {KX_HeroModel::HeroTraits::Ally, "Ally"},
    {KX_HeroModel::HeroTraits::HeavyWeapon, "HeavyWeapon"}, {KX_HeroModel::HeroTraits::Leader, "Leader"},
    {KX_HeroModel::HeroTraits::Hulmar, "Hulmar"})

using HeroTraits = KX_HeroModel::HeroTraits;

struct KX_HeroFilter {
    HeroTraits Any = static_cast<HeroTraits>(0);
    HeroTraits All = static_cast<HeroTraits>(0);
    HeroTraits Exclude = static_cast<HeroTraits>(0);

    bool MeetsCriteria(const KX_HeroModel& hero) const { return hero.MeetsCriteria(Any, All, Exclude); }
};

class KX_AllyModel : public ModelBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_AllyModel")
public:
    bool IsElite = false;
    bool IsUnique = true;
    bool HasEncounter = false;
    bool CanBeGained = true;
    std::string NameKey;
    RuntimeSprite Icon;
    RuntimeSprite ImagePlacement;
    HeroTraits Traits = static_cast<HeroTraits>(0);
    float ThreatCost = 0.0f;

    bool HasAny(HeroTraits t) const { return TraitBits::HasAny(Traits, t); }
    bool HasAll(HeroTraits t) const { return TraitBits::HasAll(Traits, t); }
};
PLATFORM_JSON_RECORD(KX_AllyModel, IsElite, IsUnique, HasEncounter, CanBeGained, NameKey, Icon, ImagePlacement, Traits,
                     ThreatCost)

} // namespace QRN::KX

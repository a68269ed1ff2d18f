/*
 * Holds a hero's content data and answers questions about it. The inline tests compare the weapon
 * class for equality and hand trait masks to TraitBits, while the source file decides which
 * weapons fit and finds skills by id or by cost. Both kinds of weapon check read WeaponType, so
 * the class set there steers them together. Items and skills are held as raw pointers that this
 * class does not delete.
 */
#pragma once
// A hero: its starting items, class skills, weapon class and traits.

#include <string>
#include <vector>

#include "content/ContentBase.h"
#include "content/KX_InventoryItemModel.h"
#include "content/KX_SkillModel.h"
#include "content/TraitBits.h"
#include "platform/system/EnumNames.h"

namespace QRN::KX {

class KX_HeroModel : public ModelBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_HeroModel")
public:
    enum class CharacterGender : int { Male = 0, Female = 1 };
    // Each value is one bit, so traits combine: Hero with Leader is 1 + 8 = 9. A new trait needs
    // the next free bit, 32.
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
    // Exact match: a hero of the general Ranged class is neither long range nor pistol here.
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

} // namespace QRN::KX

/*
 * Holds an item card's content data and sorts cards into kinds. Type comes first: the tests let
 * WeaponType count only for a weapon and ModType only for a modification. IsRangedClass is the one
 * place that says which weapon classes are ranged; the ranged weapon test, the card colour and the
 * wider part of the hero's weapon check go through it. GetColor and GetDeckKey turn the same
 * fields into a tint and a text key.
 */
#pragma once
// An item card of the armory and the reward decks.

#include <cstdint>
#include <string>

#include "content/ContentBase.h"
#include "platform/system/EnumNames.h"

namespace QRN::KX {

enum class ItemType : int { Weapon = 0, Modification = 1, Other = 2, RewardSkill = 3, Armor = 4, Accessory = 5 };
// These are not bit flags: Ranged_Long is 5, which shares bits with both Melee (1) and
// Ranged_Pistol (4), so compare with == and not with a mask.
enum class WeaponTraits : int { None = 0, Melee = 1, Ranged = 2, Ranged_Pistol = 4, Ranged_Long = 5 };
// Zero has no enumerator here, but the name table below calls it None and it is the default of
// ModType.
enum class ModTraits : int { Melee = 1, Ranged = 2 };
enum class ItemDeck : int { Level1 = 0, Level2 = 1, Level3 = 2, Reward = 3, Hero = 4, Raid = 5 };
PLATFORM_ENUM_NAMES(ItemType,
    {ItemType::Weapon, "Weapon"}, {ItemType::Modification, "Modification"}, {ItemType::Other, "Other"},
    {ItemType::RewardSkill, "RewardSkill"}, {ItemType::Armor, "Armor"}, {ItemType::Accessory, "Accessory"})
PLATFORM_ENUM_NAMES(WeaponTraits,
    {WeaponTraits::None, "None"}, {WeaponTraits::Melee, "Melee"}, {WeaponTraits::Ranged, "Ranged"},
    {WeaponTraits::Ranged_Pistol, "Ranged_Pistol"}, {WeaponTraits::Ranged_Long, "Ranged_Long"})
PLATFORM_ENUM_NAMES(ModTraits, {ModTraits{0}, "None"}, {ModTraits::Melee, "Melee"}, {ModTraits::Ranged, "Ranged"})
PLATFORM_ENUM_NAMES(ItemDeck,
    {ItemDeck::Level1, "Level1"}, {ItemDeck::Level2, "Level2"}, {ItemDeck::Level3, "Level3"},
    {ItemDeck::Reward, "Reward"}, {ItemDeck::Hero, "Hero"}, {ItemDeck::Raid, "Raid"})

// An 8-bit RGBA tint.
struct ItemColor {
    // The default is the same opaque grey that GetColor uses for cards without a colour of their
    // own.
    uint8_t r = 128, g = 128, b = 128, a = 255;
    bool operator==(const ItemColor&) const = default;
};

class KX_InventoryItemModel : public ModelBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_InventoryItemModel")
public:
    std::string NameKey;
    RuntimeSprite Icon;
    bool IsStartingItem = false;
    ItemType Type = ItemType::Weapon;
    // A default card is a weapon of class None, so it is neither melee nor ranged.
    WeaponTraits WeaponType = WeaponTraits::None;
    ModTraits ModType = static_cast<ModTraits>(0);
    int NumberOfModSlots = 0;
    ItemDeck Deck = ItemDeck::Level1;
    int CostFame = 0;
    int CostBuy = 0;
    int CostSell = 0;

    bool IsWeapon() const { return Type == ItemType::Weapon; }
    bool IsWeaponMelee() const { return IsWeapon() && WeaponType == WeaponTraits::Melee; }
    bool IsWeaponRanged() const { return IsWeapon() && IsRangedClass(WeaponType); }
    bool IsPistol() const { return IsWeapon() && WeaponType == WeaponTraits::Ranged_Pistol; }
    bool IsLongRange() const { return IsWeapon() && WeaponType == WeaponTraits::Ranged_Long; }
    bool IsModification() const { return Type == ItemType::Modification; }
    bool IsModMelee() const { return IsModification() && ModType == ModTraits::Melee; }
    bool IsModRanged() const { return IsModification() && ModType == ModTraits::Ranged; }
    bool IsArmor() const { return Type == ItemType::Armor; }
    bool IsAccessory() const { return Type == ItemType::Accessory; }
    bool IsRewardSkill() const { return Type == ItemType::RewardSkill; }
    bool IsOther() const { return Type == ItemType::Other; }

    // Null for a deck outside the enum.
    const char* GetDeckKey() const;
    ItemColor GetColor() const;
    void UnloadRuntimeAssets();

    static bool IsRangedClass(WeaponTraits w) {
        return w == WeaponTraits::Ranged || w == WeaponTraits::Ranged_Pistol || w == WeaponTraits::Ranged_Long;
    }
};
PLATFORM_JSON_RECORD(KX_InventoryItemModel, NameKey, Icon, IsStartingItem, Type, WeaponType, ModType, NumberOfModSlots,
                     Deck, CostFame, CostBuy, CostSell)

} // namespace QRN::KX

// Deck keys and colours of item cards.

#include "content/KX_InventoryItemModel.h"

namespace QRN::KX {

const char* KX_InventoryItemModel::GetDeckKey() const {
    // With no default case, a compiler that warns about unhandled enum values can point out a deck
    // added without a key.
    switch (Deck) {
    case ItemDeck::Level1: return "UI_DECK_LEVEL_1";
    case ItemDeck::Level2: return "UI_DECK_LEVEL_2";
    case ItemDeck::Level3: return "UI_DECK_LEVEL_3";
    case ItemDeck::Reward: return "UI_DECK_REWARD";
    case ItemDeck::Hero: return "UI_DECK_HERO";
    case ItemDeck::Raid: return "UI_DECK_RAID";
    }
    return nullptr;
}

ItemColor KX_InventoryItemModel::GetColor() const {
    constexpr ItemColor kMelee{210, 101, 46, 255};
    constexpr ItemColor kRanged{46, 47, 210, 255};
    constexpr ItemColor kReward{153, 125, 58, 255};
    constexpr ItemColor kGrey{128, 128, 128, 255};
    // The type is tested before the deck, so a melee weapon from the Reward deck gets the melee
    // colour, not the reward one.
    if (IsModification()) {
        if (ModType == ModTraits::Melee) return kMelee;
        if (ModType == ModTraits::Ranged) return kRanged;
        // Reached, for example, by a modification whose ModType is still 0.
        return kGrey;
    }
    if (IsWeapon()) {
        if (WeaponType == WeaponTraits::Melee) return kMelee;
        if (IsRangedClass(WeaponType)) return kRanged;
        return kGrey;
    }
    // Armor, accessories, reward skills and Other items are coloured by deck alone.
    return (Deck == ItemDeck::Reward || Deck == ItemDeck::Raid) ? kReward : kGrey;
}

void KX_InventoryItemModel::UnloadRuntimeAssets() {
    if (Icon.HasPath()) Icon.Unload();
}

} // namespace QRN::KX

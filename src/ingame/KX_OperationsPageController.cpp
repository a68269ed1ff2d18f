/*
 * Draws and maintains the armory's stock. A draw sorts the unowned items into pools by kind, picks
 * one weapon per price band and one modification per fixed band, and notes a separate extra item
 * for TalaMerrow. The resulting ids are then turned into stock entries, and the extra is added or
 * withdrawn depending on Farwhistle. Picks come from a generator seeded with the stored seed, so
 * the order of the random calls is part of the result. The per-seat categories that steer the
 * pools persist between draws and are rotated separately.
 */
#include "ingame/KX_OperationsPageController.h"

#include <algorithm>
#include <cmath>

#include "content/KX_GameData.h"
#include "content/KX_UserCollectionManager.h"
#include "engine/KX_Campaign.h"
#include "engine/KX_Player.h"
#include "framework/QRNTools.h"
#include "platform/system/TimeSeed.h"
#include "platform/system/Random.h"

namespace QRN::KX {

namespace {

using Items = KX_OperationsPageController::Items;

// Halves to the even neighbour.
int RoundEven(float value) { return static_cast<int>(std::nearbyint(value)); }

// An item may sit in several pools at once, for example as ranged and as pistol, so a picked
// weapon has to be taken out of more than one. The pointers are borrowed from the collection.
struct Pools {
    Items melee, ranged, longRange, pistols, meleeMods, rangedMods;
};

Pools BuildPools() {
    Pools pools;
    for (KX_InventoryItemModel* item : KX_UserCollectionManager::GetItems(true)) {
        // Items the party already holds are left out here, so a draw does not offer them again.
        if (!item || item->IsStartingItem || item->Type == ItemType::RewardSkill || KX_GameData::IsInInventory(item)) continue;
        if (item->IsWeaponMelee()) pools.melee.push_back(item);
        if (item->IsWeaponRanged()) pools.ranged.push_back(item);
        if (item->IsLongRange()) pools.longRange.push_back(item);
        if (item->IsPistol()) pools.pistols.push_back(item);
        if (item->IsModMelee()) pools.meleeMods.push_back(item);
        if (item->IsModRanged()) pools.rangedMods.push_back(item);
    }
    const auto byPrice = [](const KX_InventoryItemModel* a, const KX_InventoryItemModel* b) { return a->CostBuy < b->CostBuy; };
    // The fallback search relies on this ascending order to find the nearest price. The stable
    // sort keeps equal prices in collection order, so a given seed meets the same sequence.
    for (Items* pool : {&pools.melee, &pools.ranged, &pools.longRange, &pools.pistols}) std::stable_sort(pool->begin(), pool->end(), byPrice);
    return pools;
}

// Keeps the order of the remaining items, which the price search needs; an id that is not in the
// list changes nothing.
void RemoveFirst(Items& items, int id) {
    auto it = std::find_if(items.begin(), items.end(), [id](const KX_InventoryItemModel* item) { return item && item->Id() == id; });
    if (it != items.end()) items.erase(it);
}

// A candidate in the band at random, else the nearest price group outside it; -1 for none.
int PickInBand(Items& list, int min, int max, bool includeMax) {
    Items candidates = KX_OperationsPageController::GetItemsWithinPriceRange(list, min, max, includeMax);
    if (!candidates.empty()) return Common::QRNTools::GetRandomElement(candidates)->Id();
    return KX_OperationsPageController::GetFallbackItemId(list, min, max, true);
}

bool IsRaid() {
    KX_Campaign* campaign = KX_Campaign::IsInitialized() ? KX_Campaign::Instance() : nullptr;
    return campaign && campaign->Model && campaign->Model->IsRaid;
}

// Gives a borrowed pointer, or null for an index out of range or an empty seat, so callers check
// it before use.
KX_Player* Seat(int index) {
    KX_GameData::PlayerList* players = KX_GameData::Players();
    if (!players || index < 0 || index >= static_cast<int>(players->size())) return nullptr;
    return (*players)[static_cast<size_t>(index)].get();
}

} // namespace

// The numbers are stored per seat and mapped back to pools in GenerateStoreItemIds, so both places
// must agree. Any other weapon type, None included, yields 4, the general ranged pool.
int KX_OperationsPageController::CategoryFor(WeaponTraits heroWeapon) {
    switch (heroWeapon) {
    case WeaponTraits::Melee: return 1;
    case WeaponTraits::Ranged_Long: return 2;
    case WeaponTraits::Ranged_Pistol: return 3;
    default: return 4;
    }
}

Items KX_OperationsPageController::GetItemsWithinPriceRange(const Items& items, int min, int max, bool includeMax) {
    Items within;
    for (KX_InventoryItemModel* item : items)
        if (item && item->CostBuy >= min && (includeMax ? item->CostBuy <= max : item->CostBuy < max)) within.push_back(item);
    return within;
}

// Expects ascending prices. The first pass walks the reversed list to the dearest price below min;
// the second restores the order and walks to the cheapest price above max. Items sharing that
// price are drawn from at random. With prices 100, 200, 200, 500 and a band of 300 to 400, the
// first pass settles on 200 and picks one of the two.
int KX_OperationsPageController::GetFallbackItemId(Items& items, int min, int max, bool firstPass) {
    std::reverse(items.begin(), items.end());
    std::optional<int> price;
    std::vector<int> collected;
    for (const KX_InventoryItemModel* item : items) {
        if (!item) continue;
        if (!price) {
            const bool outside = firstPass ? item->CostBuy < min : item->CostBuy > max;
            if (!outside) continue;
            price = item->CostBuy;
        } else if (item->CostBuy != *price) {
            continue;
        }
        collected.push_back(item->Id());
    }
    if (!collected.empty()) {
        // Undoes the reversal, so the caller's list leaves in the order it came.
        if (firstPass) std::reverse(items.begin(), items.end());
        return Common::QRNTools::GetRandomElement(collected);
    }
    // The second pass reverses the list back.
    return firstPass ? GetFallbackItemId(items, min, max, false) : -1;
}

// Besides returning the ids, this sets TalaMerrowExtraItemId and may fill in the seed and the
// categories. A slot whose pools are empty is skipped, so the result can be shorter than the
// number of slots.
std::vector<int> KX_OperationsPageController::GenerateStoreItemIds() {
    std::vector<int> result;
    result.reserve(8);
    const bool raid = IsRaid();
    // Zero means no seed yet. A seed already set is kept, so the same seed with the same items,
    // party and categories repeats the draw.
    if (_seed == 0) _seed = Platform::TimeSeed::Next();
    Platform::Random::InitState(static_cast<uint32_t>(_seed));
    const int playerCount = KX_GameData::PlayerCount();
    // No party, no stock; categories missing or of another party size (an older save) are made
    // from the heroes first, so every slot has its seat's category.
    if (playerCount <= 0) return result;
    if (!_storeItemsCycling || static_cast<int>(_storeItemsCycling->size()) != playerCount) _storeItemsCycling = CategoriesFromHeroes();
    Pools pools = BuildPools();
    // Slots beyond the party wrap round to the first seats: two players in a raid have five weapon
    // slots, taking seats 0, 1, 0, 1, 0.
    const auto category = [this, playerCount](int slot) { return (*_storeItemsCycling)[static_cast<size_t>(slot % playerCount)]; };

    GameFsmVariables* globals = KX_GameData::GlobalVariables();
    const int minValue = globals ? globals->MinWeaponValue() : 0;
    const int maxValue = globals ? globals->MaxWeaponValue() : 0;
    const int weaponSlots = playerCount + (raid ? 3 : 1);
    const float width = weaponSlots > 0 ? static_cast<float>(maxValue - minValue) / static_cast<float>(weaponSlots) : 0.0f;
    for (int slot = 0; slot < weaponSlots; ++slot) {
        // Splits the value range evenly among the slots. From 100 to 500 with three players
        // outside a raid there are four slots of width 100, so slot 1 covers 200 to 300. Both ends
        // count, so neighbouring bands can share an edge price.
        const int low = minValue + RoundEven(width * static_cast<float>(slot));
        const int high = RoundEven(width + static_cast<float>(low));
        const int kind = category(slot);
        Items* list = kind == 1 ? &pools.melee : kind == 2 ? &pools.longRange : kind == 3 ? &pools.pistols : &pools.ranged;
        if (list->empty()) list = &pools.ranged;
        const int id = PickInBand(*list, low, high, true);
        if (id < 0) continue;
        result.push_back(id);
        RemoveFirst(*list, id);
        // A weapon is offered once per draw, whichever pools hold it.
        if (list == &pools.ranged) {
            // The test above looks at the pool and not the kind, because an empty melee,
            // long-range or pistol pool has switched the slot to ranged.
            RemoveFirst(pools.longRange, id);
            RemoveFirst(pools.pistols, id);
        } else if (kind == 2 || kind == 3) {
            RemoveFirst(pools.ranged, id);
        }
    }

    struct Band {
        int min, max;
    };
    // The upper end is excluded when picking, so a modification costing 250 belongs to the second
    // band and not the first. The fourth band is reached just in raids.
    const Band modBands[] = {{100, 250}, {250, 350}, {350, 999999}, {100, 999999}};
    const int modSlots = raid ? 4 : 3;
    for (int slot = 0; slot < modSlots; ++slot) {
        Items& list = category(slot) == 1 ? pools.meleeMods : pools.rangedMods;
        const int id = PickInBand(list, modBands[slot].min, modBands[slot].max, false);
        if (id < 0) continue;
        result.push_back(id);
        RemoveFirst(list, id);
    }

    bool hasTalaMerrow = false, hasMeleeHero = false;
    for (int seat = 0; seat < playerCount; ++seat) {
        KX_Player* player = Seat(seat);
        KX_Hero* hero = player ? player->Hero.get() : nullptr;
        if (!hero) continue;
        hasTalaMerrow = hasTalaMerrow || hero->IsTalaMerrow();
        hasMeleeHero = hasMeleeHero || (hero->Model() && hero->Model()->WeaponType == WeaponTraits::Melee);
    }
    if (hasTalaMerrow) {
        // Works on a copy of what the draw left over, so the weapons and modifications picked
        // above are gone from it. Melee items join if some hero fights with a melee weapon.
        Items left = pools.ranged;
        left.insert(left.end(), pools.rangedMods.begin(), pools.rangedMods.end());
        if (hasMeleeHero) {
            left.insert(left.end(), pools.melee.begin(), pools.melee.end());
            left.insert(left.end(), pools.meleeMods.begin(), pools.meleeMods.end());
        }
        Items within = GetItemsWithinPriceRange(left, minValue, maxValue, true);
        // If nothing left lies within the weapon value range, the choice widens to everything
        // left.
        KX_InventoryItemModel* extra = Common::QRNTools::GetRandomElement(within.empty() ? left : within);
        TalaMerrowExtraItemId = extra ? extra->Id() : -1;
    }
    if (raid) result.insert(result.end(), std::begin(kRaidExtraItemIds), std::end(kRaidExtraItemIds));
    return result;
}

// The draw must run first, since filling the stock reads the extra item's id that the draw sets.
void KX_OperationsPageController::InitializeStoreItems() { InitializeStoreItems(GenerateStoreItemIds()); }

void KX_OperationsPageController::InitializeStoreItems(const std::vector<int>& itemIds) {
    if (!_availableStoreItems) _availableStoreItems.emplace().reserve(8);
    _availableStoreItems->clear();
    for (int id : itemIds)
        if (KX_InventoryItemModel* item = KX_UserCollectionManager::GetItem(id, false)) _availableStoreItems->emplace_back(item);
    // Clearing the stock also dropped TalaMerrow's extra item, so it is offered again here if
    // Farwhistle is equipped.
    for (int seat = 0; seat < KX_GameData::PlayerCount(); ++seat) {
        KX_Player* player = Seat(seat);
        if (player && player->Hero && player->Hero->IsTalaMerrow()) FarwhistleSkill(player->HasFarwhistleEquipped());
    }
}

void KX_OperationsPageController::CycleStoreItemTypes() {
    if (_storeItemsCycling && !_storeItemsCycling->empty()) {
        // Rotating through reverse iterators moves each category one seat up and the last to the
        // front: 1, 2, 4 becomes 4, 1, 2. This needs a non-empty list, which the condition
        // ensures.
        std::rotate(_storeItemsCycling->rbegin(), _storeItemsCycling->rbegin() + 1, _storeItemsCycling->rend());
        return;
    }
    _storeItemsCycling = CategoriesFromHeroes();
}

std::vector<int> KX_OperationsPageController::CategoriesFromHeroes() {
    std::vector<int> categories;
    for (int seat = 0; seat < KX_GameData::PlayerCount(); ++seat) {
        KX_Player* player = Seat(seat);
        KX_Hero* hero = player ? player->Hero.get() : nullptr;
        // A seat without a hero still gets an entry, so the list length equals the party size that
        // GenerateStoreItemIds checks for.
        categories.push_back(CategoryFor(hero && hero->Model() ? hero->Model()->WeaponType : WeaponTraits::None));
    }
    return categories;
}

// The seed and the current stock stay as they are; the next draw or cycle makes the categories
// anew.
void KX_OperationsPageController::ClearData() {
    _storeItemsCycling.reset();
    TalaMerrowExtraItemId = -1;
}

// Can be called repeatedly: the item is added when neither the stock nor the party has it, and
// withdrawing an absent item does nothing. Without a stock or a known extra item it returns at
// once.
void KX_OperationsPageController::FarwhistleSkill(bool active) {
    KX_InventoryItemModel* extra = KX_UserCollectionManager::GetItem(TalaMerrowExtraItemId, false);
    if (!_availableStoreItems || !extra) return;
    auto& stock = *_availableStoreItems;
    auto entry = std::find_if(stock.begin(), stock.end(), [extra](const KX_InventoryItem& item) { return item.Model() == extra; });
    if (active) {
        KX_GameData::ItemList* held = KX_GameData::GroupItems();
        const bool partyHolds = held && std::find(held->begin(), held->end(), extra) != held->end();
        if (entry == stock.end() && !partyHolds) stock.emplace_back(extra);
    } else if (entry != stock.end()) {
        stock.erase(entry);
    }
}

void KX_OperationsPageController::UnloadTextures() {
    for (auto& texture : ItemTextures)
        if (texture) texture->SetTexture(nullptr);
}

} // namespace QRN::KX

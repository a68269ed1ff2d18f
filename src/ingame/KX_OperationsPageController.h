#pragma once
// The armory page and its stock: what the armory offers is drawn from the owned items with a
// saved seed, one weapon per price band and hero kind plus modifications in fixed bands, and
// one extra item for TalaMerrow with Farwhistle.

#include <memory>
#include <optional>
#include <vector>

#include "content/KX_InventoryItemModel.h"
#include "engine/KX_InventoryItem.h"
#include "ingame/KX_PageControllerBase.h"
#include "platform/widgets/SpriteWidget.h"

namespace QRN::KX {

class KX_OperationsPageController : public KX_PageControllerBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_OperationsPageController")
public:
    using Items = std::vector<KX_InventoryItemModel*>;
    static constexpr int kRaidExtraItemIds[] = {11, 24, 32, 201, 202};

    // The id of TalaMerrow's extra item; -1 for none.
    int TalaMerrowExtraItemId = -1;
    // The pictures of the page's item views, cleared when the world map's pictures go.
    std::vector<Platform::Ref<Platform::TextureWidget>> ItemTextures;

    // The seed of the stock's draw; 0 before the first.
    int Seed() const { return _seed; }
    void SetSeed(int seed) { _seed = seed; }
    // The stock in offer order; none before the first draw or load.
    const std::optional<std::vector<KX_InventoryItem>>& AvailableStoreItems() const { return _availableStoreItems; }
    // One weapon category per seat, rotated after every mission.
    const std::optional<std::vector<int>>& StoreItemsCycling() const { return _storeItemsCycling; }
    void SetStoreItemsCycling(std::optional<std::vector<int>> cycling) { _storeItemsCycling = std::move(cycling); }

    // Draws a new stock and fills the armory with it.
    void InitializeStoreItems();
    // Replaces the stock with one new unselected entry per id of an existing item.
    void InitializeStoreItems(const std::vector<int>& itemIds);
    std::vector<int> GenerateStoreItemIds();
    // Rotates the categories by one seat, or makes them from the heroes' weapons.
    void CycleStoreItemTypes();
    void ClearData();
    // Offers (or withdraws) TalaMerrow's extra item.
    void FarwhistleSkill(bool active);
    void UnloadTextures();

    static Items GetItemsWithinPriceRange(const Items& items, int min, int max, bool includeMax);
    static int GetFallbackItemId(Items& items, int min, int max, bool firstPass);
    // The weapon category a hero's weapon type yields.
    static int CategoryFor(WeaponTraits heroWeapon);

    static auto Fields() {
        using P = KX_OperationsPageController;
        using Platform::Field;
        return std::tuple_cat(KX_PageControllerBase::Fields(), std::make_tuple(Field("ItemTextures", &P::ItemTextures)));
    }

private:
    int _seed = 0;
    std::optional<std::vector<KX_InventoryItem>> _availableStoreItems;
    std::optional<std::vector<int>> _storeItemsCycling;
};

} // namespace QRN::KX

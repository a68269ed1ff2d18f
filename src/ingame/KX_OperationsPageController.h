#pragma once
// The armory page and its stock: what the armory offers is drawn from the owned items with a
// saved seed, one weapon per price band and hero kind plus modifications in fixed bands, and
// one extra item for TalaMerrow with Farwhistle. On the page the party selects items of its own
// to sell and of the stock to buy, watches the balance, and confirms the whole selection as one
// transaction, which is saved at once.

#include <memory>
#include <optional>
#include <vector>

#include "content/KX_InventoryItemModel.h"
#include "engine/KX_InventoryItem.h"
#include "ingame/KX_InventoryItemMiniView.h"
#include "ingame/KX_PageControllerBase.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/SpriteWidget.h"
#include "ui/MiniViewBase.h"
#include "ui/UILocalizationPacket.h"

namespace QRN::KX {

class KX_OperationsPageController;

// The armory's two small dialogs: a message and a confirm and a cancel button.
class KX_ArmoryDialog : public KX_PageControllerBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_ArmoryDialog")
public:
    Platform::Ref<KX_OperationsPageController> OperationsController;
    Platform::Ref<Platform::SpriteWidget> ConfirmButton;
    Platform::Ref<Platform::SpriteWidget> CancelButton;
    Platform::Ref<Platform::Label> LabelMessage;

    void SetMessage(const std::string& text) {
        if (LabelMessage) LabelMessage->SetText(text);
    }
    void SetButtonsVisibility(bool show);
    virtual void OnConfirmClicked() = 0;
    void OnCancelClicked();

    static auto Fields() {
        using D = KX_ArmoryDialog;
        using Platform::Field;
        return std::tuple_cat(KX_PageControllerBase::Fields(),
                              std::make_tuple(Field("OperationsController", &D::OperationsController), Field("ConfirmButton", &D::ConfirmButton),
                                              Field("CancelButton", &D::CancelButton), Field("LabelMessage", &D::LabelMessage)));
    }

protected:
    void Awake() override;
};

// Confirms the selection as one transaction.
class KX_ConfirmTransaction : public KX_ArmoryDialog {
    PLATFORM_TYPE_NAME("QRN.KX.KX_ConfirmTransaction")
public:
    void OnConfirmClicked() override;
};

// Leaves the armory, dropping the selection.
class KX_ConfirmLeaveArmory : public KX_ArmoryDialog {
    PLATFORM_TYPE_NAME("QRN.KX.KX_ConfirmLeaveArmory")
public:
    void OnConfirmClicked() override;
};

class KX_OperationsPageController : public KX_PageControllerBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_OperationsPageController")
public:
    using Items = std::vector<KX_InventoryItemModel*>;
    static constexpr int kRaidExtraItemIds[] = {11, 24, 32, 201, 202};
    static constexpr int MAX_ITEMS_PER_ROW = 4;

    std::vector<Platform::Ref<KX_InventoryItemMiniView>> StoreItemViews;
    std::vector<Platform::Ref<KX_InventoryItemMiniView>> InventoryViews;
    Platform::Ref<KX_ConfirmTransaction> ConfirmTransactionWindow;
    Platform::Ref<KX_ConfirmLeaveArmory> ConfirmLeaveArmory;
    Platform::Ref<Platform::Grid> PartyGrid;
    Platform::Ref<Platform::Grid> ShopGrid;
    // The item views' staggered appearance, one pair per view.
    std::vector<Platform::Ref<Platform::TweenAlpha>> ItemAlphaTweens;
    std::vector<Platform::Ref<Platform::TweenScale>> ItemScaleTweens;
    // The world map's credits and location panels, faded away while the page is open.
    Platform::Ref<Platform::TweenAlpha> TweenCurrency;
    Platform::Ref<Platform::TweenAlpha> TweenMissionSelection;
    // The glow of the world map's armory button.
    Platform::Ref<Platform::SceneObject> ButtonGlow;
    Platform::Ref<Common::UILocalizationPacket> LabelCurrentGold;
    Platform::Ref<Platform::Button> ButtonConfirm;
    Platform::Ref<Platform::Label> LabelEmptyInventory;
    Platform::Ref<Platform::Label> LabelEmptyStore;
    Platform::Ref<Platform::SpriteWidget> SpriteInventoryLeftArrow;
    Platform::Ref<Platform::SpriteWidget> SpriteInventoryRightArrow;
    Platform::Ref<Platform::SpriteWidget> SpriteStoreLeftArrow;
    Platform::Ref<Platform::SpriteWidget> SpriteStoreRightArrow;
    Platform::Ref<Platform::Panel> PanelWarRoomBackground;
    // The world map's armory button and the page's leave button.
    Platform::Ref<Platform::Button> ButtonOpen;
    Platform::Ref<Platform::Button> ButtonLeave;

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

    // ---- the page ----
    void OnButtonOpenClicked() override;
    // The world map's armory button.
    void OnArmoryButtonClicked();
    void SyncWithGroup() override;
    void OnLeaveButtonClicked();
    void OnButtonConfirmClicked();
    // Pays the balance and moves the selected items; refused when the balance is negative.
    void ProceedTransaction();
    void OnStoreItemSelected(Common::MiniViewBase<>* view);
    void OnHeroItemSelected(Common::MiniViewBase<>* view);
    void OnInventoryPageRight();
    void OnInventoryPageLeft();
    void OnStorePageRight();
    void OnStorePageLeft();
    void LoadInventoryItemViews(int startingIndex);
    void LoadStoreItemViews(int startingIndex, bool toAnimate);
    void ClearItemSelection();
    void ReloadItemView();

    // What the page shows, for the players and for tests.
    int IntendedCredits() const { return _intendedCredits; }
    const std::vector<KX_InventoryItem>& AvailableGroupItems() const { return _availableGroupItems; }
    const Items& SelectedStoreItems() const { return _selectedStoreItems; }
    const Items& SelectedInventoryItems() const { return _selectedInventoryItems; }
    int InventoryItemIndex() const { return _inventoryItemIndex; }
    int StoreItemIndex() const { return _storeItemIndex; }

    static Items GetItemsWithinPriceRange(const Items& items, int min, int max, bool includeMax);
    static int GetFallbackItemId(Items& items, int min, int max, bool firstPass);
    // The weapon category a hero's weapon type yields.
    static int CategoryFor(WeaponTraits heroWeapon);
    // One category per seat from the seat's hero.
    static std::vector<int> CategoriesFromHeroes();

    static auto Fields() {
        using P = KX_OperationsPageController;
        using Platform::Field;
        return std::tuple_cat(
            KX_PageControllerBase::Fields(),
            std::make_tuple(Field("ItemTextures", &P::ItemTextures), Field("StoreItemViews", &P::StoreItemViews), Field("InventoryViews", &P::InventoryViews),
                            Field("ConfirmTransactionWindow", &P::ConfirmTransactionWindow), Field("ConfirmLeaveArmory", &P::ConfirmLeaveArmory),
                            Field("PartyGrid", &P::PartyGrid), Field("ShopGrid", &P::ShopGrid), Field("ItemAlphaTweens", &P::ItemAlphaTweens),
                            Field("ItemScaleTweens", &P::ItemScaleTweens), Field("TweenCurrency", &P::TweenCurrency),
                            Field("TweenMissionSelection", &P::TweenMissionSelection), Field("ButtonGlow", &P::ButtonGlow),
                            Field("LabelCurrentGold", &P::LabelCurrentGold), Field("ButtonConfirm", &P::ButtonConfirm),
                            Field("LabelEmptyInventory", &P::LabelEmptyInventory), Field("LabelEmptyStore", &P::LabelEmptyStore),
                            Field("SpriteInventoryLeftArrow", &P::SpriteInventoryLeftArrow), Field("SpriteInventoryRightArrow", &P::SpriteInventoryRightArrow),
                            Field("SpriteStoreLeftArrow", &P::SpriteStoreLeftArrow), Field("SpriteStoreRightArrow", &P::SpriteStoreRightArrow),
                            Field("PanelWarRoomBackground", &P::PanelWarRoomBackground), Field("ButtonOpen", &P::ButtonOpen),
                            Field("ButtonLeave", &P::ButtonLeave)));
    }

protected:
    void Awake() override;
    Platform::Routine CoroutineShow() override;
    Platform::Routine CoroutineHide() override;
    Platform::Routine CoroutineShowItemViews();

private:
    using Row = std::vector<Platform::Ref<KX_InventoryItemMiniView>>;
    // Fills one row from `startingIndex`: arrows, empty label, views with their caption and handler.
    void LoadRow(Row& views, std::vector<KX_InventoryItem>& entries, int startingIndex, bool isInventory);
    void OnItemSelected(Common::MiniViewBase<>* view, std::vector<KX_InventoryItem>& entries, Items& selection);
    // "PartyGold" with the sale added and the purchase taken off.
    int ComputeBalance() const;
    bool HasSelection() const { return !_selectedStoreItems.empty() || !_selectedInventoryItems.empty(); }
    void SetConfirmEnabled(bool enabled);
    void SaveAfterChange();
    void ShowPageOfRow(bool isInventory, int newIndex, bool right);

    int _intendedCredits = 0;
    bool _animateItems = false;
    int _inventoryItemIndex = 0;
    int _storeItemIndex = 0;
    Items _selectedStoreItems;
    Items _selectedInventoryItems;
    std::vector<KX_InventoryItem> _availableGroupItems;

    int _seed = 0;
    std::optional<std::vector<KX_InventoryItem>> _availableStoreItems;
    std::optional<std::vector<int>> _storeItemsCycling;
};

} // namespace QRN::KX

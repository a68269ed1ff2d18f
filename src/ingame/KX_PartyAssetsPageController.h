#pragma once
// The party-assets page: the party's items (sorted by deck, kind and name) and allies, each in
// pages behind two tabs, with the party's credits; scripts open it to let the players pick one
// item, which they confirm or cancel.

#include <memory>
#include <vector>

#include "engine/KX_Ally.h"
#include "ingame/KX_AllyMiniView.h"
#include "ingame/KX_InventoryItemMiniView.h"
#include "ingame/KX_PageControllerBase.h"
#include "platform/base/Delegate.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/SpriteWidget.h"

namespace QRN::KX {

class KX_PartyAssetsPageController : public KX_PageControllerBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_PartyAssetsPageController")
public:
    using ItemClickedDelegate = Platform::Delegate<KX_InventoryItemMiniView* /*view*/>;

    Platform::Ref<Platform::Label> TotalPartyGold;
    Platform::Ref<Platform::SpriteWidget> AllyLeftArrow, AllyRightArrow, InventoryLeftArrow, InventoryRightArrow;
    Platform::Ref<Platform::SceneObject> InventoryPage, AlliesPage;
    Platform::Ref<Platform::Grid> _gridInventory, _gridAllies;
    // The confirm widget carries the confirm button.
    Platform::Ref<Platform::Widget> WidgetConfirm, WidgetCancel;
    std::vector<Platform::Ref<KX_InventoryItemMiniView>> ItemMiniViews;
    std::vector<Platform::Ref<KX_AllyMiniView>> AllyMiniViews;
    // The tab buttons and the control that drops the pick.
    Platform::Ref<Platform::Button> ButtonTabInventory, ButtonTabAllies, ButtonUnselect;
    // The pictures of the page's item and ally views.
    std::vector<Platform::Ref<Platform::TextureWidget>> ItemTextures;
    std::vector<Platform::Ref<Platform::TextureWidget>> AllyTextures;

    // Open for picking one item; the pick (-1: none) is read after the page has closed.
    bool IsItemSelectionMode = false;
    int ItemSelectionId = -1;
    // Raised on every item tap (null for a tap on anything else).
    ItemClickedDelegate ItemClicked;

    void Show(bool tween) override;
    void SyncWithGroup() override;
    void OnButtonCloseClicked() override;
    void LoadItemsAtIndex(int startingIndex);
    void LoadAlliesAtIndex(int startingIndex);
    void OnPageInventoryClicked();
    void OnPageAlliesClicked();
    void OnInventoryPageLeft();
    void OnInventoryPageRight();
    void OnAllyPageLeft();
    void OnAllyPageRight();
    void OnItemMiniViewClicked(Common::MiniViewBase<>* view);
    void OnUnselectClicked();
    void OnConfirmClicked();
    void OnCancelClicked();
    void HighlightItemMiniViewWithId(int itemId);
    void UpdateConfirmEnabled();
    void OnItems1ButtonClicked();
    void OnItems2ButtonClicked();
    void OnItems3ButtonClicked();
    void OnRewardsButtonClicked();
    // Releases the pictures when the world map's pictures go.
    void UnloadTextures();

    const std::vector<KX_InventoryItemModel*>& GroupItems() const { return _groupItems; }
    int FirstItemIndex() const { return _curFirstItemIndex; }
    int FirstAllyIndex() const { return _curFirstAllyIndex; }

    static auto Fields() {
        using P = KX_PartyAssetsPageController;
        using Platform::Field;
        return std::tuple_cat(
            KX_PageControllerBase::Fields(),
            std::make_tuple(Field("TotalPartyGold", &P::TotalPartyGold), Field("AllyLeftArrow", &P::AllyLeftArrow),
                            Field("AllyRightArrow", &P::AllyRightArrow), Field("InventoryLeftArrow", &P::InventoryLeftArrow),
                            Field("InventoryRightArrow", &P::InventoryRightArrow), Field("InventoryPage", &P::InventoryPage),
                            Field("AlliesPage", &P::AlliesPage), Field("_gridInventory", &P::_gridInventory), Field("_gridAllies", &P::_gridAllies),
                            Field("WidgetConfirm", &P::WidgetConfirm), Field("WidgetCancel", &P::WidgetCancel),
                            Field("ItemMiniViews", &P::ItemMiniViews), Field("AllyMiniViews", &P::AllyMiniViews),
                            Field("ButtonTabInventory", &P::ButtonTabInventory), Field("ButtonTabAllies", &P::ButtonTabAllies),
                            Field("ButtonUnselect", &P::ButtonUnselect), Field("ItemTextures", &P::ItemTextures),
                            Field("AllyTextures", &P::AllyTextures)));
    }

protected:
    void Awake() override;
    bool RecordsTutorialClose() const override { return true; }

private:
    void SortItems();
    // The arrows after a move; `left` for a move to the left.
    static void PageArrows(Platform::SpriteWidget* leftArrow, Platform::SpriteWidget* rightArrow, bool left, int first, int views, int count);

    std::vector<KX_InventoryItemModel*> _groupItems;
    std::vector<std::shared_ptr<KX_Ally>> _groupAllies;
    int _curFirstItemIndex = 0;
    int _curFirstAllyIndex = 0;
};

} // namespace QRN::KX

/*
 * Shows the party's gold, items and allies on two tabs, each paged through a fixed set of mini
 * views. Show copies the group's lists and loads the first page of both; the arrows then move a
 * first index by one page and refill the views from those copies. With IsItemSelectionMode set
 * before Show, the page also serves as a picker: a click puts an item's id in ItemSelectionId,
 * where -1 means none, and confirm or cancel closes the page. Confirm leaves the id in place for
 * reading afterwards, while cancel resets it.
 */
#include "ingame/KX_PartyAssetsPageController.h"

#include <algorithm>
#include <string>

#include "content/KX_GameData.h"
#include "ingame/KX_AudioExtension.h"
#include "ingame/ViewLooks.h"
#include "platform/widgets/Localization.h"

namespace QRN::KX {

namespace {

// Returned as int so that sums and comparisons with the signed page indexes do not turn unsigned.
int ViewCount(const auto& views) { return static_cast<int>(views.size()); }

} // namespace

void KX_PartyAssetsPageController::Awake() {
    KX_PageControllerBase::Awake();
    ViewLooks::BindClickOn(InventoryLeftArrow, this, [this] { OnInventoryPageLeft(); });
    ViewLooks::BindClickOn(InventoryRightArrow, this, [this] { OnInventoryPageRight(); });
    ViewLooks::BindClickOn(AllyLeftArrow, this, [this] { OnAllyPageLeft(); });
    ViewLooks::BindClickOn(AllyRightArrow, this, [this] { OnAllyPageRight(); });
    ViewLooks::BindClickOn(WidgetConfirm, this, [this] { OnConfirmClicked(); });
    ViewLooks::BindClickOn(WidgetCancel, this, [this] { OnCancelClicked(); });
    ViewLooks::BindButton(ButtonTabInventory, this, [this] { OnPageInventoryClicked(); });
    ViewLooks::BindButton(ButtonTabAllies, this, [this] { OnPageAlliesClicked(); });
    ViewLooks::BindButton(ButtonUnselect, this, [this] { OnUnselectClicked(); });
}

void KX_PartyAssetsPageController::Show(bool tween) {
    KX_PageControllerBase::Show(tween);
    if (InventoryPage) InventoryPage->SetActive(true);
    if (AlliesPage) AlliesPage->SetActive(false);
    SyncWithGroup();
    // A pick from an earlier showing must not carry over. This comes before the items are loaded,
    // because loading highlights the current id and sets the confirm button by it.
    ItemSelectionId = -1;
    ViewLooks::ShowObject(WidgetConfirm.Get(), IsItemSelectionMode);
    ViewLooks::ShowObject(WidgetCancel.Get(), IsItemSelectionMode);

    // The list holds plain pointers to the group's items and is filled only here, so items gained
    // or lost while the page is open do not appear until the next Show. Null entries are left out,
    // which lets SortItems read each entry unchecked.
    _groupItems.clear();
    _groupItems.reserve(16);
    if (KX_GameData::ItemList* held = KX_GameData::GroupItems())
        for (KX_InventoryItemModel* item : *held)
            if (item && !item->IsStartingItem) _groupItems.push_back(item);
    KX_GameData::AllyList* allies = KX_GameData::Allies();
    _groupAllies = allies ? *allies : std::vector<std::shared_ptr<KX_Ally>>();

    LoadItemsAtIndex(0);
    LoadAlliesAtIndex(0);
    // LoadItemsAtIndex records its own starting index but LoadAlliesAtIndex does not, so the ally
    // index is reset by hand.
    _curFirstAllyIndex = 0;
    ViewLooks::ShowObject(AllyLeftArrow.Get(), false);
    // The first page has nothing to its left, and a right arrow is needed only when the entries
    // outnumber the views: with 4 views, 4 allies hide it and 5 show it.
    ViewLooks::ShowObject(AllyRightArrow.Get(), static_cast<int>(_groupAllies.size()) > ViewCount(AllyMiniViews));
    ViewLooks::ShowObject(InventoryLeftArrow.Get(), false);
    ViewLooks::ShowObject(InventoryRightArrow.Get(), static_cast<int>(_groupItems.size()) > ViewCount(ItemMiniViews));
}

// Renews the gold total alone, with 0 when there are no global variables; the item and ally lists
// are left as Show took them.
void KX_PartyAssetsPageController::SyncWithGroup() {
    GameFsmVariables* globals = KX_GameData::GlobalVariables();
    if (TotalPartyGold) TotalPartyGold->SetText(ViewLooks::FormatKey("UI_AMOUNT_CREDITS", {std::to_string(globals ? globals->PartyGold() : 0)}));
}

// Orders by deck, then type, then the name in the current language. The sort is stable, so items
// equal in all three keep their places when a page turn sorts the list again, and none slips from
// one page to another.
void KX_PartyAssetsPageController::SortItems() {
    std::stable_sort(_groupItems.begin(), _groupItems.end(), [](const KX_InventoryItemModel* a, const KX_InventoryItemModel* b) {
        if (a->Deck != b->Deck) return static_cast<int>(a->Deck) < static_cast<int>(b->Deck);
        if (a->Type != b->Type) return static_cast<int>(a->Type) < static_cast<int>(b->Type);
        return Platform::Localization::Get(a->NameKey) < Platform::Localization::Get(b->NameKey);
    });
}

void KX_PartyAssetsPageController::LoadItemsAtIndex(int startingIndex) {
    SortItems();
    _curFirstItemIndex = startingIndex;
    for (auto& view : ItemMiniViews) {
        if (!view) continue;
        view->Object().SetActive(false);
        view->SetIsSelected(false);
        view->SetHighlight(false);
        // The views are reused from page to page, so the old binding goes first; a view left empty
        // then no longer reports clicks to this page.
        view->ViewClicked.RemoveOwnedBy(this);
    }
    const int count = static_cast<int>(_groupItems.size());
    for (int k = 0; k < std::min(count, ViewCount(ItemMiniViews)); ++k) {
        // With 8 views and 10 items, a start of 8 puts items 8 and 9 in the first two views; from
        // index 10 on the views stay hidden.
        const int index = startingIndex + k;
        KX_InventoryItemMiniView* view = ItemMiniViews[static_cast<size_t>(k)].Get();
        if (index >= count || !view) continue;
        view->Object().SetActive(true);
        view->SetModel(_groupItems[static_cast<size_t>(index)]);
        view->ViewClicked.AddOnce(this, [this](Common::MiniViewBase<>* v) { OnItemMiniViewClicked(v); });
    }
    if (_gridInventory) _gridInventory->Reposition();
    // The views were cleared above, but the pick outlives a page turn, so its highlight is put
    // back when its item is on this page.
    if (IsItemSelectionMode) {
        HighlightItemMiniViewWithId(ItemSelectionId);
        UpdateConfirmEnabled();
    }
}

void KX_PartyAssetsPageController::LoadAlliesAtIndex(int startingIndex) {
    for (auto& view : AllyMiniViews) ViewLooks::ShowObject(view.Get(), false);
    const int views = ViewCount(AllyMiniViews);
    const int count = static_cast<int>(_groupAllies.size());
    // Guards the remainder below against a division by zero when no views are set.
    if (views > 0)
        for (int j = startingIndex; j < startingIndex + std::min(count - startingIndex, views); ++j) {
            if (j < 0 || j >= count || !_groupAllies[static_cast<size_t>(j)]) continue;
            // Pages start at multiples of the view count, so the remainder gives the place on the
            // page: with 4 views and a start of 4, ally 5 lands in view 1.
            KX_AllyMiniView* view = AllyMiniViews[static_cast<size_t>(j % views)].Get();
            if (!view) continue;
            view->Object().SetActive(true);
            view->SetModel(_groupAllies[static_cast<size_t>(j)].get());
            view->ShowUseCount(true);
        }
    if (_gridAllies) _gridAllies->Reposition();
}

void KX_PartyAssetsPageController::OnPageInventoryClicked() {
    if (!InventoryPage || InventoryPage->ActiveSelf()) return;
    KX_AudioExtension::PlayDefaultClickSound();
    InventoryPage->SetActive(true);
    if (AlliesPage) AlliesPage->SetActive(false);
}

void KX_PartyAssetsPageController::OnPageAlliesClicked() {
    if (!AlliesPage || AlliesPage->ActiveSelf()) return;
    KX_AudioExtension::PlayDefaultClickSound();
    AlliesPage->SetActive(true);
    if (InventoryPage) InventoryPage->SetActive(false);
}

// Expects first to be the index after the move. A step left proves there is a page to the right,
// and the reverse, so only the arrow in the direction of travel needs a test. With 20 items and 8
// views, a step right to 8 keeps the right arrow, since 16 is below 20; the next, to 16, hides it.
// Hiding the arrows keeps the index in range, as the callers do not clamp it.
void KX_PartyAssetsPageController::PageArrows(Platform::SpriteWidget* leftArrow, Platform::SpriteWidget* rightArrow, bool left, int first,
                                              int views, int count) {
    if (left) {
        ViewLooks::ShowObject(leftArrow, first > 0);
        ViewLooks::ShowObject(rightArrow, true);
    } else {
        ViewLooks::ShowObject(leftArrow, true);
        ViewLooks::ShowObject(rightArrow, first + views < count);
    }
}

void KX_PartyAssetsPageController::OnInventoryPageLeft() {
    KX_AudioExtension::PlayDefaultClickSound();
    _curFirstItemIndex -= ViewCount(ItemMiniViews);
    PageArrows(InventoryLeftArrow.Get(), InventoryRightArrow.Get(), true, _curFirstItemIndex, ViewCount(ItemMiniViews), static_cast<int>(_groupItems.size()));
    LoadItemsAtIndex(_curFirstItemIndex);
}

void KX_PartyAssetsPageController::OnInventoryPageRight() {
    KX_AudioExtension::PlayDefaultClickSound();
    _curFirstItemIndex += ViewCount(ItemMiniViews);
    PageArrows(InventoryLeftArrow.Get(), InventoryRightArrow.Get(), false, _curFirstItemIndex, ViewCount(ItemMiniViews), static_cast<int>(_groupItems.size()));
    LoadItemsAtIndex(_curFirstItemIndex);
}

void KX_PartyAssetsPageController::OnAllyPageLeft() {
    KX_AudioExtension::PlayDefaultClickSound();
    _curFirstAllyIndex -= ViewCount(AllyMiniViews);
    PageArrows(AllyLeftArrow.Get(), AllyRightArrow.Get(), true, _curFirstAllyIndex, ViewCount(AllyMiniViews), static_cast<int>(_groupAllies.size()));
    LoadAlliesAtIndex(_curFirstAllyIndex);
}

void KX_PartyAssetsPageController::OnAllyPageRight() {
    KX_AudioExtension::PlayDefaultClickSound();
    _curFirstAllyIndex += ViewCount(AllyMiniViews);
    PageArrows(AllyLeftArrow.Get(), AllyRightArrow.Get(), false, _curFirstAllyIndex, ViewCount(AllyMiniViews), static_cast<int>(_groupAllies.size()));
    LoadAlliesAtIndex(_curFirstAllyIndex);
}

void KX_PartyAssetsPageController::OnItemMiniViewClicked(Common::MiniViewBase<>* view) {
    auto* itemView = dynamic_cast<KX_InventoryItemMiniView*>(view);
    if (IsItemSelectionMode) {
        // A view without a model counts as picking nothing and clears the selection.
        ItemSelectionId = itemView && itemView->Model() ? itemView->Model()->Id() : -1;
        HighlightItemMiniViewWithId(ItemSelectionId);
        UpdateConfirmEnabled();
    }
    // Raised in both modes and after the selection is updated, so a listener that reads
    // ItemSelectionId finds the new pick. It gets null if the view is not an item view.
    ItemClicked.Invoke(itemView);
}

void KX_PartyAssetsPageController::HighlightItemMiniViewWithId(int itemId) {
    for (auto& view : ItemMiniViews) {
        if (!view) continue;
        const bool picked = view->Model() && view->Model()->Id() == itemId;
        view->SetIsSelected(picked);
        // The players see their pick.
        view->SetHighlight(picked);
    }
}

void KX_PartyAssetsPageController::UpdateConfirmEnabled() {
    if (Platform::Button* button = WidgetConfirm ? WidgetConfirm->GetComponent<Platform::Button>() : nullptr)
        button->SetButtonEnabled(ItemSelectionId != -1);
}

void KX_PartyAssetsPageController::OnUnselectClicked() {
    if (!IsItemSelectionMode) return;
    ItemSelectionId = -1;
    HighlightItemMiniViewWithId(-1);
    UpdateConfirmEnabled();
}

void KX_PartyAssetsPageController::OnConfirmClicked() {
    if (IsItemSelectionMode && ItemSelectionId == -1) return;
    // Calls the base version on purpose: in selection mode this class's own override would drop
    // the pick and keep the page open.
    KX_PageControllerBase::OnButtonCloseClicked();
}

void KX_PartyAssetsPageController::OnCancelClicked() {
    // Reset before closing, so that a canceled pick reads as -1 afterwards.
    if (IsItemSelectionMode) ItemSelectionId = -1;
    KX_PageControllerBase::OnButtonCloseClicked();
}

// In selection mode the close control only clears the pick and the page stays open; leaving goes
// through confirm or cancel. The base binds ButtonClose to this virtual method, so its clicks
// arrive here too.
void KX_PartyAssetsPageController::OnButtonCloseClicked() {
    if (IsItemSelectionMode) {
        ItemSelectionId = -1;
        HighlightItemMiniViewWithId(-1);
        UpdateConfirmEnabled();
        return;
    }
    KX_PageControllerBase::OnButtonCloseClicked();
}

void KX_PartyAssetsPageController::OnItems1ButtonClicked() { KX_AudioExtension::PlayDefaultClickSound(); }
void KX_PartyAssetsPageController::OnItems2ButtonClicked() { KX_AudioExtension::PlayDefaultClickSound(); }
void KX_PartyAssetsPageController::OnItems3ButtonClicked() { KX_AudioExtension::PlayDefaultClickSound(); }
void KX_PartyAssetsPageController::OnRewardsButtonClicked() { KX_AudioExtension::PlayDefaultClickSound(); }

void KX_PartyAssetsPageController::UnloadTextures() {
    // Both lists must be of the same type, since the braces accept one pointer type. Only the
    // pictures are detached; the views keep their models.
    for (auto* list : {&ItemTextures, &AllyTextures})
        for (auto& texture : *list)
            if (texture) texture->SetTexture(nullptr);
    for (auto& view : ItemMiniViews)
        if (view && view->Image) ViewLooks::ShowSprite(view->Image.Get(), nullptr);
    for (auto& view : AllyMiniViews)
        if (view && view->Image) ViewLooks::ShowSprite(view->Image.Get(), nullptr);
}

} // namespace QRN::KX

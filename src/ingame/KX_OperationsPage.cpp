// The armory page: its rows, selection, balance, transaction, leaving and its show and hide.

#include <algorithm>
#include <string>

#include "content/KX_GameData.h"
#include "engine/KX_Campaign.h"
#include "framework/AudioController.h"
#include "framework/PersistentSceneObject.h"
#include "framework/QRNDebug.h"
#include "framework/QRNTools.h"
#include "ingame/KX_AudioExtension.h"
#include "ingame/KX_InventoryItemMiniView.h"
#include "ingame/KX_OperationsPageController.h"
#include "ingame/KX_UI_EdgesController.h"
#include "ingame/KX_UI_Game.h"
#include "ingame/ViewLooks.h"
#include "platform/time/Time.h"
#include "ui/OrvelExtensions.h"

namespace QRN::KX {

namespace {

constexpr float kBackgroundFadeSeconds = 0.25f;
// Serves both as the lead-in before the first item and as the gap between items.
constexpr float kItemStaggerSeconds = 0.2f;
constexpr float kItemSettleSeconds = 1.0f;

// Without global variables the game counts as not being in the tutorial.
bool InTutorial() {
    GameFsmVariables* globals = KX_GameData::GlobalVariables();
    return globals && globals->IsTutorial();
}

// False as well while no campaign or campaign model exists, so callers need no check of their own.
bool IsRaid() {
    KX_Campaign* campaign = KX_Campaign::IsInitialized() ? KX_Campaign::Instance() : nullptr;
    return campaign && campaign->Model && campaign->Model->IsRaid;
}

bool IsRaidExtraItem(int id) {
    return std::find(std::begin(KX_OperationsPageController::kRaidExtraItemIds), std::end(KX_OperationsPageController::kRaidExtraItemIds), id) !=
           std::end(KX_OperationsPageController::kRaidExtraItemIds);
}

// Removes one occurrence at most. If a list holds the same pointer twice, one copy stays, so a
// single sale takes away a single item.
template <class T>
void EraseFirst(std::vector<T>& list, const T& value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
}

// Matches by the model's address, not its id, and yields the first such entry or end(). The
// iterator is valid only until the list is changed.
std::vector<KX_InventoryItem>::iterator FindEntry(std::vector<KX_InventoryItem>& entries, const KX_InventoryItemModel* item) {
    return std::find_if(entries.begin(), entries.end(), [item](const KX_InventoryItem& entry) { return entry.Model() == item; });
}

} // namespace

// ---- the two dialogs ----

void KX_ArmoryDialog::Awake() {
    KX_PageControllerBase::Awake();
    // The two dialogs differ in what confirming does: one carries out the trade, the other drops
    // the selection and leaves. Cancelling just closes the dialog and keeps the selection.
    ViewLooks::BindClickOn(ConfirmButton, this, [this] { OnConfirmClicked(); });
    ViewLooks::BindClickOn(CancelButton, this, [this] { OnCancelClicked(); });
}

void KX_ArmoryDialog::SetButtonsVisibility(bool show) {
    ViewLooks::ShowObject(ConfirmButton.Get(), show);
    ViewLooks::ShowObject(CancelButton.Get(), show);
}

void KX_ArmoryDialog::OnCancelClicked() {
    KX_AudioExtension::PlayDefaultClickSound();
    Hide(true);
}

void KX_ConfirmTransaction::OnConfirmClicked() {
    if (OperationsController) OperationsController->ProceedTransaction();
    KX_AudioExtension::PlayDefaultClickSound();
    Hide(true);
}

void KX_ConfirmLeaveArmory::OnConfirmClicked() {
    if (OperationsController) {
        // The selection has to go first: OnLeaveButtonClicked opens this same dialog again for as
        // long as something is selected.
        OperationsController->ClearItemSelection();
        OperationsController->OnLeaveButtonClicked();
    }
    KX_AudioExtension::PlayDefaultClickSound();
    Hide(true);
}

// ---- the page ----

void KX_OperationsPageController::Awake() {
    KX_PageControllerBase::Awake();
    ViewLooks::BindButton(ButtonOpen, this, [this] { OnArmoryButtonClicked(); });
    ViewLooks::BindButton(ButtonLeave, this, [this] { OnLeaveButtonClicked(); });
    ViewLooks::BindButton(ButtonConfirm, this, [this] { OnButtonConfirmClicked(); });
    ViewLooks::BindClickOn(SpriteInventoryLeftArrow, this, [this] { OnInventoryPageLeft(); });
    ViewLooks::BindClickOn(SpriteInventoryRightArrow, this, [this] { OnInventoryPageRight(); });
    ViewLooks::BindClickOn(SpriteStoreLeftArrow, this, [this] { OnStorePageLeft(); });
    ViewLooks::BindClickOn(SpriteStoreRightArrow, this, [this] { OnStorePageRight(); });
}

void KX_OperationsPageController::OnArmoryButtonClicked() {
    // Through the hub, which closes the other pages and keeps the armory as the open page.
    KX_UI_Game* hub = KX_UI_Game::Existing();
    // Without a hub the page opens itself, and OnButtonOpenClicked does its own check for an open
    // page.
    if (!hub) {
        OnButtonOpenClicked();
        return;
    }
    if (!_isVisible && hub->CanClickElement(UI_Element::StoreOpen)) hub->SetCityPageVisibility(true);
}

void KX_OperationsPageController::OnButtonOpenClicked() {
    if (_isVisible) return;
    const KX_UI_Game* hub = KX_UI_Game::Existing();
    if (hub && !hub->CanClickElement(UI_Element::StoreOpen)) return;
    KX_AudioExtension::PlayDefaultClickSound();
    Show(true);
    // Records the click for the tutorial, after the gate above has let it through.
    if (InTutorial()) KX_UI_Game::LastTutorialClicked = UI_Element::StoreOpen;
}

// newIndex is the position of the first entry to show, not a page number. A row of 6 over 14
// entries would start at 0, 6 or 12.
void KX_OperationsPageController::ShowPageOfRow(bool isInventory, int newIndex, bool right) {
    const int count = isInventory ? static_cast<int>(_availableGroupItems.size())
                                  : (_availableStoreItems ? static_cast<int>(_availableStoreItems->size()) : 0);
    // Each direction needs just one bound. In that example, right from 12 asks for 18, which is
    // not below 14, and left from 0 asks for -6; both are refused without a sound.
    if (right ? newIndex >= count : newIndex < 0) return;
    KX_AudioExtension::PlayDefaultClickSound();
    if (isInventory)
        LoadInventoryItemViews(newIndex);
    else
        LoadStoreItemViews(newIndex, false);
}

void KX_OperationsPageController::OnInventoryPageRight() { ShowPageOfRow(true, _inventoryItemIndex + MAX_ITEMS_PER_ROW, true); }
void KX_OperationsPageController::OnInventoryPageLeft() { ShowPageOfRow(true, _inventoryItemIndex - MAX_ITEMS_PER_ROW, false); }
void KX_OperationsPageController::OnStorePageRight() { ShowPageOfRow(false, _storeItemIndex + MAX_ITEMS_PER_ROW, true); }
void KX_OperationsPageController::OnStorePageLeft() { ShowPageOfRow(false, _storeItemIndex - MAX_ITEMS_PER_ROW, false); }

// Shows one page of a row by binding the fixed set of views to the entries from startingIndex on.
// The views are reused for every page, so all that depends on the entry, including its highlight,
// is set again here.
void KX_OperationsPageController::LoadRow(Row& views, std::vector<KX_InventoryItem>& entries, int startingIndex, bool isInventory) {
    const int count = static_cast<int>(entries.size());
    // The arrows show only where another page exists. With 14 entries and a row of 6, a start of
    // 12 hides the right arrow (18 is not below 14) and shows the left one.
    ViewLooks::ShowObject(isInventory ? SpriteInventoryRightArrow.Get() : SpriteStoreRightArrow.Get(), startingIndex + MAX_ITEMS_PER_ROW < count);
    ViewLooks::ShowObject(isInventory ? SpriteInventoryLeftArrow.Get() : SpriteStoreLeftArrow.Get(), startingIndex > 0);
    ViewLooks::ShowObject(isInventory ? LabelEmptyInventory.Get() : LabelEmptyStore.Get(), count == 0);
    // All views are hidden first, because a last page may fill fewer of them than the page before
    // it.
    for (int k = 0; k < MAX_ITEMS_PER_ROW && k < static_cast<int>(views.size()); ++k) ViewLooks::ShowObject(views[static_cast<size_t>(k)].Get(), false);
    for (int k = 0; k < std::min(count, MAX_ITEMS_PER_ROW) && k < static_cast<int>(views.size()); ++k) {
        const int index = startingIndex + k;
        KX_InventoryItemMiniView* view = views[static_cast<size_t>(k)].Get();
        // Passes over places beyond the end on a short last page: starting at 12 of 14 entries,
        // the third view would ask for index 14 and stays hidden.
        if (index >= count || !view) continue;
        KX_InventoryItem& entry = entries[static_cast<size_t>(index)];
        view->Object().SetActive(true);
        // The price follows the row, so the row is known before the item is bound.
        view->IsInventoryItem = isInventory;
        view->SetModel(entry.Model());
        view->SetHighlight(entry.IsSelected());
        if (isInventory) {
            view->SetLabelToSell();
            view->ViewClicked.AddOnce(this, [this](Common::MiniViewBase<>* v) { OnHeroItemSelected(v); });
        } else {
            view->SetLabelToBuy();
            view->ViewClicked.AddOnce(this, [this](Common::MiniViewBase<>* v) { OnStoreItemSelected(v); });
        }
    }
    // Laid out last, when it is settled which views are active.
    if (Platform::Grid* grid = isInventory ? PartyGrid.Get() : ShopGrid.Get()) grid->Reposition();
}

// Scans the party's items only when the row's list is empty; otherwise it just turns to the given
// page. Code that needs a fresh scan clears _availableGroupItems first, and a transaction updates
// the list by hand.
void KX_OperationsPageController::LoadInventoryItemViews(int startingIndex) {
    if (_availableGroupItems.empty()) {
        const bool raid = IsRaid();
        if (KX_GameData::ItemList* held = KX_GameData::GroupItems()) {
            const KX_GameData::ItemList items = *held;
            for (KX_InventoryItemModel* item : items) {
                // Starting items are not offered for sale. Of the rest, weapons and modifications
                // qualify, and in a raid also the listed extra ids.
                if (!item || item->IsStartingItem) continue;
                if (item->IsWeapon() || item->IsModification() || (raid && IsRaidExtraItem(item->Id()))) _availableGroupItems.emplace_back(item);
            }
        }
    }
    _inventoryItemIndex = startingIndex;
    LoadRow(InventoryViews, _availableGroupItems, startingIndex, true);
}

void KX_OperationsPageController::LoadStoreItemViews(int startingIndex, bool toAnimate) {
    // The stock is generated on first need and then kept, so turning pages or reopening the page
    // shows the same goods, along with whatever the party has sold.
    if (!_availableStoreItems) InitializeStoreItems(GenerateStoreItemIds());
    _storeItemIndex = startingIndex;
    LoadRow(StoreItemViews, *_availableStoreItems, startingIndex, false);
    // Only ever switches the flag on. CoroutineShowItemViews switches it off, so loading a page
    // without animation does not cancel a pending one.
    if (toAnimate) _animateItems = true;
}

// A selection lives in two places that must change together: the mark on the entry, which LoadRow
// reads to restore the highlight after a page turn, and the selection list, from which the balance
// and the transaction are worked out.
void KX_OperationsPageController::OnItemSelected(Common::MiniViewBase<>* view, std::vector<KX_InventoryItem>& entries, Items& selection) {
    auto* itemView = dynamic_cast<KX_InventoryItemMiniView*>(view);
    if (!itemView) return;
    KX_InventoryItemModel* item = itemView->Model();
    auto entry = FindEntry(entries, item);
    if (entry != entries.end()) {
        entry->SetIsSelected(!entry->IsSelected());
        if (entry->IsSelected())
            selection.push_back(item);
        else
            EraseFirst(selection, item);
        itemView->SetHighlight(entry->IsSelected());
    } else {
        // The view's item is no longer in the row's list, so it cannot stay selected either.
        EraseFirst(selection, item);
        itemView->SetHighlight(false);
    }
    // The balance label and the confirm button depend on the selection, so they follow each click.
    SyncWithGroup();
}

void KX_OperationsPageController::OnStoreItemSelected(Common::MiniViewBase<>* view) {
    if (!_availableStoreItems) return;
    OnItemSelected(view, *_availableStoreItems, _selectedStoreItems);
}

void KX_OperationsPageController::OnHeroItemSelected(Common::MiniViewBase<>* view) { OnItemSelected(view, _availableGroupItems, _selectedInventoryItems); }

// Works out what the party would own after the trade, without changing anything. With 100 gold, an
// item sold for 30 and one bought for 150, the result is -20, so callers must expect a negative
// value.
int KX_OperationsPageController::ComputeBalance() const {
    GameFsmVariables* globals = KX_GameData::GlobalVariables();
    int balance = globals ? globals->PartyGold() : 0;
    for (const KX_InventoryItemModel* item : _selectedInventoryItems)
        if (item) balance += item->CostSell;
    for (const KX_InventoryItemModel* item : _selectedStoreItems)
        if (item) balance -= item->CostBuy;
    return balance;
}

void KX_OperationsPageController::SetConfirmEnabled(bool enabled) {
    if (ButtonConfirm) ButtonConfirm->SetButtonEnabled(enabled);
}

void KX_OperationsPageController::SyncWithGroup() {
    if (!LabelCurrentGold) return;
    _intendedCredits = ComputeBalance();
    const bool selection = HasSelection();
    SetConfirmEnabled(selection);
    // The colour is inline label markup, closed by [-]. A balance of -20 is drawn red, and 0 or
    // more green; with nothing selected both parts are empty and the label keeps its own colour.
    const std::string colour = selection ? (_intendedCredits < 0 ? "[ff0000]" : "[00ff00]") : "";
    const std::string close = selection ? "[-]" : "";
    const std::string unit = Platform::Localization::Get(_intendedCredits < 1 ? "UI_CREDIT" : "UI_CREDITS");
    LabelCurrentGold->UpdateText(ViewLooks::FormatKey("UI_BALANCE", {colour, std::to_string(_intendedCredits), close, unit}));
}

void KX_OperationsPageController::OnButtonConfirmClicked() {
    if (!HasSelection()) return;
    KX_AudioExtension::PlayDefaultClickSound();
    KX_ConfirmTransaction* dialog = ConfirmTransactionWindow.Get();
    if (!dialog) return;
    dialog->Show(true);
    // A balance of exactly 0 is still affordable. Below that both buttons are hidden, so the
    // dialog shows only the message about the missing funds.
    const bool affordable = ComputeBalance() >= 0;
    dialog->SetMessage(Platform::Localization::Get(affordable ? "UI_PROCEED_TRANSACTION" : "UI_INSUFFICIENT_FUND"));
    dialog->SetButtonsVisibility(affordable);
}

// Carries out the selected trade: pays, moves the sold items from the party to the stock and the
// bought ones the other way, then clears the selection, reloads both rows and saves. The party's
// item list and the two row lists are changed side by side, because the rows are not scanned again
// afterwards.
void KX_OperationsPageController::ProceedTransaction() {
    GameFsmVariables* globals = KX_GameData::GlobalVariables();
    KX_GameData::ItemList* held = KX_GameData::GroupItems();
    // Taken before anything moves, while both selection lists are still complete.
    const int balance = ComputeBalance();
    // The dialog hides its confirm for a negative balance; the payment refuses one as well.
    if (!globals || !held || balance < 0) {
        Common::QRNDebug::LogWarning("The armory refuses a transaction the party cannot pay: balance " + std::to_string(balance));
        return;
    }
    // The sold items need a stock to go to, even if none has been generated.
    if (!_availableStoreItems) _availableStoreItems.emplace();
    auto& stock = *_availableStoreItems;
    globals->SetPartyGold(balance);
    for (KX_InventoryItemModel* item : _selectedInventoryItems) {
        EraseFirst(*held, item);
        auto entry = FindEntry(_availableGroupItems, item);
        if (entry != _availableGroupItems.end()) _availableGroupItems.erase(entry);
        stock.emplace_back(item);
    }
    // The party receives the items themselves here; the loop below only moves their row entries.
    held->insert(held->end(), _selectedStoreItems.begin(), _selectedStoreItems.end());
    for (KX_InventoryItemModel* item : _selectedStoreItems) {
        auto entry = FindEntry(stock, item);
        if (entry == stock.end()) continue;
        // Copied before the erase, which invalidates the iterator. The mark is cleared because the
        // item now stands in the party's row, where it is not selected.
        KX_InventoryItem bought = *entry;
        bought.SetIsSelected(false);
        _availableGroupItems.push_back(bought);
        stock.erase(entry);
    }
    KX_AudioExtension::PlayArmoryTransaction();
    // Must happen before SyncWithGroup, since the gold already includes the trade. From 100 gold,
    // selling for 30 and buying for 50 stores 80; with the lists still filled, the label would
    // count them again and show 60.
    _selectedStoreItems.clear();
    _selectedInventoryItems.clear();
    SetConfirmEnabled(false);
    SyncWithGroup();
    // Both rows return to their first page, as the old start may now lie beyond the end of a
    // shorter list.
    LoadInventoryItemViews(0);
    LoadStoreItemViews(0, false);
    SaveAfterChange();
}

void KX_OperationsPageController::SaveAfterChange() {
    if (!KX_GameData::Save(!Common::PersistentSceneObject::IsDebugGame(), false, true))
        Common::QRNDebug::LogError("The armory could not save the game; the last good save is kept");
}

void KX_OperationsPageController::OnLeaveButtonClicked() {
    KX_AudioExtension::PlayDefaultClickSound();
    KX_UI_Game* hub = KX_UI_Game::Existing();
    // The hub can refuse the click, for instance when something else has to be clicked first; the
    // page then stays open.
    if (hub && !hub->CanClickElement(UI_Element::StoreClose)) return;
    // An unfinished selection is not dropped silently. The page stays, and leaving goes on only if
    // the dialog's confirm clears the selection and calls this method again.
    if (HasSelection()) {
        if (KX_ConfirmLeaveArmory* dialog = ConfirmLeaveArmory.Get()) {
            dialog->Show(true);
            dialog->SetMessage(Platform::Localization::Get("UI_WARNING_TRANSACTION_INCOMPLETE"));
            dialog->SetButtonsVisibility(true);
        }
        return;
    }
    Hide(true);
    if (hub) hub->SetCityPageVisibility(false);
    // In the tutorial the click is recorded and no save is made; otherwise leaving the armory
    // saves the game.
    if (InTutorial())
        KX_UI_Game::LastTutorialClicked = UI_Element::StoreClose;
    else
        SaveAfterChange();
    // The trade may have changed the party's gold, which the mission selector also displays.
    if (hub && hub->MissionSelector) hub->MissionSelector->UpdateCredits();
}

void KX_OperationsPageController::ClearItemSelection() {
    _selectedStoreItems.clear();
    _selectedInventoryItems.clear();
    if (_availableStoreItems)
        for (KX_InventoryItem& entry : *_availableStoreItems) entry.SetIsSelected(false);
}

// Emptying the list forces a new scan of the party's items. The stock is kept and only shown again
// from its first page.
void KX_OperationsPageController::ReloadItemView() {
    _availableGroupItems.clear();
    LoadInventoryItemViews(0);
    LoadStoreItemViews(0, false);
}

// Opens the armory in stages, each waiting for the one before: the mission selection slides out,
// the campaign edges leave, the background fades in, the armory edges arrive and the menu slides
// in. Rows and balance are filled before the first wait, so the content is ready when the page
// appears. CoroutineHide undoes the stages in reverse order.
Platform::Routine KX_OperationsPageController::CoroutineShow() {
    _selectedStoreItems.clear();
    _selectedStoreItems.reserve(16);
    _selectedInventoryItems.clear();
    _selectedInventoryItems.reserve(16);
    _availableGroupItems.clear();
    _availableGroupItems.reserve(32);
    // Entries of the stock may still carry the marks of a selection dropped with the page.
    ClearItemSelection();
    LoadInventoryItemViews(0);
    LoadStoreItemViews(0, true);
    SyncWithGroup();
    SetConfirmEnabled(false);
    // The items start fully transparent and stay so until CoroutineShowItemViews brings them in
    // one by one.
    if (_animateItems)
        for (auto& tween : ItemAlphaTweens)
            if (tween) tween->SetValue(0.0f);
    // Holds back input while the stages run; it is released once the menu is in place.
    if (InputBlocker) InputBlocker->SetActive(true);
    if (IsRaid())
        if (std::shared_ptr<KX_RaidData> raid = KX_GameData::RaidData()) raid->SelectArmoryTimeStamp(static_cast<int>(Platform::Time::TimeSinceStart()));
    KX_UI_Game* hub = KX_UI_Game::Existing();
    if (hub && hub->HUD) hub->HUD->SetActive(false);
    if (auto* panel = GetComponent<Platform::Panel>()) panel->SetAlpha(0.0f);
    if (TweenCurrency) TweenCurrency->PlayReverse();
    co_await Common::QRNTools::CoroutinePlayReverse(Platform::Ref<Platform::Tween>(TweenMissionSelection.Get()));

    if (KX_UI_EdgesController* edges = KX_UI_EdgesController::IsInitialized() ? KX_UI_EdgesController::Instance() : nullptr)
        co_await edges->CoroutineCampaign(false, true);

    if (Common::AudioController::IsInitialized()) Common::AudioController::Instance()->SwitchMusic("ArmoryMusic", "", -1.0f, -1.0f, 1.0f);
    if (PanelWarRoomBackground) co_await Common::OrvelExtensions::FadeIn(PanelWarRoomBackground.Get(), kBackgroundFadeSeconds);

    // Looked up again rather than kept from above, since the controller may have gone during the
    // waits.
    if (KX_UI_EdgesController* edges = KX_UI_EdgesController::IsInitialized() ? KX_UI_EdgesController::Instance() : nullptr)
        co_await edges->CoroutineArmory(true, true);

    co_await Common::QRNTools::CoroutinePlayForward(Platform::Ref<Platform::Tween>(MenuTween.Get()));

    KX_AudioExtension::PlayArmoryOpen();
    if (ButtonGlow) ButtonGlow->SetActive(false);
    if (InputBlocker) InputBlocker->SetActive(false);
    if (_animateItems) StartCoroutine(CoroutineShowItemViews());
}

Platform::Routine KX_OperationsPageController::CoroutineShowItemViews() {
    if (InputBlocker) InputBlocker->SetActive(true);
    co_await Platform::WaitSeconds{kItemStaggerSeconds};
    for (size_t i = 0; i < ItemAlphaTweens.size(); ++i) {
        co_await Platform::WaitSeconds{kItemStaggerSeconds};
        Common::QRNTools::ResetPlayForward(ItemAlphaTweens[i].Get());
        // The scale tweens are paired with the alpha tweens by position, and their list may be
        // shorter.
        if (i < ItemScaleTweens.size()) Common::QRNTools::ResetPlayForward(ItemScaleTweens[i].Get());
        KX_AudioExtension::PlayWindowOpenSound();
    }
    co_await Platform::WaitSeconds{kItemSettleSeconds};
    if (InputBlocker) InputBlocker->SetActive(false);
    // The flag is spent here, so the items are animated again only after another load asks for it.
    _animateItems = false;
}

Platform::Routine KX_OperationsPageController::CoroutineHide() {
    if (InputBlocker) InputBlocker->SetActive(true);
    co_await Common::QRNTools::CoroutinePlayReverse(Platform::Ref<Platform::Tween>(MenuTween.Get()));

    if (KX_UI_EdgesController* edges = KX_UI_EdgesController::IsInitialized() ? KX_UI_EdgesController::Instance() : nullptr)
        co_await edges->CoroutineArmory(false, true);

    if (Common::AudioController::IsInitialized()) Common::AudioController::Instance()->SwitchMusic("GalaxyMusic", "", -1.0f, -1.0f, 1.0f);
    if (PanelWarRoomBackground) co_await Common::OrvelExtensions::FadeOut(PanelWarRoomBackground.Get(), kBackgroundFadeSeconds, false);

    if (KX_UI_EdgesController* edges = KX_UI_EdgesController::IsInitialized() ? KX_UI_EdgesController::Instance() : nullptr)
        co_await edges->CoroutineCampaign(true, true);

    // These two are started without waiting, so the currency display and the mission selection
    // slide back while the page finishes closing.
    if (TweenCurrency) TweenCurrency->PlayForward();
    if (TweenMissionSelection) TweenMissionSelection->PlayForward();
    // The hub is fetched only now, after the last wait, so the pointer is not carried across a
    // suspension.
    KX_UI_Game* hub = KX_UI_Game::Existing();
    if (hub && hub->HUD) hub->HUD->SetActive(true);
    // Released before the page is switched off, because nothing after that point would run to do
    // it.
    if (InputBlocker) InputBlocker->SetActive(false);
    // Last: switching the page off ends this sequence.
    Object().SetActive(false);
}

} // namespace QRN::KX

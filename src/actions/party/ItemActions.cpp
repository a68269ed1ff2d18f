/*
 * The party's shared items live in one list of model pointers, in which copies are repeated
 * entries. Adding and removing edit that list directly and finish at once, while the membership
 * test answers by event alone. Choosing an item spans frames: OnEnter opens the page and OnUpdate
 * waits for it to close before reading the pick.
 */
#include "actions/party/ItemActions.h"

#include <algorithm>

#include "actions/ActionSupport.h"
#include "content/KX_GameData.h"
#include "framework/QRNDebug.h"
#include "ingame/KX_UI_Game.h"

namespace QRN::KX::Actions {

void AddItemToInventory::OnReset() { Item = nullptr; }

void AddItemToInventory::OnEnter() {
    if (KX_GameData::ItemList* items = KX_GameData::GroupItems(); items && Item) items->push_back(Item);
    Finish();
}

void RemoveItemFromInventory::OnReset() { Item = nullptr; }

void RemoveItemFromInventory::OnEnter() {
    if (KX_GameData::ItemList* items = KX_GameData::GroupItems()) {
        // The end iterator stands for nothing to remove and must not reach erase. Item takes
        // precedence over ItemId, and removing A from A, B, A leaves B, A.
        auto at = items->end();
        if (Item) {
            at = std::find(items->begin(), items->end(), Item);
        } else if (!ItemId.IsNone() && ItemId.Value() >= 0) {
            const int id = ItemId.Value();
            at = std::find_if(items->begin(), items->end(), [id](const KX_InventoryItemModel* item) { return item && item->Id() == id; });
        }
        if (at != items->end()) items->erase(at);
    }
    KX_UI_Game* hub = KX_UI_Game::Existing();
    if (hub && hub->OperationsPage && hub->OperationsPage->IsVisible()) hub->OperationsPage->ReloadItemView();
    Finish();
}

void IsItemInInventory::OnEnter() {
    if (!Item) {
        Common::QRNDebug::LogError(kNoItem, Owner());
        return;
    }
    const bool held = KX_GameData::IsInInventory(Item);
    Platform::FsmEvent* answer = held ? InInventory : NotInInventory;
    // A missing event is logged and nothing is sent, so the action stays in its state.
    if (!answer) {
        Common::QRNDebug::LogError(held ? "InInventory event is missing!" : "NotInInventory event is missing!", Owner());
        return;
    }
    SendEvent(answer);
}

std::string IsItemInInventory::Validate() { return Item ? std::string() : kNoItem; }

void ChooseItemInInventory::OnEnter() {
    if (KX_UI_Game* hub = KX_UI_Game::Existing()) hub->SetInventoryPageVisibility(true, true);
}

void ChooseItemInInventory::OnUpdate() {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    KX_PartyAssetsPageController* page = hub ? hub->InventoryPage.Get() : nullptr;
    // A visible page means the players are still choosing; with no page at all, no event is sent
    // either.
    if (!page || page->IsVisible()) return;
    const int picked = page->ItemSelectionId;
    SetIfSet(StoreResult, picked);
    // Id 0 is a valid pick and confirms; only a negative id cancels.
    SendEvent(picked < 0 ? CancelEvent : ConfirmEvent);
}

} // namespace QRN::KX::Actions

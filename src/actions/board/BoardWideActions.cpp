/*
 * Runs the board actions whose targets come from the current mission, the machine's owner, a
 * highlight area or a list. Targets are looked up on entry and missing ones are skipped, so a
 * script goes on even when there is nothing to act on. SpawnItem is the one action here that can
 * finish later, through the dialog's callbacks.
 */
#include "actions/board/BoardWideActions.h"

#include <algorithm>

#include "content/KX_GameData.h"
#include "engine/KX_GameController.h"
#include "engine/KX_Mission.h"
#include "framework/MapTile.h"
#include "framework/QRNTools.h"
#include "ingame/KX_UI_Game.h"
#include "ui/MessagePopup.h"

namespace QRN::KX::Actions {

void HideAll::OnReset() {
    // A flag that is none stays none, which OnEnter takes as "do not hide"; a flag with a value
    // goes back to true.
    if (!Nodes.IsNone()) Nodes.SetValue(true);
    if (!Tiles.IsNone()) Tiles.SetValue(true);
}

void HideAll::OnEnter() {
    // With no controller or no current mission nothing is hidden, and the action still finishes.
    KX_GameController* controller = KX_GameController::Existing();
    if (KX_Mission* mission = controller ? controller->CurrentMission() : nullptr) {
        Platform::SceneObject& board = mission->Object();
        if (!Tiles.IsNone() && Tiles.Value())
            for (Common::MapTile* tile : board.GetComponentsInChildren<Common::MapTile>(true))
                if (tile->IsVisible()) tile->Hide(true);
        if (!Nodes.IsNone() && Nodes.Value())
            for (Common::Node* node : board.GetComponentsInChildren<Common::Node>(true))
                if (node->IsVisible()) node->Hide(true);
    }
    Finish();
}

void HideThisNode::OnEnter() {
    if (Common::Node* node = Owner() ? Owner()->GetComponent<Common::Node>() : nullptr) node->Hide();
    Finish();
}

void RevealHighlightZone::OnReset() {
    // Fills in only a flag that is none; a value or variable already there is kept, whereas
    // HideAll's reset overwrites it.
    if (Highlight.IsNone()) Highlight.SetConstant(true);
}

void RevealHighlightZone::OnEnter() {
    if (KX_HighlightZone* zone = HighlightZone.Get()) {
        const bool animate = Animate.Value();
        for (const auto& highlight : zone->Highlights) {
            // An entry may refer to nothing, so each part is tested before use.
            KX_NodeHighlightZone* part = highlight.Get();
            if (!part) continue;
            if (Highlight.Value())
                part->Reveal(true, animate, false);
            else
                part->Hide(animate);
        }
    }
    Finish();
}

void EditHighlightZoneColor::OnEnter() {
    if (KX_HighlightZone* zone = HighlightZone.Get())
        for (const auto& highlight : zone->Highlights)
            if (KX_NodeHighlightZone* part = highlight.Get()) part->UpdateColor(NewColor);
    Finish();
}

void SpawnItem::OnReset() {
    Model = nullptr;
    Message = KX_LocalizationPacket();
}

std::string SpawnItem::Validate() { return Model ? std::string() : kModelRequired; }

void SpawnItem::OnEnter() {
    if (!Model) return Finish();
    // The item is added before the dialog is looked up, so the party gets it even when there is no
    // hub to announce it. The list is not searched first: entering the state twice adds the item
    // twice.
    if (KX_GameData::ItemList* items = KX_GameData::GroupItems()) items->push_back(Model);
    Common::PopupOptions placement;
    // Without a spawn point the default placement is used and the item's icon is not loaded.
    if (SpawnPoint.HoldsObject())
        placement = Common::PopupOptions(true, Common::PopupOptions::PopupCenterOn::Porthole, SpawnPoint.Get()->GetTransform().Position(),
                                         Model->Icon.Load());
    KX_UI_Game* ui = KX_UI_Game::Existing();
    Common::MessagePopup* dialog = ui ? ui->MessageDialog.Get() : nullptr;
    if (!dialog) return Finish();
    // Must come before ShowNormalMessage, which is handed the message with its arguments resolved.
    Message.ResolveArguments();
    // The dialog closes on continue even when the script has left the state; only the finish
    // belongs to this entry.
    dialog->ShowNormalMessage(Message, placement, true,
                              [dialog = Platform::Ref<Common::MessagePopup>(dialog), finish = _guard.Guard([this] { Finish(); })] {
                                  // The dialog may be gone by the time the player continues, hence
                                  // the test. Hide receives the finish, so the script waits for
                                  // the dialog to close and not just for the click.
                                  if (dialog) dialog->Hide(true, finish);
                              });
}

void ForceInteractMultiple::OnReset() {
    for (Platform::FsmObject& node : Nodes) node.SetNone();
}

void ForceInteractMultiple::OnEnter() {
    std::vector<KX_NodeBase*> candidates;
    // Entries without an object or without a node are dropped before the draw, so they cannot
    // waste it: of four entries, one empty and one carrying no node, the other two share the draw.
    // A node listed twice is in it twice.
    for (const Platform::FsmObject& entry : Nodes)
        if (KX_NodeBase* node = entry.HoldsObject() ? entry.Get()->GetComponent<KX_NodeBase>() : nullptr) candidates.push_back(node);
    if (KX_NodeBase* drawn = Common::QRNTools::GetRandomElement(candidates)) drawn->ForceInteract();
    Finish();
}

std::string ForceInteractMultiple::Validate() {
    // Asks only that one entry holds an object; whether that object carries a node is found out on
    // entry.
    return std::any_of(Nodes.begin(), Nodes.end(), [](const Platform::FsmObject& n) { return n.HoldsObject(); }) ? std::string() : kNodeRequired;
}

} // namespace QRN::KX::Actions

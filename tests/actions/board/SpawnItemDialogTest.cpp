// An item found on the board shows its message in the hub's main dialog; the players continue it
// and the action finishes once the dialog has faded out.

#include <gtest/gtest.h>

#include "actions/ScriptActions.h"
#include "actions/board/BoardWideActions.h"
#include "actions/support/ScriptMachine.h"
#include "ui/MessagePopupTestSupport.h"

namespace {

using namespace PopupTests;
using Platform::Json;

// Puts the popup of the base fixture into a hub as its message dialog, which is where the action
// looks for it.
class SpawnItemDialogTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        QRN::KX::Actions::RegisterScriptActionTypes();
        SceneObject* hubObject = SceneObject::Create("KX_UI_Game");
        // Inactive until the dialog is set, so the hub does not start up without one.
        hubObject->SetActive(false);
        hub = hubObject->AddComponent<QRN::KX::KX_UI_Game>();
        hub->MessageDialog.Reset(popup);
        hubObject->SetActive(true);
        Step();
    }
    QRN::KX::KX_UI_Game* hub = nullptr;
};

} // namespace

TEST_F(SpawnItemDialogTest, TheMessageWaitsForContinueAndFinishesWhenHidden) {
    auto* fsm = ActionTests::AddScript(Json{{"type", "QRN.KX.Actions.SpawnItem"}, {"fields", {{"Message", {{"Key", "UI_STORY"}}}}}}, Json());
    Step();
    QRN::KX::KX_InventoryItemModel item;
    // The model is set by hand and only pointed to, so the item has to outlive the script's use of
    // it. It is a local declared before Go for that reason.
    ActionTests::FirstAction<QRN::KX::Actions::SpawnItem>(fsm)->Model = &item;
    EXPECT_EQ(ActionTests::Go(fsm), "Act");
    Step();
    EXPECT_EQ(label->Text(), "The doors open.");
    ASSERT_TRUE(Shown(controller->_buttonNext)) << "the players need a button to continue the message";
    WaitDelay();
    Click(controller->_buttonNext);
    // The click only begins the closing; the action finishes after the next delay, when the dialog
    // is hidden.
    EXPECT_EQ(fsm->Machine()->ActiveStateName(), "Act") << "it waits for the dialog's fade";
    WaitDelay();
    EXPECT_EQ(fsm->Machine()->ActiveStateName(), "Done");
}

// The script may move on while the message shows; the players can still close it.
TEST_F(SpawnItemDialogTest, TheMessageStillClosesAfterItsStateWasLeft) {
    auto* fsm = ActionTests::AddScript(Json{{"type", "QRN.KX.Actions.SpawnItem"}, {"fields", {{"Message", {{"Key", "UI_STORY"}}}}}}, Json());
    Step();
    QRN::KX::KX_InventoryItemModel item;
    ActionTests::FirstAction<QRN::KX::Actions::SpawnItem>(fsm)->Model = &item;
    ActionTests::Go(fsm);
    Step();
    // Leaves the state with the message still open, so from here on nothing in the script is
    // waiting for the dialog.
    fsm->Machine()->SendEvent("NEXT");
    ASSERT_EQ(fsm->Machine()->ActiveStateName(), "Next");
    WaitDelay();
    ASSERT_TRUE(Shown(controller->_buttonNext));
    Click(controller->_buttonNext);
    WaitDelay();
    EXPECT_FALSE(popup->Object().ActiveSelf()) << "the dialog must not stay on the board";
    // The dialog closing late must not finish the old action a second time and push the machine
    // on.
    EXPECT_EQ(fsm->Machine()->ActiveStateName(), "Next");
}

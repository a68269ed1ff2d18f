/*
 * Checks that a script can end the wait of whoever sent it an event. CoroutineSendAndWait runs
 * while the processing state of the target's IYieldableComponent is 1, and entering a state with
 * FinishProcessingEvent sets it back to 0. One machine serves all tests: "WORK" parks it until
 * "DONE" arrives, while "QUICK" reaches the action within the send itself. Each test steps once
 * after building its objects and before the first event.
 */
#include <gtest/gtest.h>

#include "actions/common/CommonActionsRegistration.h"
#include "actions/common/FinishProcessingEvent.h"
#include "framework/IYieldableComponent.h"
#include "framework/QRNFsmExtensions.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/object/SceneObject.h"
#include "support/TestRuntime.h"

using namespace QRN::Common;
using Platform::Json;
using Platform::SceneObject;

namespace {

// Has no behaviour of its own; it owns the waiting coroutine, so the wait runs on a different
// object than the script.
class Sender : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Tests.Sender")
};

// "WORK" leads to Working, which clears the handshake once "DONE" arrives.
Json ScriptMachine() {
    return Json::parse(R"({
        "name": "Script",
        "events": ["WORK", "DONE", "QUICK"],
        "states": [
            {"name": "Idle"},
            {"name": "Working", "transitions": [{"event": "DONE", "to": "Finishing"}]},
            {"name": "Finishing", "actions": [{"type": "QRN.Common.Actions.FinishProcessingEvent"}]},
            {"name": "Quick", "actions": [{"type": "QRN.Common.Actions.FinishProcessingEvent"}]}
        ],
        "globalTransitions": [{"event": "WORK", "to": "Working"}, {"event": "QUICK", "to": "Quick"}],
        "startState": "Idle"
    })");
}

class FinishProcessingEventTest : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Actions::RegisterCommonActionTypes();
    }
    Platform::StateMachineComponent* Machine(SceneObject* obj) {
        auto* fsm = obj->AddComponent<Platform::StateMachineComponent>();
        fsm->SetDefinition(ScriptMachine(), obj->Name());
        return fsm;
    }
};

} // namespace

TEST_F(FinishProcessingEventTest, EndsTheSendersWaitWhenTheScriptRunsIt) {
    auto* obj = SceneObject::Create("Quest");
    auto* fsm = Machine(obj);
    auto* yieldable = obj->AddComponent<IYieldableComponent>();
    auto* sender = SceneObject::Create("Sender")->AddComponent<Sender>();
    Step();
    EXPECT_TRUE(_log.Errors().empty());
    auto wait = sender->StartCoroutine(QRNFsmExtensions::CoroutineSendAndWait(fsm, "WORK"));
    // Working has no action that clears the state, so the wait must outlast these frames.
    Step(3);
    EXPECT_TRUE(wait.IsRunning());
    EXPECT_EQ(yieldable->ProcessingState(), 1);
    fsm->Machine()->SendEvent("DONE");
    // The state is cleared inside SendEvent, but the coroutine notices it only when it is next
    // resumed, hence the step before the wait is checked.
    EXPECT_EQ(yieldable->ProcessingState(), 0);
    Step();
    EXPECT_FALSE(wait.IsRunning());
}

TEST_F(FinishProcessingEventTest, ClearedWithinTheSendTheWaitEndsAtOnce) {
    auto* obj = SceneObject::Create("Quest");
    auto* fsm = Machine(obj);
    obj->AddComponent<IYieldableComponent>();
    auto* sender = SceneObject::Create("Sender")->AddComponent<Sender>();
    Step();
    auto wait = sender->StartCoroutine(QRNFsmExtensions::CoroutineSendAndWait(fsm, "QUICK"));
    // No step comes between: the state was already clear when the coroutine first looked, so it
    // ended inside StartCoroutine.
    EXPECT_FALSE(wait.IsRunning());
}

TEST_F(FinishProcessingEventTest, ObjectWithoutYieldableIsLeftAloneAndFailsValidation) {
    auto* obj = SceneObject::Create("Plain");
    auto* fsm = Machine(obj);
    Step();
    // Sent straight to the machine, since there is no yieldable to wait on; the action must still
    // finish.
    fsm->Machine()->SendEvent("QUICK");
    EXPECT_EQ(fsm->Machine()->ActiveStateName(), "Quick");
    auto& action = *fsm->Machine()->GetState("Quick")->Actions()[0];
    EXPECT_TRUE(action.Finished());
    EXPECT_EQ(action.Validate(), "This game object must have a component that implements IYieldable");
    obj->AddComponent<IYieldableComponent>();
    // Validate looks for the component at each call, so adding it later clears the text.
    EXPECT_EQ(action.Validate(), "");
}

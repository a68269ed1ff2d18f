/*
 * Drives small state machines through the helpers that send events, wait for completion, look up
 * components, format messages and replace a machine from a template. The waiting tests share one
 * pattern: a step starts the machine, a second object runs the coroutine, and the test then ends
 * the work either by finishing the machine or by clearing the processing state. The end of a wait
 * shows only after a further step, because the coroutine is resumed there. Sending depends on the
 * event lookup, which counts global transitions alone.
 */
#include <gtest/gtest.h>

#include "FrameworkTestSupport.h"
#include "framework/FrameworkRegistration.h"
#include "framework/Globals.h"
#include "framework/IYieldableComponent.h"
#include "framework/QRNFsmExtensions.h"
#include "framework/QRNFsmTools.h"
#include "platform/fsm/FsmEvent.h"
#include "platform/fsm/FsmTemplate.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/object/SceneObject.h"

using namespace QRN::Common;
using Platform::Json;
using Platform::SceneObject;
using Platform::StateMachineComponent;

namespace {

// An empty component: it gives the coroutines an object to run on and the component lookup
// something to find.
class Host : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Tests.FsmHost")
};

// Idle, with "WORK" as a global transition into Working (which stays until told otherwise) and a
// local "LOCAL" transition to Other.
Json WorkerMachine(const char* name = "Brain") {
    // Working has no way out, so a wait on it lasts until the test ends it. No transition leads to
    // Done; it is there to supply an action that belongs to a named state.
    Json machine = Json::parse(R"({
        "events": ["WORK", "LOCAL"],
        "states": [
            {"name": "Idle", "transitions": [{"event": "LOCAL", "to": "Other"}]},
            {"name": "Working"},
            {"name": "Other"},
            {"name": "Done", "actions": [{"type": "Platform.Actions.FinishFSM"}]}
        ],
        "globalTransitions": [{"event": "WORK", "to": "Working"}],
        "startState": "Idle"
    })");
    machine["name"] = name;
    return machine;
}

class FsmUtilitiesTest : public FrameworkTests::FixtureRuntimeTest {
protected:
    void SetUp() override {
        FixtureRuntimeTest::SetUp();
        RegisterFrameworkTypes();
    }

    // The machine does not run yet when this returns; tests that need an active state call Step
    // first.
    StateMachineComponent* MakeMachine(SceneObject* obj, const Json& definition) {
        auto* fsm = obj->AddComponent<StateMachineComponent>();
        fsm->SetDefinition(definition, obj->Name());
        return fsm;
    }
};

} // namespace

TEST_F(FsmUtilitiesTest, UsesEventOnlyForGlobalTransitions) {
    auto* obj = SceneObject::Create("Worker");
    auto* fsm = MakeMachine(obj, WorkerMachine());
    EXPECT_TRUE(QRNFsmExtensions::UsesEvent(fsm, "WORK"));
    // The machine declares LOCAL and Idle reacts to it, yet it does not count, because the
    // transition belongs to one state.
    EXPECT_FALSE(QRNFsmExtensions::UsesEvent(fsm, "LOCAL"));
    EXPECT_FALSE(QRNFsmExtensions::UsesEvent(fsm, "NEVER HEARD OF"));
    // The cast picks the overload that takes a machine; a bare nullptr would not say which pointer
    // type is meant.
    EXPECT_FALSE(QRNFsmExtensions::UsesEvent(static_cast<Platform::Fsm*>(nullptr), "WORK"));

    // Here WORK is declared and used, but by state A alone, so the same event name gives the
    // opposite answer.
    auto* plain = MakeMachine(SceneObject::Create("Plain"), Json::parse(R"({
        "events": ["WORK"], "states": [{"name": "A", "transitions": [{"event": "WORK", "to": "A"}]}]})"));
    EXPECT_FALSE(QRNFsmExtensions::UsesEvent(plain, "WORK"));
}

TEST_F(FsmUtilitiesTest, YieldableComponentTakesTheMachineOfItsObject) {
    auto* obj = SceneObject::Create("Worker");
    auto* fsm = MakeMachine(obj, WorkerMachine());
    auto* yieldable = obj->AddComponent<IYieldableComponent>();
    // The component looks for its machine during this step, so Fsm is read only afterwards.
    Step();
    EXPECT_EQ(yieldable->Fsm.Get(), fsm);
    EXPECT_EQ(yieldable->ProcessingState(), 0);
    EXPECT_FALSE(yieldable->IsProcessing());
    yieldable->SetProcessingState(1);
    EXPECT_TRUE(yieldable->IsProcessing());
    // The processing state is still 1, but a finished machine overrides it. Processing needs both
    // a state other than 0 and a machine that has not finished.
    fsm->Machine()->FinishMachine();
    EXPECT_FALSE(yieldable->IsProcessing());
}

TEST_F(FsmUtilitiesTest, YieldableComponentWithoutAMachineNeverProcesses) {
    auto* yieldable = SceneObject::Create("Lonely")->AddComponent<IYieldableComponent>();
    // Setting the state is not enough without a machine on the object.
    yieldable->SetProcessingState(1);
    EXPECT_FALSE(yieldable->IsProcessing());
    EXPECT_FALSE(QRNFsmExtensions::IsProcessing(nullptr));
}

TEST_F(FsmUtilitiesTest, IsProcessingWithoutYieldableFollowsTheMachine) {
    auto* fsm = MakeMachine(SceneObject::Create("Worker"), WorkerMachine());
    Step();
    // With no yieldable component to ask, a machine counts as processing from its start until it
    // finishes.
    EXPECT_TRUE(QRNFsmExtensions::IsProcessing(fsm));
    fsm->Machine()->FinishMachine();
    EXPECT_FALSE(QRNFsmExtensions::IsProcessing(fsm));
}

TEST_F(FsmUtilitiesTest, HandshakeEndsWhenTheMachineFinishesWhileStillProcessing) {
    auto* obj = SceneObject::Create("Worker");
    auto* fsm = MakeMachine(obj, WorkerMachine());
    auto* yieldable = obj->AddComponent<IYieldableComponent>();
    auto* sender = SceneObject::Create("Sender")->AddComponent<Host>();
    Step();
    // The coroutine runs up to its first wait at once, so the event has been sent and the
    // processing state set to 1 before any step.
    auto wait = sender->StartCoroutine(QRNFsmExtensions::CoroutineSendAndWait(fsm, "WORK"));
    EXPECT_EQ(fsm->Machine()->ActiveStateName(), "Working");
    EXPECT_EQ(yieldable->ProcessingState(), 1);
    Step(3);
    EXPECT_TRUE(wait.IsRunning());
    fsm->Machine()->FinishMachine();
    Step();
    EXPECT_FALSE(wait.IsRunning());
    // The wait ended because the machine finished; nobody cleared the state, and the coroutine
    // leaves it at 1.
    EXPECT_EQ(yieldable->ProcessingState(), 1);
}

TEST_F(FsmUtilitiesTest, HandshakeEndsWhenTheScriptClearsTheState) {
    auto* obj = SceneObject::Create("Worker");
    auto* fsm = MakeMachine(obj, WorkerMachine());
    auto* yieldable = obj->AddComponent<IYieldableComponent>();
    auto* sender = SceneObject::Create("Sender")->AddComponent<Host>();
    Step();
    auto wait = sender->StartCoroutine(QRNFsmExtensions::CoroutineSendAndWait(fsm, "WORK"));
    Step(2);
    EXPECT_TRUE(wait.IsRunning());
    // The machine is still in Working and has not finished. Clearing the state is enough to end
    // the wait, which is how a script reports that its work is done.
    yieldable->SetProcessingState(0);
    Step();
    EXPECT_FALSE(wait.IsRunning());
}

TEST_F(FsmUtilitiesTest, HandshakeWithoutYieldableWaitsForTheMachineToFinish) {
    auto* fsm = MakeMachine(SceneObject::Create("Worker"), WorkerMachine());
    auto* sender = SceneObject::Create("Sender")->AddComponent<Host>();
    Step();
    // There is no processing state to watch here, so finishing the machine is what ends the wait.
    auto wait = sender->StartCoroutine(QRNFsmExtensions::CoroutineSendAndWait(fsm, "WORK"));
    Step(2);
    EXPECT_TRUE(wait.IsRunning());
    fsm->Machine()->FinishMachine();
    Step();
    EXPECT_FALSE(wait.IsRunning());
}

TEST_F(FsmUtilitiesTest, HandshakeSendsNothingForAnEventTheMachineDoesNotUse) {
    auto* obj = SceneObject::Create("Worker");
    auto* fsm = MakeMachine(obj, WorkerMachine());
    auto* yieldable = obj->AddComponent<IYieldableComponent>();
    auto* sender = SceneObject::Create("Sender")->AddComponent<Host>();
    Step();
    // LOCAL is not a global transition, so the coroutine ends in its first run without sending.
    // Had it been sent, Idle would have moved to Other.
    auto wait = sender->StartCoroutine(QRNFsmExtensions::CoroutineSendAndWait(fsm, "LOCAL"));
    EXPECT_FALSE(wait.IsRunning());
    EXPECT_EQ(yieldable->ProcessingState(), 0);
    EXPECT_EQ(fsm->Machine()->ActiveStateName(), "Idle");
}

TEST_F(FsmUtilitiesTest, ObjectVariableComponentLookUp) {
    auto* target = SceneObject::Create("Target");
    Host* host = target->AddComponent<Host>();
    Platform::FsmVarObject var("go");
    // The variable holds no object yet, so the lookup gives null, as it does for a null variable
    // at the end.
    EXPECT_EQ(QRNFsmExtensions::GetComponent<Host>(&var), nullptr);
    var.Value.Reset(target);
    EXPECT_EQ(QRNFsmExtensions::GetComponent<Host>(&var), host);
    EXPECT_EQ(QRNFsmExtensions::GetComponent<Host>(nullptr), nullptr);
}

TEST_F(FsmUtilitiesTest, FormattedMessageNamesObjectMachineAndState) {
    auto* root = SceneObject::Create("Root");
    auto* child = SceneObject::Create("Child", root);
    auto* fsm = MakeMachine(child, WorkerMachine("Brain"));
    Step();
    // The action is read from its state without entering it, so the message names Done although
    // the machine is in Idle.
    const auto& actions = fsm->Machine()->GetState("Done")->Actions();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(QRNFsmExtensions::GetFormattedMessage(*actions[0], "Oops"), "Oops SceneObject: Root/Child, FSM: Brain, State: Done");
}

TEST_F(FsmUtilitiesTest, NodeClickedIsProcessedAtOnce) {
    // Events are looked up in a table shared by all machines, so an earlier test may have declared
    // this one already. The error can be checked only when that has not happened.
    if (!Platform::FsmEvent::Find(Globals::EVENT_ON_NODE_CLICKED)) {
        // Before any machine declares the event the tap is lost with an error.
        auto* early = MakeMachine(SceneObject::Create("Early"), WorkerMachine());
        Globals::InvokeNodeClicked(early->Machine());
        ASSERT_EQ(_log.Errors().size(), 1u);
        EXPECT_EQ(_log.Errors()[0], "Unable to find NODE CLICKED FSM Event");
    }
    auto* node = MakeMachine(SceneObject::Create("Node"), Json::parse(R"({
        "events": ["NODE CLICKED"],
        "states": [{"name": "Hidden"}, {"name": "Clicked"}],
        "globalTransitions": [{"event": "NODE CLICKED", "to": "Clicked"}]})"));
    Step();
    // Removes the error of the early tap, so the last check covers just the two calls below.
    _log.Clear();
    Globals::InvokeNodeClicked(node->Machine());
    // The state has changed without a step in between.
    EXPECT_EQ(node->Machine()->ActiveStateName(), "Clicked");
    // A null machine is ignored and logs nothing.
    Globals::InvokeNodeClicked(nullptr);
    EXPECT_TRUE(_log.Errors().empty());
}

TEST_F(FsmUtilitiesTest, CloneFromTemplateReplacesTheMachine) {
    auto* fsm = MakeMachine(SceneObject::Create("Worker"), WorkerMachine("Old"));
    Step();
    auto templ = std::make_shared<Platform::FsmTemplate>();
    templ->definition = Json::parse(R"({"name": "Copied", "events": ["PING"],
        "variables": [{"name": "count", "type": "int", "value": 4}],
        "states": [{"name": "First"}, {"name": "Second"}],
        "globalTransitions": [{"event": "PING", "to": "Second"}], "startState": "First"})");
    // A null template is refused, and the machine keeps its name and content.
    EXPECT_FALSE(QRNFsmTools::CloneFSMFromTemplate(fsm, nullptr));
    EXPECT_EQ(fsm->Machine()->Name(), "Old");
    ASSERT_TRUE(QRNFsmTools::CloneFSMFromTemplate(fsm, templ));
    // Fetched after the clone, since a pointer taken earlier may refer to the machine that was
    // replaced.
    Platform::Fsm* machine = fsm->Machine();
    EXPECT_EQ(machine->Name(), "Copied");
    EXPECT_EQ(machine->States().size(), 2u);
    // The old states are gone, so the template replaces the definition and is not merged into it.
    EXPECT_EQ(machine->GetState("Idle"), nullptr);
    EXPECT_EQ(machine->StartState(), "First");
    ASSERT_TRUE(machine->Variables().FindInt("count"));
    EXPECT_EQ(machine->Variables().FindInt("count")->Value, 4);
    EXPECT_TRUE(QRNFsmExtensions::UsesEvent(machine, "PING"));
    // The new machine still belongs to the object that carries the component.
    EXPECT_EQ(machine->Owner(), &fsm->Object());
}

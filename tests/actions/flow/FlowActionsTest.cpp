// The generic flow actions on small machines: flags, keys, named events, the processing handshake,
// the delay, the grab bag of events with the scripted random source, sub-machines and the stock
// actions under the scripts' names.

#include <gtest/gtest.h>

#include <climits>

#include "actions/flow/FlagActions.h"
#include "actions/flow/FlowActions.h"
#include "actions/flow/RunFSM.h"
#include "actions/flow/SendRandomEventGrabbag.h"
#include "framework/IYieldableComponent.h"
#include "framework/PersistentSceneObject.h"
#include "actions/support/ActionTestSupport.h"
#include "actions/support/ScriptMachine.h"
#include "support/ScriptedRandom.h"

using Platform::Json;
using Platform::SceneObject;
using Platform::StateMachineComponent;
using ActionTests::Go;

namespace {

// Starting values that let a change show. Text holds "before", which stays if an action writes
// nothing. Memory is -1, with all bits set, so each event of a grab bag is still inside. Other has
// no object until a test gives it one.
const Json kVariables = Json::parse(R"([{"name": "Flag", "type": "bool", "value": false}, {"name": "Memory", "type": "int", "value": -1},
    {"name": "Text", "type": "string", "value": "before"}, {"name": "Other", "type": "object"}])");

// Make builds a script around a list of actions, and Go starts it and returns the name of the
// state it then stands in. "Act" means the action is still running; "Yes", "No" and "Next" mean it
// sent the event of that name; "Done" means it finished without one. The accessors return
// references to the machine's own variables, so a test can both set and read them.
class FlowActionsTest : public ActionTests::ActionTest {
protected:
    std::filesystem::path AssetsRoot() const override { return TestSupport::FixturePath("actions/flow"); }

    // The log must hold no errors at this point, so that an error found later comes from the run
    // itself. A test that provokes one has to clear the log before it calls Make again.
    StateMachineComponent* Make(const Json& actions, const char* name = "Script") {
        auto* fsm = ActionTests::AddScript(actions, kVariables, name);
        Step();
        EXPECT_EQ(_log.Errors(), std::vector<std::string>{});
        return fsm;
    }
    static Platform::Fsm& M(StateMachineComponent* fsm) { return *fsm->Machine(); }
    static bool& Flag(StateMachineComponent* fsm) { return M(fsm).Variables().FindBool("Flag")->Value; }
    static int& Memory(StateMachineComponent* fsm) { return M(fsm).Variables().FindInt("Memory")->Value; }
    static std::string& Text(StateMachineComponent* fsm) { return M(fsm).Variables().FindString("Text")->Value; }
};

} // namespace

// An event moves the machine on to another state, so "Done" appears just where the event for the
// flag's value is missing: {false, "YES", nullptr} has nothing to send and finishes.
TEST_F(FlowActionsTest, GetFlagSendsTheEventOfTheValueThenFinishes) {
    struct Case {
        bool flag;
        const char* isTrue;
        const char* isFalse;
        const char* state;
    };
    for (const Case& c : {Case{true, "YES", "NO", "Yes"}, Case{false, "YES", "NO", "No"}, Case{false, "YES", nullptr, "Done"},
                          Case{true, nullptr, "NO", "Done"}}) {
        // A null pointer becomes a JSON null, which leaves that event unset.
        Json fields = {{"boolVariable", {{"var", "Flag"}}}, {"isTrue", c.isTrue ? Json(c.isTrue) : Json()},
                       {"isFalse", c.isFalse ? Json(c.isFalse) : Json()}};
        auto* fsm = Make(Json::array({{{"type", "QRN.Common.Actions.GetFlag"}, {"fields", fields}}}));
        Flag(fsm) = c.flag;
        EXPECT_EQ(Go(fsm), c.state) << c.flag << " " << (c.isTrue ? c.isTrue : "-") << " " << (c.isFalse ? c.isFalse : "-");
    }
}

TEST_F(FlowActionsTest, SetFlagWritesTheValueAndItsResetMakesTheValueTrue) {
    auto* fsm = Make(Json::array({{{"type", "QRN.Common.Actions.SetFlag"}, {"fields", {{"boolVariable", {{"var", "Flag"}}}, {"boolValue", true}}}}}));
    EXPECT_EQ(Go(fsm), "Done");
    EXPECT_TRUE(Flag(fsm));

    // Left empty, the value is false; the reset fills it with true.
    auto* empty = Make(Json::array({{{"type", "QRN.Common.Actions.SetFlag"}, {"fields", {{"boolVariable", {{"var", "Flag"}}}}}}}));
    // The variable starts out false, so without this the write of false would not show.
    Flag(empty) = true;
    EXPECT_EQ(Go(empty), "Done");
    EXPECT_FALSE(Flag(empty));
    auto* action = ActionTests::FirstAction<QRN::Common::Actions::SetFlag>(empty);
    // Emptied first, so that the true read below can come only from the reset.
    action->boolValue.SetNone();
    action->OnReset();
    EXPECT_TRUE(action->boolValue.Value());
    EXPECT_TRUE(action->boolVariable.IsNone());
}

TEST_F(FlowActionsTest, WaitForFlagWaitsUntilTheFlagHoldsItsValue) {
    const Json wait = Json::array({{{"type", "QRN.Common.Actions.WaitForFlag"},
                                    {"fields", {{"boolVariable", {{"var", "Flag"}}}, {"Value", true}, {"EventToFire", "YES"}}}}});
    auto* fsm = Make(wait);
    // The flag is still false, so entry leaves the action waiting. It looks again as the machine
    // steps, and one step after the change is enough.
    EXPECT_EQ(Go(fsm), "Act");
    Step(3);
    EXPECT_EQ(M(fsm).ActiveStateName(), "Act");
    Flag(fsm) = true;
    Step();
    EXPECT_EQ(M(fsm).ActiveStateName(), "Yes");

    // Already equal on entry: the event goes out in the enter hook.
    auto* ready = Make(wait);
    Flag(ready) = true;
    EXPECT_EQ(Go(ready), "Yes");

    // Left empty: finishes at once without the event.
    auto* empty = Make(Json::array({{{"type", "QRN.Common.Actions.WaitForFlag"}, {"fields", {{"EventToFire", "YES"}}}}}));
    EXPECT_EQ(Go(empty), "Done");
}

TEST_F(FlowActionsTest, StoreKeyStoresTheKeyItselfOrSaysWhatIsMissing) {
    auto* fsm = Make(Json::array(
        {{{"type", "QRN.Common.Actions.StoreKey"}, {"fields", {{"Key", {{"Key", "STORY_INTRO"}}}, {"StoreResult", {{"var", "Text"}}}}}}}));
    EXPECT_EQ(Go(fsm), "Done");
    EXPECT_EQ(Text(fsm), "STORY_INTRO");

    auto* noKey = Make(Json::array({{{"type", "QRN.Common.Actions.StoreKey"}, {"fields", {{"StoreResult", {{"var", "Text"}}}}}}}));
    EXPECT_EQ(Go(noKey), "Done");
    EXPECT_EQ(Text(noKey), "before");
    ASSERT_EQ(_log.Errors().size(), 1u);
    EXPECT_NE(_log.Errors()[0].find("Key is required"), std::string::npos);

    // Make expects a log without errors, and the one just provoked is still in it.
    _log.Clear();
    auto* noResult = Make(Json::array({{{"type", "QRN.Common.Actions.StoreKey"}, {"fields", {{"Key", {{"Key", "STORY_INTRO"}}}}}}}));
    EXPECT_EQ(Go(noResult), "Done");
    ASSERT_EQ(_log.Errors().size(), 1u);
    EXPECT_NE(_log.Errors()[0].find("Result variable is required"), std::string::npos);
}

TEST_F(FlowActionsTest, ExecuteEventSendsTheNamedEventToItsTarget) {
    auto* receiver = Make(Json::array(), "Receiver");
    auto* fsm = Make(Json::array({{{"type", "QRN.Common.Actions.ExecuteEvent"},
                                   {"fields", {{"Target", {{"target", "machine"}, {"object", {{"var", "Other"}}}, {"fsmName", "Script"}}},
                                               {"EventName", {{"var", "Text"}}}}}}}));
    // The target is the object in Other and, on it, the machine named "Script"; the name
    // "Receiver" given to Make plays no part in finding it.
    M(fsm).Variables().FindObject("Other")->Value.Reset(receiver->ObjectPtr());
    // The action reads its event name from Text when it runs, so the name can still be set after
    // the machine is built.
    Text(fsm) = "GO";
    EXPECT_EQ(Go(fsm), "Done");
    EXPECT_EQ(M(receiver).ActiveStateName(), "Done") << "the receiver heard GO and ran its empty state";

    // Without a target nothing is sent, and the action still finishes.
    auto* untargeted = Make(Json::array({{{"type", "QRN.Common.Actions.ExecuteEvent"}, {"fields", {{"EventName", "YES"}}}}}));
    // Had YES gone to the sending machine itself, it would stand in "Yes".
    EXPECT_EQ(Go(untargeted), "Done");
}

// A handshake over the yieldable component: on entry the waiting action raises the processing
// state to 1, and it finishes once that is back at 0. The test stands in for the awaited script
// and clears it by hand.
TEST_F(FlowActionsTest, WaitForFsmHoldsUntilTheAwaitedScriptClearsItsProcessing) {
    // The awaited script finishes its work when it hears "NEXT".
    auto* awaited = Make(Json::array(), "Awaited");
    SceneObject* awaitedObject = awaited->ObjectPtr();
    auto* yieldable = awaitedObject->AddComponent<QRN::Common::IYieldableComponent>();
    auto* fsm = Make(Json::array({{{"type", "QRN.Common.Actions.WaitForFSM"}, {"fields", {{"FsmToYieldOn", {{"var", "Other"}}}}}}}));
    M(fsm).Variables().FindObject("Other")->Value.Reset(awaitedObject);
    EXPECT_EQ(Go(fsm), "Act");
    EXPECT_EQ(yieldable->ProcessingState(), 1);
    Step(5);
    EXPECT_EQ(M(fsm).ActiveStateName(), "Act");
    yieldable->SetProcessingState(0);
    Step(2);
    EXPECT_EQ(M(fsm).ActiveStateName(), "Done");

    // No object: finishes at once.
    auto* none = Make(Json::array({{{"type", "QRN.Common.Actions.WaitForFSM"}, {"fields", {{"FsmToYieldOn", {{"var", "Other"}}}}}}}));
    EXPECT_EQ(Go(none), "Done");
}

// Without the component there is no processing state to watch, so the wait ends when the awaited
// machine has finished. Validate reports the absence as text, but the action still runs.
TEST_F(FlowActionsTest, WaitForFsmWithoutAYieldableWaitsForTheMachinesEnd) {
    auto* awaited = Make(Json::array({{{"type", "QRN.Common.Actions.FinishFSM"}}}), "Awaited");
    auto* fsm = Make(Json::array({{{"type", "QRN.Common.Actions.WaitForFSM"}, {"fields", {{"FsmToYieldOn", {{"var", "Other"}}}}}}}));
    M(fsm).Variables().FindObject("Other")->Value.Reset(awaited->ObjectPtr());
    auto* action = ActionTests::FirstAction<QRN::Common::Actions::WaitForFSM>(fsm);
    EXPECT_EQ(action->Validate(), "FsmToYieldOn must have a component that implements IYieldable");
    EXPECT_EQ(Go(fsm), "Act");
    Step(30);
    EXPECT_EQ(M(fsm).ActiveStateName(), "Act") << "the awaited machine has not finished, so the wait goes on";
    // GO takes the awaited script into FinishFSM; the waiting one notices on its next step.
    Go(awaited);
    EXPECT_TRUE(M(awaited).Finished());
    Step();
    EXPECT_EQ(M(fsm).ActiveStateName(), "Done");
}

// The input delay and the wait are separate: 0.5 + 3 = 3.5 is cut to 2, while the wait keeps its
// full three seconds.
TEST_F(FlowActionsTest, DelayRaisesTheInputDelayAndFinishesAfterItsSeconds) {
    boot->SetInputDelay(0.5f);
    auto* fsm = Make(Json::array({{{"type", "QRN.Common.Actions.Delay"}, {"fields", {{"Seconds", 3.0}}}}}));
    EXPECT_EQ(Go(fsm), "Act");
    EXPECT_FLOAT_EQ(boot->InputDelay(), 2.0f) << "0.5 + 3, clamped";
    // The end of the wait falls between the two step counts. At about sixty steps a second 170 are
    // 2.8 seconds and 185 are 3.1, so a wait cut to 2 seconds like the input delay would fail the
    // first check.
    Step(170);
    EXPECT_EQ(M(fsm).ActiveStateName(), "Act");
    Step(15);
    EXPECT_EQ(M(fsm).ActiveStateName(), "Done");
}

// Memory loses one bit per event: -1 without bit 1 for NO is -3, without bit 2 for NEXT it is -7,
// and without bit 0 for YES it is -8. The fourth run finds none of its three events and finishes,
// although bits 3 to 31 are still set. An empty bag is therefore a matter of the listed events,
// not of Memory being 0.
TEST_F(FlowActionsTest, TheGrabBagDrawsEachEventOnceAndThenNothing) {
    const Json bag = Json::array({{{"type", "QRN.Common.SendRandomEventGrabbag"},
                                   {"fields", {{"Events", {"YES", "NO", "NEXT"}}, {"Memory", {{"var", "Memory"}}}}}}});
    auto* fsm = Make(bag);
    // Draws among the events still in the bag: index 1 of {0,1,2}, then 1 of {0,2}, then the last.
    TestSupport::ScriptedRandom random({1, 1});
    std::vector<std::string> states;
    // All four runs use the same machine, because the bag is kept in its variable.
    for (int i = 0; i < 4; ++i) states.push_back(Go(fsm));
    EXPECT_EQ(states, (std::vector<std::string>{"No", "Next", "Yes", "Done"}));
    ASSERT_EQ(random.Calls().size(), 2u) << "the last event is taken without a draw";
    EXPECT_EQ(random.Calls()[0].max, 3);
    EXPECT_EQ(random.Calls()[1].max, 2);
    EXPECT_EQ(Memory(fsm), -1 & ~7);
}

TEST_F(FlowActionsTest, TheGrabBagReadsMemoryAsBitsOnAnUnsignedValue) {
    using QRN::Common::SendRandomEventGrabbag;
    // Memory 5: bits 0 and 2.
    EXPECT_TRUE(SendRandomEventGrabbag::IsInBag(5, 0));
    EXPECT_FALSE(SendRandomEventGrabbag::IsInBag(5, 1));
    EXPECT_TRUE(SendRandomEventGrabbag::IsInBag(5, 2));
    // Bit 31 is the sign bit; an index past 31 wraps onto bit 0.
    EXPECT_TRUE(SendRandomEventGrabbag::IsInBag(INT_MIN, 31));
    EXPECT_FALSE(SendRandomEventGrabbag::IsInBag(INT_MIN, 0));
    EXPECT_TRUE(SendRandomEventGrabbag::IsInBag(1, 32));
    // Without its sign bit -1 becomes the largest int. INT_MIN has no other bit set, so taking
    // that one leaves 0.
    EXPECT_EQ(SendRandomEventGrabbag::TakeFromBag(-1, 31), INT_MAX);
    EXPECT_EQ(SendRandomEventGrabbag::TakeFromBag(INT_MIN, 31), 0);

    auto* fsm = Make(Json::array({{{"type", "QRN.Common.SendRandomEventGrabbag"},
                                   {"fields", {{"Events", {"YES", "NEXT", "NO"}}, {"Memory", {{"var", "Memory"}}}}}}}));
    // Bits 0 and 2 leave YES and NO in the bag. The draw counts positions among these two, so 1
    // means NO, which is event 2 in the list; clearing bit 2 turns 5 into 1.
    Memory(fsm) = 5;
    TestSupport::ScriptedRandom random({1});
    EXPECT_EQ(Go(fsm), "No") << "the second candidate of {YES, NO}";
    EXPECT_EQ(Memory(fsm), 1);

    auto* action = ActionTests::FirstAction<SendRandomEventGrabbag>(fsm);
    // One more than an int has bits: event 32 would share bit 0 with the first event.
    action->Events.assign(33, nullptr);
    EXPECT_EQ(action->Validate(), "Events Length cannot be more than 32");
    // The reset fills the bag again, writing -1 through to the machine's variable.
    action->OnReset();
    EXPECT_EQ(Memory(fsm), -1);
}

TEST_F(FlowActionsTest, RunFsmRunsItsSubMachineAndSendsTheFinishEventWhenItEnds) {
    auto* fsm = Make(Json::array({{{"type", "QRN.Common.Actions.RunFSM"},
                                   {"fields", {{"fsmTemplateControl", {{"template", "Fsm/Sub"}, {"overrides", {{{"name", "Steps"}, {"value", 10}}}}}},
                                               {"finishEvent", "YES"}}}}}));
    auto* action = ActionTests::FirstAction<QRN::Common::Actions::RunFSM>(fsm);
    // The sub-machine is already built before the state is entered; its override of Steps follows
    // on entry.
    ASSERT_TRUE(action->runFsm);
    EXPECT_EQ(Go(fsm), "Act");
    EXPECT_EQ(action->runFsm->Variables().FindInt("Steps")->Value, 10) << "the override applied on entry";
    Step(2);
    EXPECT_EQ(M(fsm).ActiveStateName(), "Act");
    // A global event reaches the sub-machine, which counts and finishes.
    M(fsm).Event(Platform::FsmEvent::Find("WAKE"));
    // The event is handled within the call, so 10 has become 11 without a step. The parent takes
    // note of the end on its own next step and then sends YES.
    EXPECT_EQ(action->runFsm->Variables().FindInt("Steps")->Value, 11);
    Step();
    EXPECT_EQ(M(fsm).ActiveStateName(), "Yes");

    // Without a template: the finish event at once.
    auto* empty = Make(Json::array({{{"type", "QRN.Common.Actions.RunFSM"}, {"fields", {{"finishEvent", "NO"}}}}}));
    EXPECT_EQ(Go(empty), "No");
}

// CheckBool and FinishFSM are run for their effect. The whole list is then compared with the stock
// types by field names and their order.
TEST_F(FlowActionsTest, TheStockActionsRunUnderTheScriptsNames) {
    auto* fsm = Make(Json::array({{{"type", "QRN.Common.Actions.CheckBool"},
                                   {"fields", {{"boolVariable", {{"var", "Flag"}}}, {"isTrue", "YES"}, {"isFalse", "NO"}}}}}));
    Flag(fsm) = true;
    EXPECT_EQ(Go(fsm), "Yes");
    auto* ends = Make(Json::array({{{"type", "QRN.Common.Actions.FinishFSM"}}}));
    Go(ends);
    EXPECT_TRUE(M(ends).Finished());
    for (const char* name : {"BoolAllTrue", "CheckAllTrue", "CheckAnyTrue", "CheckBool", "FinishFSM", "RandomEvent", "RandomInt",
                             "SendRandomEvent", "SetBool"}) {
        const std::string full = std::string("QRN.Common.Actions.") + name;
        const Platform::TypeInfo* type = Platform::TypeRegistry::Instance().Find(full);
        const Platform::TypeInfo* stock = Platform::TypeRegistry::Instance().Find(std::string("Platform.Actions.") + name);
        // Both pointers are read right below, so a name that is not registered has to stop the
        // test here.
        ASSERT_TRUE(type && stock) << name;
        // The loop below indexes both lists by the length of the first, so unequal lengths must
        // end the test before it.
        ASSERT_EQ(type->fields.size(), stock->fields.size()) << name;
        for (size_t i = 0; i < type->fields.size(); ++i) EXPECT_EQ(type->fields[i].name, stock->fields[i].name) << name;
    }
}

/*
 * Runs small state machines, written as inline JSON, and checks which state each event leaves them
 * in. Make builds a machine and runs its start frame, so the first assertions already see the
 * effects of entering the start state; Step and StepSeconds then advance further frames. Probe
 * actions append entries such as "enter:a1" to one shared Trace list, which tests clear before the
 * part they measure. A transition can be taken inside the very call that sends the event, so many
 * tests turn on what happens to work still pending in the state just left.
 */
#include <gtest/gtest.h>

#include "FsmTestSupport.h"

using namespace Platform;
using FsmTest::Trace;

namespace {

class FsmEventTest : public FsmTest::FsmRuntimeTest {};

// GO is sent while A is still entering its actions. The transition is taken before a2 gets its
// turn, so a2 has neither an enter nor an exit entry: exit hooks run only for actions that were
// entered.
TEST_F(FsmEventTest, EventFromEnterHookLeavesBeforeLaterActionsAreEntered) {
    auto* c = Make(R"({"name": "M", "states": [
        {"name": "A", "actions": [
            {"type": "Test.Probe", "fields": {"label": "a1", "sendOnEnter": "GO"}},
            {"type": "Test.Probe", "fields": {"label": "a2"}}],
         "transitions": [{"event": "GO", "to": "B"}]},
        {"name": "B", "actions": [{"type": "Test.Probe", "fields": {"label": "b"}}]}]})");
    EXPECT_EQ(M(c).ActiveStateName(), "B");
    std::vector<std::string> hooks;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that drops the per-frame update entries.
    for (auto& t : Trace())
        if (t.rfind("update:", 0) != 0) hooks.push_back(t);
    EXPECT_EQ(hooks, (std::vector<std::string>{"enter:a1", "exit:a1", "enter:b"}));
}

// The order in which an action sends its event and finishes decides where the machine goes, as
// the action catalogue relies on.
TEST_F(FsmEventTest, EventAndFinishOrderOnEntry) {
    struct Case {
        const char* name;
        bool finishBeforeSend;
        bool withEvent;
        const char* expected;
    };
    // In the first case ANSWER leaves Ask at once, and the finish that follows no longer counts.
    // In the second the finish comes first, yet ANSWER still wins, because FINISHED is not raised
    // inside the action's own Finish call. Only without an event does FINISHED lead to Done.
    const Case cases[] = {
        {"event then finish", false, true, "Answered"},
        {"finish then event", true, true, "Answered"},
        {"finish only", true, false, "Done"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Json def = Json::parse(R"({"states": [
            {"name": "Ask", "actions": [{"type": "Test.Probe", "fields": {"label": "q", "finishOnEnter": true}}],
             "transitions": [{"event": "ANSWER", "to": "Answered"}, {"event": "FINISHED", "to": "Done"}]},
            {"name": "Answered"}, {"name": "Done"}]})");
        // This is a reference into def, so the keys set below end up in the text that def.dump()
        // hands to Make.
        auto& fields = def["states"][0]["actions"][0]["fields"];
        fields["finishBeforeSend"] = k.finishBeforeSend;
        if (k.withEvent) fields["sendOnEnter"] = "ANSWER";
        auto* c = Make(def.dump());
        EXPECT_EQ(M(c).ActiveStateName(), k.expected);
    }
}

// Here the finish comes from a callback after entry, not from the enter hook. FINISHED must still
// wait until the callback has sent CONFIRM; raised at once, it would take Ask to Done and CONFIRM
// would find no transition.
TEST_F(FsmEventTest, FinishFromCallbackThenEventIsDeliveredBeforeFinished) {
    auto* c = Make(R"({"states": [
        {"name": "Ask", "actions": [{"type": "Test.Probe", "fields": {"label": "q"}}],
         "transitions": [{"event": "CONFIRM", "to": "Confirmed"}, {"event": "FINISHED", "to": "Done"}]},
        {"name": "Confirmed"}, {"name": "Done"}]})");
    // The probe neither finishes nor sends on its own, so Ask is still active after Make and its
    // first action can be fetched.
    auto* probe = dynamic_cast<FsmTest::Probe*>(M(c).ActiveState()->Actions()[0].get());
    ASSERT_NE(probe, nullptr);
    probe->FinishThenSendFromCallback("CONFIRM");
    EXPECT_EQ(M(c).ActiveStateName(), "Confirmed");
    // The finish recorded in Ask must not move the machine on to Done in later frames.
    Step(2);
    EXPECT_EQ(M(c).ActiveStateName(), "Confirmed");
}

// FINISHED needs all actions of the state to be finished, so "quick" finishing on entry is not
// enough. "slow" finishes on its third update: one in the start frame, one in the first Step and
// one in the second, which is when B is reached.
TEST_F(FsmEventTest, FinishedFollowsTheLastActionFinishingInALaterFrame) {
    auto* c = Make(R"({"states": [
        {"name": "A", "actions": [
            {"type": "Test.Probe", "fields": {"label": "quick", "finishOnEnter": true}},
            {"type": "Test.Probe", "fields": {"label": "slow", "finishOnUpdate": 3}}],
         "transitions": [{"event": "FINISHED", "to": "B"}]},
        {"name": "B"}]})");
    // Entered and updated once in the start frame; the next updates come in the following frames.
    EXPECT_EQ(M(c).ActiveStateName(), "A");
    Step();
    EXPECT_EQ(M(c).ActiveStateName(), "A");
    Step();
    EXPECT_EQ(M(c).ActiveStateName(), "B");
    // The finished probe got no frame updates.
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "update:quick"), 0);
}

// The event leads back into the same state within the send; the action's Finish that follows
// belongs to the earlier entry and must not end the wait of the new one.
TEST_F(FsmEventTest, FinishAfterAnEventThatReenteredTheStateLeavesTheNewEntryRunning) {
    // Open starts true, so entering Wait sends GO at once. Close sets Open to false, finishes and
    // leads back to Wait, where the flag is now false and the action waits. Only then does control
    // return to the first entry's action, which calls Finish. Counted against the new entry, that
    // would raise FINISHED and end in "Broken".
    auto* c = Make(R"({"variables": [{"name": "Open", "type": "bool", "value": true}], "states": [
        {"name": "Wait", "actions": [{"type": "Test.FlagWait", "fields": {"flag": {"var": "Open"}, "eventToFire": "GO"}}],
         "transitions": [{"event": "GO", "to": "Close"}, {"event": "FINISHED", "to": "Broken"}]},
        {"name": "Close", "actions": [{"type": "Platform.Actions.SetBoolValue", "fields": {"boolVariable": {"var": "Open"}, "boolValue": false}}],
         "transitions": [{"event": "FINISHED", "to": "Wait"}]},
        {"name": "Broken"}]})");
    Fsm& m = M(c);
    ASSERT_EQ(m.ActiveStateName(), "Wait");
    // Wait is also the start state, so its name alone proves little; the unfinished action shows
    // that the late Finish was not counted.
    EXPECT_FALSE(m.ActiveState()->Actions()[0]->Finished());
    Step(2);
    EXPECT_EQ(m.ActiveStateName(), "Wait");
    // The new entry still waits and reacts.
    m.Variables().FindBool("Open")->Value = true;
    // One frame runs the whole round again: GO, Close, back to Wait. The state name is the same
    // before and after, so the flag being false again is what proves that Close was visited.
    Step();
    EXPECT_EQ(m.ActiveStateName(), "Wait");
    EXPECT_FALSE(m.Variables().FindBool("Open")->Value);
}

// With no actions there is nothing to wait for, so the machine has already moved on when Make
// returns.
TEST_F(FsmEventTest, StateWithoutActionsRaisesFinishedAtOnce) {
    auto* c = Make(R"({"states": [{"name": "Empty", "transitions": [{"event": "FINISHED", "to": "Next"}]}, {"name": "Next"}]})");
    EXPECT_EQ(M(c).ActiveStateName(), "Next");
}

TEST_F(FsmEventTest, LocalTransitionComesBeforeGlobal) {
    auto* c = Make(R"({"states": [
        {"name": "A", "transitions": [{"event": "GO", "to": "Local"}]},
        {"name": "Local"}, {"name": "Global"}],
        "globalTransitions": [{"event": "GO", "to": "Global"}]})");
    // In A both the state's own transition and the global one match GO, and the state's own is
    // taken.
    EXPECT_TRUE(M(c).SendEvent("GO"));
    EXPECT_EQ(M(c).ActiveStateName(), "Local");
    // "Local" has no GO transition of its own: the global one applies.
    EXPECT_TRUE(M(c).SendEvent("GO"));
    EXPECT_EQ(M(c).ActiveStateName(), "Global");
}

TEST_F(FsmEventTest, EventKnownOnlyInALocalTransitionIsNotAGlobalOne) {
    auto* c = Make(R"({"events": ["DECLARED"], "states": [
        {"name": "A", "transitions": [{"event": "LOCAL_ONLY", "to": "B"}]}, {"name": "B"}],
        "globalTransitions": [{"event": "DECLARED", "to": "A"}]})");
    Fsm& m = M(c);
    // A machine knows an event from its "events" list as well as from a transition that uses it.
    EXPECT_TRUE(m.HasEvent("LOCAL_ONLY"));
    EXPECT_TRUE(m.HasEvent("DECLARED"));
    EXPECT_FALSE(m.HasEvent("NEVER_SEEN"));
    // Find only looks a name up and gives null for one that was not registered, whereas GetOrAdd
    // creates it.
    EXPECT_EQ(FsmEvent::Find("NEVER_SEEN_ANYWHERE"), nullptr);
    ASSERT_EQ(m.GlobalTransitions().size(), 1u);
    EXPECT_EQ(m.GlobalTransitions()[0].EventName(), "DECLARED");
    for (auto& t : m.GlobalTransitions()) EXPECT_NE(t.EventName(), "LOCAL_ONLY");
    // A is active and has one transition of its own; the global one is not part of this count.
    EXPECT_EQ(m.ActiveTransitionCount(), 1u);
}

// A result of false tells the sender that no transition was taken. A null event is accepted and
// handled the same way, without a check by the caller.
TEST_F(FsmEventTest, UnknownOrUnhandledEventChangesNothing) {
    auto* c = Make(R"({"states": [{"name": "A", "transitions": [{"event": "GO", "to": "B"}]}, {"name": "B"}]})");
    EXPECT_FALSE(M(c).SendEvent("NO_SUCH_EVENT_NAME"));
    EXPECT_FALSE(M(c).Event(nullptr));
    EXPECT_EQ(M(c).ActiveStateName(), "A");
}

TEST_F(FsmEventTest, StopSetStartStateByNameAndStart) {
    auto* c = Make(R"({"startState": "A", "states": [
        {"name": "A", "actions": [{"type": "Test.Probe", "fields": {"label": "a"}}], "transitions": [{"event": "GO", "to": "B"}]},
        {"name": "B", "actions": [{"type": "Test.Probe", "fields": {"label": "b"}}]}]})");
    Fsm& m = M(c);
    EXPECT_TRUE(m.Started());
    EXPECT_TRUE(m.Active());
    // Moving to B first makes the active state differ from the start state, so the trace shows
    // which of the two Stop leaves.
    m.SendEvent("GO");
    Trace().clear();

    m.Stop();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"exit:b"}));
    EXPECT_FALSE(m.Started());
    EXPECT_FALSE(m.Active());
    EXPECT_EQ(m.ActiveState(), nullptr);
    EXPECT_FALSE(m.SendEvent("GO")); // a stopped machine processes nothing

    // An unknown name is refused and the earlier start state is kept.
    EXPECT_FALSE(m.SetStartState("Missing"));
    EXPECT_EQ(m.StartState(), "A");
    EXPECT_TRUE(m.SetStartState("B"));
    Trace().clear();
    // The new start state is entered directly, with no detour through A.
    m.Start();
    EXPECT_EQ(m.ActiveStateName(), "B");
    EXPECT_EQ(Trace(), (std::vector<std::string>{"enter:b"}));

    // Starting a running machine leaves it where it is.
    m.Start();
    EXPECT_EQ(Trace().size(), 1u);
    // Unlike Start, Restart leaves the active state and enters the start state again, even when
    // both are the same one.
    m.Restart();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"enter:b", "exit:b", "enter:b"}));
}

TEST_F(FsmEventTest, FinishMachineEndsItUntilStartedAgain) {
    auto* c = Make(R"({"states": [{"name": "A", "actions": [{"type": "Platform.Actions.FinishFSM"}],
        "transitions": [{"event": "FINISHED", "to": "B"}]}, {"name": "B"}]})");
    Fsm& m = M(c);
    // Ending the machine wins over the action's own finish: the FINISHED transition to B is not
    // taken, and no state stays active.
    EXPECT_TRUE(m.Finished());
    EXPECT_FALSE(m.Active());
    EXPECT_EQ(m.ActiveState(), nullptr);
    // Further frames do not revive a finished machine; that takes a Start.
    Step();
    EXPECT_TRUE(m.Finished());
    m.Start();
    EXPECT_TRUE(m.Finished()); // the start state finishes it again
    // Started and Finished hold together here, while after Stop the machine no longer counts as
    // started. Code that asks whether a machine is running should therefore use Active.
    EXPECT_TRUE(m.Started());
}

TEST_F(FsmEventTest, DelayedEventIsSentAfterItsGameTime) {
    auto* c = Make(R"({"states": [{"name": "A", "actions": [{"type": "Test.Probe", "fields": {"label": "a"}}],
        "transitions": [{"event": "LATER", "to": "B"}]}, {"name": "B"}]})");
    Fsm& m = M(c);
    FsmStateAction& a = *m.ActiveState()->Actions()[0];
    auto d = a.SendDelayedEvent(FsmEvent::GetOrAdd("LATER"), 0.5f);
    // Four frames of 0.1 s bring the clock to 0.4 s, short of the 0.5 s delay. The fifth frame
    // below reaches it, and the event is sent and its transition taken in that same frame.
    Rt().StepSeconds(0.4, 0.1f);
    EXPECT_FALSE(d->WasSent());
    EXPECT_EQ(m.ActiveStateName(), "A");
    Rt().StepSeconds(0.1, 0.1f);
    EXPECT_TRUE(d->WasSent());
    EXPECT_EQ(m.ActiveStateName(), "B");
}

TEST_F(FsmEventTest, DelayedEventOfAnActionIsDroppedWhenItsStateIsLeft) {
    auto* c = Make(R"({"states": [{"name": "A", "actions": [{"type": "Test.Probe", "fields": {"label": "a"}}],
        "transitions": [{"event": "LATER", "to": "B"}, {"event": "NOW", "to": "C"}]}, {"name": "B"}, {"name": "C"}]})");
    Fsm& m = M(c);
    // Both delays would run out within the 0.5 s stepped below, at 0.2 s and 0.3 s, but NOW leaves
    // A before any time has passed. An event sent through an action belongs to that action's state
    // and is cancelled with it; one sent through the machine is not.
    auto d = m.ActiveState()->Actions()[0]->SendDelayedEvent(FsmEvent::GetOrAdd("LATER"), 0.2f);
    auto machineWide = m.SendDelayedEvent(FsmEvent::GetOrAdd("LATER"), 0.3f);
    m.SendEvent("NOW");
    Rt().StepSeconds(0.5, 0.1f);
    EXPECT_FALSE(d->WasSent());
    EXPECT_TRUE(d->WasCancelled());
    // Not tied to a state: it goes out, but "C" has no LATER transition.
    EXPECT_TRUE(machineWide->WasSent());
    EXPECT_EQ(m.ActiveStateName(), "C");
}

// Neither state has actions, so each raises FINISHED as soon as it is entered, and the transitions
// nest without end. The bound cuts this chain during the start inside Make, which would otherwise
// not return.
TEST_F(FsmEventTest, NestedTransitionBoundStopsAnEndlessLoopAndLogsIt) {
    auto* c = Make(R"({"states": [
        {"name": "Ping", "transitions": [{"event": "FINISHED", "to": "Pong"}]},
        {"name": "Pong", "transitions": [{"event": "FINISHED", "to": "Ping"}]}]})");
    EXPECT_TRUE(_log.Contains("endless loop"));
    // Hitting the bound ends the chain but not the machine.
    EXPECT_TRUE(M(c).Active());
    // A later send starts a fresh count.
    _log.Clear();
    M(c).Restart();
    EXPECT_TRUE(_log.Contains("transitions within one event"));
}

TEST_F(FsmEventTest, EventsSentBeforeTheFirstStartHookAreNotLost) {
    // The component is built by hand because Make would already run the start frame.
    SceneObject* o = SceneObject::Create("Early");
    auto* c = o->AddComponent<StateMachineComponent>();
    c->SetDefinition(Json::parse(R"({"states": [{"name": "A", "transitions": [{"event": "GO", "to": "B"}]}, {"name": "B"}]})"), "early");
    EXPECT_FALSE(c->Machine()->Started());
    // Only A has a transition for GO, so the send itself has to start the machine and enter A
    // before the event can be handled. A machine that was stopped behaves differently and refuses
    // events.
    EXPECT_TRUE(c->Machine()->SendEvent("GO"));
    EXPECT_EQ(c->Machine()->ActiveStateName(), "B");
    // The first frame must not start the machine a second time, which would put it back into A.
    Step();
    EXPECT_EQ(c->Machine()->ActiveStateName(), "B");
}

TEST_F(FsmEventTest, DisableStopsAndEnableRestartsFromTheStartState) {
    auto* c = Make(R"({"states": [{"name": "A", "transitions": [{"event": "GO", "to": "B"}]}, {"name": "B"}]})");
    M(c).SendEvent("GO");
    // Deactivating the whole object stops its machine, and the state reached so far is forgotten:
    // reactivating begins at A although B was active.
    c->Object().SetActive(false);
    EXPECT_FALSE(M(c).Started());
    c->Object().SetActive(true);
    EXPECT_EQ(M(c).ActiveStateName(), "A");

    // With this flag off, disabling and enabling keeps the current state, so B survives. This half
    // switches the component, not the object.
    c->RestartOnEnable = false;
    M(c).SendEvent("GO");
    c->SetEnabled(false);
    c->SetEnabled(true);
    EXPECT_EQ(M(c).ActiveStateName(), "B");
}

TEST_F(FsmEventTest, MachinesOnOneObjectAreFoundByNameAndAWrongNameMisses) {
    SceneObject* o = SceneObject::Create("Two");
    auto* first = o->AddComponent<StateMachineComponent>();
    first->SetDefinition(Json::parse(R"({"name": "Main", "states": [{"name": "A"}]})"), "first");
    auto* second = o->AddComponent<StateMachineComponent>();
    second->SetDefinition(Json::parse(R"({"name": "Timer", "states": [{"name": "T"}]})"), "second");
    using Lookup = StateMachineComponent* (*)(const SceneObject&, const std::string&);
    struct Case {
        const char* lookup;
        Lookup find;
        const char* name;
        StateMachineComponent* expected;
    };
    // The lookups differ only in how they treat a miss. Find takes an empty name to mean the first
    // machine but gives null for a wrong one. FindByName gives null for both. FindByNameOrFirst
    // falls back to the first machine for both, where first means the one added first.
    const Case cases[] = {
        {"Find", &StateMachineComponent::Find, "Timer", second},
        {"Find", &StateMachineComponent::Find, "Other", nullptr},
        {"Find", &StateMachineComponent::Find, "", first},
        {"FindByName", &StateMachineComponent::FindByName, "Timer", second},
        {"FindByName", &StateMachineComponent::FindByName, "Other", nullptr},
        {"FindByName", &StateMachineComponent::FindByName, "", nullptr},
        {"FindByNameOrFirst", &StateMachineComponent::FindByNameOrFirst, "Timer", second},
        {"FindByNameOrFirst", &StateMachineComponent::FindByNameOrFirst, "Other", first},
        {"FindByNameOrFirst", &StateMachineComponent::FindByNameOrFirst, "", first},
    };
    for (const Case& c : cases) EXPECT_EQ(c.find(*o, c.name), c.expected) << c.lookup << "(\"" << c.name << "\")";
    // Lookups go by the machine's current name, so a rename takes effect at once.
    second->SetMachineName("Renamed");
    EXPECT_EQ(StateMachineComponent::FindByName(*o, "Renamed"), second);
    // On an object without machines even the lookup with a fallback has nothing to return.
    EXPECT_EQ(StateMachineComponent::FindByNameOrFirst(*SceneObject::Create("None"), "Main"), nullptr);
}

TEST_F(FsmEventTest, EventTargetsReachOtherMachines) {
    auto* receiver = Make(R"({"name": "Receiver", "states": [{"name": "Idle", "transitions": [{"event": "PING", "to": "Pinged"}]},
        {"name": "Pinged"}]})", "ReceiverObject");
    // The variable "Other" has no object yet when Make enters "Send", so this first PING reaches
    // nobody and the receiver stays in Idle.
    auto* sender = Make(R"({"states": [{"name": "Send", "actions": [{"type": "Platform.Actions.SendEvent", "fields": {
        "eventTarget": {"target": "machine", "object": {"var": "Other"}, "fsmName": "Receiver"}, "sendEvent": "PING"}}]}],
        "variables": [{"name": "Other", "type": "object"}]})");
    EXPECT_EQ(M(receiver).ActiveStateName(), "Idle");
    // A wrong machine name reaches no machine, not the object's first one.
    auto* misnamed = Make(R"({"states": [{"name": "Send", "actions": [{"type": "Platform.Actions.SendEvent", "fields": {
        "eventTarget": {"target": "machine", "object": {"var": "Other"}, "fsmName": "Receivr"}, "sendEvent": "PING"}}]}],
        "variables": [{"name": "Other", "type": "object"}]})");
    M(misnamed).Variables().FindObject("Other")->Value = Ref<SceneObject>(&receiver->Object());
    // Restart enters "Send" again and so runs the send action once more, now with "Other" filled
    // in.
    M(misnamed).Restart();
    EXPECT_EQ(M(receiver).ActiveStateName(), "Idle");
    M(sender).Variables().FindObject("Other")->Value = Ref<SceneObject>(&receiver->Object());
    M(sender).Restart();
    EXPECT_EQ(M(receiver).ActiveStateName(), "Pinged");
}

// An event target names where an event goes; one that content left unset sends nothing.
TEST_F(FsmEventTest, EventTargetsByKind) {
    struct Case {
        const char* name;
        const char* target; // the sender's "eventTarget" field; nullptr leaves it out
        const char* sender;
        const char* receiver;
    };
    // A missing "eventTarget" and an explicit null are different: the first means the sender's own
    // machine, the second means no target at all, so both machines stay where they are.
    const Case cases[] = {
        {"left out: the own machine", nullptr, "Pinged", "Idle"},
        {"unset", "null", "Send", "Idle"},
        {"self", R"({"target": "self"})", "Pinged", "Idle"},
        {"machine by object and name", R"({"target": "machine", "object": {"var": "Other"}, "fsmName": "Receiver"})", "Send", "Pinged"},
        {"the machines of an object", R"({"target": "object", "object": {"var": "Other"}})", "Send", "Pinged"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto* receiver = Make(R"({"name": "Receiver", "states": [{"name": "Idle", "transitions": [{"event": "PING", "to": "Pinged"}]},
            {"name": "Pinged"}]})", "ReceiverObject");
        // The sender begins in Idle so that "Other" can be set before the send action runs; SEND
        // then enters "Send", which fires PING. Both machines have a transition for PING, so the
        // two end states together show who received it.
        Json def = Json::parse(R"({"variables": [{"name": "Other", "type": "object"}], "states": [
            {"name": "Idle", "transitions": [{"event": "SEND", "to": "Send"}]},
            {"name": "Send", "actions": [{"type": "Platform.Actions.SendEvent", "fields": {"sendEvent": "PING"}}],
             "transitions": [{"event": "PING", "to": "Pinged"}]},
            {"name": "Pinged"}]})");
        // For the "null" case this stores a JSON null under the key, while a null pointer leaves
        // the key out.
        if (k.target) def["states"][1]["actions"][0]["fields"]["eventTarget"] = Json::parse(k.target);
        auto* sender = Make(def.dump());
        M(sender).Variables().FindObject("Other")->Value = Ref<SceneObject>(&receiver->Object());
        M(sender).SendEvent("SEND");
        EXPECT_EQ(M(sender).ActiveStateName(), k.sender);
        EXPECT_EQ(M(receiver).ActiveStateName(), k.receiver);
        // What content left unset is written back as unset.
        FieldContext ctx;
        const Json written = TypeRegistry::Instance().WriteFields(*M(sender).GetState("Send")->Actions()[0], ctx);
        // Only the explicit null may come back as null; a target that was left out is written as a
        // real value. Testing k.target first keeps std::string from being built from a null
        // pointer.
        EXPECT_EQ(written["eventTarget"].is_null(), k.target && std::string(k.target) == "null");
        // Both objects go before the next case, so each case works with a fresh pair.
        DestroyImmediate(&sender->Object());
        DestroyImmediate(&receiver->Object());
    }
}

// A target given as a number is checked on its wide value: one beyond int must not wrap onto a kind.
TEST(FsmEventTargetTest, NumberedTargetsAreCheckedBeforeNarrowing) {
    struct Case {
        const char* json;
        bool ok;
        FsmEventTarget::Target target;
    };
    // Cut down to 32 bits, 4294967297 would become 1, which is Machine, and -4294967292 would
    // become 4, which is Broadcast; both would pass a check made after narrowing. The last row is
    // just past the highest kind accepted here. In rejected rows the target column is not
    // compared.
    const Case cases[] = {
        {R"({"target": 1})", true, FsmEventTarget::Target::Machine},
        {R"({"target": 4})", true, FsmEventTarget::Target::Broadcast},
        {R"({"target": 4294967297})", false, FsmEventTarget::Target::Self},     // 2^32 + 1
        {R"({"target": -4294967292})", false, FsmEventTarget::Target::Self},    // -2^32 + 4
        {R"({"target": 18446744073709551615})", false, FsmEventTarget::Target::Self},
        {R"({"target": 5})", false, FsmEventTarget::Target::Self},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.json);
        FsmEventTarget v;
        FieldContext ctx;
        EXPECT_EQ(FieldCodec<FsmEventTarget>::Read(Json::parse(k.json), v, ctx), k.ok);
        if (k.ok) EXPECT_EQ(v.target, k.target);
    }
}

} // namespace

namespace {

// Has only the fixed and late updates: the frame update is one it lacks.
class EdgeHooks : public Platform::FsmStateAction {
    // This is the name by which the JSON definitions below refer to the type once it is
    // registered.
    PLATFORM_TYPE_NAME("Test.EdgeHooks")
public:
    // The entries carry no label, so two of these actions in one state can be told apart only by
    // the number of entries.
    void OnFixedUpdate() override { FsmTest::Trace().push_back("fixed"); }
    void OnLateUpdate() override { FsmTest::Trace().push_back("late"); }
};

// An action is called only for the update hooks it has, and for each of them every frame, in the
// frame's order, also beside an action of the same state that has other hooks.
TEST_F(FsmEventTest, EachActionGetsTheUpdateHooksItHasEveryFrame) {
    Platform::RegisterType<EdgeHooks>();
    auto* c = Make(R"({"states": [{"name": "A", "actions": [{"type": "Test.EdgeHooks"}, {"type": "Test.Probe", "fields": {"label": "p"}},
                                                            {"type": "Test.EdgeHooks"}]}]})");
    // The start frame has already traced its own updates, which would spoil the exact comparison.
    FsmTest::Trace().clear();
    Step(3);
    // The phases run one after the other over the whole state: both fixed updates, then the
    // probe's frame update, then both late updates. An action is not taken through all its hooks
    // before the next one.
    const std::vector<std::string> frame{"fixed", "fixed", "update:p", "late", "late"};
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(FsmTest::Trace(), expected);
    EXPECT_TRUE(M(c).Active());
}

// What a frame calls follows every change of the actions: one finished from outside a hook is
// no longer called, a re-entry of the state calls both again, and the state raises FINISHED once
// the last one has finished.
TEST_F(FsmEventTest, TheHooksAFrameCallsFollowFinishesAndReentries) {
    Platform::RegisterType<EdgeHooks>();
    auto* c = Make(R"({"states": [{"name": "A", "actions": [{"type": "Test.EdgeHooks"}, {"type": "Test.EdgeHooks"}],
                                   "transitions": [{"event": "AGAIN", "to": "A"}, {"event": "FINISHED", "to": "Done"}]},
                                  {"name": "Done"}]})");
    // The action is looked up anew on each call through the active state, so this works only while
    // A is active: "Done" has no actions to index.
    const auto action = [&c](size_t i) { return M(c).ActiveState()->Actions()[i].get(); };
    // The deduced return type drops the reference, so each call returns a copy that the next clear
    // cannot empty.
    const auto frame = [this] {
        FsmTest::Trace().clear();
        Step();
        return FsmTest::Trace();
    };
    using Trace = std::vector<std::string>;
    EXPECT_EQ(frame(), (Trace{"fixed", "fixed", "late", "late"}));
    action(0)->Finish();
    EXPECT_EQ(frame(), (Trace{"fixed", "late"}));
    // A transition from A to itself is a full re-entry, so the action finished above runs again.
    M(c).SendEvent("AGAIN");
    EXPECT_EQ(frame(), (Trace{"fixed", "fixed", "late", "late"})) << "the re-entered state runs both";
    // This time the other action finishes. If the earlier finish of action 0 had outlived the
    // re-entry, both would now count as finished and the machine would go to "Done".
    action(1)->Finish();
    EXPECT_EQ(frame(), (Trace{"fixed", "late"}));
    EXPECT_EQ(M(c).ActiveStateName(), "A");
    action(0)->Finish();
    // With both actions finished no hook is left to call, and by the end of this frame FINISHED
    // has led to "Done".
    EXPECT_EQ(frame(), Trace{});
    EXPECT_EQ(M(c).ActiveStateName(), "Done");
}

} // namespace

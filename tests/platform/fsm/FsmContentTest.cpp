/*
 * Gives machine definitions, as JSON text or template files, to StateMachineComponent and checks
 * the machines that come out. An error in one action, field or transition is logged with its
 * place, and the rest of the machine still loads and runs. The tests then drive machines with
 * events and steps and read back the active state and the variables. Sub-machines, shared globals,
 * writing back to JSON and cloning inside object templates are checked the same way.
 */
#include <gtest/gtest.h>

#include "FsmTestSupport.h"
#include "platform/fsm/FsmGlobals.h"
#include "platform/object/Template.h"

using namespace Platform;

namespace {

class FsmContentTest : public FsmTest::FsmRuntimeTest {};

TEST_F(FsmContentTest, MalformedContentGivesAClearErrorAndTheRestLoads) {
    // A case spoils one place of an otherwise valid definition; a null leaves that part as it is.
    // The expected text may be just a piece of the log line, so some cases leave out the file and
    // state.
    struct Case {
        const char* name;
        const char* badAction;     // put first in state "A", before a valid probe
        const char* badTransition; // put in state "A" beside a valid GO transition
        const char* expected;
    };
    const Case cases[] = {
        {"unknown action type", R"({"type": "No.Such.Action"})", nullptr,
         R"(content.json state "A" action 0 (No.Such.Action): unknown action type "No.Such.Action")"},
        {"unknown field", R"({"type": "Test.Probe", "fields": {"label": "kept", "bogus": 1}})", nullptr,
         R"(content.json state "A" action 0 (Test.Probe): unknown field "bogus")"},
        {"wrong kind of constant", R"({"type": "Test.Probe", "fields": {"label": "kept", "finishOnUpdate": "three"}})", nullptr,
         R"(content.json state "A" action 0 (Test.Probe) field "finishOnUpdate": expected an integer)"},
        {"variable of the wrong kind", R"({"type": "Platform.Actions.SetIntValue", "fields": {"intVariable": {"var": "Flag"}}})", nullptr,
         R"(field "intVariable": wrong kind: variable "Flag" is bool, the field needs int)"},
        {"unknown variable", R"({"type": "Platform.Actions.SetIntValue", "fields": {"intVariable": {"var": "Nope"}}})", nullptr,
         R"(field "intVariable": unknown variable "Nope")"},
        {"transition to a missing state", nullptr, R"({"event": "AWAY", "to": "Nowhere"})",
         R"(content.json state "A": transition on "AWAY" to a missing state "Nowhere")"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        _log.Clear();
        Json def = Json::parse(R"({"variables": [{"name": "Flag", "type": "bool"}], "states": [
            {"name": "A", "actions": [{"type": "Test.Probe", "fields": {"label": "valid"}}],
             "transitions": [{"event": "GO", "to": "B"}]},
            {"name": "B"}]})");
        // Going in front gives the bad action index 0, the number in the expected messages, and
        // makes the loader get past it to reach the valid probe.
        if (k.badAction) def["states"][0]["actions"].insert(def["states"][0]["actions"].begin(), Json::parse(k.badAction));
        if (k.badTransition) def["states"][0]["transitions"].push_back(Json::parse(k.badTransition));
        SceneObject* o = SceneObject::Create("Holder");
        auto* c = o->AddComponent<StateMachineComponent>();
        // The second argument names the source, and error messages begin with it.
        c->SetDefinition(def, "content.json");
        // The check can fail with no error logged at all, so the first error is read just when
        // there is one.
        EXPECT_TRUE(_log.Contains(k.expected)) << (_log.Errors().empty() ? "no error" : _log.Errors()[0]);
        Fsm& m = *c->Machine();
        ASSERT_NE(m.GetState("B"), nullptr);
        FsmState* a = m.GetState("A");
        ASSERT_NE(a, nullptr);
        // The valid probe is still there, and so is the valid transition.
        bool probeFound = false;
        // Two cases bring a probe of their own, labelled kept, so finding the type is not enough;
        // the label tells the valid one apart.
        for (auto& act : a->Actions())
            if (auto* p = dynamic_cast<FsmTest::Probe*>(act.get())) probeFound = probeFound || p->label == "valid";
        EXPECT_TRUE(probeFound);
        ASSERT_NE(a->FindTransition(FsmEvent::Find("GO")), nullptr);
        Step();
        // Finding the transition shows that it was loaded; sending its event shows that the
        // machine with the error also runs it.
        m.SendEvent("GO");
        EXPECT_EQ(m.ActiveStateName(), "B");
        // Destroyed at once, so that the next case does not start beside this one's machine.
        DestroyImmediate(o);
    }
}

TEST_F(FsmContentTest, FieldsThatStillReadKeepTheirValuesBesideAnError) {
    SceneObject* o = SceneObject::Create("Holder");
    auto* c = o->AddComponent<StateMachineComponent>();
    c->SetDefinition(Json::parse(R"({"states": [{"name": "A", "actions": [
        {"type": "Test.Probe", "fields": {"label": "kept", "bogus": true}}]}]})"), "content.json");
    // The action itself survives its unknown field: it is still at index 0, with the label that
    // could be read.
    auto* p = dynamic_cast<FsmTest::Probe*>(c->Machine()->GetState("A")->Actions()[0].get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->label, "kept");
}

// What the writer writes, the loader reads, down to a machine with nothing in it.
TEST_F(FsmContentTest, AWrittenMachineLoadsBackAsItWas) {
    // From a machine with a name alone, through one with just a variable, to one with states, an
    // event, a transition and a start state.
    const char* cases[] = {
        R"({"name": "Empty"})",
        R"({"name": "Vars", "variables": [{"name": "N", "type": "int", "value": 4}]})",
        R"({"name": "Two", "events": ["GO"], "states": [{"name": "A", "transitions": [{"event": "GO", "to": "B"}]}, {"name": "B"}],
            "startState": "B"})",
    };
    for (const char* definition : cases) {
        _log.Clear();
        auto* first = Make(definition);
        FieldContext ctx;
        const Json written = M(first).ToJson(ctx);
        auto* second = SceneObject::Create("Copy")->AddComponent<StateMachineComponent>();
        EXPECT_TRUE(second->SetDefinition(written, "copy")) << written.dump();
        EXPECT_TRUE(_log.Errors().empty()) << written.dump();
        // The second writing is compared with the first, not with the text above, so the writer is
        // free to use another form than the input as long as loading and writing again changes
        // nothing.
        EXPECT_EQ(M(second).ToJson(ctx), written);
    }
}

// Found by fuzzing: an object that did not resolve was written as null, which reads back as the
// machine's own object, so the copy sent its events to itself.
TEST_F(FsmContentTest, AnObjectThatDidNotResolveStaysNoObjectInTheWrittenMachine) {
    const std::string definition = R"({"events": ["GO"], "startState": "A", "states": [
        {"name": "A", "actions": [{"type": "Platform.Actions.SendEvent",
            "fields": {"eventTarget": {"target": "object", "object": "nowhere"}, "sendEvent": "GO"}}],
         "transitions": [{"event": "GO", "to": "B"}]},
        {"name": "B"}]})";
    auto* first = Make(definition);
    EXPECT_FALSE(_log.Errors().empty()) << "the reference is reported";
    EXPECT_EQ(M(first).ActiveStateName(), "A");
    FieldContext ctx;
    const Json written = M(first).ToJson(ctx);
    // The first load has logged the bad reference on purpose. Clearing it here means that an error
    // seen below comes from the written form.
    _log.Clear();
    auto* second = Make(written.dump(), "Copy");
    EXPECT_TRUE(_log.Errors().empty()) << written.dump();
    EXPECT_EQ(M(second).ToJson(ctx), written);
    // The state gives it away: GO sent to itself on entering A would take the copy along A's
    // transition to B.
    EXPECT_EQ(M(second).ActiveStateName(), "A") << "the copy sent its event to its own machine";
}

// Found by fuzzing: a "global" flag that is no bool threw out of the loader.
TEST_F(FsmContentTest, AnEventsGlobalFlagMustBeABool) {
    _log.Clear();
    // STEP carries a list where a bool belongs. OTHER comes after it to show that the loader
    // reports the first event and goes on to the next.
    auto* c = Make(R"({"events": [{"name": "STEP", "global": [1]}, {"name": "OTHER", "global": true}], "states": [{"name": "A"}]})");
    EXPECT_TRUE(_log.Contains("event \"STEP\": \"global\" must be true or false"));
    ASSERT_NE(M(c).FindEvent("OTHER"), nullptr);
    EXPECT_TRUE(M(c).FindEvent("OTHER")->IsGlobal());
}

TEST_F(FsmContentTest, MalformedOrMissingTemplateFileIsReported) {
    SceneObject* o = SceneObject::Create("Holder");
    auto* c = o->AddComponent<StateMachineComponent>();
    EXPECT_FALSE(c->SetTemplate("Fsm/Broken"));
    EXPECT_TRUE(_log.Contains("Fsm/Broken"));
    EXPECT_TRUE(_log.Contains("malformed JSON"));
    // The component had no machine before, so null means that the failed template left nothing
    // half built behind.
    EXPECT_EQ(c->Machine(), nullptr);
    // An absent file is tried both ways: TryLoad answers null, and SetTemplate returns false and
    // logs the path.
    EXPECT_EQ(FsmTemplate::TryLoad("Fsm/NotThere"), nullptr);
    EXPECT_FALSE(c->SetTemplate("Fsm/NotThere"));
    EXPECT_TRUE(_log.Contains("Fsm/NotThere"));
}

TEST_F(FsmContentTest, TemplateFileGivenAtRunTimeRuns) {
    SceneObject* o = SceneObject::Create("Holder");
    auto* c = o->AddComponent<StateMachineComponent>();
    ASSERT_TRUE(c->SetTemplate("Fsm/Counter"));
    EXPECT_EQ(c->MachineName(), "Counter");
    Step();
    Fsm& m = *c->Machine();
    // The events are handled inside SendEvent, with no step between them. Count goes from 0 to 3,
    // and the machine is back in Idle after the last one.
    for (int i = 0; i < 3; ++i) m.SendEvent("TICK");
    EXPECT_EQ(m.Variables().FindInt("Count")->Value, 3);
    EXPECT_EQ(m.ActiveStateName(), "Idle");
    // A second machine from the same template has its own variables.
    SceneObject* o2 = SceneObject::Create("Other");
    auto* c2 = o2->AddComponent<StateMachineComponent>();
    ASSERT_TRUE(c2->SetTemplate("Fsm/Counter"));
    // The first machine stands at 3 by now, so 0 shows that the count is not kept in the template
    // both were made from.
    EXPECT_EQ(c2->Machine()->Variables().FindInt("Count")->Value, 0);
}

TEST_F(FsmContentTest, SubMachineFromTemplateRelaysEvents) {
    // The host lends its Hello to the sub-machine's Greeting and listens for PONG under the name
    // SUB_REPLIED, so the two machines need not share variable or event names.
    auto* c = Make(R"({"variables": [{"name": "Hello", "type": "string", "value": "hi"}], "states": [
        {"name": "Run", "actions": [{"type": "Test.RunSub", "fields": {"control": {"template": "Fsm/Sub",
            "overrides": [{"name": "Greeting", "value": {"var": "Hello"}}],
            "eventMappings": [{"from": "PONG", "to": "SUB_REPLIED"}]}}}],
         "transitions": [{"event": "SUB_REPLIED", "to": "Replied"}]},
        {"name": "Replied"}]})");
    Fsm& host = M(c);
    ASSERT_EQ(host.SubFsms().size(), 1u);
    // The reference may be kept across the exit below: leaving the state stops the sub-machine but
    // does not delete it.
    Fsm& sub = *host.SubFsms()[0];
    EXPECT_EQ(sub.Host(), &host);
    EXPECT_EQ(sub.Component(), c);
    EXPECT_EQ(sub.ActiveStateName(), "Wait");
    EXPECT_EQ(sub.Variables().FindString("Greeting")->Value, "hi");
    auto* run = dynamic_cast<FsmTest::RunSub*>(host.ActiveState()->Actions()[0].get());
    ASSERT_NE(run, nullptr);
    EXPECT_GT(run->control.ID, 0);

    // The host has no transition on PING, so the event matters to the sub-machine alone. Its PONG
    // returns as SUB_REPLIED and moves the host to Replied, all before SendEvent returns.
    EXPECT_TRUE(host.SendEvent("PING"));
    EXPECT_EQ(host.ActiveStateName(), "Replied");
    EXPECT_FALSE(sub.Started()); // stopped by the action's exit
}

TEST_F(FsmContentTest, ASubMachineRunsWhileItsActionRunsAndRestartsFromItsStartState) {
    // Start is 3 in the host and overrides the sub-machine's Count, which makes the value after a
    // restart predictable.
    auto* c = Make(R"({"variables": [{"name": "Start", "type": "int", "value": 3}], "states": [
        {"name": "Run", "actions": [{"type": "Test.RunSub", "fields": {"control": {"template": "Fsm/Steps",
            "overrides": [{"name": "Count", "value": {"var": "Start"}}]}}}]}]})");
    Fsm& host = M(c);
    ASSERT_EQ(host.SubFsms().size(), 1u);
    Fsm& sub = *host.SubFsms()[0];
    EXPECT_TRUE(sub.Active()); // enabled by its action: started
    EXPECT_EQ(sub.ActiveStateName(), "First");
    host.SendEvent("STEP"); // a global event reaches it through the action (which never consumes it)
    EXPECT_EQ(sub.ActiveStateName(), "Second");
    // A value other than the override's 3, so that a restart which kept the old variables would be
    // noticed.
    sub.Variables().FindInt("Count")->Value = 9;

    // Disabling the host's component stops the host, whose action stops the sub-machine.
    c->SetEnabled(false);
    EXPECT_FALSE(host.Started());
    EXPECT_FALSE(sub.Started());
    // Frames that pass while the component is disabled must not bring the sub-machine back.
    Step(3);
    EXPECT_FALSE(sub.Started());

    // Enabling starts the host again, and the sub-machine from its start state with the overrides.
    c->SetEnabled(true);
    Step();
    EXPECT_TRUE(sub.Active());
    EXPECT_EQ(sub.ActiveStateName(), "First");
    // The 9 written before the stop is gone: the override is applied again at the restart and puts
    // the host's 3 back.
    EXPECT_EQ(sub.Variables().FindInt("Count")->Value, 3);
    EXPECT_EQ(host.SubFsms().size(), 1u); // made once, when the host was built
}

TEST_F(FsmContentTest, GlobalVariablesAreSharedBetweenMachines) {
    FieldContext ctx;
    // The declaration comes before the machines, because their globals lists are checked against
    // it when they load.
    ASSERT_TRUE(FsmGlobals::Declare(Json::parse(R"([{"name": "Score", "type": "int", "value": 1},
        {"name": "Tutorial", "type": "bool", "display": "Is tutorial"}])"), ctx));
    const char* writer = R"({"globals": [{"name": "Score", "type": "int", "value": 1}, {"name": "Tutorial", "type": "bool"}],
        "states": [{"name": "Idle", "transitions": [{"event": "WRITE", "to": "Write"}]},
        {"name": "Write", "actions": [{"type": "Platform.Actions.SetIntValue", "fields": {"intVariable": {"global": "Score"}, "intValue": 5}}]}]})";
    // The reader claims 99 for Score on purpose. The value must have no effect, as the variable
    // already exists with the declared 1.
    const char* reader = R"({"globals": [{"name": "Score", "type": "int", "value": 99}], "states": [
        {"name": "Idle", "transitions": [{"event": "READ", "to": "Compare"}]},
        {"name": "Compare", "actions": [{"type": "Platform.Actions.IntCompare", "fields": {
            "integer1": {"global": "Score"}, "integer2": 5, "equal": "SAME", "lessThan": "LESS"}}],
         "transitions": [{"event": "SAME", "to": "Same"}, {"event": "LESS", "to": "Less"}]},
        {"name": "Same"}, {"name": "Less"}]})";
    auto* w = Make(writer, "Writer");
    auto* r = Make(reader, "Reader");
    EXPECT_TRUE(_log.Errors().empty());
    FsmVariables& g = FsmVariables::Globals();
    ASSERT_NE(g.FindInt("Score"), nullptr);
    EXPECT_EQ(g.FindInt("Score")->Value, 1); // the declaration holds, not a machine's value
    // A lookup goes by name and kind together, so an int is not found as a bool.
    EXPECT_EQ(g.FindBool("Score"), nullptr);
    EXPECT_EQ(g.FindBool("Tutorial")->DisplayName(), "Is tutorial");
    // Both machines name Score, yet there is one int variable: naming a global refers to it and
    // does not make another.
    ASSERT_EQ(g.IntVariables().size(), 1u);
    ASSERT_EQ(g.BoolVariables().size(), 1u);

    M(w).SendEvent("WRITE");
    EXPECT_EQ(g.FindInt("Score")->Value, 5);
    // Score is 5 by now, so comparing it with 5 sends SAME. Had the reader kept a copy, 1 would
    // send LESS and lead to Less, and 99 would match neither event and leave it in Compare.
    M(r).SendEvent("READ");
    EXPECT_EQ(M(r).ActiveStateName(), "Same");
}

TEST_F(FsmContentTest, MachineGlobalsAreCheckedAgainstTheDeclaration) {
    FieldContext ctx;
    // One plain variable and one array are declared, since an array has to agree in its element
    // type as well as in its kind.
    ASSERT_TRUE(FsmGlobals::Declare(Json::parse(R"([{"name": "Score", "type": "int"},
        {"name": "Marks", "type": "array", "elementType": "int"}])"), ctx));
    struct Case {
        const char* globals;
        const char* expected; // null: loads without an error
    };
    const Case cases[] = {
        {R"([{"name": "Score", "type": "int"}, {"name": "Marks", "type": "array", "elementType": "int"}])", nullptr},
        {R"([{"name": "Score", "type": "float"}])", R"(globals variable "Score": declared as int)"},
        {R"([{"name": "Marks", "type": "array", "elementType": "bool"}])", R"(variable "Marks": declared as array of int)"},
        {R"([{"name": "Lives", "type": "int"}])", R"(variable "Lives": not a declared global variable)"},
        {R"([{"name": "Score"}])", R"(a variable needs a "name" and a "type")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.globals);
        _log.Clear();
        FsmVariables& g = FsmVariables::Globals();
        // The case text is pasted in as the machine's globals list. The single state does nothing,
        // so an error can come from that list alone.
        Make(std::string(R"({"globals": )") + c.globals + R"(, "states": [{"name": "A"}]})");
        if (c.expected) {
            EXPECT_TRUE(_log.Contains(c.expected)) << (_log.Errors().empty() ? "" : _log.Errors()[0]);
        } else {
            EXPECT_TRUE(_log.Errors().empty());
        }
        // A machine never adds to the set or changes a declared kind.
        EXPECT_EQ(g.Count(), 2u);
        // Still an int, also after the case in which a machine asked for it as a float.
        EXPECT_NE(g.FindInt("Score"), nullptr);
    }
    // A reference to an undeclared global is refused as well.
    _log.Clear();
    // This machine has no globals list of its own, so the name inside the action is looked up in
    // the declared set directly.
    Make(R"({"states": [{"name": "A", "actions": [{"type": "Platform.Actions.SetIntValue",
        "fields": {"intVariable": {"global": "Lives"}, "intValue": 1}}]}]})");
    EXPECT_TRUE(_log.Contains(R"(unknown global variable "Lives")"));
}

TEST_F(FsmContentTest, OwnVariablesInOrderByNameAndKind) {
    auto* c = Make(R"({"variables": [
        {"name": "b1", "type": "bool", "value": true}, {"name": "i1", "type": "int", "value": 7},
        {"name": "b2", "type": "bool"}, {"name": "f1", "type": "float", "value": 0.5},
        {"name": "s1", "type": "string", "value": "x"}, {"name": "v1", "type": "vector3", "value": [1, 2, 3]},
        {"name": "c1", "type": "color", "value": {"r": 1, "g": 0, "b": 0, "a": 1}},
        {"name": "list", "type": "array", "elementType": "int", "value": [3, 4]}],
        "states": [{"name": "A"}]})");
    FsmVariables& v = M(c).Variables();
    // The list by kind keeps the order of the definition and skips what lies between: i1 stands
    // between b1 and b2 but does not appear.
    auto bools = v.BoolVariables();
    ASSERT_EQ(bools.size(), 2u);
    EXPECT_EQ(bools[0]->Name(), "b1");
    EXPECT_EQ(bools[1]->Name(), "b2");
    EXPECT_TRUE(bools[0]->Value);
    EXPECT_EQ(v.FindInt("i1")->Value, 7);
    EXPECT_EQ(v.FindInt("b1"), nullptr); // right name, other kind
    EXPECT_FLOAT_EQ(v.FindFloat("f1")->Value, 0.5f);
    EXPECT_EQ(v.FindString("s1")->Value, "x");
    // Exact comparison is fine here, because 1, 2 and 3 have exact float forms.
    EXPECT_EQ(v.FindVector3("v1")->Value, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(v.FindColor("c1")->Value.r, 1.0f);
    ASSERT_NE(v.FindArray("list"), nullptr);
    EXPECT_EQ(v.FindArray("list")->Values.size(), 2u);
    // std::get throws when the variant holds another type, so these reads check the element's kind
    // along with its value.
    EXPECT_EQ(std::get<int>(v.FindArray("list")->Values[1]), 4);
    EXPECT_EQ(std::get<int>(v.FindInt("i1")->Boxed()), 7);

    // A free-standing variable behaves the same outside any set.
    FsmVarInt loose("Loose", 3);
    // The field starts without a variable and counts as None. Once one is set, the field answers
    // with the variable's name and writes through to it, so SetValue(9) turns the shared 4 into 9.
    FsmInt field;
    EXPECT_TRUE(field.IsNone());
    field.SetVariable(std::make_shared<FsmVarInt>("Shared", 4));
    EXPECT_FALSE(field.IsNone());
    EXPECT_EQ(field.Name(), "Shared");
    field.SetValue(9);
    EXPECT_EQ(field.Variable()->Value, 9);
    // It was never given to the field, so the write above must not reach it.
    EXPECT_EQ(loose.Value, 3);
}

TEST_F(FsmContentTest, MachineInsideAnObjectTemplateResolvesSceneReferencesAndClones) {
    // Two machines share one object, so the action needs the owner and the machine name Lock to
    // find its target. Handle is given as a path to a child that comes after the components, so it
    // cannot be resolved until the tree has been built.
    Json tree = Json::parse(R"({"name": "Door", "components": [
        {"type": "Platform.StateMachineComponent", "fields": {"name": "Door", "machine": {
            "variables": [{"name": "Handle", "type": "object", "value": {"path": "Handle"}}],
            "states": [{"name": "Closed", "actions": [{"type": "Platform.Actions.SetBool", "fields": {
                "gameObject": "owner", "fsmName": "Lock", "variableName": "Locked", "setValue": true}}]}]}}},
        {"type": "Platform.StateMachineComponent", "fields": {"name": "Lock", "machine": {
            "variables": [{"name": "Locked", "type": "bool"}], "states": [{"name": "Idle"}]}}}],
        "children": [{"name": "Handle"}]})");
    std::vector<std::string> errors;
    SceneObject* door = Templates::Instantiate(tree, InstantiateOptions{}, &errors);
    ASSERT_NE(door, nullptr);
    // The message is evaluated just when the check fails, that is when the list has a first
    // element.
    EXPECT_TRUE(errors.empty()) << errors[0];
    Step();
    auto* main = StateMachineComponent::FindByName(*door, "Door");
    auto* lock = StateMachineComponent::FindByName(*door, "Lock");
    ASSERT_TRUE(main && lock);
    // The path became a reference to this door's own child.
    EXPECT_EQ(main->Machine()->Variables().FindObject("Handle")->Value.Get(), door->FindChild("Handle"));
    // Written by the other machine: the action in Closed reached across to Lock and set its
    // variable, which starts without a value in the definition.
    EXPECT_TRUE(lock->Machine()->Variables().FindBool("Locked")->Value);

    SceneObject* copy = Templates::Clone(*door);
    ASSERT_NE(copy, nullptr);
    auto* copyMain = StateMachineComponent::FindByName(*copy, "Door");
    ASSERT_NE(copyMain, nullptr);
    ASSERT_NE(copyMain->Machine(), nullptr);
    // The clone's variable must point to the clone's own child. A plain copy of the reference
    // would still point into the original door.
    EXPECT_EQ(copyMain->Machine()->Variables().FindObject("Handle")->Value.Get(), copy->FindChild("Handle"));
    EXPECT_EQ(copyMain->Machine()->States().size(), 1u);
}

} // namespace

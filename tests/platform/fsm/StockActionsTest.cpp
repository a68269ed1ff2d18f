/*
 * Runs the stock actions inside small machines built from JSON and checks the state reached, the
 * variables written and the log. Many tests go through MakeOne, which puts one action in a state
 * named Run and adds an empty state for each outcome, so the name of the active state tells which
 * event was sent. The machine has already been stepped one frame when it is returned, so the
 * effects of entry are visible at once. Tests of random actions seed the shared generator, draw
 * the expected value themselves, seed it again and only then build the machine.
 */
#include <gtest/gtest.h>

#include <climits>

#include "FsmTestSupport.h"
#include "platform/fsm/StockActions.h"
#include "platform/system/Random.h"

using namespace Platform;

namespace {

// What the action catalogue does: a subclass under its own name that adds nothing and takes its
// base's field table.
#define RENAMED_STOCK(Base)                                                     \
    class Renamed##Base : public Actions::Base {                                \
        PLATFORM_TYPE_NAME("Test.Renamed." #Base)                                \
    };
// BoolAllTrue here yields the class RenamedBoolAllTrue with the type name
// "Test.Renamed.BoolAllTrue", joined from two adjacent string literals. The macro ends with its
// own semicolon, so these lines carry none.
RENAMED_STOCK(BoolAllTrue)
RENAMED_STOCK(CheckAllTrue)
RENAMED_STOCK(CheckAnyTrue)
RENAMED_STOCK(CheckBool)
RENAMED_STOCK(FinishFSM)
RENAMED_STOCK(RandomEvent)
RENAMED_STOCK(RandomInt)
RENAMED_STOCK(SendRandomEvent)
RENAMED_STOCK(SetBool)
#undef RENAMED_STOCK

template <class T>
void RegisterRenamed(const char* base) {
    // Registered without a field list, so that the type exists under its own name before the
    // base's fields are appended to it.
    RegisterType<T>();
    TypeRegistry::Instance().AppendFields(T::StaticTypeName(), base);
}

// The inherited SetUp registers the action types and clears the machine globals and the probe
// trace before each test, so no test sees values left by another.
class StockActionsTest : public FsmTest::FsmRuntimeTest {
protected:
    // One state running `action`, with the given transitions out to empty states.
    StateMachineComponent* MakeOne(const Json& action, const std::vector<std::string>& outcomes, const Json& variables = Json::array()) {
        // Each outcome serves as event, transition target and state name at once: {"YES",
        // "FINISHED"} lets YES lead from Run to the state YES, and FINISHED to the state FINISHED.
        // Run is pushed first and is the state the machine starts in.
        Json def = {{"variables", variables}, {"states", Json::array()}};
        Json run = {{"name", "Run"}, {"actions", Json::array({action})}, {"transitions", Json::array()}};
        for (auto& o : outcomes) run["transitions"].push_back({{"event", o}, {"to", o}});
        def["states"].push_back(run);
        // Outcome states have no transitions, so the machine stays where the first matching event
        // took it and the test can read the result later.
        for (auto& o : outcomes) def["states"].push_back({{"name", o}});
        // Make takes its definition as text and parses it, hence the dump.
        return Make(def.dump());
    }
};

// The three list tests share one field set: an optional event sent when the test holds, and the
// stored outcome.
TEST_F(StockActionsTest, BoolListTests) {
    struct Case {
        const char* type;
        std::vector<bool> values;
        bool holds;
    };
    // The last two cases fix the meaning of an empty list: "any" of nothing is false, so nothing
    // is sent, while "all" of nothing is true, so YES is sent.
    const Case cases[] = {
        {"Platform.Actions.BoolAllTrue", {true, true}, true},   {"Platform.Actions.BoolAllTrue", {true, false}, false},
        {"Platform.Actions.CheckAllTrue", {true, true}, true},  {"Platform.Actions.CheckAllTrue", {true, false}, false},
        {"Platform.Actions.CheckAnyTrue", {false, true}, true}, {"Platform.Actions.CheckAnyTrue", {false, false}, false},
        {"Platform.Actions.CheckAnyTrue", {}, false},           {"Platform.Actions.CheckAllTrue", {}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.type) + " " + std::to_string(k.values.size()));
        // Errors logged by an earlier case would otherwise fail the check of this one.
        _log.Clear();
        Json list = Json::array();
        for (bool b : k.values) list.push_back(b);
        // Result starts as true, so the cases that expect false pass only if the action really
        // wrote its outcome.
        auto* c = MakeOne({{"type", k.type},
                           {"fields", {{"boolVariables", list}, {"sendEvent", "YES"}, {"storeResult", {{"var", "Result"}}}, {"everyFrame", false}}}},
                          {"YES", "FINISHED"}, Json::parse(R"([{"name": "Result", "type": "bool", "value": true}])"));
        // The streamed message is evaluated only when the expectation fails, so the first error is
        // read only when there is one.
        EXPECT_TRUE(_log.Errors().empty()) << _log.Errors()[0];
        // Holding: the event leaves before the finish; otherwise nothing is sent and the state finishes.
        EXPECT_EQ(M(c).ActiveStateName(), k.holds ? "YES" : "FINISHED");
        EXPECT_EQ(M(c).Variables().FindBool("Result")->Value, k.holds);
    }
}

// Every public field of the nine stock actions that the catalogue renames, as content writes it,
// read through a renamed subclass; it behaves as its base.
TEST_F(StockActionsTest, RenamedStockActionsReadTheirBaseFieldsAndBehaveAlike) {
    // The definitions below name their action types as strings, so the types must be registered
    // before the first machine is built.
    RegisterRenamed<RenamedBoolAllTrue>("Platform.Actions.BoolAllTrue");
    RegisterRenamed<RenamedCheckAllTrue>("Platform.Actions.CheckAllTrue");
    RegisterRenamed<RenamedCheckAnyTrue>("Platform.Actions.CheckAnyTrue");
    RegisterRenamed<RenamedCheckBool>("Platform.Actions.CheckBool");
    RegisterRenamed<RenamedFinishFSM>("Platform.Actions.FinishFSM");
    RegisterRenamed<RenamedRandomEvent>("Platform.Actions.RandomEvent");
    RegisterRenamed<RenamedRandomInt>("Platform.Actions.RandomInt");
    RegisterRenamed<RenamedSendRandomEvent>("Platform.Actions.SendRandomEvent");
    RegisterRenamed<RenamedSetBool>("Platform.Actions.SetBool");
    struct Case {
        const char* type;
        const char* fields;
        const char* expected; // the state reached; "" for a finished machine
    };
    // B is true in each machine. BoolAllTrue therefore sees true and true and sends YES, while
    // CheckAllTrue has a literal false in its list, sends nothing and ends in FINISHED.
    // SendRandomEvent has a single event with a positive weight, so its choice does not depend on
    // the generator.
    const Case cases[] = {
        {"BoolAllTrue", R"({"boolVariables": [true, {"var": "B"}], "sendEvent": "YES", "storeResult": {"var": "Out"}, "everyFrame": false})", "YES"},
        {"CheckAllTrue", R"({"boolVariables": [true, false], "sendEvent": "YES", "storeResult": {"var": "Out"}, "everyFrame": false})", "FINISHED"},
        {"CheckAnyTrue", R"({"boolVariables": [false, {"var": "B"}], "sendEvent": "YES", "storeResult": {"var": "Out"}, "everyFrame": false})", "YES"},
        {"CheckBool", R"({"boolVariable": {"var": "B"}, "isTrue": "YES", "isFalse": null, "everyFrame": false})", "YES"},
        {"FinishFSM", R"({})", ""},
        {"RandomEvent", R"({"delay": 0, "noRepeat": true})", "YES"},
        {"RandomInt", R"({"min": 4, "max": 4, "storeResult": {"var": "I"}, "inclusiveMax": true, "noRepeat": false})", "FINISHED"},
        {"SendRandomEvent", R"({"events": ["YES"], "weights": [2.0], "delay": 0})", "YES"},
        {"SetBool", R"({"gameObject": "owner", "fsmName": "", "variableName": "Out", "setValue": {"var": "B"}, "everyFrame": false})", "FINISHED"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        _log.Clear();
        auto* c = MakeOne({{"type", std::string("Test.Renamed.") + k.type}, {"fields", Json::parse(k.fields)}}, {"YES", "FINISHED"},
                          Json::parse(R"([{"name": "B", "type": "bool", "value": true}, {"name": "Out", "type": "bool"},
                                          {"name": "I", "type": "int"}])"));
        EXPECT_TRUE(_log.Errors().empty()) << _log.Errors()[0];
        EXPECT_EQ(M(c).ActiveStateName(), k.expected);
    }
}

TEST_F(StockActionsTest, BoolAllTrueSendsOnlyWhenAllAreTrueAndCanWatchEveryFrame) {
    auto* c = MakeOne(Json::parse(R"({"type": "Platform.Actions.BoolAllTrue", "fields": {
        "boolVariables": [{"var": "A"}, {"var": "B"}], "sendEvent": "ALL", "everyFrame": true}})"),
                      {"ALL"}, Json::parse(R"([{"name": "A", "type": "bool", "value": true}, {"name": "B", "type": "bool"}])"));
    // A is true but B was given no value and reads as false, so the machine must still be waiting
    // in Run after the starting frame and two more.
    Step(2);
    EXPECT_EQ(M(c).ActiveStateName(), "Run");
    // The variable is changed between frames, with no event to announce it. The next step notices
    // it because everyFrame keeps the action testing the list.
    M(c).Variables().FindBool("B")->Value = true;
    Step();
    EXPECT_EQ(M(c).ActiveStateName(), "ALL");
}

TEST_F(StockActionsTest, CheckBoolSendsTheEventOfTheValue) {
    // Here the bool field holds a literal instead of a variable reference. Each value gets a
    // machine of its own, true ending in T and false in F.
    for (bool value : {true, false}) {
        auto* c = MakeOne({{"type", "Platform.Actions.CheckBool"}, {"fields", {{"boolVariable", value}, {"isTrue", "T"}, {"isFalse", "F"}}}},
                          {"T", "F"});
        EXPECT_EQ(M(c).ActiveStateName(), value ? "T" : "F");
    }
    // An unset event sends nothing; the action finishes.
    auto* c = MakeOne(Json::parse(R"({"type": "Platform.Actions.CheckBool", "fields": {"boolVariable": false, "isTrue": "T"}})"),
                      {"T", "FINISHED"});
    EXPECT_EQ(M(c).ActiveStateName(), "FINISHED");
}

TEST_F(StockActionsTest, RandomIntDrawsOnceFromTheGlobalGenerator) {
    struct Case {
        int min, max;
        bool inclusive;
        // The exclusive upper bound that matches the action's settings: max + 1 when the maximum
        // is inclusive, otherwise max itself. A maximum of 6 thus gives 7 or 6.
        int bound;
    };
    // An inclusive maximum of INT_MAX wraps to INT_MIN, as script integers do: the range runs down.
    const Case cases[] = {{1, 6, true, 7}, {1, 6, false, 6}, {5, 5, false, 5}, {3, 1, false, 1}, {0, INT_MAX, true, INT_MIN}};
    // For equal or reversed limits the test does not spell out a value; it asks that the action
    // give what Random::Range gives for the same arguments.
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.min) + ".." + std::to_string(k.max));
        // The same seed is used twice. The first pass records the value and the one that follows
        // it; in the second the action makes the draw. An action that drew a different number of
        // times would leave the generator at another point, and the last check would show it.
        Random::InitState(777);
        const int expected = Random::Range(k.min, k.bound);
        const int following = Random::Range(0, 1000000);
        Random::InitState(777);
        // R starts at -99, outside the small ranges, so a result that was never stored does not
        // pass for a drawn one.
        auto* c = MakeOne({{"type", "Platform.Actions.RandomInt"},
                           {"fields", {{"min", k.min}, {"max", k.max}, {"inclusiveMax", k.inclusive}, {"storeResult", {{"var", "R"}}}}}},
                          {}, Json::parse(R"([{"name": "R", "type": "int", "value": -99}])"));
        EXPECT_EQ(M(c).Variables().FindInt("R")->Value, expected);
        EXPECT_EQ(Random::Range(0, 1000000), following); // exactly one draw was made
    }
}

// DRAW enters the drawing state, the action stores its value and finishes, and FINISHED leads back
// to Idle, all before SendEvent returns. That is why the loop can read R and send DRAW again
// without a step. The last value has to survive these exits and entries.
TEST_F(StockActionsTest, RandomIntWithoutRepeatNeverGivesTheSameValueTwiceInARow) {
    auto* c = Make(R"({"variables": [{"name": "R", "type": "int"}], "states": [
        {"name": "Idle", "transitions": [{"event": "DRAW", "to": "Draw"}]},
        {"name": "Draw", "actions": [{"type": "Platform.Actions.RandomInt", "fields": {
            "min": 0, "max": 2, "noRepeat": true, "storeResult": {"var": "R"}}}],
         "transitions": [{"event": "FINISHED", "to": "Idle"}]}]})");
    std::vector<int> seen;
    // The range holds at most three values, so twenty unrestricted draws would almost surely
    // contain an equal pair.
    for (int i = 0; i < 20; ++i) {
        M(c).SendEvent("DRAW");
        seen.push_back(M(c).Variables().FindInt("R")->Value);
    }
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i], seen[i - 1]);
}

// The pick is a single integer draw used as an index into the transitions in their listed order. A
// draw of 1 ends in E1.
TEST_F(StockActionsTest, RandomEventPicksOneOfTheStateTransitions) {
    Random::InitState(4242);
    const int expected = Random::Range(0, 3);
    Random::InitState(4242);
    auto* c = MakeOne(Json::parse(R"({"type": "Platform.Actions.RandomEvent"})"), {"E0", "E1", "E2"});
    EXPECT_EQ(M(c).ActiveStateName(), "E" + std::to_string(expected));
}

TEST_F(StockActionsTest, RandomEventWithDelayFinishesAfterItWasSent) {
    auto* c = MakeOne(Json::parse(R"({"type": "Platform.Actions.RandomEvent", "fields": {"delay": 0.3}})"), {"ONLY"});
    // The two checks fall after 0.2 and 0.4 seconds, on either side of the 0.3 second delay, so
    // neither depends on tenths adding up exactly to the limit.
    Rt().StepSeconds(0.2, 0.1f);
    EXPECT_EQ(M(c).ActiveStateName(), "Run");
    Rt().StepSeconds(0.2, 0.1f);
    EXPECT_EQ(M(c).ActiveStateName(), "ONLY");
}

TEST_F(StockActionsTest, SendRandomEventFollowsTheWeightsWithOneDraw) {
    Random::InitState(99);
    // The result is dropped. The call only moves the generator on by one float draw, which is what
    // the action is expected to use, so that the number after it can be recorded.
    Random::Range(0.0f, 1.0f);
    const int following = Random::Range(0, 1000000);
    Random::InitState(99);
    // With weights 0, 1, 0 only B can be chosen, whatever is drawn. The seed matters here for
    // counting draws, not for the choice.
    auto* c = MakeOne(Json::parse(R"({"type": "Platform.Actions.SendRandomEvent", "fields": {
        "events": ["A", "B", "C"], "weights": [0, 1, 0]}})"),
                      {"A", "B", "C"});
    EXPECT_EQ(M(c).ActiveStateName(), "B");
    EXPECT_EQ(Random::Range(0, 1000000), following);

    // No positive weight: nothing is drawn or sent.
    Random::InitState(99);
    // This time the recorded number is the very first after seeding, because an action that has
    // nothing to choose from must leave the generator untouched.
    const int first = Random::Range(0, 1000000);
    Random::InitState(99);
    auto* none = MakeOne(Json::parse(R"({"type": "Platform.Actions.SendRandomEvent", "fields": {"events": ["A"], "weights": [0]}})"),
                         {"A", "FINISHED"});
    EXPECT_EQ(M(none).ActiveStateName(), "FINISHED");
    EXPECT_EQ(Random::Range(0, 1000000), first);
}

// Calls the choosing function directly, without a machine. Index 1 holds 3 of the 4 parts of the
// weight, so about 3000 of 4000 picks should fall on it; the tolerance accepts 2800 to 3200, and
// the fixed seed makes the run repeatable.
TEST_F(StockActionsTest, WeightedIndexSpreadsByWeight) {
    std::vector<FsmFloat> weights = {FsmFloat(1.0f), FsmFloat(3.0f)};
    int counts[2] = {0, 0};
    Random::InitState(5);
    for (int i = 0; i < 4000; ++i) ++counts[Actions::SendRandomEvent::WeightedIndex(weights, 2)];
    EXPECT_NEAR(counts[1] / 4000.0, 0.75, 0.05);
}

TEST_F(StockActionsTest, SetBoolWritesAnotherMachinesVariable) {
    auto* target = Make(R"({"name": "Flags", "variables": [{"name": "Open", "type": "bool"}], "states": [{"name": "A"}]})", "FlagHolder");
    auto* c = MakeOne({{"type", "Platform.Actions.SetBool"},
                       {"fields", {{"gameObject", {{"var", "Target"}}}, {"fsmName", "Flags"}, {"variableName", "Open"}, {"setValue", true}}}},
                      {}, Json::parse(R"([{"name": "Target", "type": "object"}])"));
    // Run was already entered once while Target was unset, as the definition gives it no object.
    // The reference is filled in now, and the restart runs the action again with a real target.
    M(c).Variables().FindObject("Target")->Value = Ref<SceneObject>(&target->Object());
    M(c).Restart();
    EXPECT_TRUE(M(target).Variables().FindBool("Open")->Value);

    // An empty machine name means the object's first machine (here the action's own).
    _log.Clear();
    // This machine declares no variables, so the machine is found and the lookup fails on the
    // variable's name.
    auto* bad = MakeOne(Json::parse(R"({"type": "Platform.Actions.SetBool", "fields": {"fsmName": "", "variableName": "Missing"}})"), {});
    (void)bad;
    EXPECT_TRUE(_log.Contains("no bool variable \"Missing\""));
    // A wrong machine name reaches no machine.
    _log.Clear();
    // The lookup stops at the machine here, so the message names X and not the variable.
    auto* wrong = MakeOne(Json::parse(R"({"type": "Platform.Actions.SetBool", "fields": {"fsmName": "X", "variableName": "Open"}})"), {});
    (void)wrong;
    EXPECT_TRUE(_log.Contains("SetBool: no machine \"X\""));
}

TEST_F(StockActionsTest, ValueActionsAndComparisons) {
    // The actions of Work run in list order during one entry. StringCompare finds "door" in S only
    // because SetStringValue stands before it, and its event then leads on to Compare, all within
    // the starting frame.
    auto* c = Make(R"({"variables": [{"name": "I", "type": "int", "value": 2}, {"name": "F", "type": "float", "value": 1.0},
        {"name": "S", "type": "string"}, {"name": "B", "type": "bool"}],
        "states": [{"name": "Work", "actions": [
            {"type": "Platform.Actions.IntAdd", "fields": {"intVariable": {"var": "I"}, "add": 3}},
            {"type": "Platform.Actions.SetFloatValue", "fields": {"floatVariable": {"var": "F"}, "floatValue": 2.5}},
            {"type": "Platform.Actions.SetStringValue", "fields": {"stringVariable": {"var": "S"}, "stringValue": "door"}},
            {"type": "Platform.Actions.SetBoolValue", "fields": {"boolVariable": {"var": "B"}, "boolValue": true}},
            {"type": "Platform.Actions.StringCompare", "fields": {"stringVariable": {"var": "S"}, "compareTo": "door", "equalEvent": "STRINGS_EQUAL"}}],
         "transitions": [{"event": "STRINGS_EQUAL", "to": "Compare"}]},
        {"name": "Compare", "actions": [
            {"type": "Platform.Actions.FloatCompare", "fields": {"float1": {"var": "F"}, "float2": 2.4, "tolerance": 0.05,
                "equal": "EQ", "lessThan": "LT", "greaterThan": "GT"}}],
         "transitions": [{"event": "GT", "to": "Greater"}, {"event": "EQ", "to": "Equal"}]},
        {"name": "Greater"}, {"name": "Equal"}]})");
    FsmVariables& v = M(c).Variables();
    // 2 + 3 = 5 also shows that IntAdd ran once; a second run would have given 8.
    EXPECT_EQ(v.FindInt("I")->Value, 5);
    EXPECT_FLOAT_EQ(v.FindFloat("F")->Value, 2.5f);
    EXPECT_EQ(v.FindString("S")->Value, "door");
    EXPECT_TRUE(v.FindBool("B")->Value);
    // 2.5 and 2.4 differ by 0.1, more than the tolerance of 0.05, so they do not count as equal
    // and GT is sent. A tolerance above 0.1 would lead to Equal.
    EXPECT_EQ(M(c).ActiveStateName(), "Greater");
}

TEST_F(StockActionsTest, IntAddWrapsInTwosComplement) {
    struct Case {
        int start, add, expected;
    };
    // Sums outside the int range wrap by 2^32: INT_MAX + INT_MAX is 2^32 - 2, which reads as -2.
    // The last case stays in range as a plain control.
    const Case cases[] = {{INT_MAX, 1, INT_MIN}, {INT_MIN, -1, INT_MAX}, {INT_MAX, INT_MAX, -2}, {-7, 3, -4}};
    for (const Case& k : cases) {
        auto* c = MakeOne({{"type", "Platform.Actions.IntAdd"}, {"fields", {{"intVariable", {{"var", "I"}}}, {"add", k.add}}}}, {},
                          Json::array({{{"name", "I"}, {"type", "int"}, {"value", k.start}}}));
        EXPECT_EQ(M(c).Variables().FindInt("I")->Value, k.expected) << k.start << " + " << k.add;
    }
}

TEST_F(StockActionsTest, FloatAddPerSecondAccumulatesFrameTime) {
    auto* c = MakeOne(Json::parse(R"({"type": "Platform.Actions.FloatAdd", "fields": {
        "floatVariable": {"var": "F"}, "add": 2.0, "perSecond": true, "everyFrame": true}})"),
                      {}, Json::parse(R"([{"name": "F", "type": "float"}])"));
    // The starting frame may already have added its share, so the growth is measured from here.
    // Ten frames of 0.1 seconds at 2.0 per second add 0.2 each, 2.0 together.
    const float afterStart = M(c).Variables().FindFloat("F")->Value;
    Step(10, 0.1f);
    EXPECT_NEAR(M(c).Variables().FindFloat("F")->Value - afterStart, 2.0f, 1e-4);
}

TEST_F(StockActionsTest, WaitFinishesThenSendsAfterItsTime) {
    // Only DONE has a transition, so the finish alone does not leave Run. The checks come after
    // 0.3 and 0.6 seconds, around the 0.5 second wait.
    auto* c = MakeOne(Json::parse(R"({"type": "Platform.Actions.Wait", "fields": {"time": 0.5, "finishEvent": "DONE"}})"), {"DONE"});
    Rt().StepSeconds(0.3, 0.1f);
    EXPECT_EQ(M(c).ActiveStateName(), "Run");
    Rt().StepSeconds(0.3, 0.1f);
    EXPECT_EQ(M(c).ActiveStateName(), "DONE");
}

TEST_F(StockActionsTest, NextFrameEventWaitsOneFrame) {
    SceneObject* o = SceneObject::Create("Holder");
    auto* c = o->AddComponent<StateMachineComponent>();
    // Starting in Idle lets the test enter Run between two frames. The state is then checked once
    // before any update has reached the action, and again after exactly one frame.
    c->SetDefinition(Json::parse(R"({"states": [{"name": "Idle", "transitions": [{"event": "GO", "to": "Run"}]},
        {"name": "Run", "actions": [{"type": "Platform.Actions.NextFrameEvent", "fields": {"sendEvent": "NEXT"}}],
         "transitions": [{"event": "NEXT", "to": "Next"}]}, {"name": "Next"}]})"), "next");
    Step();
    M(c).SendEvent("GO");
    EXPECT_EQ(M(c).ActiveStateName(), "Run");
    Step();
    EXPECT_EQ(M(c).ActiveStateName(), "Next");
}

} // namespace

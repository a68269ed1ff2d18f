// The mission-variable and comparison actions on a small mission whose quest machine "FSM" holds
// the variables the scripts read and change.

#include <gtest/gtest.h>

#include <climits>

#include "actions/support/ActionTestSupport.h"
#include "actions/support/ScriptMachine.h"
#include "actions/variables/ConditionActions.h"
#include "actions/variables/MissionFsmVariableActions.h"

using namespace QRN::KX;
using namespace QRN::KX::Actions;
using Platform::Json;
using Platform::SceneObject;
using Platform::StateMachineComponent;
using Op = SetMissionFsmInt::Operation;
using ActionTests::Go;

namespace {

// Each script made here gets its own copy of these four variables through its definition, so
// values written in one script don't carry over to the next.
const Json kVariables = Json::parse(R"([{"name": "Local", "type": "int", "value": 0}, {"name": "Truth", "type": "bool", "value": false},
    {"name": "Left", "type": "int", "value": 0}, {"name": "Right", "type": "int", "value": 0}])");

// Runs scripts against a mission object that carries two machines, both with an int "Count": 100
// in the first and 3 in the quest's. The number an action reads therefore tells which machine it
// reached.
class VariableActionsTest : public ActionTests::ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        _mission = MakeMission();
        _mission->Object().SetTag("Quest");
        // A first machine that is not the quest's, so a fallback to the first machine shows.
        Machine(_mission->Object(), "Other", R"({"name": "Other", "variables": [{"name": "Count", "type": "int", "value": 100}],
                                                 "states": [{"name": "Idle"}]})");
        _quest = Machine(_mission->Object(), "FSM", R"({"name": "FSM",
            "variables": [{"name": "Count", "type": "int", "value": 3}, {"name": "Armed", "type": "bool", "value": false}],
            "states": [{"name": "Idle"}]})");
    }
    // Machines stack up on the object in call order, and that order decides which one counts as
    // the first.
    static StateMachineComponent* Machine(SceneObject& on, const char* name, const char* def) {
        auto* fsm = on.AddComponent<StateMachineComponent>();
        fsm->SetDefinition(Json::parse(def), name);
        return fsm;
    }
    // The frame stepped here starts the script. Only after it do the tests set its variables or
    // send it "GO".
    StateMachineComponent* Make(const Json& action) {
        auto* fsm = ActionTests::AddScript(action, kVariables);
        Step();
        return fsm;
    }
    // Gives a reference into the running machine, so a test can both read a result and plant an
    // input. The name must be an int variable of the script, as the lookup is dereferenced
    // unchecked.
    static int& Local(StateMachineComponent* fsm, const char* name = "Local") { return fsm->Machine()->Variables().FindInt(name)->Value; }
    int& QuestCount() { return _quest->Machine()->Variables().FindInt("Count")->Value; }
    bool& QuestArmed() { return _quest->Machine()->Variables().FindBool("Armed")->Value; }

    KX_Mission* _mission = nullptr;
    // Held directly rather than looked up through the mission, so the quest's values can still be
    // read after the current mission is cleared.
    StateMachineComponent* _quest = nullptr;
};

} // namespace

TEST_F(VariableActionsTest, IntegerOperationsWrapInTwosComplement) {
    struct Case {
        Op op;
        int lhs, rhs, result;
    };
    // Division truncates toward zero (-7 / 2 is -3) and gives 0 for a zero divisor. INT_MIN / -1
    // has no int result and would be undefined as a plain C++ division, so it is pinned to
    // INT_MIN. INT_MAX * 2 is 2^32 - 2, which wraps to -2. The value 3 is no member of the enum
    // and hands back the left side, 11.
    const Case cases[] = {
        {Op::Assign, 3, 9, 9},           {Op::Add, 3, 4, 7},
        {Op::Subtract, 3, 5, -2},        {Op::Multiply, -3, 4, -12},
        {Op::Divide, 7, 2, 3},           {Op::Divide, -7, 2, -3},
        {Op::Divide, 5, 0, 0},           {Op::Divide, INT_MIN, -1, INT_MIN},
        {Op::Min, 3, -4, -4},            {Op::Max, 3, -4, 3},
        {Op::Add, INT_MAX, 1, INT_MIN},  {Op::Subtract, INT_MIN, 1, INT_MAX},
        {Op::Multiply, INT_MAX, 2, -2},  {Op::Multiply, INT_MIN, -1, INT_MIN},
        {static_cast<Op>(3), 11, 5, 11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SetMissionFsmInt::PerformOperation(c.op, c.lhs, c.rhs), c.result)
            << static_cast<int>(c.op) << ": " << c.lhs << ", " << c.rhs;
}

TEST_F(VariableActionsTest, WithTheDefaultsTheActionsReachTheQuestMachineOfTheCurrentMission) {
    // Neither an object nor a machine name is given, so both come from the defaults. Reading 3 and
    // not 100 shows that "FSM" was chosen over the machine added before it.
    auto* get = Make({{"type", "QRN.KX.Actions.GetMissionFsmInt"}, {"fields", {{"variableName", "Count"}, {"storeValue", {{"var", "Local"}}}}}});
    EXPECT_EQ(Go(get), "Done");
    EXPECT_EQ(Local(get), 3);
    auto* action = ActionTests::FirstAction<GetMissionFsmInt>(get);
    EXPECT_EQ(action->sceneObject.gameObject.Get(), _mission->ObjectPtr()) << "the mission's object is kept for later entries";

    auto* add = Make({{"type", "QRN.KX.Actions.SetMissionFsmInt"},
                      {"fields", {{"variableName", "Count"}, {"operation", 2}, {"value", {{"var", "Local"}}}}}});
    // Has to be set before "GO", because the action takes its operand from the variable on entry.
    // Operation 2 is Add: the quest's 3 plus 5 gives 8.
    Local(add) = 5;
    EXPECT_EQ(Go(add), "Done");
    EXPECT_EQ(QuestCount(), 8);

    auto* set = Make({{"type", "QRN.KX.Actions.SetMissionFsmBool"}, {"fields", {{"variableName", "Armed"}, {"value", true}}}});
    EXPECT_EQ(Go(set), "Done");
    EXPECT_TRUE(QuestArmed());
    // Reads back through the getter what the setter stored; "Truth" starts false, so a getter that
    // stored nothing would show.
    auto* read = Make({{"type", "QRN.KX.Actions.GetMissionFsmBool"}, {"fields", {{"variableName", "Armed"}, {"storeValue", {{"var", "Truth"}}}}}});
    EXPECT_EQ(Go(read), "Done");
    EXPECT_TRUE(read->Machine()->Variables().FindBool("Truth")->Value);
    EXPECT_EQ(_log.Errors(), std::vector<std::string>{});

    // The reset points at the object tagged "Quest" and the machine "FSM".
    action->fsmName.SetConstant("X");
    action->OnReset();
    EXPECT_EQ(action->sceneObject.gameObject.Get(), _mission->ObjectPtr());
    EXPECT_EQ(action->fsmName.Value(), "FSM");
    EXPECT_EQ(action->variableName.Value(), "");
}

TEST_F(VariableActionsTest, AMissingTargetReadsAndWritesNothingAndTheScriptMovesOn) {
    // A machine name nobody has falls back to the object's first machine, with a warning.
    auto* misnamed = Make({{"type", "QRN.KX.Actions.GetMissionFsmInt"},
                           {"fields", {{"fsmName", "Quests"}, {"variableName", "Count"}, {"storeValue", {{"var", "Local"}}}}}});
    EXPECT_EQ(Go(misnamed), "Done");
    // 100 is the "Count" of "Other", the machine added first; the quest's own would have given 3.
    EXPECT_EQ(Local(misnamed), 100);
    EXPECT_TRUE(_log.Contains("No state machine named Quests"));

    struct Case {
        const char* what;
        Json action;
    };
    // Each action would leave 9 or some other value in "Count" if it wrote where it must not.
    // "Armed" exists but is a bool, so an int write doesn't match it, and a left-out value is not
    // taken as 0.
    const Case cases[] = {
        {"unknown variable", {{"type", "QRN.KX.Actions.SetMissionFsmInt"}, {"fields", {{"variableName", "Nothing"}, {"value", 9}}}}},
        {"variable of another kind", {{"type", "QRN.KX.Actions.SetMissionFsmInt"}, {"fields", {{"variableName", "Armed"}, {"value", 9}}}}},
        {"no value variable", {{"type", "QRN.KX.Actions.SetMissionFsmInt"}, {"fields", {{"variableName", "Count"}}}}},
        {"the own object, whose machine has no such variable", {{"type", "QRN.KX.Actions.SetMissionFsmInt"},
                                        {"fields", {{"sceneObject", "owner"}, {"variableName", "Count"}, {"value", 9}}}}},
    };
    for (const Case& c : cases) {
        // Set anew for each case, so a stray write in one can't colour the next.
        QuestCount() = 3;
        auto* fsm = Make(c.action);
        fsm->Machine()->Variables().FindInt("Local")->Value = 0;
        EXPECT_EQ(Go(fsm), "Done") << c.what;
        EXPECT_EQ(QuestCount(), 3) << c.what;
    }

    // Without a current mission and without an object: nothing, and the action finishes.
    Controller()->SetCurrentMission(nullptr);
    // With no object of its own and no mission to fall back on, the action has no target, yet it
    // must still finish or the script would hang in "Act".
    auto* orphan = Make({{"type", "QRN.KX.Actions.SetMissionFsmInt"}, {"fields", {{"variableName", "Count"}, {"value", 9}}}});
    EXPECT_EQ(Go(orphan), "Done");
    EXPECT_EQ(QuestCount(), 3);
}

TEST_F(VariableActionsTest, AnOperationOrOperatorOutsideItsMembersIsALoadError) {
    for (const Json& action : {Json{{"type", "QRN.KX.Actions.SetMissionFsmInt"}, {"fields", {{"operation", 3}}}},
                               Json{{"type", "QRN.KX.Actions.CheckCondition"}, {"fields", {{"Operator", 7}}}},
                               Json{{"type", "QRN.KX.Actions.WaitFor"}, {"fields", {{"Operator", -1}}}}}) {
        // Cleared on each pass so that the first error belongs to this action.
        _log.Clear();
        auto* fsm = SceneObject::Create("Script")->AddComponent<StateMachineComponent>();
        // The error is logged while the definition is set, before any frame runs. It has to name
        // the definition, the state and the action type, so a broken script can be found from the
        // log alone.
        fsm->SetDefinition(ActionTests::ScriptDefinition(action, kVariables), "Fsm/Broken");
        ASSERT_FALSE(_log.Errors().empty()) << action.dump();
        EXPECT_NE(_log.Errors()[0].find("Fsm/Broken"), std::string::npos) << _log.Errors()[0];
        EXPECT_NE(_log.Errors()[0].find("\"Act\""), std::string::npos) << _log.Errors()[0];
        EXPECT_NE(_log.Errors()[0].find(action["type"].get<std::string>()), std::string::npos) << _log.Errors()[0];
    }
    // Called directly, an unknown operator is false even for equal sides.
    EXPECT_FALSE(CheckCondition::PerformCheck(static_cast<ConditionOperator>(7), 1, 1));
}

TEST_F(VariableActionsTest, CheckConditionFinishesThenSendsTheEventOfTheComparison) {
    struct Case {
        int op;
        Json left, right;
        const char* state;
    };
    // Operators 0 and 2 fail on equal sides, while 1 and 3 hold on them. A null side makes the
    // comparison false even against 0, so an unset value doesn't pass for zero.
    const Case cases[] = {
        {0, 3, 2, "Yes"}, {0, 2, 2, "No"},  {1, 2, 2, "Yes"}, {2, 1, 2, "Yes"},  {2, 2, 2, "No"},
        {3, 2, 2, "Yes"}, {4, 5, 5, "Yes"}, {4, 5, 6, "No"},  {4, nullptr, 0, "No"}, {4, 0, nullptr, "No"},
    };
    for (const Case& c : cases) {
        auto* fsm = Make({{"type", "QRN.KX.Actions.CheckCondition"},
                          {"fields", {{"LeftSide", c.left}, {"Operator", c.op}, {"RightSide", c.right}, {"TrueEvent", "YES"}, {"FalseEvent", "NO"}}}});
        // "Act" also leads to "Done" on "FINISHED", so ending in "Yes" or "No" shows that the
        // event decides the state although the action finishes first.
        EXPECT_EQ(Go(fsm), c.state) << c.op << " " << c.left.dump() << " " << c.right.dump();
    }
    // No event for the outcome: the finish already raised the state's end.
    auto* quiet = Make({{"type", "QRN.KX.Actions.CheckCondition"}, {"fields", {{"LeftSide", 1}, {"Operator", 4}, {"RightSide", 1}}}});
    EXPECT_EQ(Go(quiet), "Done");
}

TEST_F(VariableActionsTest, WaitForEndsOnTheFirstFrameItsComparisonHolds) {
    const Json wait = {{"type", "QRN.KX.Actions.WaitFor"},
                       {"fields", {{"LeftSide", {{"var", "Left"}}}, {"Operator", 1}, {"RightSide", {{"var", "Right"}}}, {"ContinueEvent", "NEXT"}}}};
    auto* fsm = Make(wait);
    Local(fsm, "Right") = 3;
    // Left is still 0 against 3, so the script stays in "Act" and compares again on later frames.
    EXPECT_EQ(Go(fsm), "Act");
    Local(fsm, "Left") = 2;
    Step(3);
    EXPECT_EQ(fsm->Machine()->ActiveStateName(), "Act");
    // Operator 1 accepts equal sides, so 3 against 3 ends the wait within a single frame.
    Local(fsm, "Left") = 3;
    Step();
    EXPECT_EQ(fsm->Machine()->ActiveStateName(), "Next");

    // Holding already, or with a side missing: at once.
    auto* ready = Make(wait);
    // Both sides start at 0, which already satisfies the comparison on entry, without a frame in
    // between.
    EXPECT_EQ(Go(ready), "Next");
    // A missing side ends the wait instead of holding the script forever, unlike the check above,
    // where it counts as a failed comparison.
    auto* oneSided = Make({{"type", "QRN.KX.Actions.WaitFor"}, {"fields", {{"LeftSide", 1}, {"Operator", 0}, {"ContinueEvent", "NEXT"}}}});
    EXPECT_EQ(Go(oneSided), "Next");
}

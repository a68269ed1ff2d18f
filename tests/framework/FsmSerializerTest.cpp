// The machines of a scene object saved with their active state and variables, and restored into
// machines that resume where the saved ones stood.

#include <gtest/gtest.h>

#include "FrameworkTestSupport.h"
#include "framework/FrameworkRegistration.h"
#include "framework/FsmSerializer.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/object/SceneObject.h"
#include "platform/system/JsonRecord.h"

using namespace QRN::Common;
using Platform::Json;
using Platform::SceneObject;
using Platform::StateMachineComponent;

namespace {

// A round machine from stock actions: Setup counts its runs and names the objective, then the
// machine waits in Round; each ROUND_END passes through EndOfRound, which counts the round.
Json QuestMachine() {
    // Setup has no outside trigger: its actions finish, FINISHED leads on, and one step brings the
    // machine to Round. SetupRuns tells whether a restore went through Setup again. No action
    // touches PerilDrawn or Threat, so the tests can set them freely, and Target covers a kind of
    // variable that is not saved. No start state is named, so the machine begins in Setup, the
    // first one.
    return Json::parse(R"({
        "name": "Quest",
        "events": ["ROUND_END", "WIN"],
        "variables": [
            {"name": "Round", "type": "int", "value": 0},
            {"name": "SetupRuns", "type": "int", "value": 0},
            {"name": "PerilDrawn", "type": "bool", "value": false},
            {"name": "Threat", "type": "float", "value": 0.5},
            {"name": "Objective", "type": "string", "value": ""},
            {"name": "Target", "type": "object", "value": null}
        ],
        "states": [
            {"name": "Setup",
             "actions": [
                {"type": "Platform.Actions.IntAdd", "fields": {"intVariable": {"var": "SetupRuns"}, "add": 1}},
                {"type": "Platform.Actions.SetStringValue", "fields": {"stringVariable": {"var": "Objective"}, "stringValue": "Reach the door"}}],
             "transitions": [{"event": "FINISHED", "to": "Round"}]},
            {"name": "Round", "transitions": [{"event": "ROUND_END", "to": "EndOfRound"}, {"event": "WIN", "to": "Won"}]},
            {"name": "EndOfRound",
             "actions": [{"type": "Platform.Actions.IntAdd", "fields": {"intVariable": {"var": "Round"}, "add": 1}}],
             "transitions": [{"event": "FINISHED", "to": "Round"}]},
            {"name": "Won"}
        ]
    })");
}

// Gives each variable its own index as value, so 3 ints are N0 = 0, N1 = 1 and N2 = 2 and a mix-up
// of positions shows. The states have no transitions, so the machine stays in Idle, and it has no
// bool, float or string variables.
Json CounterMachine(const char* name, int ints) {
    Json machine = Json::parse(R"({"states": [{"name": "Idle"}, {"name": "Busy"}], "variables": []})");
    machine["name"] = name;
    for (int i = 0; i < ints; ++i) machine["variables"].push_back({{"name", "N" + std::to_string(i)}, {"type", "int"}, {"value", i}});
    return machine;
}

// Keeps what the warning hook was told, which the plain serializer drops.
class RecordingSerializer : public FsmSerializer {
public:
    // Mutable because the hook that fills it is const.
    mutable std::vector<std::string> warnings;
    void PrintLoadWarning(const std::string& message) const override { warnings.push_back(message); }
};

class FsmSerializerTest : public FrameworkTests::FixtureRuntimeTest {
protected:
    void SetUp() override {
        FixtureRuntimeTest::SetUp();
        RegisterFrameworkTypes();
    }

    // A board object carrying the machines, then the serializer (it takes the machines it finds).
    template <class S = FsmSerializer>
    S* MakeHolder(const std::vector<Json>& machines, const char* name = "Holder") {
        // The extra parent makes saved paths two levels deep, "Board/Holder", and gives the tests
        // one object to destroy with everything below it.
        auto* board = SceneObject::Create("Board");
        auto* holder = SceneObject::Create(name, board);
        for (const auto& m : machines) holder->AddComponent<StateMachineComponent>()->SetDefinition(m, name);
        return holder->AddComponent<S>();
    }

    // Takes the result without a null check, so the name must be one of the machines passed to
    // MakeHolder.
    static Platform::Fsm& Machine(FsmSerializer* s, const std::string& name) { return *s->GetStateMachine(name)->Machine(); }
};

// V must be the variable's declared kind and the name must exist, since the lookup is dereferenced
// directly. The value is returned as a copy; tests that want to change a variable go through its
// Find method.
template <class V>
auto Value(Platform::Fsm& fsm, const std::string& name) {
    return fsm.Variables().FindAs<V>(name)->Value;
}

} // namespace

TEST_F(FsmSerializerTest, MidRoundSaveRestoredIntoFreshRuntimeResumesInTheSameState) {
    auto* serializer = MakeHolder({QuestMachine(), CounterMachine("Timer", 1)});
    Step();
    Platform::Fsm& quest = Machine(serializer, "Quest");
    ASSERT_EQ(quest.ActiveStateName(), "Round");
    // Each event runs through EndOfRound and back to Round before SendEvent returns, so two of
    // them take the round count from 0 to 2.
    quest.SendEvent("ROUND_END");
    quest.SendEvent("ROUND_END");
    quest.Variables().FindBool("PerilDrawn")->Value = true;
    quest.Variables().FindFloat("Threat")->Value = 2.25f;
    Machine(serializer, "Timer").Variables().FindInt("N0")->Value = 7;

    const auto* saved = serializer->Save();
    ASSERT_NE(saved, nullptr);
    // The records go through JSON text, so nothing but what was written can reach the second
    // runtime. The text must be taken before the restart, as the array belongs to the running
    // serializer.
    const Json text = Json::parse(*Platform::WriteRecord(*saved));

    Restart();
    FsmSerializer::Records loaded;
    ASSERT_TRUE(Platform::ReadRecord(text.dump(), loaded));
    auto* restored = MakeHolder({QuestMachine(), CounterMachine("Timer", 1)});
    // Loading comes before the first step, while the new machines have not started. It changes
    // their start state, so they enter Round directly and skip Setup.
    restored->Load(&loaded);
    Step(); // the machines start with their components, in the saved state

    Platform::Fsm& again = Machine(restored, "Quest");
    EXPECT_EQ(again.ActiveStateName(), "Round");
    EXPECT_EQ(Value<Platform::FsmVarInt>(again, "Round"), 2);
    // The 1 is the loaded value; a further pass through Setup would have made it 2.
    EXPECT_EQ(Value<Platform::FsmVarInt>(again, "SetupRuns"), 1) << "set-up ran again";
    EXPECT_TRUE(Value<Platform::FsmVarBool>(again, "PerilDrawn"));
    EXPECT_FLOAT_EQ(Value<Platform::FsmVarFloat>(again, "Threat"), 2.25f);
    EXPECT_EQ(Value<Platform::FsmVarString>(again, "Objective"), "Reach the door");
    EXPECT_EQ(Value<Platform::FsmVarInt>(Machine(restored, "Timer"), "N0"), 7);

    // Shows that the restored machine is live and not just labelled with the right state: its
    // transitions work and the count goes on from 2 to 3.
    again.SendEvent("ROUND_END");
    EXPECT_EQ(again.ActiveStateName(), "Round");
    EXPECT_EQ(Value<Platform::FsmVarInt>(again, "Round"), 3);
    EXPECT_TRUE(_log.Errors().empty());
}

TEST_F(FsmSerializerTest, LoadingIntoRunningMachinesStopsThemUntilStarted) {
    auto* serializer = MakeHolder({QuestMachine()});
    Step();
    Platform::Fsm& quest = Machine(serializer, "Quest");
    // Taken while the machine is in Round, so the save and the machine differ once WIN has moved
    // it to Won.
    const auto* saved = serializer->Save();
    quest.SendEvent("WIN");
    ASSERT_EQ(quest.ActiveStateName(), "Won");

    // The live array a save handed out still holds that save until the next one: loading it
    // back (it is also the cache the load rewrites) restores the round.
    serializer->Load(saved);
    // A load stops the running machine and only notes the saved state as its start state; it does
    // not enter that state.
    EXPECT_FALSE(quest.Started());
    EXPECT_EQ(quest.StartState(), "Round");
    Step();
    EXPECT_FALSE(quest.Started()) << "a started component does not restart its machine by itself";
    // A machine whose component has already started needs this explicit call after a load.
    serializer->StartFSMs();
    EXPECT_EQ(quest.ActiveStateName(), "Round");
    // The machine starts again in Round and not in Setup, so the count stays at 1.
    EXPECT_EQ(Value<Platform::FsmVarInt>(quest, "SetupRuns"), 1);
}

TEST_F(FsmSerializerTest, SavesOneLiveRecordPerMachine) {
    auto* serializer = MakeHolder({QuestMachine(), CounterMachine("Timer", 2)});
    Step();
    const auto* first = serializer->Save();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->size(), 2u);
    // Copies the handle and not the record, so the changes made by the second save can be read
    // through it below.
    const auto quest = (*first)[0];
    const auto timer = (*first)[1];
    EXPECT_EQ(quest->Name, "Quest");
    EXPECT_EQ(timer->Name, "Timer");
    EXPECT_EQ(quest->SceneObjectPath, "Board/Holder");
    EXPECT_EQ(timer->SceneObjectPath, "Board/Holder");
    EXPECT_EQ(quest->ActiveStateName, "Round");
    ASSERT_TRUE(quest->IntVars && quest->BoolVars && quest->FloatVars && quest->StringVars);
    // Round and SetupRuns, in the order the machine declares them; index 0 is therefore the round
    // count.
    EXPECT_EQ(quest->IntVars->size(), 2u);
    EXPECT_EQ((*quest->StringVars)[0]->Value, "Reach the door");
    // Kinds the machine lacks are not written at all; object variables are not saved.
    EXPECT_FALSE(timer->BoolVars || timer->FloatVars || timer->StringVars);

    Machine(serializer, "Quest").SendEvent("ROUND_END");
    Machine(serializer, "Timer").Variables().FindInt("N1")->Value = 9;
    serializer->GetStateMachine("Quest")->Object().SetName("Renamed");
    const auto* second = serializer->Save();
    // A second save refreshes the same array and the same records in place. Anyone holding the
    // pointer sees the new values, so an earlier save must be written out or copied if it is to be
    // kept.
    EXPECT_EQ(second, first);
    EXPECT_EQ((*second)[0], quest);
    EXPECT_EQ((*quest->IntVars)[0]->Value, 1);
    EXPECT_EQ((*timer->IntVars)[1]->Value, 9);
    EXPECT_EQ(quest->SceneObjectPath, "Board/Holder") << "the path is taken once";
    EXPECT_EQ(serializer->GetCachedFsm("Timer"), timer);
    EXPECT_EQ(serializer->GetCachedFsm("Nobody"), nullptr);
}

TEST_F(FsmSerializerTest, FindsMachinesByNameAndIndex) {
    auto* serializer = MakeHolder({CounterMachine("A", 0), CounterMachine("B", 0)});
    EXPECT_EQ(serializer->GetStateMachine(""), nullptr);
    EXPECT_EQ(serializer->GetStateMachine("a"), nullptr) << "names compare exactly";
    auto* b = serializer->GetStateMachine("B");
    ASSERT_NE(b, nullptr);
    // The index follows the order in which the machines were added to the object.
    EXPECT_EQ(serializer->IndexOfFSM(b), 1);
    EXPECT_EQ(serializer->IndexOfFSM(nullptr), -1);
    // A valid machine on another object is as unknown to this serializer as null is.
    auto* other = SceneObject::Create("Other")->AddComponent<StateMachineComponent>();
    EXPECT_EQ(serializer->IndexOfFSM(other), -1);
    EXPECT_EQ(FsmSerializer::SerializeFsm(nullptr), nullptr);
}

TEST_F(FsmSerializerTest, RecordsThatDoNotFitAreLoggedOrSkipped) {
    // One record to load and what it should leave behind: the complete error text, whether the
    // machine was stopped, and the state it would start in.
    struct Case {
        const char* what;
        const char* name;
        const char* state;
        const char* error; // "" for none
        bool stopped;
        const char* startState;
    };
    // Without a matching machine nothing is touched and Quest keeps running. In the other cases
    // the machine is stopped, even if the saved state is empty or unknown, but just the known
    // state replaces the start state Setup.
    const Case cases[] = {
        {"unknown machine", "Ghost", "Won", "Load Error: Holder (QRN.Common.FsmSerializer): Unable to find FSM: Ghost", false, "Setup"},
        {"no saved state", "Quest", "", "", true, "Setup"},
        {"unknown state", "Quest", "Nowhere", "Load Error: Holder (QRN.Common.FsmSerializer): Unable to find state: Nowhere", true, "Setup"},
        {"known state", "Quest", "Won", "", true, "Won"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* serializer = MakeHolder({QuestMachine()});
        Step();
        Platform::Fsm& quest = Machine(serializer, "Quest");
        SavedFsm record;
        record.Name = c.name;
        record.ActiveStateName = c.state;
        // 5 differs from the machine's own 0, so the check below can tell whether the variables
        // were loaded.
        record.IntVars = std::vector<std::optional<SavedFsmInt>>{SavedFsmInt("Round", 5)};
        // Drops what the set-up logged, so the count of errors covers the load alone.
        _log.Clear();
        serializer->Load(&record);
        const auto errors = _log.Errors();
        if (*c.error) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0], c.error);
        } else {
            EXPECT_TRUE(errors.empty());
        }
        EXPECT_EQ(quest.Started(), !c.stopped);
        EXPECT_EQ(quest.StartState(), c.startState);
        // Variables load whenever the machine was found, even into a state it lacks.
        EXPECT_EQ(Value<Platform::FsmVarInt>(quest, "Round"), std::string(c.name) == "Quest" ? 5 : 0);
        // Removes the board with its holder and machine, so each case starts with a single Holder.
        Platform::DestroyImmediate(serializer->Object().Parent());
    }
}

TEST_F(FsmSerializerTest, VariablesAreMatchedByNameAndMismatchesOnlyReachTheHook) {
    auto* serializer = MakeHolder<RecordingSerializer>({CounterMachine("Timer", 3)});
    Step();
    SavedFsm record;
    record.Name = "Timer";
    record.ActiveStateName = "Busy";
    // Two saved ints meet three current ones. Ghost has no match and is skipped, while N2 goes
    // from 2 to 42; matching by position would have put 42 into N1.
    record.IntVars = std::vector<std::optional<SavedFsmInt>>{SavedFsmInt("Ghost", 40), SavedFsmInt("N2", 42)};
    // The machine has no string variables at all, so the count mismatch is reported, Label gets no
    // warning of its own, and no variable is created.
    record.StringVars = std::vector<std::optional<SavedFsmString>>{SavedFsmString("Label", "x")};
    _log.Clear();
    serializer->Load(&record);

    Platform::Fsm& timer = Machine(serializer, "Timer");
    EXPECT_EQ(Value<Platform::FsmVarInt>(timer, "N0"), 0);
    EXPECT_EQ(Value<Platform::FsmVarInt>(timer, "N1"), 1);
    EXPECT_EQ(Value<Platform::FsmVarInt>(timer, "N2"), 42);
    EXPECT_TRUE(timer.Variables().StringVariables().empty());
    // Mismatched variables are reported through the hook alone; the log stays empty.
    EXPECT_TRUE(_log.Lines().empty());
    EXPECT_EQ(serializer->warnings, (std::vector<std::string>{"Int Variable counts do not match. Current: 3, Saved: 2",
                                                              "Unable to find int variable: Ghost",
                                                              "String Variable counts do not match. Current: 0, Saved: 1"}));
    // The cached record follows what was loaded, so the next save starts from it.
    const auto cached = serializer->GetCachedFsm("Timer");
    EXPECT_EQ(cached->ActiveStateName, "Busy");
    // Index 2 is N2: the cached record keeps the machine's three ints and does not shrink to the
    // two that were loaded.
    EXPECT_EQ((*cached->IntVars)[2]->Value, 42);
}

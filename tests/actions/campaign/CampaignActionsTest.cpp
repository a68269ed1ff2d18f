// The campaign and task actions run from machines on a small world map: spawning and waiting for
// the spawns, the pool moves, a task taking itself off the map, offering missions, the simulated
// item rewards, and the actions' consistency texts.

#include <gtest/gtest.h>

#include "actions/ScriptActions.h"
#include "actions/campaign/CampaignActions.h"
#include "content/KX_Database.h"
#include "engine/EngineRegistration.h"
#include "frontend/WorldMapRig.h"
#include "support/ScriptedRandom.h"

using namespace WorldMapTests;
using namespace QRN::KX::Actions::Campaign;

namespace {

// Machines built by Run do the work in these tests, and two readers show the outcome: StateOf
// tells whether the action has finished, and OnMap tells which tasks the map holds.
class CampaignActionsTest : public WorldMapTest {
protected:
    void SetUp() override {
        WorldMapTest::SetUp();
        QRN::KX::Actions::RegisterScriptActionTypes();
        RegisterEngineTypes();
        BuildMap(5);
        _tasks->Reset();
        // The task templates name their models by id.
        KX_Database::SetCurrent(_db);
    }
    // A machine on `owner` (a new object when null) that runs `action` on "GO" and then rests in "Done".
    Platform::StateMachineComponent* Run(const char* action, SceneObject* owner = nullptr) {
        // FINISHED is the one event that leads out of "Act", so a machine in "Done" shows that its
        // action finished, and one still in "Act" shows that the action is waiting.
        Platform::Json def = *Platform::ParseJson(R"({"name": "Script", "events": ["GO"],
            "states": [{"name": "Idle", "transitions": [{"event": "GO", "to": "Act"}]},
                       {"name": "Act", "transitions": [{"event": "FINISHED", "to": "Done"}]},
                       {"name": "Done"}], "startState": "Idle"})");
        // The action goes in by position: index 1 has to stay the "Act" state. The parse result is
        // dereferenced unchecked, so `action` must be valid JSON.
        def["states"][1]["actions"] = Platform::Json::array({*Platform::ParseJson(action)});
        if (!owner) owner = SceneObject::Create("Script");
        auto* fsm = owner->AddComponent<Platform::StateMachineComponent>();
        fsm->SetDefinition(def, "test");
        // "GO" is heard in "Idle" alone, so the machine gets a frame to start there before the
        // event is sent. No frame follows the event, which lets a test read what the action did on
        // entering.
        Step();
        fsm->Machine()->SendEvent("GO");
        return fsm;
    }
    static std::string StateOf(Platform::StateMachineComponent* fsm) { return fsm->Machine()->ActiveStateName(); }
    // Ids come in map order. An empty slot or a task without a model is listed as 0, not skipped,
    // so a stray entry makes a comparison fail.
    std::vector<int> OnMap() const {
        std::vector<int> ids;
        for (const auto& t : _tasks->CurrentTasks) ids.push_back(t && t->Model ? t->Model->Id() : 0);
        return ids;
    }
};

} // namespace

TEST_F(CampaignActionsTest, SpawnTasksWaitsUntilItsTasksAreOnTheMap) {
    TestSupport::ScriptedRandom random({0, 1, 2, 3, 4, 5, 6, 7});
    // With Min and Max both 0, the two forced tasks are all that may appear, and the map must list
    // them in the order given here.
    auto* fsm = Run(R"({"type": "QRN.KX.Actions.Campaign.SpawnTasks",
        "fields": {"MinToSpawn": 0, "MaxToSpawn": 0, "ForcedTasks": ["Task:4001", "Task:4003"]}})");
    EXPECT_EQ(StateOf(fsm), "Act") << "the templates are still loading";
    // The limit of 60 turns a spawn that never completes into a failed test, not an endless wait.
    ASSERT_TRUE(Rt().StepUntil([fsm] { return StateOf(fsm) == "Done"; }, 60));
    EXPECT_EQ(OnMap(), (std::vector<int>{4001, 4003}));

    // Nothing to spawn (an empty filter match and no forced task): done on entering.
    auto* none = Run(R"({"type": "QRN.KX.Actions.Campaign.SpawnTasks",
        "fields": {"MinToSpawn": 1, "MaxToSpawn": 1, "Filter": {"Any": 0, "All": 8, "Exclude": 8}}})");
    // The filter asks for 8 in All and rules out 8 in Exclude, so no task can pass although Min
    // and Max ask for one. The state is read without another step, so the action must have
    // finished at once.
    EXPECT_EQ(StateOf(none), "Done");
}

// The steps share one map and one pool, so their order matters: each check builds on what the
// machines before it left behind.
TEST_F(CampaignActionsTest, PoolMovesAndRemovals) {
    Run(R"({"type": "QRN.KX.Actions.Campaign.RemoveTaskFromPool", "fields": {"Task": "Task:4002"}})");
    // A task is out of the pool while its id is in IneligibleTaskIds. Adding it back erases the
    // id, which the next check relies on.
    EXPECT_EQ(_tasks->IneligibleTaskIds, std::vector<int>{4002});
    Run(R"({"type": "QRN.KX.Actions.Campaign.AddTaskToPool", "fields": {"Task": "Task:4002"}})");
    EXPECT_TRUE(_tasks->IneligibleTaskIds.empty());

    for (int id : {4001, 4002}) _tasks->SpawnTaskAsync(Task(id));
    // Both spawns are requested before the wait, so the count has to fall to zero for the pair,
    // not just for the first.
    ASSERT_TRUE(Rt().StepUntil([this] { return _tasks->TaskCurrentlySpawning == 0; }, 60));
    ASSERT_EQ(OnMap(), (std::vector<int>{4001, 4002}));
    auto* removed = Run(R"({"type": "QRN.KX.Actions.Campaign.RemoveTask", "fields": {"Model": "Task:4001", "ReturnToPool": true}})");
    EXPECT_EQ(StateOf(removed), "Done");
    EXPECT_EQ(OnMap(), std::vector<int>{4002});
    EXPECT_TRUE(_tasks->IneligibleTaskIds.empty()) << "returned to the draw";
    // A model with no task on the map: nothing, and the action finishes.
    EXPECT_EQ(StateOf(Run(R"({"type": "QRN.KX.Actions.Campaign.RemoveTask", "fields": {"Model": "Task:4001"}})")), "Done");

    // The task's own script, on an object below the task, takes it off for good.
    KX_CampaignTask* task = _tasks->CurrentTasks.front().Get();
    // Task 4001 is already gone, so the front task is 4002. The script sits on a child object, so
    // the action has to find the task above its own object.
    SceneObject* below = SceneObject::Create("Script", &task->Object());
    // The machine hangs below the task it removes, so the checks that follow read the map and the
    // pool, not the machine's state. Unlike the removal with ReturnToPool, this one leaves 4002
    // ineligible.
    Run(R"({"type": "QRN.KX.Actions.Campaign.RemoveThisTask"})", below);
    EXPECT_TRUE(OnMap().empty());
    EXPECT_EQ(_tasks->IneligibleTaskIds, std::vector<int>{4002});
    // A script that is no task's finishes with nothing done.
    EXPECT_EQ(StateOf(Run(R"({"type": "QRN.KX.Actions.Campaign.RemoveThisTask"})")), "Done");
}

TEST_F(CampaignActionsTest, SetMissionEnabledOffersAndWithdrawsAtTheLocation) {
    Run(R"({"type": "QRN.KX.Actions.Campaign.SetMissionEnabled", "fields": {"Mission": "Mission:3002", "Value": true}})");
    ASSERT_EQ(_campaign->CurrentMissions.size(), 1u);
    // An offer shows in two places, the campaign's mission list and the overlay at the mission's
    // location. Withdrawing has to clear both.
    EXPECT_TRUE(LocationOf(3002)->Overlay);
    Run(R"({"type": "QRN.KX.Actions.Campaign.SetMissionEnabled", "fields": {"Mission": "Mission:3002", "Value": null}})");
    EXPECT_TRUE(_campaign->CurrentMissions.empty()) << "an unset value withdraws";
    EXPECT_FALSE(LocationOf(3002)->Overlay);
}

// Four heroes bring 4 x 100 = 400, and the 30 already there make 430 to spend.
TEST_F(CampaignActionsTest, SimulateMissionFinishBuysItemsWithOneHundredPerHero) {
    _game = NewGame(4);
    GameFsmVariables* globals = KX_GameData::GlobalVariables();
    globals->SetItemCurrencyBalance(30);
    // Bought items are appended to the group's list, so those from this index on are the new ones.
    // If they cost 150 and 200, `spent` is 350 and the balance must be 80.
    const size_t itemsBefore = KX_GameData::GroupItems()->size();
    Run(R"({"type": "QRN.KX.Actions.Campaign.SimulateMissionFinish"})");
    int spent = 0;
    for (size_t i = itemsBefore; i < KX_GameData::GroupItems()->size(); ++i) spent += (*KX_GameData::GroupItems())[i]->CostFame;
    EXPECT_GT(KX_GameData::GroupItems()->size(), itemsBefore) << "430 buys at least one item";
    EXPECT_EQ(globals->ItemCurrencyBalance(), 430 - spent);
}

TEST_F(CampaignActionsTest, ConsistencyTexts) {
    struct Case {
        const char* action;
        const char* text;
    };
    // A Min of -1 breaks the lower bound, and 3 with a Max of 2 breaks the order. The "is
    // required" entries leave out their fields altogether, so the reference stays unset.
    const Case cases[] = {
        {R"({"type": "QRN.KX.Actions.Campaign.SpawnTasks", "fields": {"MinToSpawn": -1, "MaxToSpawn": 2}})", "Min must be greater than 0"},
        {R"({"type": "QRN.KX.Actions.Campaign.SpawnTasks", "fields": {"MinToSpawn": 3, "MaxToSpawn": 2}})", "Max must be >= Min"},
        {R"({"type": "QRN.KX.Actions.Campaign.SpawnTasks", "fields": {"MinToSpawn": 2, "MaxToSpawn": 2}})", ""},
        {R"({"type": "QRN.KX.Actions.Campaign.AddTaskToPool"})", "Task is required."},
        {R"({"type": "QRN.KX.Actions.Campaign.RemoveTaskFromPool"})", "Task is required."},
        {R"({"type": "QRN.KX.Actions.Campaign.SetMissionEnabled"})", "Mission is required."},
        {R"({"type": "QRN.KX.Actions.Campaign.SetMissionPriority", "fields": {"Mission": "Mission:3001"}})", ""},
    };
    for (const Case& c : cases) {
        // The cases share one expectation, so the trace adds the action's JSON to a failure
        // message to tell them apart.
        SCOPED_TRACE(c.action);
        Platform::Json def = *Platform::ParseJson(R"({"name": "Check", "states": [{"name": "A"}]})");
        def["states"][0]["actions"] = Platform::Json::array({*Platform::ParseJson(c.action)});
        auto* fsm = SceneObject::Create("Check")->AddComponent<Platform::StateMachineComponent>();
        // The component is switched off before it gets its definition, because the action is to be
        // validated here, not run.
        fsm->SetEnabled(false);
        fsm->SetDefinition(def, "check");
        auto& action = *fsm->Machine()->GetState("A")->Actions()[0];
        EXPECT_EQ(action.Validate(), c.text);
    }
}

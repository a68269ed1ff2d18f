// The draw of world-map tasks: which of the campaign's tasks a draw may pick (on the map, forced,
// ineligible, filtered, unowned or known ally encounters), how many it spawns, and the exact draws
// it makes of the global generator; and the pool moves of the campaign's scripts.

#include <gtest/gtest.h>

#include <algorithm>

#include "actions/common/CommonActionsRegistration.h"
#include "content/KX_Database.h"
#include "content/KX_UserCollectionManager.h"
#include "engine/EngineRegistration.h"
#include "engine/KX_Ally.h"
#include "frontend/WorldMapRig.h"
#include "support/ScriptedRandom.h"

using namespace WorldMapTests;

namespace {

using Traits = QRN::KX::TaskTraits;

class TaskDrawTest : public WorldMapTest {
protected:
    void SetUp() override {
        WorldMapTest::SetUp();
        QRN::Common::Actions::RegisterCommonActionTypes();
        RegisterEngineTypes();
        BuildMap(5);
        _tasks->Reset();
        // The task templates name their models by id.
        KX_Database::SetCurrent(_db);
    }
    std::vector<int> SpawnedIds() {
        Rt().StepUntil([this] { return _tasks->TaskCurrentlySpawning == 0; }, 60);
        std::vector<int> ids;
        for (const auto& t : _tasks->CurrentTasks) ids.push_back(t && t->Model ? t->Model->Id() : 0);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    std::vector<int> PoolIds() const {
        std::vector<int> ids;
        for (const KX_CampaignTaskModel* m : _tasks->EligibleTaskPool()) ids.push_back(m ? m->Id() : 0);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    bool InPool(int id) const {
        const std::vector<int> ids = PoolIds();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    static KX_CampaignTaskFilter Filter(int any, int all = 0, int exclude = 0) {
        return {static_cast<Traits>(any), static_cast<Traits>(all), static_cast<Traits>(exclude)};
    }
};

} // namespace

TEST_F(TaskDrawTest, TheCandidatesAndTheCountFollowTheFiltersAndTheDraws) {
    // The campaign's tasks: 4001 Tier1, 4002 Tier2, 4003 Tier3+Hero, 4004 Tier4, 4005 Tier2, and
    // the ally encounter 4101 (Tier1+Ally) of a product the collection does not own here.
    ASSERT_TRUE(std::find(KX_UserCollectionManager::GetOwnedAllyTasks().begin(), KX_UserCollectionManager::GetOwnedAllyTasks().end(),
                          Task(4101)) == KX_UserCollectionManager::GetOwnedAllyTasks().end());
    struct Case {
        const char* name;
        int min, max;
        std::optional<KX_CampaignTaskFilter> filter;
        std::vector<int> forced;
        std::vector<int> ineligible;
        std::vector<int> pool;     // the candidates after the draw, sorted
        int count;                 // the scripted count
        std::vector<int> spawned;  // sorted
    };
    const std::vector<Case> cases = {
        {"no filter: every task but the unowned encounter", 1, 1, std::nullopt, {}, {}, {4001, 4002, 4003, 4004, 4005}, 1, {4001}},
        {"min and max 0 spawn only the forced", 0, 0, std::nullopt, {4003}, {}, {4001, 4002, 4004, 4005}, 0, {4003}},
        {"Any of Tier1 and Tier2", 2, 2, Filter(1 | 2), {}, {}, {4001, 4002, 4005}, 2, {4001, 4002}},
        {"All of Tier3 and Hero", 1, 3, Filter(0, 4 | 16), {}, {}, {4003}, 3, {4003}},
        {"Exclude Tier2, 4004 ineligible", 1, 1, Filter(0, 0, 2), {}, {4004}, {4001, 4003}, 1, {4001}},
        {"a count above the list spawns the list", 5, 5, Filter(8), {}, {}, {4004}, 5, {4004}},
        {"an ineligible forced task is spawned all the same", 0, 0, std::nullopt, {4002}, {4002}, {4001, 4003, 4004, 4005}, 0, {4002}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _tasks->Reset();
        for (int id : c.ineligible) _tasks->RemoveEligibleTask(Task(id));
        std::vector<KX_CampaignTaskModel*> forced;
        for (int id : c.forced) forced.push_back(Task(id));
        // The shuffle draws once per place over the whole list (answering the place itself keeps
        // the order), then the count is one draw from min to max, both included.
        TestSupport::ScriptedRandom random;
        for (size_t i = 0; i < c.pool.size(); ++i) random.Push(static_cast<double>(i));
        random.Push(c.count);
        _tasks->SpawnTasks(c.min, c.max, &forced, c.filter ? &*c.filter : nullptr);
        EXPECT_EQ(PoolIds(), c.pool);
        ASSERT_EQ(random.Calls().size(), c.pool.size() + 1);
        for (size_t i = 0; i < c.pool.size(); ++i) {
            EXPECT_EQ(random.Calls()[i].min, 0);
            EXPECT_EQ(random.Calls()[i].max, static_cast<double>(c.pool.size()));
        }
        EXPECT_EQ(random.Calls().back().min, c.min);
        EXPECT_EQ(random.Calls().back().max, c.max + 1);
        EXPECT_EQ(random.Clamped(), 0);
        EXPECT_EQ(SpawnedIds(), c.spawned);
    }
}

TEST_F(TaskDrawTest, TasksOnTheMapAreNotDrawnAndAForcedOneIsSpawnedASecondTime) {
    _tasks->SpawnTasks(0, 0, nullptr, nullptr);
    std::vector<KX_CampaignTaskModel*> forced{Task(4001)};
    _tasks->SpawnTasks(0, 0, &forced, nullptr);
    ASSERT_EQ(SpawnedIds(), std::vector<int>{4001});
    _tasks->SpawnTasks(0, 0, &forced, nullptr);
    EXPECT_EQ(PoolIds(), (std::vector<int>{4002, 4003, 4004, 4005})) << "the one on the map is no candidate";
    EXPECT_EQ(SpawnedIds(), (std::vector<int>{4001, 4001})) << "forced again: a second copy";
}

TEST_F(TaskDrawTest, AnAllyEncounterWithAnAllyThePartyHasOrTheCampaignHoldsBackIsNeverDrawn) {
    // The encounter's product owned: it is a candidate until its ally (or one of the same name) is known.
    auto& owned = KX_UserCollectionManager::GetOwnedAllyTasks();
    owned.push_back(Task(4101));
    KX_AllyModel* associated = Task(4101)->AssociatedAllies.at(0);
    ASSERT_TRUE(associated);
    _tasks->SpawnTasks(0, 0, nullptr, nullptr);
    EXPECT_TRUE(InPool(4101));

    if (!_game->Allies) _game->Allies.emplace();
    KX_GameData::Allies()->push_back(std::make_shared<KX_Ally>(associated, 1, 0, false));
    _tasks->SpawnTasks(0, 0, nullptr, nullptr);
    EXPECT_FALSE(InPool(4101)) << "the party has the ally";
    KX_GameData::Allies()->clear();

    _campaign->RestrictedAllyIds.push_back(associated->Id());
    _tasks->SpawnTasks(0, 0, nullptr, nullptr);
    EXPECT_FALSE(InPool(4101)) << "the campaign holds the ally back";
    owned.erase(std::remove(owned.begin(), owned.end(), Task(4101)), owned.end());
}

TEST_F(TaskDrawTest, ThePoolMovesOfTheScripts) {
    _tasks->SpawnTasks(0, 0, nullptr, nullptr);
    _tasks->RemoveEligibleTask(Task(4002));
    _tasks->RemoveEligibleTask(Task(4002));
    EXPECT_EQ(_tasks->IneligibleTaskIds, std::vector<int>{4002}) << "each id once";
    _tasks->AddEligibleTask(Task(4002));
    _tasks->AddEligibleTask(Task(4002));
    EXPECT_TRUE(_tasks->IneligibleTaskIds.empty());
    EXPECT_EQ(std::count(_tasks->EligibleTaskPool().begin(), _tasks->EligibleTaskPool().end(), Task(4002)), 1) << "in the pool once";

    std::vector<KX_CampaignTaskModel*> forced{Task(4001), Task(4003), Task(4004)};
    _tasks->SpawnTasks(0, 0, &forced, nullptr);
    ASSERT_EQ(SpawnedIds(), (std::vector<int>{4001, 4003, 4004}));
    // Tier3 or Tier4 off the map: 4003 back into the draw, 4004 too; 4001 stays.
    _tasks->RemoveTasksByTraits(Filter(4 | 8), true);
    EXPECT_EQ(SpawnedIds(), std::vector<int>{4001});
    EXPECT_TRUE(_tasks->IneligibleTaskIds.empty());
    // An all-empty filter takes every task; without return they leave the draw.
    _tasks->RemoveTasksByTraits(Filter(0), false);
    EXPECT_TRUE(SpawnedIds().empty());
    EXPECT_EQ(_tasks->IneligibleTaskIds, std::vector<int>{4001});
    EXPECT_FALSE(LocationOf(3001)->Overlay) << "its location offers nothing more";
}

TEST_F(TaskDrawTest, ADrawBeforeTheFirstResetDoesNothing) {
    SceneObject* o = SceneObject::Create("Fresh");
    auto* fresh = o->AddComponent<KX_CampaignTaskManager>();
    TestSupport::ScriptedRandom random;
    fresh->SpawnTasks(1, 3, nullptr, nullptr);
    EXPECT_TRUE(random.Calls().empty());
    EXPECT_EQ(fresh->TaskCurrentlySpawning, 0);
}

namespace {

// Task 4001 chosen beside task 4002, whose script never answers that another was chosen.
class SilentTaskTest : public TaskDrawTest {
protected:
    KX_CampaignTask* ChooseBesideASilentTask() {
        static const Platform::Json silent = *Platform::ParseJson(R"({"name": "Task",
            "events": [{"name": "CAMPAIGN/BEGIN_TASK", "global": true}, {"name": "CAMPAIGN/OTHER_TASK_CHOSEN", "global": true}],
            "states": [{"name": "Idle"}, {"name": "Begun", "actions": [{"type": "QRN.Common.Actions.FinishProcessingEvent"}],
                        "transitions": [{"event": "FINISHED", "to": "Idle"}]}],
            "globalTransitions": [{"event": "CAMPAIGN/BEGIN_TASK", "to": "Begun"}]})");
        KX_CampaignTask* chosen = MakeTask(4001, &silent);
        _tasks->SpawnTask(chosen);
        _tasks->SpawnTask(MakeTask(4002, &silent));
        _tasks->StartCoroutine(_tasks->CoroutineProcessTask(chosen, false));
        return chosen;
    }
};

} // namespace

// A task whose script never answers that another was chosen holds the chosen one up for ten
// seconds at most, and the log says which.
TEST_F(SilentTaskTest, ATaskThatNeverAnswersIsNoLongerWaitedForAfterTenSeconds) {
    KX_CampaignTask* chosen = ChooseBesideASilentTask();
    Step(9 * 60);
    EXPECT_TRUE(_tasks->IsProcessingTask()) << "still waiting for the other task at 9 s";
    EXPECT_FALSE(chosen->IsProcessing()) << "the chosen task was not begun yet";
    Step(2 * 60);
    EXPECT_FALSE(_tasks->IsProcessingTask()) << "begun and done after the bound";
    EXPECT_TRUE(_log.Contains("Task 4002 did not answer CAMPAIGN/OTHER_TASK_CHOSEN in time"));
    EXPECT_EQ(_tasks->GetCurrentTaskByID(4001), nullptr);
}

// The chosen task removed while another is told (a script may do so): the processing still ends,
// so the next task can be processed.
TEST_F(SilentTaskTest, AChosenTaskRemovedWhileAnotherIsToldStillEndsTheProcessing) {
    KX_CampaignTask* chosen = ChooseBesideASilentTask();
    Step(60);
    ASSERT_TRUE(_tasks->IsProcessingTask());
    Platform::Destroy(&chosen->Object());
    Step(11 * 60);
    EXPECT_FALSE(_tasks->IsProcessingTask()) << "the processing ends without its task";
    EXPECT_EQ(_tasks->PendingTaskId, -1);
}

// The world map's locations and overlay pool, and the campaign's task engine: spawning tasks at
// their locations, and processing one task at a time with the other tasks told.

#include <gtest/gtest.h>

#include "actions/common/CommonActionsRegistration.h"
#include "engine/EngineRegistration.h"
#include "framework/IYieldableComponent.h"
#include "frontend/KX_GalaxyController.h"
#include "platform/render/Camera.h"
#include "platform/system/Application.h"
#include "platform/widgets/InterfaceCamera.h"
#include "platform/widgets/InterfaceRoot.h"
#include "frontend/WorldMapRig.h"

using namespace WorldMapTests;

namespace {

// Idle until begun or told of another task's choice (global transitions). A begun task works a
// little while; both end their work with the finish-processing action. "Heard" names the last.
Platform::Json TaskMachine() {
    // A begin event enters Begun, which sets Heard to "begin" on entry and then waits 0.1 seconds
    // before FINISHED leads to Done. The other event sets "other" and goes on to Done without a
    // wait. Done ends the processing and returns to Idle, where Heard keeps its last value, so a
    // test can read it after the run.
    auto machine = Platform::ParseJson(R"({
        "name": "Task",
        "events": [{"name": "CAMPAIGN/BEGIN_TASK", "global": true}, {"name": "CAMPAIGN/OTHER_TASK_CHOSEN", "global": true}],
        "variables": [{"name": "Heard", "type": "string", "value": ""}],
        "states": [
            {"name": "Idle"},
            {"name": "Begun",
             "actions": [{"type": "Platform.Actions.SetStringValue", "fields": {"stringVariable": {"var": "Heard"}, "stringValue": "begin"}},
                         {"type": "Platform.Actions.Wait", "fields": {"time": 0.1}}],
             "transitions": [{"event": "FINISHED", "to": "Done"}]},
            {"name": "Other",
             "actions": [{"type": "Platform.Actions.SetStringValue", "fields": {"stringVariable": {"var": "Heard"}, "stringValue": "other"}}],
             "transitions": [{"event": "FINISHED", "to": "Done"}]},
            {"name": "Done", "actions": [{"type": "QRN.Common.Actions.FinishProcessingEvent"}],
             "transitions": [{"event": "FINISHED", "to": "Idle"}]}
        ],
        "globalTransitions": [{"event": "CAMPAIGN/BEGIN_TASK", "to": "Begun"}, {"event": "CAMPAIGN/OTHER_TASK_CHOSEN", "to": "Other"}]
    })");
    return *machine;
}

// The fixture gives the map three overlays, one fewer than the tests would need to lend a fourth,
// and a campaign without a machine of its own. The action types are registered before any task
// machine that names them is built.
class TaskEngineTest : public WorldMapTest {
protected:
    void SetUp() override {
        WorldMapTest::SetUp();
        QRN::Common::Actions::RegisterCommonActionTypes();
        RegisterEngineTypes();
        BuildMap(3);
    }
    // The task is built in the scene and handed straight to SpawnTask, so no template is loaded
    // and no frame is needed. The result is returned even when the manager did not list it, as
    // happens when its location object is gone.
    KX_CampaignTask* SpawnedTask(int taskId) {
        const Platform::Json machine = TaskMachine();
        KX_CampaignTask* task = MakeTask(taskId, &machine);
        _tasks->SpawnTask(task);
        return task;
    }
    static std::string Heard(const KX_CampaignTask* task) { return task->Fsm()->Machine()->Variables().FindString("Heard")->Value; }
    static void ClearHeard(KX_CampaignTask* task) { task->Fsm()->Machine()->Variables().FindString("Heard")->Value.clear(); }
    // An entry whose task is gone or has no model is reported as 0 instead of being skipped, so a
    // stale entry shows up in a comparison.
    std::vector<int> CurrentIds() const {
        std::vector<int> ids;
        for (const auto& t : _tasks->CurrentTasks) ids.push_back(t && t->Model ? t->Model->Id() : 0);
        return ids;
    }
    // Steps until the manager is idle again (at most `limit` frames); the frames it took.
    int StepUntilIdle(int limit = 100) {
        // A result equal to the limit can mean that the manager never became idle, so callers
        // check the state or the lists afterwards.
        int frames = 0;
        while (_tasks->IsProcessingTask() && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }
};

} // namespace

TEST_F(TaskEngineTest, TheOverlayPoolLendsItsOverlaysAndSaysWhenItCannot) {
    // A pool object that is never activated has not taken in its overlays, so a request gives null
    // and a log message instead of an overlay.
    SceneObject* unbuilt = SceneObject::Create("UnbuiltPool");
    unbuilt->SetActive(false);
    auto* never = unbuilt->AddComponent<KX_CampaignMapOverlays>();
    EXPECT_EQ(never->Reserve(), nullptr);
    EXPECT_TRUE(_log.Contains("Overlays have not been intialized"));

    KX_LocationUIOverlay* first = _pool->Reserve();
    EXPECT_EQ(first, _overlays[0]) << "in array order";
    EXPECT_EQ(_pool->Reserve(), _overlays[1]);
    EXPECT_EQ(_pool->Reserve(), _overlays[2]);
    EXPECT_EQ(_pool->Reserve(), nullptr);
    EXPECT_TRUE(_log.Contains("No overlays remaining"));

    // The overlay is given a location, an icon and a doubled scale first, so that the return has
    // something to undo.
    first->Node = LocationOf(3001);
    first->SetActivity(0, Task(4101));
    first->Object().GetTransform().SetLocalScale(glm::vec3(2.0f));
    // The second return must not add a second free entry, because two later requests would then be
    // handed the same overlay.
    _pool->Return(first, false);
    _pool->Return(first, false);
    EXPECT_EQ(_pool->FreeCount(), 1u) << "returned twice, lent once";
    EXPECT_FALSE(first->Node);
    EXPECT_EQ(first->Object().GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_TRUE(Icons(first).empty());
    EXPECT_EQ(first->SpriteIcons[0]->SpriteName(), "Mission_symbol_story") << "icons are reset";
}

TEST_F(TaskEngineTest, ALocationShowsItsMissionsBeforeItsTasksAndThreeAtMost) {
    // The rig makes no location object for mission 3103; it shows up here because it shares the
    // location of mission 3001.
    KX_CampaignLocation* harrowgate = LocationOf(3001);
    _campaign->SetMissionEnabled(Mission(3001), true);
    _campaign->SetMissionEnabled(Mission(3103), true);
    SpawnedTask(4101);  // an ally encounter there
    ASSERT_TRUE(harrowgate->Overlay);
    EXPECT_EQ(Icons(harrowgate->Overlay.Get()),
              (std::vector<std::string>{"Mission_symbol_story", "Mission_symbol_side", "Mission_symbol_coms_ally"}));
    EXPECT_EQ(harrowgate->activityCount(), 3);
    EXPECT_EQ(CurrentIds(), std::vector<int>{4101});

    _log.Clear();
    // Two missions and task 4101 already make three, so this one is logged and not counted, while
    // the manager still lists it as current.
    SpawnedTask(4001);  // a fourth activity
    EXPECT_TRUE(_log.Contains("Cannot have more than 3 activities at a location"));
    EXPECT_EQ(CurrentIds(), (std::vector<int>{4101, 4001})) << "current, though without an icon";
    // The sync goes through the offer again, meets four activities and logs its own message; the
    // count and the icons stay at three.
    harrowgate->SyncOverlay();
    EXPECT_TRUE(_log.Contains("Too many activities on this location"));
    EXPECT_EQ(harrowgate->activityCount(), 3);
    EXPECT_EQ(Icons(harrowgate->Overlay.Get()).size(), 3u);
    EXPECT_EQ(_campaign->GetFirstActivityAtLocation(harrowgate), Mission(3001));
}

// Leaving the map for a mission empties the offer and returns every overlay; the next offer at a
// location that was full is shown, not refused as a fourth activity.
TEST_F(TaskEngineTest, AnEmptiedOfferLeavesNoActivityCountedAtALocation) {
    KX_CampaignLocation* harrowgate = LocationOf(3001);
    _campaign->SetMissionEnabled(Mission(3001), true);
    _campaign->SetMissionEnabled(Mission(3103), true);
    SpawnedTask(4101);
    ASSERT_EQ(harrowgate->activityCount(), 3);
    _campaign->ClearMissionsAndTasks();
    EXPECT_EQ(harrowgate->activityCount(), 0);
    EXPECT_FALSE(harrowgate->Overlay);
    EXPECT_EQ(_pool->FreeCount(), _overlays.size());

    // Clearing the log makes the check below speak for the new offer alone. A count left at 3
    // would have this mission refused, although the location shows nothing.
    _log.Clear();
    _campaign->SetMissionEnabled(Mission(3001), true);
    EXPECT_FALSE(_log.Contains("Cannot have more than 3 activities at a location"));
    EXPECT_EQ(harrowgate->activityCount(), 1);
    ASSERT_TRUE(harrowgate->Overlay);
    EXPECT_EQ(Icons(harrowgate->Overlay.Get()), std::vector<std::string>{"Mission_symbol_story"});
}

TEST_F(TaskEngineTest, ATaskWithoutItsLocationObjectStaysInTheSceneUnlisted) {
    Platform::DestroyImmediate(&LocationOf(3102)->Object());  // the ashen pass
    // The campaign's list is emptied as well, so the manager cannot reach a location through it.
    _campaign->AllLocations.clear();
    KX_CampaignTask* task = SpawnedTask(4005);
    EXPECT_TRUE(CurrentIds().empty());
    EXPECT_TRUE(task->Fsm()->Object().ActiveInHierarchy());
    EXPECT_EQ(_tasks->GetCurrentTaskByID(4005), nullptr);
}

TEST_F(TaskEngineTest, LookUpsAndTheIneligibleList) {
    KX_CampaignTask* a = SpawnedTask(4001);
    KX_CampaignTask* b = SpawnedTask(4002);
    EXPECT_EQ(_tasks->GetCurrentTaskByID(4002), b);
    EXPECT_EQ(_tasks->GetCurrentTaskByModel(Task(4001)), a);
    EXPECT_EQ(_tasks->GetCurrentTaskByID(4003), nullptr);
    EXPECT_EQ(KX_CampaignTaskManager::GetTaskModelByID(4101), Task(4101));
    EXPECT_EQ(KX_CampaignTaskManager::GetTaskModelByID(3001), nullptr) << "only the campaign's tasks";
    // The id is entered once however often the task is removed, and a null model is ignored, so
    // the list ends as just 4003.
    _tasks->RemoveEligibleTask(Task(4003));
    _tasks->RemoveEligibleTask(Task(4003));
    _tasks->RemoveEligibleTask(nullptr);
    EXPECT_EQ(_tasks->IneligibleTaskIds, std::vector<int>{4003});
    _tasks->Reset();
    EXPECT_TRUE(_tasks->CurrentTasks.empty());
    EXPECT_TRUE(_tasks->IneligibleTaskIds.empty());
}

TEST_F(TaskEngineTest, ASpawnEndsCountedDownAlsoWithoutAModelOrATemplate) {
    // The coroutine is started directly here, and it is SpawnTaskAsync that raises the count, so
    // the test sets it to 1 by hand. Without a model the coroutine ends before its first wait, and
    // the count is 0 with no frame stepped.
    _tasks->TaskCurrentlySpawning = 1;
    _tasks->StartCoroutine(_tasks->ImplSpawnTaskAsync(nullptr));
    EXPECT_EQ(_tasks->TaskCurrentlySpawning, 0) << "no model: at once";

    Task(4001)->ObjectTemplate.Path = "Assets/Resources/Tasks/NoSuchTask.json";  // a template that is not there
    _tasks->SpawnTaskAsync(Task(4001));
    EXPECT_EQ(_tasks->TaskCurrentlySpawning, 1);
    // A failed load must still lower the count, since callers wait for it to reach 0; the failure
    // itself is told by the log and the list stays empty.
    Step(3);
    EXPECT_EQ(_tasks->TaskCurrentlySpawning, 0);
    EXPECT_TRUE(_log.Contains("Unable to load the template of task 4001"));
    EXPECT_TRUE(CurrentIds().empty());
}

TEST_F(TaskEngineTest, ProcessingATaskTellsTheOthersBeginsItWaitsAndRetiresIt) {
    KX_CampaignTask* chosen = SpawnedTask(4001);
    KX_CampaignTask* second = SpawnedTask(4002);
    KX_CampaignTask* third = SpawnedTask(4005);
    ASSERT_TRUE(LocationOf(3001)->Overlay);

    // The coroutine runs up to its first wait inside this call, so the pending id, the events to
    // the other tasks and the begin event can be checked without a step.
    _tasks->StartCoroutine(_tasks->CoroutineProcessTask(chosen, false));
    EXPECT_EQ(_tasks->PendingTaskId, 4001);
    EXPECT_EQ(Heard(second), "other");
    EXPECT_EQ(Heard(third), "other");
    EXPECT_EQ(Heard(chosen), "begin");
    EXPECT_TRUE(chosen->IsProcessing());
    EXPECT_EQ(chosen->ProcessingState(), 1);

    _log.Clear();
    // A second request is turned down with a message and leaves the pending id at 4001; the checks
    // after the wait show that task 4002 stays current.
    _tasks->StartCoroutine(_tasks->CoroutineProcessTask(second, false));
    EXPECT_TRUE(_log.Contains("Already processing a task. Cannot process more than one task at a time"));
    EXPECT_EQ(_tasks->PendingTaskId, 4001) << "the running processing goes on";

    EXPECT_GT(StepUntilIdle(), 3) << "the chosen task's script takes a little while";
    EXPECT_FALSE(_tasks->IsProcessingTask());
    // Retiring moves the id from the current list to the ineligible one, and the order of the
    // remaining tasks is kept.
    EXPECT_EQ(CurrentIds(), (std::vector<int>{4002, 4005}));
    EXPECT_EQ(_tasks->IneligibleTaskIds, std::vector<int>{4001});
    EXPECT_FALSE(LocationOf(3001)->Overlay) << "its location has nothing left to offer";
}

TEST_F(TaskEngineTest, AResumedTaskTellsTheOthersAgainButIsNotBegunAgain) {
    KX_CampaignTask* resumed = SpawnedTask(4002);
    KX_CampaignTask* other = SpawnedTask(4005);
    resumed->Fsm()->Object().SetActive(false);  // the restore left it inactive
    // Resuming switches the machine's object back on and tells the other tasks, but sends the task
    // itself no begin event, which would run its script from the start.
    resumed->Resume();
    EXPECT_TRUE(resumed->Fsm()->Object().ActiveSelf());
    EXPECT_EQ(Heard(other), "other");
    EXPECT_EQ(Heard(resumed), "") << "no begin event";
    // Though no script was begun, the resumed task is retired like a processed one: out of the
    // current list and into the ineligible list.
    StepUntilIdle();
    EXPECT_EQ(CurrentIds(), std::vector<int>{4005});
    EXPECT_EQ(_tasks->IneligibleTaskIds, std::vector<int>{4002});

    // Without a machine there is nothing to resume, so the call logs a message and the manager
    // stays idle.
    KX_CampaignTask* bare = MakeTask(4003, nullptr);
    _log.Clear();
    bare->Resume();
    EXPECT_TRUE(_log.Contains("Task does not have and FSM"));
    EXPECT_FALSE(_tasks->IsProcessingTask());
}

TEST_F(TaskEngineTest, ATaskReadsTheProcessingStateWhereItsMachineIs) {
    KX_CampaignTask* bare = MakeTask(4003, nullptr);
    bare->SetProcessingState(1);
    EXPECT_EQ(bare->ProcessingState(), 0) << "no machine: reads 0, ignores writes";
    EXPECT_FALSE(bare->IsProcessing());

    // A machine on a child object answers through the yieldable there, or not at all.
    const Platform::Json machine = TaskMachine();
    // This task is put together by hand because MakeTask would place the machine on the task's own
    // object.
    SceneObject* o = SceneObject::Create("Task4004", &_tasks->Object());
    o->SetActive(false);
    auto* task = o->AddComponent<KX_CampaignTask>();
    SceneObject* child = SceneObject::Create("Machine", o);
    child->AddComponent<Platform::StateMachineComponent>()->SetDefinition(machine, "Task4004");
    o->SetActive(true);
    // The child has a machine but no yieldable yet, so the write is dropped and the state still
    // reads 0.
    task->SetProcessingState(1);
    EXPECT_EQ(task->ProcessingState(), 0);
    EXPECT_FALSE(task->IsProcessing());
    auto* yieldable = child->AddComponent<QRN::Common::IYieldableComponent>();
    // The same write now reaches the yieldable on the child, and the task reads its state from
    // there.
    task->SetProcessingState(1);
    EXPECT_EQ(yieldable->ProcessingState(), 1);
    EXPECT_TRUE(task->IsProcessing());
}

TEST_F(WorldMapTest, LocationsWithAnOverlayStandEvenlyOnACircleAboutTheGalaxy) {
    // Four overlays allow the four locations used below to be shown together, and a location takes
    // a place on the circle while it holds one.
    BuildMap(4);
    auto* galaxy = SceneObject::Create("GalaxyController")->AddComponent<KX_GalaxyController>();
    galaxy->Galaxy3D = SceneObject::Create("Galaxy");
    // The galaxy is moved off the origin so that the expected positions show the centre being
    // added.
    galaxy->Galaxy3D->GetTransform().SetPosition(glm::vec3(1.0f, 2.0f, 0.0f));
    auto at = [this](int missionId) { return LocationOf(missionId)->GetTransform().Position(); };
    auto near = [](glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-4f; };

    _campaign->SetMissionEnabled(Mission(3001), true);
    EXPECT_TRUE(near(at(3001), glm::vec3(1.0f, 11.0f, 0.0f))) << "alone: straight above the centre at distance 9";

    // Four locations stand 90 degrees apart from the top, at centre plus 9 times (sin, cos). The
    // second, at 90 degrees, is at (1 + 9, 2), the third at (1, 2 - 9) and the fourth at (1 - 9,
    // 2).
    for (int id : {3002, 3003, 3004}) _campaign->SetMissionEnabled(Mission(id), true);
    EXPECT_TRUE(near(at(3001), glm::vec3(1.0f, 11.0f, 0.0f)));
    EXPECT_TRUE(near(at(3002), glm::vec3(10.0f, 2.0f, 0.0f))) << "then clockwise: right";
    EXPECT_TRUE(near(at(3003), glm::vec3(1.0f, -7.0f, 0.0f))) << "bottom";
    EXPECT_TRUE(near(at(3004), glm::vec3(-8.0f, 2.0f, 0.0f))) << "left";

    // The mission is taken out of the list directly, so nothing on the map changes until the
    // location is synced on the next line.
    _campaign->CurrentMissions.erase(_campaign->CurrentMissions.begin());
    LocationOf(3001)->SyncOverlay();  // its last activity is gone
    EXPECT_FALSE(LocationOf(3001)->Overlay);
    EXPECT_TRUE(near(at(3002), glm::vec3(1.0f, 11.0f, 0.0f))) << "the others close up at once";
    // Three locations stand 120 degrees apart, so 3004 is at 240 degrees: sin is -sin(120) and cos
    // is -0.5, giving about (-6.79, -2.5).
    EXPECT_TRUE(near(at(3004), glm::vec3(1.0f - 9.0f * std::sin(glm::radians(120.0f)), 2.0f - 4.5f, 0.0f)));
}

TEST_F(WorldMapTest, AnOverlaySitsOnItsLocationOnScreen) {
    Platform::Device::SetScreenSize(1920, 1080);
    SceneObject* root = SceneObject::Create("UI Root");
    root->AddComponent<Platform::InterfaceRoot>();
    SceneObject::Create("InterfaceCamera", root)->AddComponent<Platform::InterfaceCamera>();
    SceneObject* boardCamera = SceneObject::Create("BoardCamera");
    boardCamera->SetTag(Platform::Camera::kMainCameraTag);
    auto* camera = boardCamera->AddComponent<Platform::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5.0f);  // 5 units are half the screen's 1080 pixels
    boardCamera->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, -10.0f));
    BuildMap(1);
    // The overlays must hang below the interface root for their local positions to read as pixels
    // from the middle of the screen.
    _pool->Object().SetParent(root, false);

    _campaign->SetMissionEnabled(Mission(3001), true);  // alone on the circle: at (0, 9) about the galaxy at the origin
    Step();
    KX_LocationUIOverlay* overlay = LocationOf(3001)->Overlay.Get();
    ASSERT_TRUE(overlay);
    const glm::vec3 shown = overlay->GetTransform().LocalPosition();
    EXPECT_NEAR(shown.x, 0.0f, 0.01f);
    // One unit is 540 / 5 = 108 pixels, so 9 units give 972. That is beyond the half height of
    // 540, so the overlay is not held at the screen's edge.
    EXPECT_NEAR(shown.y, 9.0f / 5.0f * 540.0f, 0.01f);

    // Setting the position by hand leaves the circle aside: -2.5 units times 108 is -270 pixels.
    LocationOf(3001)->GetTransform().SetPosition(glm::vec3(-2.5f, 0.0f, 0.0f));
    Step();
    EXPECT_NEAR(overlay->GetTransform().LocalPosition().x, -270.0f, 0.01f) << "it follows the location every frame";
    EXPECT_NEAR(overlay->GetTransform().LocalPosition().y, 0.0f, 0.01f);
}

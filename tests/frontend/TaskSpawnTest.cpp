// Spawning a task from its template: a small campaign of its own with one location and two tasks,
// one template carrying the task and one carrying none.

#include <gtest/gtest.h>

#include "content/ContentRegistration.h"
#include "content/KX_ContentLoader.h"
#include "content/KX_Database.h"
#include "engine/EngineRegistration.h"
#include "engine/KX_Campaign.h"
#include "framework/FrameworkRegistration.h"
#include "frontend/FrontendRegistration.h"
#include "platform/object/SceneObject.h"
#include "support/TestRuntime.h"
#include "ui/UiTypes.h"

using namespace QRN::KX;
using Platform::SceneObject;

namespace {

// The fixture loads its content from files and wakes a campaign holding one task manager and one
// location, so a spawn can run its whole course from model to placed task.
class TaskSpawnTest : public TestSupport::RuntimeTest {
protected:
    std::filesystem::path AssetsRoot() const override { return TestSupport::FixturePath("frontend"); }
    void SetUp() override {
        RuntimeTest::SetUp();
        QRN::Common::RegisterFrameworkTypes();
        RegisterUiTypes();
        RegisterContentTypes();
        RegisterEngineTypes();
        RegisterFrontendTypes();
        _db = KX_ContentLoader::Load(Rt().GetResources(), "Database/Database", nullptr);
        ASSERT_TRUE(_db);
        KX_Database::SetCurrent(_db);  // templates name content by id
        SceneObject* map = SceneObject::Create("Campaign");
        // The campaign object stays inactive while its children are added, so nothing in it wakes
        // until the manager has its tag and the location has its name.
        map->SetActive(false);
        _campaign = map->AddComponent<KX_Campaign>();
        SceneObject* tasks = SceneObject::Create("Tasks", map);
        tasks->SetTag("TaskManager");
        _tasks = tasks->AddComponent<KX_CampaignTaskManager>();
        _location = SceneObject::Create("Outpost", map)->AddComponent<KX_CampaignLocation>();
        _location->LocationName = "OUTPOST";
        map->SetActive(true);
        // The campaign needs a frame to take hold of its manager; the two asserts below stop a
        // test whose setup did not come together.
        Step();
        ASSERT_EQ(_campaign->TaskManager.Get(), _tasks);
        ASSERT_TRUE(_location->Model) << "the location's model is looked up by name";
    }
    KX_CampaignTaskModel* Task(int id) const { return _db->Find<KX_CampaignTaskModel>("Task", std::to_string(id)); }

    std::shared_ptr<KX_Database> _db;
    KX_Campaign* _campaign = nullptr;
    KX_CampaignTaskManager* _tasks = nullptr;
    KX_CampaignLocation* _location = nullptr;
};

} // namespace

TEST_F(TaskSpawnTest, ASpawnedTaskJoinsItsLocationAFrameAfterItsTemplateIsPlaced) {
    KX_CampaignTaskModel* scout = Task(1);
    ASSERT_TRUE(scout);
    _tasks->SpawnTaskAsync(scout);
    _tasks->SpawnTaskAsync(scout);  // two spawns of one model may run side by side
    // The count rises inside the call itself, before a frame has passed, so two calls read 2 here.
    EXPECT_EQ(_tasks->TaskCurrentlySpawning, 2);
    int frames = 0;
    // The cap of ten frames keeps a spawn that never ends from hanging the test; the count would
    // then fail the check below.
    while (_tasks->TaskCurrentlySpawning > 0 && frames < 10) {
        Step();
        ++frames;
    }
    EXPECT_EQ(_tasks->TaskCurrentlySpawning, 0);
    ASSERT_EQ(_tasks->CurrentTasks.size(), 2u);
    KX_CampaignTask* task = _tasks->CurrentTasks[0].Get();
    ASSERT_TRUE(task);
    EXPECT_EQ(task->Model, scout);
    EXPECT_EQ(task->Object().Name(), "Scout") << "the clone keeps its template's name";
    EXPECT_EQ(task->Object().Parent(), &_tasks->Object());
    EXPECT_EQ(task->GetTransform().Position(), glm::vec3(0.0f));
    EXPECT_TRUE(task->Fsm());
    EXPECT_EQ(_location->activityCount(), 2);
    EXPECT_FALSE(scout->ObjectTemplate.IsLoaded()) << "the template is released once placed";
    // Both entries carry the model with id 1, and the look-up answers with the first of them.
    EXPECT_EQ(_tasks->GetCurrentTaskByID(1), task);
}

TEST_F(TaskSpawnTest, ATemplateWithoutATaskLeavesOnlyItsObjects) {
    _tasks->SpawnTaskAsync(Task(2));
    // The count must fall back to 0 even though no task comes out of this template, otherwise a
    // caller waiting on it would wait for good.
    for (int i = 0; i < 5 && _tasks->TaskCurrentlySpawning > 0; ++i) Step();
    EXPECT_EQ(_tasks->TaskCurrentlySpawning, 0);
    EXPECT_TRUE(_tasks->CurrentTasks.empty());
    EXPECT_TRUE(_tasks->Object().FindChild("Scenery")) << "placed under the manager all the same";
    EXPECT_EQ(_location->activityCount(), 0);
}

#pragma once
// A world map for tests: the campaign object (its machine given by the test, or none), the task
// manager tagged "TaskManager", a pool of overlays with three icons each, and location objects for
// the bundled campaign's locations.

#include <map>
#include <string>
#include <vector>

#include "content/GameTestSupport.h"
#include "engine/KX_Campaign.h"
#include "framework/FrameworkRegistration.h"
#include "frontend/FrontendRegistration.h"
#include "frontend/KX_CampaignMapOverlays.h"
#include "platform/fsm/StateMachineComponent.h"
#include "ui/UiTypes.h"

namespace WorldMapTests {

using namespace GameTests;
using Platform::SceneObject;

class WorldMapTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        QRN::Common::RegisterFrameworkTypes();
        RegisterUiTypes();
        RegisterFrontendTypes();
        _game = NewGame(2);
        KX_LevelLoader::SetCurrentScene(Scene::WorldMap);
    }

    // The map with `overlays` overlays; the campaign carries `machine` when it is not null.
    void BuildMap(int overlays, const Platform::Json* machine = nullptr) {
        SceneObject* poolObject = SceneObject::Create("Overlays");
        poolObject->SetActive(false);
        _pool = poolObject->AddComponent<KX_CampaignMapOverlays>();
        for (int i = 0; i < overlays; ++i) {
            SceneObject* o = SceneObject::Create("Overlay" + std::to_string(i), poolObject);
            auto* overlay = o->AddComponent<KX_LocationUIOverlay>();
            for (int k = 0; k < KX_LocationUIOverlay::kIcons; ++k)
                overlay->SpriteIcons[static_cast<size_t>(k)] = SceneObject::Create("Icon" + std::to_string(k), o)->AddComponent<Platform::SpriteWidget>();
            o->SetActive(false);
            _pool->Overlays.emplace_back(overlay);
            _overlays.push_back(overlay);
        }
        poolObject->SetActive(true);

        SceneObject* campaignObject = SceneObject::Create("Campaign");
        campaignObject->SetActive(false);
        if (machine) {
            _fsm = campaignObject->AddComponent<Platform::StateMachineComponent>();
            _fsm->SetDefinition(*machine, "Campaign");
        }
        _campaign = campaignObject->AddComponent<KX_Campaign>();
        SceneObject* managerObject = SceneObject::Create("Tasks", campaignObject);
        managerObject->SetTag("TaskManager");
        _tasks = managerObject->AddComponent<KX_CampaignTaskManager>();
        for (int missionId : {3001, 3002, 3003, 3004, 3102}) {
            KX_CampaignLocationModel* model = Mission(missionId)->Location;
            SceneObject* l = SceneObject::Create(model->NameKey, campaignObject);
            auto* location = l->AddComponent<KX_CampaignLocation>();
            location->Model = model;
            _locations[missionId] = location;
        }
        campaignObject->SetActive(true);
        Step();  // the campaign resets at the end of its first frame
    }

    static KX_MissionModel* Mission(int id) { return KX_UserCollectionManager::GetMission(id, false); }
    static KX_CampaignTaskModel* Task(int id) { return KX_UserCollectionManager::GetTask(id, false); }
    // The location object of a mission's location.
    KX_CampaignLocation* LocationOf(int missionId) { return _locations.at(missionId); }

    // A task of the model in the scene, with its machine on its own object (none when null).
    KX_CampaignTask* MakeTask(int taskId, const Platform::Json* machine) {
        SceneObject* o = SceneObject::Create("Task" + std::to_string(taskId), &_tasks->Object());
        o->SetActive(false);
        if (machine) o->AddComponent<Platform::StateMachineComponent>()->SetDefinition(*machine, "Task" + std::to_string(taskId));
        auto* task = o->AddComponent<KX_CampaignTask>();
        task->Model = Task(taskId);
        o->SetActive(true);
        return task;
    }

    static std::vector<std::string> Icons(const KX_LocationUIOverlay* overlay) {
        std::vector<std::string> shown;
        for (const auto& icon : overlay->SpriteIcons)
            if (icon && icon->Object().ActiveSelf()) shown.push_back(icon->SpriteName());
        return shown;
    }

    std::shared_ptr<SerializedGame> _game;
    KX_CampaignMapOverlays* _pool = nullptr;
    std::vector<KX_LocationUIOverlay*> _overlays;
    KX_Campaign* _campaign = nullptr;
    Platform::StateMachineComponent* _fsm = nullptr;
    KX_CampaignTaskManager* _tasks = nullptr;
    std::map<int, KX_CampaignLocation*> _locations;
};

} // namespace WorldMapTests

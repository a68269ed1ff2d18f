#include "frontend/KX_CampaignTaskManager.h"

#include <algorithm>

#include "content/KX_GameData.h"
#include "engine/KX_Campaign.h"
#include "framework/QRNDebug.h"
#include "framework/QRNTools.h"
#include "frontend/KX_CampaignLocation.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/object/SceneObject.h"

namespace QRN::KX {

namespace {

KX_CampaignLocation* LocationOf(const KX_CampaignTaskModel* model) {
    KX_Campaign* campaign = KX_Campaign::IsInitialized() ? KX_Campaign::Instance() : nullptr;
    return campaign && model ? campaign->GetLocation(model->Location) : nullptr;
}

} // namespace

KX_CampaignTaskManager::KX_CampaignTaskManager() {
    CurrentTasks.reserve(8);
    IneligibleTaskIds.reserve(32);
    _eligibleTaskPool.reserve(32);
}

void KX_CampaignTaskManager::Reset() {
    _eligibleTaskPool.clear();
    IneligibleTaskIds.clear();
    CurrentTasks.clear();
}

KX_CampaignTask* KX_CampaignTaskManager::GetCurrentTaskByID(int id) const {
    for (const auto& task : CurrentTasks)
        if (task && task->Model && task->Model->Id() == id) return task.Get();
    return nullptr;
}

KX_CampaignTask* KX_CampaignTaskManager::GetCurrentTaskByModel(const KX_CampaignTaskModel* model) const {
    for (const auto& task : CurrentTasks)
        if (task && task->Model == model) return task.Get();
    return nullptr;
}

KX_CampaignTaskModel* KX_CampaignTaskManager::GetTaskModelByID(int taskId) {
    KX_CampaignModel* campaign = KX_GameData::CurrentCampaign();
    if (!campaign) return nullptr;
    for (KX_CampaignTaskModel* model : campaign->Tasks)
        if (model && model->Id() == taskId) return model;
    return nullptr;
}

void KX_CampaignTaskManager::RemoveEligibleTask(const KX_CampaignTaskModel* task) {
    if (!task) return;
    _eligibleTaskPool.erase(std::remove(_eligibleTaskPool.begin(), _eligibleTaskPool.end(), task), _eligibleTaskPool.end());
    Common::QRNTools::AddUniqueItem(IneligibleTaskIds, task->Id());
}

void KX_CampaignTaskManager::SpawnTaskAsync(KX_CampaignTaskModel* taskModel) {
    ++TaskCurrentlySpawning;
    StartCoroutine(ImplSpawnTaskAsync(taskModel));
}

Platform::Routine KX_CampaignTaskManager::ImplSpawnTaskAsync(KX_CampaignTaskModel* taskModel) {
    if (!taskModel) {
        --TaskCurrentlySpawning;
        co_return;
    }
    co_await taskModel->ObjectTemplate.LoadAsync();
    Platform::Ref<Platform::SceneObject> clone;
    if (taskModel->ObjectTemplate.IsLoaded()) {
        clone = Common::QRNTools::Instantiate(taskModel->ObjectTemplate.Asset().get(), glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), true);
        if (clone) clone->SetParent(ObjectPtr(), true);
    } else {
        Common::QRNDebug::LogError("Unable to load the template of task " + std::to_string(taskModel->Id()));
    }
    taskModel->ObjectTemplate.Unload();
    co_await Platform::WaitNextFrame{};
    if (clone)
        if (KX_CampaignTask* task = clone->GetComponent<KX_CampaignTask>()) SpawnTask(task);
    --TaskCurrentlySpawning;
}

void KX_CampaignTaskManager::SpawnTask(KX_CampaignTask* taskInScene) {
    if (!taskInScene) return;
    if (Platform::StateMachineComponent* fsm = taskInScene->Fsm()) fsm->Object().SetActive(true);
    KX_CampaignLocation* location = LocationOf(taskInScene->Model);
    if (!location) return;
    bool listed = false;
    for (const auto& task : CurrentTasks) listed = listed || task.Get() == taskInScene;
    if (!listed) CurrentTasks.emplace_back(taskInScene);
    location->AddActivity(taskInScene->Model);
    location->SetOverlayVisibility(true);
}

Platform::Routine KX_CampaignTaskManager::CoroutineProcessTask(Platform::Ref<KX_CampaignTask> task, bool isResuming) {
    if (IsProcessingTask()) {
        Common::QRNDebug::LogError("Already processing a task. Cannot process more than one task at a time");
        co_return;
    }
    if (!task || !task->Fsm()) co_return;
    const int taskId = task->Model ? task->Model->Id() : 0;
    PendingTaskId = taskId;
    task->Fsm()->SetEnabled(true);

    // A copy: the tasks' own scripts may remove tasks while the others are told.
    const std::vector<Platform::Ref<KX_CampaignTask>> others = CurrentTasks;
    for (const auto& other : others) {
        if (!other || (other->Model && other->Model->Id() == taskId)) continue;
        if (std::find(CurrentTasks.begin(), CurrentTasks.end(), other) == CurrentTasks.end()) continue;
        if (Platform::StateMachineComponent* fsm = other->Fsm()) fsm->SetEnabled(true);
        other->RaiseEvent(EVENT_CAMPAIGN_OTHER_TASK_CHOSEN);
        co_await Platform::WaitUntil{[other] { return !other->IsProcessing(); }, other};
    }
    if (!task) co_return;
    if (!isResuming) {
        task->SetProcessingState(1);
        if (Platform::StateMachineComponent* fsm = task->Fsm())
            if (fsm->Machine()) fsm->Machine()->SendEvent(EVENT_CAMPAIGN_TASK_BEGIN);
    }
    co_await Platform::WaitUntil{[task] { return !task->IsProcessing(); }, task};

    if (task) {
        RemoveEligibleTask(task->Model);
        CurrentTasks.erase(std::remove(CurrentTasks.begin(), CurrentTasks.end(), task), CurrentTasks.end());
        if (KX_CampaignLocation* location = LocationOf(task->Model)) location->RemoveActivity(task->Model);
    }
    PendingTaskId = -1;
}

} // namespace QRN::KX

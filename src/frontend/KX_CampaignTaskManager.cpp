/*
 * Fills the world map with tasks and runs them one at a time. A draw rebuilds the pool from the
 * campaign's tasks, filters and shuffles it, and starts a coroutine for each pick that loads,
 * clones and finally lists the task in CurrentTasks. Processing tells the other tasks first, then
 * runs the chosen one to its end and retires it by id in IneligibleTaskIds, which later draws
 * consult. PendingTaskId acts as the lock that keeps two tasks from being processed together.
 * Reset has to run before the first draw.
 */
#include "frontend/KX_CampaignTaskManager.h"

#include <algorithm>
#include <limits>

#include "content/KX_GameData.h"
#include "content/KX_UserCollectionManager.h"
#include "engine/KX_Ally.h"
#include "engine/KX_Campaign.h"
#include "framework/QRNDebug.h"
#include "framework/QRNTools.h"
#include "frontend/KX_CampaignLocation.h"
#include "frontend/KX_GalaxyController.h"
#include "frontend/MissionSelector.h"
#include "ingame/KX_UI_Game.h"
#include "platform/system/Random.h"
#include "platform/time/Time.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/object/SceneObject.h"

namespace QRN::KX {

namespace {

// Null when there is no campaign, no model or no matching location, so callers test the result.
KX_CampaignLocation* LocationOf(const KX_CampaignTaskModel* model) {
    KX_Campaign* campaign = KX_Campaign::IsInitialized() ? KX_Campaign::Instance() : nullptr;
    return campaign && model ? campaign->GetLocation(model->Location) : nullptr;
}

// Equal name keys count as the same ally even when the model objects differ. A null on either side
// never matches, not even another null.
bool SameAlly(const KX_AllyModel* a, const KX_AllyModel* b) { return a && b && (a == b || a->NameKey == b->NameKey); }

// An ally encounter with an ally the party already has, or one the campaign holds back.
bool MeetsAnAllyAlreadyKnown(const KX_CampaignTaskModel& task) {
    const KX_GameData::AllyList* party = KX_GameData::Allies();
    KX_Campaign* campaign = KX_Campaign::IsInitialized() ? KX_Campaign::Instance() : nullptr;
    // One match is enough: a task with two associated allies is held back when the party has
    // either of them.
    for (const KX_AllyModel* associated : task.AssociatedAllies) {
        if (!associated) continue;
        if (party)
            for (const auto& ally : *party)
                if (ally && SameAlly(ally->Model(), associated)) return true;
        if (campaign)
            for (int id : campaign->RestrictedAllyIds)
                if (SameAlly(KX_UserCollectionManager::GetAlly(id, false), associated)) return true;
    }
    return false;
}

} // namespace

KX_CampaignTaskManager::KX_CampaignTaskManager() {
    // The reserved sizes only save reallocations; the lists can grow past them.
    CurrentTasks.reserve(8);
    IneligibleTaskIds.reserve(32);
    _eligibleTaskPool.reserve(32);
}

// Leaves TaskCurrentlySpawning and PendingTaskId alone: spawns under way still count themselves
// down, and a task being processed keeps its lock.
void KX_CampaignTaskManager::Reset() {
    _poolCreated = true;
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
    // Pool and id list change together. The pool is rebuilt at each draw, so it is the id that
    // makes the removal last.
    _eligibleTaskPool.erase(std::remove(_eligibleTaskPool.begin(), _eligibleTaskPool.end(), task), _eligibleTaskPool.end());
    Common::QRNTools::AddUniqueItem(IneligibleTaskIds, task->Id());
}

void KX_CampaignTaskManager::AddEligibleTask(KX_CampaignTaskModel* task) {
    if (!task) return;
    // Dropping the id is what lets later draws pick the task; the pool entry added below lasts
    // until the next rebuild.
    IneligibleTaskIds.erase(std::remove(IneligibleTaskIds.begin(), IneligibleTaskIds.end(), task->Id()), IneligibleTaskIds.end());
    Common::QRNTools::AddUniqueItem(_eligibleTaskPool, task);
}

void KX_CampaignTaskManager::SpawnTasks(int minToGenerate, int maxToGenerate, const std::vector<KX_CampaignTaskModel*>* forcedTasks,
                                        const KX_CampaignTaskFilter* filter) {
    if (!_poolCreated) return;
    auto& pool = _eligibleTaskPool;
    pool.clear();
    // Without a campaign the pool stays empty, and only forced tasks can then spawn.
    if (KX_CampaignModel* campaign = KX_GameData::CurrentCampaign()) pool.assign(campaign->Tasks.begin(), campaign->Tasks.end());
    const auto drop = [&pool](const KX_CampaignTaskModel* model) { pool.erase(std::remove(pool.begin(), pool.end(), model), pool.end()); };
    for (const auto& task : CurrentTasks)
        if (task) drop(task->Model);
    // Forced tasks leave the pool because they are spawned separately at the end; otherwise the
    // draw could pick one and spawn it twice.
    if (forcedTasks)
        for (const KX_CampaignTaskModel* forced : *forcedTasks)
            if (forced) drop(forced);
    for (int id : IneligibleTaskIds)
        if (const KX_CampaignTaskModel* model = GetTaskModelByID(id)) drop(model);

    // From the last entry to the first, as entries are removed.
    const auto removeWhere = [&pool](auto&& test) {
        // The test comes before the decrement, so the unsigned index stops at 0 without wrapping:
        // a pool of three visits 2, 1, 0. Null entries are passed over; if one is drawn, its spawn
        // just ends and uncounts itself.
        for (size_t i = pool.size(); i-- > 0;)
            if (pool[i] && test(*pool[i])) pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
    };
    if (filter) removeWhere([filter](const KX_CampaignTaskModel& m) { return !filter->MeetsCriteria(m); });
    // Ownership is matched by address, so the list must hold the same model objects as the
    // campaign's task list.
    const std::vector<KX_CampaignTaskModel*>& ownedAllyTasks = KX_UserCollectionManager::GetOwnedAllyTasks();
    removeWhere([&ownedAllyTasks](const KX_CampaignTaskModel& m) {
        return m.IsAnAllyEncounter() && std::find(ownedAllyTasks.begin(), ownedAllyTasks.end(), &m) == ownedAllyTasks.end();
    });
    removeWhere([](const KX_CampaignTaskModel& m) { return m.IsAnAllyEncounter() && MeetsAnAllyAlreadyKnown(m); });

    // Shuffling first and then taking entries from the front gives a random pick without repeats.
    Common::QRNTools::Randomize(pool);
    // Both ends included; the range is one draw even when it holds a single count.
    const int upper = maxToGenerate < std::numeric_limits<int>::max() ? maxToGenerate + 1 : maxToGenerate;
    const int count = Platform::Random::Range(minToGenerate, upper);
    // A pool smaller than the count simply yields fewer tasks.
    for (int i = 0; i < count && i < static_cast<int>(pool.size()); ++i) SpawnTaskAsync(pool[static_cast<size_t>(i)]);
    // Forced tasks come on top of the count and bypass the filters above, the ineligible ids
    // included.
    if (forcedTasks)
        for (KX_CampaignTaskModel* forced : *forcedTasks)
            if (forced) SpawnTaskAsync(forced);
}

void KX_CampaignTaskManager::RemoveTask(KX_CampaignTask* task, bool returnToPool) {
    if (!task) return;
    if (returnToPool)
        AddEligibleTask(task->Model);
    else
        RemoveEligibleTask(task->Model);
    CurrentTasks.erase(std::remove_if(CurrentTasks.begin(), CurrentTasks.end(), [task](const auto& t) { return t.Get() == task; }),
                       CurrentTasks.end());
    if (KX_CampaignLocation* location = LocationOf(task->Model))
        if (location->activityCount() > 0) location->SyncOverlay();
}

void KX_CampaignTaskManager::RemoveTasksByTraits(const KX_CampaignTaskFilter& filter, bool returnToPool) {
    // The models are gathered first because RemoveTask erases from CurrentTasks, which would
    // invalidate a loop running over it.
    std::vector<KX_CampaignTaskModel*> models;
    for (const auto& task : CurrentTasks)
        if (task && task->Model && filter.MeetsCriteria(*task->Model)) models.push_back(task->Model);
    for (KX_CampaignTaskModel* model : models) RemoveTask(GetCurrentTaskByModel(model), returnToPool);
}

int KX_CampaignTaskManager::CompareTaskPriority(const KX_CampaignTask* lhs, const KX_CampaignTask* rhs) {
    const int l = lhs ? lhs->Priority() : 0;
    const int r = rhs ? rhs->Priority() : 0;
    // Priorities 5 and 2 give -1, placing the 5 first. Comparing instead of subtracting avoids
    // overflow with extreme values, and a null task ranks as 0.
    return r < l ? -1 : (r > l ? 1 : 0);
}

void KX_CampaignTaskManager::SpawnTaskAsync(KX_CampaignTaskModel* taskModel) {
    // Counted before the coroutine starts, so the spawn already shows in the total when this call
    // returns.
    ++TaskCurrentlySpawning;
    StartCoroutine(ImplSpawnTaskAsync(taskModel));
}

Platform::Routine KX_CampaignTaskManager::ImplSpawnTaskAsync(KX_CampaignTaskModel* taskModel) {
    if (!taskModel) {
        // Each way out of this coroutine has to undo the count once, or the total would never
        // return to zero.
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
    // Runs after a failed load as well as a good one, and only once the clone has been made from
    // the asset.
    taskModel->ObjectTemplate.Unload();
    co_await Platform::WaitNextFrame{};
    // Tested again after the wait, since the clone may have been destroyed during that frame. A
    // clone without the task component stays in the scene but is not listed.
    if (clone)
        if (KX_CampaignTask* task = clone->GetComponent<KX_CampaignTask>()) SpawnTask(task);
    --TaskCurrentlySpawning;
}

void KX_CampaignTaskManager::SpawnTask(KX_CampaignTask* taskInScene) {
    if (!taskInScene) return;
    // Comes before the location test, so a task without a location still has its machine's object
    // active.
    if (Platform::StateMachineComponent* fsm = taskInScene->Fsm()) fsm->Object().SetActive(true);
    KX_CampaignLocation* location = LocationOf(taskInScene->Model);
    if (!location) return;
    // Spawning a task that is already listed adds no second entry, which would make it be told
    // twice when another is chosen.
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
    // A task without a model gets 0, which still differs from -1, so the lock holds for it too.
    const int taskId = task->Model ? task->Model->Id() : 0;
    // Set before the first wait, so a second call made while this one is suspended is refused
    // above.
    PendingTaskId = taskId;
    task->Fsm()->SetEnabled(true);

    // A copy: the tasks' own scripts may remove tasks while the others are told.
    const std::vector<Platform::Ref<KX_CampaignTask>> others = CurrentTasks;
    for (const auto& other : others) {
        if (!other || (other->Model && other->Model->Id() == taskId)) continue;
        // A script told earlier in this loop may have taken this one off the map, and a removed
        // task must not get the event.
        if (std::find(CurrentTasks.begin(), CurrentTasks.end(), other) == CurrentTasks.end()) continue;
        if (Platform::StateMachineComponent* fsm = other->Fsm()) fsm->SetEnabled(true);
        other->RaiseEvent(EVENT_CAMPAIGN_OTHER_TASK_CHOSEN);
        // A task whose script never answers must not freeze the map: it is waited for a while.
        const double asked = Platform::Time::TimeSinceStart();
        // Both values are captured by copy because the condition is tested on later frames. Others
        // are waited for in turn, so with a limit of 10 seconds three silent tasks can hold the
        // start back by about 30.
        co_await Platform::WaitUntil{[other, asked] {
            return !other || !other->IsProcessing() || Platform::Time::TimeSinceStart() - asked >= kOtherTaskAnswerSeconds;
        }};
        if (other && other->IsProcessing())
            Common::QRNDebug::LogErrorFormat("Task {0} did not answer " + std::string(EVENT_CAMPAIGN_OTHER_TASK_CHOSEN) + " in time",
                                             other->Model ? other->Model->Id() : 0);
    }
    // The chosen task may be gone by now (another's script removed it): the processing still ends,
    // or no task could ever be processed again.
    if (task) {
        if (!isResuming) {
            // Set before the event is sent, so the wait below finds the task busy even if the
            // script has not reacted yet. It ends when the script puts the state back to 0 or the
            // machine finishes. A resumed task keeps its own state, and if that is already 0 the
            // wait ends at once.
            task->SetProcessingState(1);
            if (Platform::StateMachineComponent* fsm = task->Fsm())
                if (fsm->Machine()) fsm->Machine()->SendEvent(EVENT_CAMPAIGN_TASK_BEGIN);
        }
        co_await Platform::WaitUntil{[task] { return !task->IsProcessing(); }, task};
    }

    // Tested once more, as the task can be destroyed while its own script runs.
    if (task) {
        RemoveEligibleTask(task->Model);
        CurrentTasks.erase(std::remove(CurrentTasks.begin(), CurrentTasks.end(), task), CurrentTasks.end());
        if (KX_CampaignLocation* location = LocationOf(task->Model)) location->RemoveActivity(task->Model);
    }
    // Releases the lock even when the chosen task is gone; from here another task can be
    // processed.
    PendingTaskId = -1;
    if (KX_GalaxyController::IsInitialized()) KX_GalaxyController::Instance()->ZoomAwayFromPlanet();
    if (KX_UI_Game::IsInitialized())
        if (MissionSelector* panel = KX_UI_Game::Instance()->MissionSelector.Get()) panel->ResetLocationBackground();
}

} // namespace QRN::KX

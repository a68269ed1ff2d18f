#pragma once
// The campaign's task engine: the tasks spawned on the world map, the ids no draw may pick, the
// spawns under way and the one task being processed.

#include <vector>

#include "content/KX_CampaignTaskFilter.h"
#include "content/KX_CampaignTaskModel.h"
#include "frontend/KX_CampaignTask.h"
#include "platform/object/Component.h"
#include "platform/routine/Routine.h"

namespace QRN::KX {

class KX_CampaignTaskManager : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_CampaignTaskManager")
public:
    static constexpr const char* EVENT_CAMPAIGN_OTHER_TASK_CHOSEN = "CAMPAIGN/OTHER_TASK_CHOSEN";
    static constexpr const char* EVENT_CAMPAIGN_TASK_BEGIN = "CAMPAIGN/BEGIN_TASK";
    // How long another task's script may take to answer that a task was chosen.
    static constexpr double kOtherTaskAnswerSeconds = 10.0;

    KX_CampaignTaskManager();

    // In the order they finished spawning.
    std::vector<Platform::Ref<KX_CampaignTask>> CurrentTasks;
    // Each id at most once.
    std::vector<int> IneligibleTaskIds;
    // Spawns started and not yet finished.
    int TaskCurrentlySpawning = 0;
    // The model id of the task being processed; -1 for none.
    int PendingTaskId = -1;

    void Reset();
    KX_CampaignTask* GetCurrentTaskByID(int id) const;
    KX_CampaignTask* GetCurrentTaskByModel(const KX_CampaignTaskModel* model) const;
    // The non-null model with that id in the running campaign's task list.
    static KX_CampaignTaskModel* GetTaskModelByID(int taskId);
    // No later draw picks it. Null is ignored.
    void RemoveEligibleTask(const KX_CampaignTaskModel* task);
    // The task may be drawn again. Null is ignored.
    void AddEligibleTask(KX_CampaignTaskModel* task);
    bool IsProcessingTask() const { return PendingTaskId != -1; }

    // Draws between min and max tasks (both included) from the campaign's tasks that are neither on
    // the map, forced, ineligible, filtered out, unowned ally encounters nor encounters of an ally
    // the party has or the campaign holds back, and spawns them, then every forced task. Returns at
    // once; the spawns end over the following frames.
    void SpawnTasks(int minToGenerate, int maxToGenerate, const std::vector<KX_CampaignTaskModel*>* forcedTasks,
                    const KX_CampaignTaskFilter* filter);
    // Takes a task off the map (its object stays: its own machine decides what becomes of it).
    void RemoveTask(KX_CampaignTask* task, bool returnToPool);
    void RemoveTasksByTraits(const KX_CampaignTaskFilter& filter, bool returnToPool);
    // Descending priority.
    static int CompareTaskPriority(const KX_CampaignTask* lhs, const KX_CampaignTask* rhs);
    // The candidates of the latest draw (tests look at what a draw could pick).
    const std::vector<KX_CampaignTaskModel*>& EligibleTaskPool() const { return _eligibleTaskPool; }

    // Counts the spawn, then starts it.
    void SpawnTaskAsync(KX_CampaignTaskModel* taskModel);
    // Loads the task's template, places it under the manager and, a frame later, attaches the task
    // to its location. The starter has counted the spawn; its end uncounts it.
    Platform::Routine ImplSpawnTaskAsync(KX_CampaignTaskModel* taskModel);
    // A task on the map at its location, listed as current; without a location object it stays
    // in the scene unlisted.
    void SpawnTask(KX_CampaignTask* taskInScene);
    // Tells the other tasks, starts (or, resuming, continues) the task's machine, waits until it is
    // done and retires the task. One task at a time.
    Platform::Routine CoroutineProcessTask(Platform::Ref<KX_CampaignTask> task, bool isResuming);

private:
    std::vector<KX_CampaignTaskModel*> _eligibleTaskPool;
    // False until the first Reset: a draw before it does nothing.
    bool _poolCreated = false;
};

} // namespace QRN::KX

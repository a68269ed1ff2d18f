/*
 * Carries out the campaign scripts' requests on the running campaign, its task manager, the armory
 * page and the global variables. Each action looks its target up anew when it is entered and still
 * finishes if the target is absent, so a script never hangs on a missing campaign. SpawnTasks is
 * the one action that can stay active over several frames; the others finish inside OnEnter.
 */
#include "actions/campaign/CampaignActions.h"

#include "actions/ScriptActions.h"
#include "content/GameFsmVariables.h"
#include "content/KX_GameData.h"
#include "engine/KX_Campaign.h"
#include "frontend/KX_CampaignTask.h"
#include "frontend/KX_CampaignTaskManager.h"
#include "ingame/KX_OperationsPageController.h"
#include "ingame/KX_UI_Game.h"
#include "platform/object/SceneObject.h"
#include "platform/system/TimeSeed.h"
#include "platform/system/Random.h"

namespace QRN::KX::Actions::Campaign {

namespace {

KX_Campaign* RunningCampaign() { return KX_Campaign::IsInitialized() ? KX_Campaign::Instance() : nullptr; }
KX_CampaignTaskManager* TaskManager() {
    KX_Campaign* campaign = RunningCampaign();
    return campaign ? campaign->TaskManager.Get() : nullptr;
}
// The value of a variable field; the fallback when it is unset.
template <class F, class V>
V ValueOr(const F& field, V fallback) {
    // The test comes first so that the value of an unset field is never read.
    return field.IsNone() ? fallback : field.Value();
}

} // namespace

// ---- SpawnTasks ----

void SpawnTasks::OnEnter() {
    KX_CampaignTaskManager* tasks = TaskManager();
    if (tasks) tasks->SpawnTasks(ValueOr(MinToSpawn, 0), ValueOr(MaxToSpawn, 0), &ForcedTasks, &Filter);
    // Read after the spawn call: with no manager, or no spawn under way, there is nothing to wait
    // for and no coroutine is needed.
    if (!tasks || tasks->TaskCurrentlySpawning <= 0) {
        Finish();
        return;
    }
    StartCoroutine(CoroutineWaitForSpawns());
}

Platform::Routine SpawnTasks::CoroutineWaitForSpawns() {
    // Taken before the first wait, while it still names the entry that started this routine. If
    // the state is left and entered again during the wait, the serials differ and the old routine
    // ends without finishing the new entry.
    const uint64_t entry = EntrySerial();
    co_await Platform::WaitUntil{[] {
        // Looked up again at each check, since the campaign may go away during the wait; a lost
        // manager ends the wait instead of blocking it.
        KX_CampaignTaskManager* tasks = TaskManager();
        return !tasks || tasks->TaskCurrentlySpawning <= 0;
    }};
    // Only for the entry that started the spawns.
    if (Entered() && EntrySerial() == entry) Finish();
}

std::string SpawnTasks::Validate() {
    if (ValueOr(MinToSpawn, 0) < 0) return "Min must be greater than 0";
    // Unset fields count as 0 here as in OnEnter, so a minimum of 2 with an unset maximum is
    // refused (0 < 2), while 2 and 2 pass.
    if (ValueOr(MaxToSpawn, 0) < ValueOr(MinToSpawn, 0)) return "Max must be >= Min";
    return {};
}

// ---- pool ----

void AddTaskToPool::OnEnter() {
    if (Task)
        if (KX_CampaignTaskManager* tasks = TaskManager()) tasks->AddEligibleTask(Task);
    Finish();
}
std::string AddTaskToPool::Validate() { return Task ? std::string() : "Task is required."; }

void RemoveTaskFromPool::OnEnter() {
    if (Task)
        if (KX_CampaignTaskManager* tasks = TaskManager()) tasks->RemoveEligibleTask(Task);
    Finish();
}
std::string RemoveTaskFromPool::Validate() { return Task ? std::string() : "Task is required."; }

// ---- tasks on the map ----

void RemoveTask::OnEnter() {
    // Without a model the manager is not even looked up, and a model with no task on the map
    // leaves everything as it is.
    if (KX_CampaignTaskManager* tasks = Model ? TaskManager() : nullptr)
        if (KX_CampaignTask* task = tasks->GetCurrentTaskByModel(Model)) tasks->RemoveTask(task, ValueOr(ReturnToPool, false));
    Finish();
}

void RemoveTasksByTraits::OnEnter() {
    if (KX_CampaignTaskManager* tasks = TaskManager()) tasks->RemoveTasksByTraits(Filter, ValueOr(ReturnToPool, false));
    Finish();
}

void RemoveThisTask::OnEnter() {
    KX_CampaignTask* task = nullptr;
    // The script may sit on a child of the task's object, so the search starts at the owner and
    // climbs until a parent carries the task component or the root is passed.
    for (Platform::SceneObject* at = Owner(); at && !task; at = at->Parent()) task = at->GetComponent<KX_CampaignTask>();
    if (task)
        if (KX_CampaignTaskManager* tasks = TaskManager()) tasks->RemoveTask(task, false);
    Finish();
}

// ---- missions ----

void SetMissionEnabled::OnEnter() {
    if (KX_Campaign* campaign = RunningCampaign()) campaign->SetMissionEnabled(Mission, ValueOr(Value, false));
    Finish();
}
std::string SetMissionEnabled::Validate() { return Mission ? std::string() : "Mission is required."; }

void SetMissionPriority::OnEnter() {
    if (Mission)
        if (KX_Campaign* campaign = RunningCampaign()) campaign->SetMissionPriority(Mission, ValueOr(Priority, -1));
    Finish();
}
std::string SetMissionPriority::Validate() { return Mission ? std::string() : "Mission is required."; }

const side::SideMissionInfo* side::SideMissionChoice::GetInfo(int playerCount) const {
    switch (playerCount) {
    case 2: return &Players2;
    case 3: return &Players3;
    case 4: return &Players4;
    default: return nullptr;
    }
}

void GenerateSideMissions::OnEnter() {
    KX_Campaign* campaign = RunningCampaign();
    const GameFsmVariables* globals = KX_GameData::GlobalVariables();
    // The pool is only asked for when there are choices to apply to it; a null pool skips the
    // whole draw.
    std::vector<KX_MissionModel*>* pool = campaign && !SideMissions.empty() ? campaign->GetEligibleSideQuestPool(true, true) : nullptr;
    // The list is drawn from and then dropped: nothing places side missions on the map. An empty
    // pool has nothing to take.
    if (pool && !pool->empty() && globals) {
        for (const SideMissionChoice& choice : SideMissions) {
            const SideMissionInfo* info = choice.GetInfo(globals->PlayerCount());
            // A choice has records for 2, 3 and 4 players; with 1 player GetInfo gives null and
            // the choice takes nothing.
            if (!info) continue;
            switch (info->Type) {
            // Removes every entry equal to the set mission; one that is not in the pool changes
            // nothing.
            case SideMissionType::Set: std::erase(*pool, info->Mission); break;
            case SideMissionType::Random:
                // Earlier choices may have emptied the pool since the check above, and erasing at
                // begin() of an empty vector is undefined.
                if (!pool->empty()) pool->erase(pool->begin());
                break;
            case SideMissionType::Player: Platform::Random::Range(0, std::max(1, globals->PlayerCount())); break;
            }
        }
    }
    Finish();
}

// ---- armory and rewards ----

void RefreshShop::OnEnter() {
    if (KX_UI_Game::IsInitialized())
        if (KX_OperationsPageController* armory = KX_UI_Game::Instance()->OperationsPage.Get()) {
            // The seed goes in before the store is filled, so that the new stock is drawn from it.
            armory->SetSeed(Platform::TimeSeed::Next());
            armory->InitializeStoreItems();
        }
    Finish();
}

void SimulateMissionFinish::OnEnter() {
    if (GameFsmVariables* globals = KX_GameData::GlobalVariables()) {
        // The credit comes before the draw, which is given the raised balance. With 2 players a
        // balance of 50 becomes 250.
        globals->SetItemCurrencyBalance(globals->ItemCurrencyBalance() + KX_GameData::PlayerCount() * 100);
        if (std::optional<KX_GameData::ItemList> awarded = KX_GameData::GenerateItemsToAward(globals->ItemCurrencyBalance()))
            for (KX_InventoryItemModel* item : *awarded) {
                if (!item) continue;
                // Each item is paid for from the same balance: at 250, an item costing 100 leaves
                // 150.
                globals->SetItemCurrencyBalance(globals->ItemCurrencyBalance() - item->CostFame);
                if (KX_GameData::ItemList* items = KX_GameData::GroupItems()) items->push_back(item);
            }
    }
    Finish();
}

} // namespace QRN::KX::Actions::Campaign

namespace QRN::KX::Actions {

void RegisterCampaignActions() {
    using namespace Campaign;
    // A new action of this family has to be added to this list to be registered with the others.
    RegisterActions<SpawnTasks, AddTaskToPool, RemoveTaskFromPool, RemoveTask, RemoveTasksByTraits, RemoveThisTask, SetMissionEnabled,
                    SetMissionPriority, RefreshShop, GenerateSideMissions, SimulateMissionFinish>();
}

} // namespace QRN::KX::Actions

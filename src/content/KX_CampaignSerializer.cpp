/*
 * Copies the state of the world map into a SerializedCampaign and puts it back. Save and Load both
 * find the live campaign through its scene tag, then deal with missions, tasks, the armory's stock
 * and the counters, while the scene serializer handles the board objects. State is shared with the
 * caller and reused from one save to the next, so parts that cannot be read at the moment keep
 * their last values. Load makes the record it was given the new State.
 */
#include "content/KX_CampaignSerializer.h"

#include <algorithm>

#include "content/KX_GameData.h"
#include "content/KX_UserCollectionManager.h"
#include "engine/KX_Campaign.h"
#include "framework/QRNDebug.h"
#include "framework/QRNTools.h"
#include "frontend/KX_CampaignTaskManager.h"
#include "ingame/KX_OperationsPageController.h"
#include "ingame/KX_UI_Game.h"
#include "platform/world/Runtime.h"

namespace QRN::KX {

namespace {

// Emptied (made with `capacity` when absent) and filled with `values`.
void Refill(std::optional<std::vector<int>>& into, const std::vector<int>& values, size_t capacity) {
    // The capacity only matters on first use; later saves reuse the vector that is already there.
    if (!into) into.emplace().reserve(capacity);
    into->assign(values.begin(), values.end());
}

bool ContainsId(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Null when there is no game interface or it has no operations page. Both directions then skip the
// store.
KX_OperationsPageController* Armory() {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    return hub ? hub->OperationsPage.Get() : nullptr;
}

} // namespace

// State exists from the start, so a Save without a campaign still has a record to return.
KX_CampaignSerializer::KX_CampaignSerializer()
    : Scene(std::make_unique<Common::SceneSerializer>()), State(std::make_shared<SerializedCampaign>()) {}

// Looked up anew on each call and not cached, so no pointer to a removed campaign object is kept.
// A missing runtime, tag or component gives null.
KX_Campaign* KX_CampaignSerializer::FindCampaign() {
    Platform::Runtime* runtime = Platform::Runtime::Current();
    Platform::SceneObject* parent = runtime ? runtime->FindWithTag("CampaignParent") : nullptr;
    return parent ? parent->GetComponent<KX_Campaign>() : nullptr;
}

std::shared_ptr<SerializedCampaign> KX_CampaignSerializer::Save() {
    // State is a public member and may have been emptied from outside.
    if (!State) State = std::make_shared<SerializedCampaign>();
    SerializedCampaign& state = *State;
    KX_Campaign* campaign = FindCampaign();
    // The campaign's own tree is written registered or not, as the load looks it up: the way in
    // from the title screen registers nothing.
    state.SceneData = Scene->Save(campaign ? campaign->ObjectPtr() : nullptr);

    if (!campaign) return State; // nothing of the world map to read; the last state stands
    if (!state.ActiveMissionIds) state.ActiveMissionIds.emplace().reserve(8);
    // Only non-null missions are written, and they are stored as ids because pointers mean nothing
    // in a later session.
    state.ActiveMissionIds->clear();
    for (const KX_MissionModel* mission : campaign->CurrentMissions)
        if (mission) state.ActiveMissionIds->push_back(mission->Id());
    Refill(state.CompletedMissionIds, campaign->CompletedMissionIds, 16);
    Refill(state.SpawnedMissionIds, campaign->SpawnedMissionIds, 32);
    Refill(state.RestrictedAllyIds, campaign->RestrictedAllyIds, 32);

    KX_CampaignTaskManager* tasks = campaign->TaskManager.Get();
    if (!state.Tasks) state.Tasks.emplace().reserve(32);
    state.Tasks->clear();
    // The campaign's own model comes first, and the game's current campaign stands in when it is
    // unset. With neither, the task list is saved empty.
    const KX_CampaignModel* model = campaign->Model ? campaign->Model : KX_GameData::CurrentCampaign();
    if (model) {
        for (const KX_CampaignTaskModel* task : model->Tasks) {
            if (!task) continue;
            const int id = task->Id();
            // A task listed twice in the model is written once: the first entry stands, and the
            // repeat is logged and skipped.
            if (std::any_of(state.Tasks->begin(), state.Tasks->end(), [id](const SerializedTask& t) { return t.Id == id; })) {
                Common::QRNDebug::LogErrorFormat("Task {0} is trying to be saved more than once", id);
                continue;
            }
            SerializedTask entry;
            entry.Id = id;
            entry.Priority = 0;
            // The task being played stays active though the offer was cleared for its mission: it
            // is spawned again on the way back and resumed there.
            entry.IsActive = tasks && (tasks->GetCurrentTaskByModel(task) || tasks->PendingTaskId == id);
            // Only ineligible ids are tracked, so a task is eligible unless listed. Without a task
            // manager every task is saved as eligible and inactive.
            entry.IsEligible = !tasks || !ContainsId(tasks->IneligibleTaskIds, id);
            state.Tasks->push_back(entry);
        }
    }
    // While the operations page is absent, the store fields keep what an earlier save or load put
    // there.
    if (KX_OperationsPageController* armory = Armory()) {
        if (const auto& stock = armory->AvailableStoreItems()) {
            if (!state.StoreItemIds) state.StoreItemIds.emplace().reserve(16);
            state.StoreItemIds->clear();
            for (const KX_InventoryItem& item : *stock)
                if (item.Model()) state.StoreItemIds->push_back(item.Model()->Id());
        }
        // The armory's own list, as it stands.
        state.StoreItemsCycling = armory->StoreItemsCycling();
        state.TalaMerrowExtraItemId = armory->TalaMerrowExtraItemId;
        state.SeedShop = armory->Seed();
    }
    // -1 stands for no pending task, and is also written when there is no task manager.
    state.PendingTaskId = tasks ? tasks->PendingTaskId : -1;
    state.Difficulty = static_cast<int>(KX_Campaign::CurrentQuestDifficulty());
    state.MissionWon = campaign->MissionWon;
    state.MissionLost = campaign->MissionLost;
    // The caller receives the shared State, not a copy, so the next Save changes the same object.
    return State;
}

void KX_CampaignSerializer::Load(std::shared_ptr<SerializedCampaign> record) {
    if (!record) return;
    const SerializedCampaign& saved = *record;
    KX_Campaign* campaign = FindCampaign();
    // The world map's objects are found in the campaign's own tree, registered or not: the way in
    // from the title screen registers nothing, yet its save carries the map's board state.
    const Platform::Ref<Platform::SceneObject> tree(campaign ? campaign->ObjectPtr() : nullptr);
    if (campaign) {
        // Completed missions are added to those the campaign already has, whereas the spawned and
        // restricted lists below are replaced. A list missing from the record leaves the
        // campaign's own list alone.
        if (saved.CompletedMissionIds)
            for (int id : *saved.CompletedMissionIds) Common::QRNTools::AddUniqueItem(campaign->CompletedMissionIds, id);
        if (saved.SpawnedMissionIds) campaign->SpawnedMissionIds = *saved.SpawnedMissionIds;
        if (saved.RestrictedAllyIds) campaign->RestrictedAllyIds = *saved.RestrictedAllyIds;
        if (saved.ActiveMissionIds) {
            // The current offer is cleared first, so only missions from the record are enabled
            // again.
            campaign->CurrentMissions.clear();
            for (int id : *saved.ActiveMissionIds) {
                KX_MissionModel* mission = KX_UserCollectionManager::GetMission(id, false);
                // An id that no longer leads to a mission is logged and passed over, and the rest
                // of the offer is still restored.
                if (!mission) {
                    Common::QRNDebug::LogError("Unable to find mission with id: " + std::to_string(id));
                    continue;
                }
                campaign->SetMissionEnabled(mission, true);
            }
        }
        KX_CampaignTaskManager* tasks = campaign->TaskManager.Get();
        if (saved.Tasks && tasks) {
            for (const SerializedTask& entry : *saved.Tasks) {
                KX_CampaignTaskModel* task = KX_CampaignTaskManager::GetTaskModelByID(entry.Id);
                // Ids without a task model are skipped without a log entry.
                if (!task) continue;
                // Eligibility and activity are separate flags, so a task saved as both ineligible
                // and active goes through both calls.
                if (!entry.IsEligible) tasks->RemoveEligibleTask(task);
                if (entry.IsActive) tasks->SpawnTaskAsync(task);
            }
        }
        if (KX_OperationsPageController* armory = Armory()) {
            armory->SetSeed(saved.SeedShop);
            if (saved.StoreItemsCycling) armory->SetStoreItemsCycling(saved.StoreItemsCycling);
            armory->TalaMerrowExtraItemId = saved.TalaMerrowExtraItemId;
            // An absent list leaves the armory's stock untouched, while a list that is present but
            // empty is still handed over.
            if (saved.StoreItemIds) armory->InitializeStoreItems(*saved.StoreItemIds);
        }
        KX_Campaign::SetCurrentQuestDifficulty(static_cast<KX_Campaign::QuestDifficulty>(saved.Difficulty));
        campaign->MissionWon = saved.MissionWon;
        campaign->MissionLost = saved.MissionLost;
    }
    // Outside the campaign block on purpose of the data flow: the board objects are loaded even
    // when no campaign was found, with a null tree.
    Scene->Load(saved.SceneData, tree.Get());
    // The record itself becomes State, so the next Save refills it and keeps loaded values for
    // anything it cannot read. The reference named saved stays valid, since the move hands over
    // the pointer and not the object.
    State = std::move(record);
}

} // namespace QRN::KX

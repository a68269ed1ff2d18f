/*
 * Holds the campaign's state between missions and ties the world map to the campaign's state
 * machine. Initialize binds that machine, and ImplInitialize completes the setup at the end of the
 * frame, once the task manager can be found by its tag. SetMissionEnabled changes the offer and
 * the map location together, so both show the same missions. When a mission ends,
 * CoroutineFinishMission stores the result in the machine's variables, sends the event and waits
 * until _processingState returns to 0 or the machine stops.
 */
#include "engine/KX_Campaign.h"

#include <algorithm>

#include "content/KX_AllyModel.h"
#include "content/KX_GameData.h"
#include "content/KX_UserCollectionManager.h"
#include "engine/KX_LevelLoader.h"
#include "framework/QRNDebug.h"
#include "framework/QRNFsmExtensions.h"
#include "framework/QRNTools.h"
#include "frontend/KX_CampaignMapOverlays.h"
#include "ingame/KX_OperationsPageController.h"
#include "ingame/KX_UI_Game.h"
#include "platform/fsm/FsmVariables.h"
#include "platform/object/SceneObject.h"
#include "platform/world/Runtime.h"

namespace QRN::KX {

using Common::QRNDebug;
using Common::QRNTools;

namespace {

// Lets the static functions fall back to a default or do nothing when no campaign object exists.
KX_Campaign* Live() { return KX_Campaign::IsInitialized() ? KX_Campaign::Instance() : nullptr; }

// Created with room for `capacity`, or emptied.
template <class T>
void CreateOrEmpty(std::vector<T>& list, size_t capacity) {
    // Clearing keeps the capacity, so the reserve allocates only when the list has less room than
    // asked for.
    list.clear();
    list.reserve(capacity);
}

} // namespace

void KX_Campaign::Initialize() {
    // A machine configured through the serialized field wins over the component on this object.
    if (!_fsmCampaign) _fsmCampaign.Reset(GetComponent<Platform::StateMachineComponent>());
    StartCoroutine(ImplInitialize());
}

Platform::Routine KX_Campaign::ImplInitialize() {
    // The campaign template's other objects exist by the end of the frame.
    co_await Platform::WaitEndOfFrame{};
    Platform::Runtime* runtime = Platform::Runtime::Current();
    Platform::SceneObject* holder = runtime ? runtime->FindWithTag("TaskManager") : nullptr;
    TaskManager.Reset(holder ? holder->GetComponent<KX_CampaignTaskManager>() : nullptr);
    // A missing task manager is logged but does not stop the setup: the reset still runs, and
    // later uses test the reference first.
    if (!TaskManager) QRNDebug::LogError("Unable to find TaskManager in scene");
    ImplReset();
}

void KX_Campaign::ImplReset() {
    // Without a current campaign in the game data, Model keeps its earlier value instead of
    // becoming null.
    if (KX_CampaignModel* current = KX_GameData::CurrentCampaign()) Model = current;
    if (KX_CampaignTaskManager* tasks = TaskManager.Get()) tasks->Reset();
    _currentQuestDifficulty = QuestDifficulty::Basic;
    MissionWon = 0;
    MissionLost = 0;
    CreateOrEmpty(CompletedMissionIds, 32);
    CreateOrEmpty(SpawnedMissionIds, 32);
    // Created once and only emptied by later resets, so a pool pointer handed out earlier still
    // points to the same list.
    if (!_eligibleSideMissionPool) _eligibleSideMissionPool.emplace();
    CreateOrEmpty(*_eligibleSideMissionPool, 32);
    CreateOrEmpty(RestrictedAllyIds, 8);
}

void KX_Campaign::Reset() {
    if (KX_Campaign* campaign = Live()) campaign->ImplReset();
}

// A resumed campaign skips the shop stock, the begin event and the reserved allies; only the task
// manager's reset is shared by both paths.
void KX_Campaign::StartCampaign(bool resume) {
    if (!resume) {
        // A new campaign opens with a new shop stock.
        if (KX_UI_Game::IsInitialized())
            if (KX_OperationsPageController* armory = KX_UI_Game::Instance()->OperationsPage.Get()) armory->InitializeStoreItems();
        if (Platform::StateMachineComponent* fsm = _fsmCampaign.Get())
            if (fsm->Machine()) fsm->Machine()->SendEvent(EVENT_BEGIN_CAMPAIGN);
        InitCampaignData();
    }
    if (KX_CampaignTaskManager* tasks = TaskManager.Get()) tasks->Reset();
}

// Adds to the restricted ids without emptying them first. A repeated call changes nothing, because
// an id already listed is not added again.
void KX_Campaign::InitCampaignData() {
    if (!Model || Model->ReservedAllies.empty()) return;
    for (const KX_AllyModel* ally : Model->ReservedAllies)
        if (ally) QRNTools::AddUniqueItem(RestrictedAllyIds, ally->Id());
}

void KX_Campaign::EndCampaign(bool /*victory*/) { KX_LevelLoader::WorldmapToTitlescreen(); }

// Clears what is on offer and its map overlays, but keeps the completed and spawned ids, which the
// side-mission pool still needs.
void KX_Campaign::ClearMissionsAndTasks() {
    CurrentMissions.clear();
    if (KX_CampaignTaskManager* tasks = TaskManager.Get()) tasks->CurrentTasks.clear();
    if (KX_CampaignMapOverlays::IsInitialized()) KX_CampaignMapOverlays::Instance()->ReturnAll();
}

KX_Campaign::QuestDifficulty KX_Campaign::CurrentQuestDifficulty() {
    KX_Campaign* campaign = Live();
    return campaign ? campaign->_currentQuestDifficulty : QuestDifficulty::Basic;
}

void KX_Campaign::SetCurrentQuestDifficulty(QuestDifficulty difficulty) {
    if (KX_Campaign* campaign = Live()) campaign->_currentQuestDifficulty = difficulty;
}

KX_CampaignLocation* KX_Campaign::GetLocation(const KX_CampaignLocationModel* locationModel) {
    if (AllLocations.empty())
        if (Platform::Runtime* runtime = Platform::Runtime::Current())
            for (KX_CampaignLocation* location : runtime->FindObjectsOfType<KX_CampaignLocation>()) AllLocations.emplace_back(location);
    // References whose object is gone test as empty and are passed over.
    for (const auto& location : AllLocations)
        if (location && location->Model == locationModel) return location.Get();
    return nullptr;
}

const ICampaignActivity* KX_Campaign::GetFirstActivityAtLocation(const KX_CampaignLocation* location) const {
    if (!location) return nullptr;
    for (const KX_MissionModel* mission : CurrentMissions)
        if (mission && mission->Location == location->Model) return mission;
    if (const KX_CampaignTaskManager* tasks = TaskManager.Get())
        for (const auto& task : tasks->CurrentTasks)
            if (task && task->Model && task->Model->Location == location->Model) return task->Model;
    return nullptr;
}

void KX_Campaign::SetMissionEnabled(KX_MissionModel* mission, bool isEnabled) {
    if (!mission) return;
    if (isEnabled)
        QRNTools::AddUniqueItem(CurrentMissions, mission);
    else
        CurrentMissions.erase(std::remove(CurrentMissions.begin(), CurrentMissions.end(), mission), CurrentMissions.end());
    // The offer has already changed here, so a mission whose location is not found stays enabled
    // or disabled without any change on the map.
    KX_CampaignLocation* location = GetLocation(mission->Location);
    if (!location) {
        QRNDebug::LogError(std::string("Unable to find location: ") + (mission->Location ? mission->Location->NameKey : ""));
        return;
    }
    if (isEnabled) {
        location->AddActivity(mission);
        location->SetOverlayVisibility(true);
    } else if (location->activityCount() > 0) {
        // Reached only while the location still reports activities; at zero its overlay is not
        // touched here.
        location->SyncOverlay();
    }
}

std::vector<KX_MissionModel*>* KX_Campaign::GetEligibleSideQuestPool(bool excludeCompleted, bool sortByAppearance) {
    if (!_eligibleSideMissionPool) return nullptr;
    std::vector<KX_MissionModel*>& pool = *_eligibleSideMissionPool;
    pool.clear();
    for (KX_MissionModel* mission : KX_UserCollectionManager::GetSideMissions(true)) pool.push_back(mission);
    // Each completed id is turned back into its model and removed by pointer. An id that yields no
    // side mission is skipped.
    if (excludeCompleted)
        for (int id : CompletedMissionIds)
            if (KX_MissionModel* completed = KX_UserCollectionManager::GetSideMission(id, true))
                pool.erase(std::remove(pool.begin(), pool.end(), completed), pool.end());
    // The shuffle must come before the sort, which only splits the list in two groups. With A
    // offered before and B and C not, the result is B and C in either order, then A.
    QRNTools::Randomize(pool);
    if (sortByAppearance)
        std::sort(pool.begin(), pool.end(), [this](const KX_MissionModel* a, const KX_MissionModel* b) { return CompareSideMissions(a, b) < 0; });
    // The next call refills this same list, so a caller that needs the result for longer must copy
    // it.
    return &pool;
}

Platform::Routine KX_Campaign::CoroutineFinishMission(KX_MissionModel* model, bool wasVictory) {
    Platform::Ref<Platform::StateMachineComponent> fsm = _fsmCampaign;
    if (!fsm || !fsm->Machine()) co_return;
    Platform::Fsm* machine = fsm->Machine();
    // The result is stored before the event is sent, so a script that reads the variables on that
    // event sees this mission. A null model is stored as id 0.
    if (auto* id = machine->Variables().FindAs<Platform::FsmVarInt>(VAR_LAST_MISSION_ID)) id->Value = model ? model->Id() : 0;
    if (auto* victory = machine->Variables().FindAs<Platform::FsmVarBool>(VAR_LAST_MISSION_VICTORY)) victory->Value = wasVictory;
    // Tested before the state becomes 1: with no script using the event, the wait below could last
    // as long as the machine runs.
    if (!Common::QRNFsmExtensions::UsesEvent(machine, EVENT_ON_MISSION_FINISHED)) co_return;
    // Set before sending, because the script may finish inside SendEvent and set 0; setting 1
    // afterwards would overwrite that and keep the wait going.
    _processingState = 1;
    machine->SendEvent(EVENT_ON_MISSION_FINISHED);
    co_await Platform::WaitWhile{[this] { return IsProcessing(); }, Platform::Ref<KX_Campaign>(this)};
}

bool KX_Campaign::IsSpawned(const KX_MissionModel* mission) const {
    return mission && std::find(SpawnedMissionIds.begin(), SpawnedMissionIds.end(), mission->Id()) != SpawnedMissionIds.end();
}

int KX_Campaign::CompareSideMissions(const KX_MissionModel* lhs, const KX_MissionModel* rhs) const {
    // The flags count as 1 and 0: a spawned left side against an unspawned right side gives 1 - 0
    // = 1 and sorts later. A null mission counts as not spawned.
    return static_cast<int>(IsSpawned(lhs)) - static_cast<int>(IsSpawned(rhs));
}

bool KX_Campaign::IsProcessing() const {
    const Platform::StateMachineComponent* fsm = _fsmCampaign.Get();
    const Platform::Fsm* machine = fsm ? fsm->Machine() : nullptr;
    // A machine that is missing, not started or finished counts as idle even with a state other
    // than 0, which frees a waiting coroutine when the script ends without resetting it.
    return machine && machine->Started() && !machine->Finished() && _processingState != 0;
}

} // namespace QRN::KX

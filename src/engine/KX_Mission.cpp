/*
 * Runs a mission from its reset to the start of round one and answers queries about the enemy
 * groups in play. Awake resets the state through Initialize; BeginQuest then takes the starting
 * totals, prepares interface, log and peril, saves, and starts CoroutineRunSetup. That coroutine
 * alternates quest machine events with waits, and after the waits it checks whether the mission is
 * being stopped or ended before going on. Round number, gold, fame and peril live in the shared
 * globals, while rewards, rules and enemy lists belong to the mission object. Initialize must come
 * before BeginQuest, which needs the quest machine found there.
 */
#include "engine/KX_Mission.h"

#include <algorithm>

#include "content/ContentKinds.h"
#include "content/KX_GameData.h"
#include "content/KX_Globals.h"
#include "content/KX_SaveLoader.h"
#include "engine/KX_Ally.h"
#include "engine/KX_EnemyGroup.h"
#include "engine/KX_GameController.h"
#include "engine/KX_StoryEventManager.h"
#include "framework/QRNDebug.h"
#include "framework/QRNFsmExtensions.h"
#include "framework/QRNTools.h"
#include "ingame/KX_UI_Game.h"
#include "platform/object/SceneObject.h"
#include "platform/system/EnumNames.h"
#include "platform/world/Runtime.h"

namespace QRN::KX {

namespace {
// Gone when the mission ended while the sequence waited: nothing of the round may follow.
bool MissionEnding() {
    // With no controller the answer is false, so a sequence carries on instead of stopping.
    KX_GameController* controller = KX_GameController::Existing();
    return controller && controller->IsEndingGame();
}
} // namespace

// Reads 0 when the globals do not exist; the setter then drops its value silently.
int KX_Mission::RoundCounter() {
    GameFsmVariables* globals = KX_GameData::GlobalVariables();
    return globals ? globals->Round() : 0;
}

void KX_Mission::SetRoundCounter(int round) {
    if (GameFsmVariables* globals = KX_GameData::GlobalVariables()) globals->SetRound(round);
}

void KX_Mission::Awake() {
    // Without a model nothing is set up, so code that assigns Model later has to call Initialize
    // itself. That call does not lower the force-stop flag, which is cleared only here.
    if (!Model) return;
    _isForceStopped = false;
    Initialize();
}

void KX_Mission::Initialize() {
    if (Model) {
        CurrentMinorLevel = Model->BaseMinorPerilLevel;
        CurrentMajorLevel = Model->BaseMajorPerilLevel;
        CurrentDeadlyLevel = Model->BaseDeadlyPerilLevel;
    }
    CurrentRewardItems.clear();
    CurrentRewardItems.reserve(8);
    if (Model)
        for (KX_InventoryItemModel* item : Model->ItemsAwardedOnFinish)
            if (item) CurrentRewardItems.push_back(item);
    TargetOverride = nullptr;
    SecondaryPriorityOverride.clear();
    TargetOverridePercentage = 0.0f;
    OverridingCutsceneId = -1;

    // Two empty cases stay distinct: no tagged object leaves Timers without a value, while an
    // object with no machines under it gives an empty vector. Readers must test for the value
    // before looping.
    Timers.reset();
    Platform::Runtime* runtime = Platform::Runtime::Current();
    if (Platform::SceneObject* timers = runtime ? runtime->FindWithTag(kTimersTag) : nullptr) {
        Timers.emplace();
        for (Platform::StateMachineComponent* fsm : timers->GetComponentsInChildren<Platform::StateMachineComponent>(false))
            Timers->emplace_back(fsm);
    } else {
        Common::QRNDebug::LogError("Cannot find the Timers object in this mission. Was it deleted by accident?", this);
    }

    Rules.clear();
    Rules.reserve(3);
    EnemiesInPlay.clear();
    EnemiesInPlay.reserve(16);
    RestrictedEnemyGroups.clear();
    RestrictedEnemyGroups.reserve(16);
    // The quest machine is the one on this same object. If there is none, the reference stays
    // empty and BeginQuest returns at once.
    FSMQuest.Reset(GetComponent<Platform::StateMachineComponent>());
}

void KX_Mission::BeginQuest() {
    if (!FSMQuest) return;
    GameFsmVariables* globals = KX_GameData::GlobalVariables();
    CreditsAtStart = globals ? globals->PartyGold() : 0;
    // A fixed part plus a part per hero: 200 and 50 with three heroes give 200 + 50 * 3 = 350.
    // This assignment replaces the counter, so any ChangeRewardCredits call made earlier is lost.
    CurrentRewardCredits = Model ? Model->CreditsAwardedOnFinish + Model->CreditsAwardedPerHeroOnFinish * KX_GameData::PlayerCount() : 0;
    FameAtStart = globals ? globals->Fame() : 0;

    // An ally that sits this mission out still spends one of its limited uses.
    KX_GameData::AllyList* inMission = KX_GameData::AlliesInMission();
    KX_GameData::AllyList* allies = KX_GameData::Allies();
    // Uses are charged only when the in-mission list exists and is empty; a missing list charges
    // nothing.
    if (Model && Model->CanStartWithAllies && inMission && inMission->empty() && allies) {
        const int count = Common::QRNTools::CountNotNull(*allies);
        for (int i = 0; i < count; ++i) {
            KX_Ally* ally = (*allies)[static_cast<size_t>(i)].get();
            if (!ally || ally->HasInfiniteUse()) continue;
            const auto& blacklist = Model->BlacklistedAllies;
            if (std::find(blacklist.begin(), blacklist.end(), ally->Model()) != blacklist.end()) continue;
            // The floor keeps a spent ally at 0: 2 becomes 1, 1 becomes 0, and 0 stays 0.
            ally->SetUseCount(std::max(ally->UseCount() - 1, 0));
        }
    }

    OverridingCutsceneId = -1;

    // The interface is optional, and the mission starts without it. The scene reset goes first,
    // ahead of the menus being filled.
    if (KX_UI_Game* hub = KX_UI_Game::Existing()) {
        hub->ResetForScene(Scene::Game);
        if (inMission && hub->AllyMenu) hub->AllyMenu->Initialize(*inMission);
        if (KX_GameData::PlayerList* players = KX_GameData::Players(); players && hub->HeroMenu) hub->HeroMenu->Initialize(*players);
        if (hub->EnemyMenu) hub->EnemyMenu->Clear();
        if (globals) hub->SetMedPackCount(globals->MedpackCount());
    }

    // Nothing is emptied here first; the list relies on Initialize having cleared it.
    FillRestrictedList();

    KX_GameData* data = KX_GameData::IsInitialized() ? KX_GameData::Instance() : nullptr;
    KX_GameSerializer* game = KX_GameData::Game();
    SerializedGame* record = game ? game->SerializedGame.get() : nullptr;
    // The log path is built from the save index, so a game record is required. The old stream is
    // closed before the new one is opened.
    if (data && data->MessageCacheMission && record) {
        MasterMessageCache& log = *data->MessageCacheMission;
        log.Clear();
        log.CloseLogStream();
        log.OpenLogStream(KX_SaveLoader::GetLogFilePath(record->SaveIndex, true, false), false);
    }

    // Set ahead of the set-up, so scripts answering the first quest event already find the
    // difficulty's starting peril.
    if (globals && record)
        globals->SetPeril(KX_GameData::GetDifficultySettings(KX_GameData::CurrentCampaign(),
                                                             static_cast<CampaignDifficulty>(record->CampaignDifficulty))
                              .QuestStartingPeril);

    // Taken before the set-up: a mission loaded from this save starts again from its beginning.
    KX_GameData::Save(true, true, false);
    // The set-up is not awaited: BeginQuest can return while it is still waiting on the quest
    // machine.
    StartCoroutine(CoroutineRunSetup());
}

Platform::Routine KX_Mission::CoroutineRunSetup() {
    if (MasterMessageCache* log = KX_GameData::IsInitialized() ? KX_GameData::Instance()->MessageCacheMission.get() : nullptr)
        log->AddMessage("1", 1, 0);

    // The flag spans only the wait on the first event. IsRunningSetup is already false while the
    // banner shows and the story events run.
    _isRunningSetup = true;
    co_await CoroutineProcessEvent(KX_Globals::EVENT_SCENARIO_BEGIN);
    _isRunningSetup = false;
    // The only place where the force-stop flag is read; the later checks test just the ending of
    // the mission.
    if (_isForceStopped || MissionEnding()) co_return;

    if (KX_UI_Game* hub = KX_UI_Game::Existing()) hub->SetTurnBanner(true, false);
    if (KX_GameController* controller = KX_GameController::Existing()) controller->GiveExtraActivation();
    SetRoundCounter(1);
    NewRoundBannerHold banner = KX_GameController::DisplayNewRound(1);
    co_await Platform::WaitSeconds{KX_GameController::kNewRoundBannerSeconds};
    // Let go before the exit test, so both paths release the banner and it is not held through the
    // story events.
    banner.Release();
    if (MissionEnding()) co_return;

    if (KX_StoryEventManager::IsInitialized()) {
        // Held as a reference because the manager may disappear during a wait. It is tested again
        // before the second story event; if it is gone, that event is skipped but the round-start
        // quest event is still sent.
        Platform::Ref<KX_StoryEventManager> relay(KX_StoryEventManager::Instance());
        co_await relay->CoroutineRunStoryEvent(KX_StoryEventManager::StoryEventTypes::SetupComplete);
        if (relay && !MissionEnding()) co_await relay->CoroutineRunStoryEvent(KX_StoryEventManager::StoryEventTypes::RoundStart);
        if (MissionEnding()) co_return;
    }
    co_await CoroutineProcessEvent(KX_Globals::EVENT_ROUND_START);
}

// The name is taken by value so the coroutine keeps its own copy; a reference could dangle once
// the caller's string is gone.
Platform::Routine KX_Mission::CoroutineProcessEvent(std::string eventName) {
    // The machine is taken now: nothing of the mission is read after the wait.
    Platform::Ref<Platform::StateMachineComponent> quest = FSMQuest;
    co_await Common::QRNFsmExtensions::CoroutineSendAndWait(quest, eventName, true);
}

// Does not cancel the coroutine itself: it raises the flag that CoroutineRunSetup reads after its
// first wait. The flag is set before the machine stops, so anything that runs because of the stop
// already sees it.
void KX_Mission::ForceStopSetup() {
    _isRunningSetup = false;
    _isForceStopped = true;
    if (FSMQuest && FSMQuest->Machine()) FSMQuest->Machine()->Stop();
}

void KX_Mission::FillRestrictedList() {
    if (Model) {
        Common::QRNTools::AddRangeSafe(RestrictedEnemyGroups, Model->BlacklistedEnemyGroups);
        Common::QRNTools::AddRangeSafe(RestrictedEnemyGroups, Model->ReservedEnemyGroups);
    }
    // The model's lists may hold null entries. Blacklisted [A, null] and reserved [B] leave [A,
    // B], so readers need no null test.
    RestrictedEnemyGroups.erase(std::remove(RestrictedEnemyGroups.begin(), RestrictedEnemyGroups.end(), nullptr),
                                RestrictedEnemyGroups.end());
}

// Slots whose group no longer exists are not counted: of four entries, one gone and one activated,
// the result is 2.
int KX_Mission::RemainingEnemyActivations() const {
    return static_cast<int>(std::count_if(EnemiesInPlay.begin(), EnemiesInPlay.end(),
                                          [](const Platform::Ref<KX_EnemyGroup>& group) { return group && !group->HasActivated(); }));
}

// The result is a position in EnemiesInPlay, with vanished groups still holding their slots: in
// [gone, A, B], B is at 2. The first match wins, and -1 is what IsInPlay reads as absent.
int KX_Mission::GetIndexOf(const KX_EnemyGroupModel* model) const {
    for (size_t i = 0; i < EnemiesInPlay.size(); ++i)
        if (const KX_EnemyGroup* group = EnemiesInPlay[i].Get(); group && group->Model == model) return static_cast<int>(i);
    return -1;
}

int KX_Mission::NumInPlay(const KX_EnemyTypeModel* enemyType) const {
    return static_cast<int>(std::count_if(EnemiesInPlay.begin(), EnemiesInPlay.end(), [enemyType](const Platform::Ref<KX_EnemyGroup>& group) {
        return group && group->Model && group->Model->EnemyType == enemyType;
    }));
}

void KX_Mission::RefreshAllEnemies() {
    // Looping over a copy keeps the iteration valid if a refresh adds or removes groups. Groups
    // added meanwhile are not visited, and each reference is tested when its turn comes.
    const std::vector<Platform::Ref<KX_EnemyGroup>> groups = EnemiesInPlay;
    for (const Platform::Ref<KX_EnemyGroup>& group : groups)
        if (group) group->Refresh();
}

KX_EnemyGroup* KX_Mission::SpawnGroup(KX_EnemyGroupModel* model) {
    if (!model) return nullptr;
    Platform::Runtime* runtime = Platform::Runtime::Current();
    Platform::SceneObject* parent = runtime ? runtime->FindWithTag(kEnemiesTag) : nullptr;
    Platform::SceneObject* object =
        Platform::SceneObject::Create(std::string(kSpawnedGroupPrefix) + ContentKind<KX_EnemyGroupModel>::Name + "_" + ContentKey(*model), parent);
    // The model is assigned after the component is added, so nothing the component does while
    // being added can rely on it.
    auto* group = object->AddComponent<KX_EnemyGroup>();
    group->Model = model;
    group->WasGenerated = true;
    return group;
}

// Hiding returns before the interface is looked up, so it works without a rule bar. Showing is
// limited by the number of buttons: with three buttons and three rules a fourth is dropped, not
// queued, and without a bar the limit is 0.
void KX_Mission::SetMissionRule(KX_MissionRuleModel* model, bool display) {
    const auto shown = std::find(Rules.begin(), Rules.end(), model);
    if (!display) {
        if (shown != Rules.end()) Rules.erase(shown);
        return;
    }
    KX_UI_Game* hub = KX_UI_Game::Existing();
    const KX_RuleDisplayer* bar = hub ? hub->RuleDisplayer.Get() : nullptr;
    const size_t buttons = bar ? bar->RuleButtons.size() : 0;
    if (shown == Rules.end() && Rules.size() < buttons) Rules.push_back(model);
}

// Duplicates are kept: adding the same item twice gives two entries.
void KX_Mission::AddReward(KX_InventoryItemModel* itemModel) { CurrentRewardItems.push_back(itemModel); }

// The floor applies at each call, so a shortfall is forgotten: 100 - 150 gives 0, and a later +20
// gives 20.
void KX_Mission::ChangeRewardCredits(int deltaCredits) { CurrentRewardCredits = std::max(CurrentRewardCredits + deltaCredits, 0); }

void KX_Mission::ChangeRewardXP(int deltaXP) { CurrentRewardXP = std::max(CurrentRewardXP + deltaXP, 0); }

void KX_Mission::BeginRoundEvent(Platform::StateMachineComponent* fsm) {
    // Liveness is asked through the raw pointer, so callers must pass null or an object that can
    // still be read.
    if (fsm && fsm->IsAlive() && fsm->Machine()) fsm->Machine()->SendEvent(KX_Globals::EVENT_ROUND_END);
}

// IsSuccess counts values above 2 as successes, so failures have to stay within 0 to 2.
std::string KX_Mission::GetResultMessage(AddEnemyResult result) {
    switch (result) {
        case AddEnemyResult::Fail_Unknown: return "Fail: Unknown";
        case AddEnemyResult::Fail_NotInitialized: return "Fail: EnemyManager is not initialized";
        case AddEnemyResult::Fail_PrevNamedEnemyExists: return "Fail: Previous named enemy already exists";
        case AddEnemyResult::Success_MinionsExist: return "Success: Minions already existed";
        case AddEnemyResult::Success_ReplacedPrevGroup: return "Success: Replaced previous group";
        case AddEnemyResult::Success_AddedMinionsToPrevNamedEnemy: return "Success: Added minions to previous named enemy";
        case AddEnemyResult::Success_NewGroup: return "Success: Added new group";
    }
    // Reached only by a number outside the enum; 7 gives "Unknown result: 7".
    return "Unknown result: " + std::to_string(static_cast<int>(result));
}

} // namespace QRN::KX

// The six transitions of the scene flow and the cutscene they may play.

#include "engine/KX_LevelLoader.h"


#include "content/KX_GameData.h"
#include "content/KX_MissionModel.h"
#include "content/SerializedGame.h"
#include "content/KX_SaveLoader.h"
#include "content/KX_UserCollectionManager.h"
#include "engine/KX_Campaign.h"
#include "engine/KX_GameController.h"
#include "engine/KX_Mission.h"
#include "engine/KX_StoryEventManager.h"
#include "framework/AudioController.h"
#include "framework/CameraController.h"
#include "framework/GlobalVariablesSerializer.h"
#include "framework/QRNDebug.h"
#include "framework/QRNTools.h"
#include "frontend/KX_CampaignDifficultySelection.h"
#include "frontend/KX_CampaignRecapController.h"
#include "frontend/KX_CampaignSelectController.h"
#include "frontend/KX_CampaignTaskManager.h"
#include "frontend/KX_CutsceneController.h"
#include "frontend/KX_GalaxyController.h"
#include "frontend/KX_PlanetSubstitutor.h"
#include "frontend/KX_RaidRecapController.h"
#include "frontend/MissionSelector.h"
#include "ingame/KX_OperationsPageController.h"
#include "ingame/KX_PartyAssetsPageController.h"
#include "ingame/KX_SkillsPageController.h"
#include "ingame/KX_UI_EdgesController.h"
#include "ingame/KX_UI_Game.h"
#include "ui/OrvelExtensions.h"
#include "platform/system/TimeSeed.h"
#include "platform/widgets/Localization.h"
#include "platform/widgets/Tweens.h"

namespace QRN::KX {

using Common::QRNDebug;
using Platform::Ref;
using Platform::SceneObject;

namespace {

// Gives null before the singleton is initialized, so a caller can skip its step with a plain test.
template <class T>
T* Live() {
    return T::IsInitialized() ? T::Instance() : nullptr;
}

// Front-end objects the hub does not hold yet: the first one in the loaded scenes, inactive included.
template <class T>
T* FindAny() {
    // Nothing is cached: the scenes are searched at each call, so a result counts for the scenes
    // loaded now. Code that needs it across a wait keeps it in a Ref.
    Platform::Runtime* runtime = Platform::Runtime::Current();
    return runtime ? runtime->FindObjectOfType<T>(true) : nullptr;
}

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get()) o->SetActive(active);
}

KX_UI_Game* Hub() { return KX_UI_Game::Existing(); }

void ResetHub(Scene scene) {
    if (KX_UI_Game* hub = Hub()) hub->ResetForScene(scene);
}

// Back on the title screen: laid out for it, its start-up menu shown again.
void ResetHubForTitlescreen() {
    if (KX_UI_Game* hub = Hub()) {
        hub->ResetForScene(Scene::Titlescreen);
        hub->ResetTitlescreen();
    }
}

void ClearHubLock() {
    if (KX_UI_Game* hub = Hub()) hub->SetIsLocked(false);
}

Common::SceneSerializer* MissionRegistry() {
    // Null without a game or a mission, and the transitions then skip the registering.
    KX_GameSerializer* game = KX_GameData::Game();
    return game && game->Mission ? game->Mission->Scene.get() : nullptr;
}

Common::SceneSerializer* CampaignRegistry() {
    KX_GameSerializer* game = KX_GameData::Game();
    return game && game->Campaign ? game->Campaign->Scene.get() : nullptr;
}

std::shared_ptr<SerializedGame> CurrentRecord() {
    KX_GameSerializer* game = KX_GameData::Game();
    // Shared ownership keeps the record alive for CoroutineGameToWorldMap, which reads it again
    // after several waits.
    return game ? game->SerializedGame : nullptr;
}

// Every transition save writes to disk, mid-game. False when the save failed: the players have
// been told and the last good save is kept; the transition goes on.
bool SaveChecked(bool saveBackup, const char* transition) {
    // With saving disabled the answer is true, since nothing failed.
    if (!KX_LevelLoader::IsSavingEnabled()) return true;
    // Among the transitions only the return to the world map asks for a backup as well. That
    // backup is what RestoreBackup later copies over the slot.
    if (KX_GameData::Save(true, saveBackup, true)) return true;
    QRNDebug::LogError(std::string("The save of ") + transition + " failed");
    return false;
}

void SwitchMusic(const char* playlist) {
    if (auto* audio = Live<Common::AudioController>()) audio->SwitchMusic(playlist, "", -1.0f, -1.0f, 1.0f);
}

void FadeOutMusic() {
    if (auto* audio = Live<Common::AudioController>()) audio->FadeOutMusic(1.0f, 0.0f);
}

void ResetCameraOrbit() {
    if (auto* camera = Live<Common::CameraController>()) camera->ResetOrbit(0.01f);
}

void ShowCampaignName() {
    KX_UI_Game* hub = Hub();
    const KX_CampaignModel* campaign = KX_GameData::CurrentCampaign();
    if (hub && campaign && hub->LabelCampaignName) hub->LabelCampaignName->SetText(Platform::Localization::Get(campaign->Title.Key));
}

// The world map's location panel and the galaxy controller meet here.
void WorldMapHandOver() {
    // Both objects are searched for in the loaded scenes, so this runs after the world map and its
    // template are in place. For a loaded game it also runs after the restore, so the credits
    // shown are the restored ones.
    MissionSelector* selector = FindAny<MissionSelector>();
    if (!selector) return;
    selector->UpdateCredits();
    if (KX_GalaxyController* galaxy = FindAny<KX_GalaxyController>()) {
        galaxy->SetPlanetSubstitutor(selector->PlanetSubstitutor.Get());
        if (auto* image = selector->TextureLocationImage.Get()) galaxy->SetLocationDefaultPosition(image->GetTransform().Position());
    }
}

void DestroyStoryEventRelay() {
    if (auto* relay = Live<KX_StoryEventManager>()) Platform::Destroy(relay->ObjectPtr());
}

void UpdateTrainingHighlight() {
    if (KX_UI_Game* hub = Hub())
        if (auto* skills = hub->SkillsPage.Get()) skills->UpdateTrainingHighlight();
}

void HideEdges() {
    if (auto* edges = Live<KX_UI_EdgesController>()) edges->HideAll(false);
}

// A new stock for the armory, drawn from a seed of the current date and time (of the run's seed
// in a seeded run).
void ShopReseed() {
    KX_UI_Game* hub = Hub();
    KX_OperationsPageController* armory = hub ? hub->OperationsPage.Get() : nullptr;
    if (!armory) return;
    // The seed has to be set first, because the item types and the stock are drawn from it
    // afterwards.
    armory->SetSeed(Platform::TimeSeed::Next());
    armory->CycleStoreItemTypes();
    armory->InitializeStoreItems();
}

// The campaign object of the placed world map.
KX_Campaign* Campaign() { return Live<KX_Campaign>(); }

} // namespace

// ---- starters ----

void KX_LevelLoader::TitlescreenToGame(std::shared_ptr<SerializedGame> dataModel, KX_MissionModel* questToLoad, bool isNew,
                                       bool isLoadingBackup) {
    KX_LevelLoader* loader = Existing();
    // A null record is turned away here because the sequence reads it without another test. The
    // record is moved into the routine, which shares its ownership until the end.
    if (!loader || !dataModel || !loader->BeginTransition("TitlescreenToGame")) return;
    loader->StartCoroutine(loader->CoroutineTitlescreenToGame(std::move(dataModel), questToLoad, isNew, isLoadingBackup));
}

void KX_LevelLoader::TitlescreenToWorldmap(std::shared_ptr<SerializedGame> dataModel, bool isNewCampaign, bool isLoadingBackup) {
    KX_LevelLoader* loader = Existing();
    if (!loader || !dataModel || !loader->BeginTransition("TitlescreenToWorldmap")) return;
    loader->StartCoroutine(loader->CoroutineTitlescreenToWorldMap(std::move(dataModel), isNewCampaign, isLoadingBackup));
}

void KX_LevelLoader::WorldMapToGame(KX_MissionModel* questToLoad) {
    KX_LevelLoader* loader = Existing();
    if (!loader || !loader->BeginTransition("WorldMapToGame")) return;
    loader->StartCoroutine(loader->CoroutineWorldMapToGame(questToLoad));
}

void KX_LevelLoader::GameToWorldmap(KX_MissionModel* questFinished, bool wasVictory) {
    KX_LevelLoader* loader = Existing();
    if (!loader || !loader->BeginTransition("GameToWorldmap")) return;
    loader->StartCoroutine(loader->CoroutineGameToWorldMap(questFinished, wasVictory));
}

void KX_LevelLoader::GameToTitlescreen() {
    KX_LevelLoader* loader = Existing();
    if (!loader || !loader->BeginTransition("GameToTitlescreen")) return;
    // With no finished campaign the sequence compiles no stats, restores no backup and plays no
    // cutscene; -1 stands for no overriding cutscene.
    loader->StartCoroutine(loader->CoroutineGameToTitlescreen(false, nullptr, false, -1));
}

void KX_LevelLoader::GameToTitlescreenGameOver(KX_CampaignModel* campaignFinished, bool wasVictory, int overridingCutsceneId) {
    KX_LevelLoader* loader = Existing();
    if (!loader || !loader->BeginTransition("GameToTitlescreenGameOver")) return;
    // A finished campaign makes the same sequence compile the recap, restore the backup and play
    // the ending before the title screen is loaded.
    loader->StartCoroutine(loader->CoroutineGameToTitlescreen(true, campaignFinished, wasVictory, overridingCutsceneId));
}

void KX_LevelLoader::WorldmapToTitlescreen() {
    KX_LevelLoader* loader = Existing();
    if (!loader || !loader->BeginTransition("WorldmapToTitlescreen")) return;
    loader->StartCoroutine(loader->CoroutineWorldMapToTitlescreen());
}

// ---- building blocks that need the engine ----

Platform::Routine KX_LevelLoader::CoroutinePlaceTemplate(Common::RuntimeSceneObject* reference) {
    // Cleared first, so a missing reference or a failed load leaves no copy of an earlier place
    // behind. SetUpMission then finds nothing and reports it.
    _placed.Reset();
    if (!reference) co_return;
    co_await reference->LoadAsync();
    if (auto asset = reference->Asset())
        _placed.Reset(Common::QRNTools::Instantiate(asset.get(), glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), true));
    // The reference is released only after the copy has been made from the asset.
    reference->Unload();
    co_await Platform::WaitNextFrame{};
}

KX_Mission* KX_LevelLoader::SetUpMission(KX_MissionModel* missionModel) {
    SceneObject* placed = _placed.Get();
    KX_Mission* mission = placed ? placed->GetComponent<KX_Mission>() : nullptr;
    if (!mission) {
        QRNDebug::LogError("The mission's template has no mission object");
        return nullptr;
    }
    // A mission object that already carries a model is taken as it is. Otherwise the model has to
    // be set before Initialize runs.
    if (!mission->Model) {
        mission->Model = missionModel;
        mission->Initialize();
    }
    if (KX_GameController* controller = KX_GameController::Existing()) controller->SetCurrentMission(mission);
    return mission;
}

void KX_LevelLoader::PanelFadeOut(const Ref<SceneObject>& panel) {
    Platform::TweenAlpha* fader = Transitioner();
    // A fader of 1 second gives panels that are gone after 0.5 seconds, before the screen is fully
    // black. Without a fader the duration is 0.
    const float duration = fader ? fader->Duration() * 0.5f : 0.0f;
    KX_UI_Game* hub = Hub();
    for (SceneObject* object : {hub ? hub->HUD.Get() : nullptr, panel.Get()})
        if (auto* widget = object ? object->GetComponent<Platform::Panel>() : nullptr)
            StartCoroutine(Common::OrvelExtensions::FadeOut(widget, duration, false));
}

void KX_LevelLoader::PanelFadeIn(const Ref<SceneObject>& panel) {
    if (auto* widget = panel ? panel->GetComponent<Platform::Panel>() : nullptr) StartCoroutine(Common::OrvelExtensions::FadeIn(widget, 1.0f));
}

// ---- the transitions ----

Platform::Routine KX_LevelLoader::CoroutineTitlescreenToGame(std::shared_ptr<SerializedGame> dataModel, KX_MissionModel* missionModel,
                                                             bool isNew, bool isLoadingBackup) {
    // A new game plays the prologue, receives its starting gold and begins the quest. A saved one
    // restores the record and the logs, then begins the quest or resumes the round. The scope
    // stands before the first wait so that other transitions are kept out for the whole sequence.
    LoadingScope loading;
    co_await CoroutineFadeToBlack(false);
    ClearHubLock();
    UnloadLevel(kTitlescreenScene);
    ResetHub(Scene::Game);
    // The HUD and the game panel stay hidden so that they do not lie over the prologue; they are
    // switched on again once the mission is placed.
    if (isNew)
        if (KX_UI_Game* hub = Hub()) {
            SetActive(hub->HUD, false);
            SetActive(hub->PanelGame, false);
        }
    co_await CoroutineUnloadTitlescreenTextures();
    co_await CoroutineAddScene(kEmptyScene);

    s_currentScene = Scene::Game;
    if (isNew) {
        if (dataModel->CampaignId == "CAM_2") KX_GameData::AddSurvivorsToGame();
        // The cutscene routine hands back a black screen, so the mission's template is placed
        // unseen.
        if (dataModel->Campaign) co_await CoroutineTweenCutscene(dataModel->Campaign->CutscenePrologue, true, false);
        HideEdges();
    }
    FadeOutMusic();
    // New objects go into the active scene. Placed in the Empty scene, the mission disappears with
    // it when the game is left.
    SetActiveScene(kEmptyScene);
    co_await CoroutinePlaceTemplate(missionModel ? &missionModel->ObjectTemplate : nullptr);
    KX_Mission* mission = SetUpMission(missionModel);
    // The mission is used again after waits, during which its object may be destroyed; the Ref
    // then tests false where a plain pointer would dangle.
    Ref<KX_Mission> missionRef(mission);
    co_await Platform::WaitSeconds{0.1};

    // Registered before the branches below, so the placed objects are known to the save registry
    // when Load restores the record or the quest begins.
    if (Common::SceneSerializer* registry = MissionRegistry()) registry->RegisterAll(_placed.Get());
    if (KX_UI_Game* hub = Hub()) {
        SetActive(hub->HUD, true);
        SetActive(hub->PanelGame, true);
    }
    if (isNew) {
        if (GameFsmVariables* globals = KX_GameData::GlobalVariables()) {
            const DifficultySettings settings = KX_GameData::GetDifficultySettings(dataModel->Campaign, static_cast<CampaignDifficulty>(dataModel->CampaignDifficulty));
            // The gold is added to what the party already has: 4 players at 50 each raise 100 to
            // 300.
            globals->SetPartyGold(globals->PartyGold() + KX_GameData::PlayerCount() * settings.StartingGoldPerHero);
        }
        if (missionRef) missionRef->BeginQuest();
    } else {
        // The game data is restored first and the logs after it. The objective comes last, so that
        // a quest begun again just before does not leave its own text on the log page.
        KX_GameData::Load(dataModel, Scene::Game);
        LoadLogs(*dataModel, isLoadingBackup);
        // A mission saved at its start begins again.
        if (dataModel->IsMidGameSave == 0 && missionRef) missionRef->BeginQuest();
        ShowSavedObjective(*dataModel);
        co_await Platform::WaitNextFrame{};
    }
    // Only closed logs are opened, so one that was opened earlier in the sequence keeps its
    // stream. In a loaded game this has to follow LoadLogs, which reads the old entries.
    OpenLogs(*dataModel, true);
    if (!isNew) Common::CameraController::ConstrainToBounds(true);
    UpdateTrainingHighlight();
    co_await CoroutineFadeIn(false);
    // A round saved midway goes on only after the fade-in, when the players can see the board. The
    // Ref is tested once more because the fade was a wait.
    if (!isNew && dataModel->IsMidGameSave == 1 && missionRef)
        if (KX_GameController* controller = KX_GameController::Existing()) controller->ResumeLoadedRound();
}

Platform::Routine KX_LevelLoader::CoroutineTitlescreenToWorldMap(std::shared_ptr<SerializedGame> dataModel, bool isNew, bool isLoadingBackup) {
    // The campaign's template is placed for both kinds of start. A new campaign then shows its
    // prologue and stocks the armory, while a saved one restores its record and logs after the
    // campaign object has been started.
    LoadingScope loading;
    co_await CoroutineFadeToBlack(false);
    ClearHubLock();
    UnloadLevel(kTitlescreenScene);
    co_await CoroutineUnloadTitlescreenTextures();
    ResetHub(Scene::WorldMap);
    // The panel stays off while the scene is built and the prologue runs, and comes back once the
    // campaign is in place.
    if (KX_UI_Game* hub = Hub()) SetActive(hub->PanelWorldmap, false);
    co_await CoroutineAddScene(kWorldMapScene);

    SetActiveScene(kWorldMapScene);
    co_await CoroutinePlaceTemplate(dataModel->Campaign ? &dataModel->Campaign->ObjectTemplate : nullptr);
    if (isNew && dataModel->Campaign) {
        // The hub is laid out for the cutscene only while it plays and then returned to the world
        // map's layout, since the steps below work on that layout.
        ResetHub(Scene::Cutscene);
        co_await CoroutineTweenCutscene(dataModel->Campaign->CutscenePrologue, true, false);
        ResetHub(Scene::WorldMap);
        if (auto* edges = Live<KX_UI_EdgesController>()) co_await edges->CoroutineCampaign(true, false);
    }
    co_await Platform::WaitSeconds{0.1};

    if (KX_UI_Game* hub = Hub()) SetActive(hub->PanelWorldmap, true);
    s_currentScene = Scene::WorldMap;
    // A saved campaign does not draw a new stock here.
    if (isNew) ShopReseed();
    // The argument tells the campaign whether it is being loaded: false for a new campaign, true
    // for a saved one.
    if (KX_Campaign* campaign = Campaign()) campaign->StartCampaign(!isNew);
    if (!isNew) {
        // The restore comes after StartCampaign, so the saved state is laid over a campaign that
        // has already been started.
        KX_GameData::Load(dataModel, Scene::WorldMap);
        LoadLogs(*dataModel, isLoadingBackup);
        ShowSavedObjective(*dataModel);
    }
    WorldMapHandOver();
    // Both logs are opened whatever their state, so that new entries go to this record's slot.
    // LoadLogs has to be done by then.
    OpenLogs(*dataModel, false);
    SwitchMusic("GalaxyMusic");
    UpdateTrainingHighlight();
    ShowCampaignName();
    co_await CoroutineFadeIn(false);
}

Platform::Routine KX_LevelLoader::CoroutineWorldMapToGame(KX_MissionModel* questModel) {
    // The world map is saved and cleared away under black, then the mission is placed and its
    // quest begun. Without a hub the fades are left out and the rest runs the same.
    LoadingScope loading;
    KX_UI_Game* hub = Hub();
    if (hub) {
        PanelFadeOut(hub->PanelWorldmap);
        co_await CoroutineFadeToBlack(true);
        // The hub is fetched again because it may have gone during the fade; the same holds
        // further down.
        if ((hub = Hub())) {
            SetActive(hub->HUD, false);
            SetActive(hub->PanelWorldmap, false);
            hub->SetIsLocked(false);
        }
    }
    KX_Campaign* campaign = Campaign();
    // The offer goes before the save: the record on disk lists no offered missions.
    if (campaign) campaign->ClearMissionsAndTasks();
    // The save comes before the campaign's objects leave the registry and their scene is unloaded,
    // so that they are still there when the record is written. A failed save does not stop the
    // move.
    SaveChecked(false, "the way from the world map into a mission");
    if (campaign)
        if (Common::SceneSerializer* registry = CampaignRegistry()) registry->UnregisterAll(campaign->ObjectPtr());
    UnloadLevel(kWorldMapScene);
    if ((hub = Hub())) {
        hub->ResetForScene(Scene::Game);
        // The HUD and the panel come back while the fader still covers them. Their fade-ins run
        // alongside the loading and are not waited for.
        SetActive(hub->HUD, true);
        PanelFadeIn(hub->HUD);
        SetActive(hub->PanelGame, true);
        PanelFadeIn(hub->PanelGame);
    }
    co_await CoroutineUnloadWorldmapSceneTextures();
    co_await CoroutineAddScene(kEmptyScene);

    s_currentScene = Scene::Game;
    // Makes sure the cover is fully black before the mission is placed, whatever state the fader
    // was left in.
    if (Hub()) SnapBlack();
    FadeOutMusic();
    SetActiveScene(kEmptyScene);
    co_await CoroutinePlaceTemplate(questModel ? &questModel->ObjectTemplate : nullptr);

    KX_Mission* mission = SetUpMission(questModel);
    // Registration precedes BeginQuest, so the mission's objects are in the save registry before
    // the quest does anything. No wait lies between SetUpMission and BeginQuest, which is why a
    // plain pointer is enough here.
    if (Common::SceneSerializer* registry = MissionRegistry()) registry->RegisterAll(_placed.Get());
    UpdateTrainingHighlight();
    if (mission) mission->BeginQuest();
    if (Hub()) co_await CoroutineFadeIn(true);
}

Platform::Routine KX_LevelLoader::CoroutineGameToWorldMap(KX_MissionModel* missionFinished, bool wasVictory) {
    // The map is rebuilt under black, the campaign restored from the record in memory and the
    // finished mission entered. After the fade-in comes the aftermath: a pending task is resumed,
    // or the campaign's script answers the mission's end. The save with a backup closes the
    // sequence, so it contains the outcome of both.
    LoadingScope loading;
    if (KX_UI_Game* hub = Hub()) PanelFadeOut(hub->PanelGame);
    co_await CoroutineFadeToBlack(true);

    ResetCameraOrbit();
    ClearHubLock();
    KX_GameController* controller = KX_GameController::Existing();
    // The mission's objects leave the registry while they still exist; the unload below takes them
    // away.
    if (KX_Mission* mission = controller ? controller->CurrentMission() : nullptr)
        if (Common::SceneSerializer* registry = MissionRegistry()) registry->UnregisterAll(mission->ObjectPtr());
    UnloadLevel(kEmptyScene);
    ResetHub(Scene::WorldMap);
    if (KX_UI_Game* hub = Hub()) {
        SetActive(hub->HUD, false);
        SetActive(hub->PanelWorldmap, false);
    }
    co_await CoroutineUnloadGameSceneTextures();

    KX_GameData::ResetHeroStatus();
    co_await CoroutineAddScene(kWorldMapScene);
    SnapBlack();
    SetActiveScene(kWorldMapScene);
    s_currentScene = Scene::WorldMap;
    co_await Platform::WaitNextFrame{};

    co_await CoroutinePlaceTemplate(KX_GameData::CurrentCampaign() ? &KX_GameData::CurrentCampaign()->ObjectTemplate : nullptr);

    KX_Campaign* campaign = Campaign();
    // The campaign's objects have to be registered again before the record's campaign data is
    // loaded.
    if (campaign)
        if (Common::SceneSerializer* registry = CampaignRegistry()) registry->RegisterAll(campaign->ObjectPtr());
    std::shared_ptr<SerializedGame> record = CurrentRecord();
    if (KX_GameSerializer* game = KX_GameData::Game(); game && record) game->Campaign->Load(record->CampaignData);
    // After the restore, which replaces the restricted list: the starting mission's reserved
    // allies stay reserved also when the game was reloaded during that mission.
    if (campaign && campaign->Model && missionFinished && missionFinished == campaign->Model->StartingMission) campaign->InitCampaignData();
    // Entered after the restore, so that the loaded data does not replace it. A mission already in
    // the list is not added twice: with 3 and 5 completed, finishing 7 gives three entries and
    // finishing 5 again leaves two.
    if (campaign && missionFinished) Common::QRNTools::AddUniqueItem(campaign->CompletedMissionIds, missionFinished->Id());
    WorldMapHandOver();
    if (campaign)
        if (MasterMessageCache* log = CampaignLog()) {
            // The count is taken after the mission was entered, so the campaign log's message
            // includes it; the third completed mission writes "3".
            const int completed = static_cast<int>(campaign->CompletedMissionIds.size());
            log->AddMessage(std::to_string(completed), completed, 0);
        }
    if (KX_UI_Game* hub = Hub()) {
        SetActive(hub->PanelSharedGameWorldmap, true);
        SetActive(hub->HUD, true);
        SetActive(hub->PanelWorldmap, true);
        PanelFadeIn(hub->HUD);
        PanelFadeIn(hub->PanelWorldmap);
    }
    s_currentScene = Scene::WorldMap;
    co_await Platform::WaitSeconds{0.1};

    ShowCampaignName();
    SwitchMusic("GalaxyMusic");
    co_await CoroutineFadeIn(true);

    ShopReseed();
    // -1 means that no task was waiting for this mission, also when there is no record or no
    // campaign data. Any other id names the task that sent the party out and has to be resumed.
    const int pendingTaskId = record && record->CampaignData ? record->CampaignData->PendingTaskId : -1;
    // The campaign is held in a Ref from here on, because the waits below can outlast it.
    Ref<KX_Campaign> campaignRef(Campaign());
    bool finishMission = pendingTaskId == -1;
    if (!finishMission) {
        // The campaign's restore spawns the pending task again; wait for the spawns, but not forever.
        Ref<KX_CampaignTaskManager> tasks(campaignRef ? campaignRef->TaskManager.Get() : nullptr);
        // The limit is a point in time: a wait begun at 42 seconds gives up at 52.
        const double giveUpAt = Platform::Time::TimeSinceStart() + kPendingTaskWaitSeconds;
        // The condition owns a copy of the Ref, so it also ends the wait when the task manager is
        // destroyed.
        co_await Platform::WaitUntil{[tasks, giveUpAt] {
            return !tasks || tasks->TaskCurrentlySpawning <= 0 || Platform::Time::TimeSinceStart() >= giveUpAt;
        }};
        // A resumed task takes the place of CoroutineFinishMission, which is then not started
        // here. If the task is not found, the mission is finished as though none had been pending.
        if (KX_CampaignTask* task = tasks ? tasks->GetCurrentTaskByID(pendingTaskId) : nullptr) {
            task->Resume();
        } else {
            QRNDebug::LogError("The pending task " + std::to_string(pendingTaskId) +
                               " is not on the world map; the mission is finished without it");
            finishMission = true;
        }
    }
    if (finishMission && campaignRef) {
        // The campaign's script answers the mission's end; one that never answers must not hold
        // the map for good.
        const Platform::RoutineHandle script = campaignRef->StartCoroutine(campaignRef->CoroutineFinishMission(missionFinished, wasVictory));
        // This limit starts afresh. If the pending task never appears and the script never
        // answers, the two waits add up to about 20 seconds.
        const double giveUpAt = Platform::Time::TimeSinceStart() + kCampaignScriptWaitSeconds;
        co_await Platform::WaitUntil{[script, giveUpAt] { return !script.IsRunning() || Platform::Time::TimeSinceStart() >= giveUpAt; }};
        // Running out of time only ends the wait; the script itself is not stopped.
        if (script.IsRunning())
            QRNDebug::LogError("The campaign's script did not answer the end of the mission within " +
                               std::to_string(static_cast<int>(kCampaignScriptWaitSeconds)) + " s; the world map goes on");
    }
    // Only now may another transition begin: the campaign's script and the backup save are done.
    SaveChecked(true, "the return to the world map");
    // The map has been visible since the fade-in, but until this point a move asked for by the
    // players is ignored. The scope's destructor calls End again, which leaves a later
    // transition's flag alone because the serial has moved on.
    loading.End();
    UpdateTrainingHighlight();
}

Platform::Routine KX_LevelLoader::CoroutineGameToTitlescreen(bool showCutscene, KX_CampaignModel* campaignFinished, bool wasVictory,
                                                             int overridingCutsceneId) {
    // Serves both the plain exit and the end of a campaign. The order is save, close the logs,
    // unload the scene and then, for a finished campaign only, compile the recap, restore the
    // backup and play the ending.
    LoadingScope loading;
    if (KX_UI_Game* hub = Hub()) PanelFadeOut(hub->PanelGame);
    co_await CoroutineFadeToBlack(true);

    ClearHubLock();
    // For a finished campaign the slot's file written here is replaced by RestoreBackup further
    // down; on a plain exit it stays as the game to continue.
    SaveChecked(false, "the way from a mission to the title screen");
    ResetCameraOrbit();
    // The logs have to be closed before RestoreBackup copies over the files they write to.
    CloseLogs();
    UnloadLevel(kEmptyScene);
    co_await CoroutineUnloadGameSceneTextures();

    DestroyStoryEventRelay();
    // The stats are gathered before the global variables return to their defaults and before the
    // slot's files are replaced. The recap itself is shown later, by the cutscene routine.
    if (campaignFinished) {
        if (campaignFinished->IsRaid) {
            if (auto* recap = FindAny<KX_RaidRecapController>()) recap->CompileStats();
        } else if (auto* recap = FindAny<KX_CampaignRecapController>()) {
            recap->CompileStats();
        }
    }
    Common::GlobalVariablesSerializer::RestoreGlobalDefaults();
    ResetHub(Scene::CampaignPromo);

    if (campaignFinished) RestoreBackup();
    if (campaignFinished && showCutscene) {
        // An override of 4 picks the campaign's cutscene 4. With -1, or when the id yields no
        // cutscene, the result decides between the victory and the defeat cutscene.
        Common::CutsceneModel* cutscene = overridingCutsceneId >= 0 ? campaignFinished->GetCutscene(overridingCutsceneId) : nullptr;
        if (!cutscene) cutscene = wasVictory ? campaignFinished->CutsceneVictory : campaignFinished->CutsceneDefeat;
        // May be called with a null cutscene: the cutscene is then not loaded, but the recap still
        // follows.
        co_await CoroutineTweenCutscene(cutscene, false, campaignFinished->IsRaid);
    }

    // The hub is laid out for the title screen before that scene is added, all under the black the
    // cutscene or the first fade left.
    ResetHubForTitlescreen();
    if (KX_UI_Game* hub = Hub()) SetActive(hub->PanelTitlescreen, true);
    co_await CoroutineAddScene(kTitlescreenScene);
    SwitchMusic("ThemeMusic");
    s_currentScene = Scene::Titlescreen;
    co_await CoroutineFadeIn(true);
}

Platform::Routine KX_LevelLoader::CoroutineWorldMapToTitlescreen() {
    // Leaves a running campaign from the world map: save, clear the map, close the logs and return
    // to the title screen. No backup is made or restored.
    LoadingScope loading;
    if (KX_UI_Game* hub = Hub()) PanelFadeOut(hub->PanelWorldmap);
    co_await CoroutineFadeToBlack(true);

    if (KX_UI_Game* hub = Hub()) SetActive(hub->PanelWorldmap, false);
    ClearHubLock();
    // Here the save comes before the offer is cleared, the reverse of the way into a mission, so
    // the missions and tasks on offer are still in place when the record is written.
    SaveChecked(false, "the way from the world map to the title screen");
    if (KX_Campaign* campaign = Campaign()) campaign->ClearMissionsAndTasks();
    // The substitutor goes back to its default parent while the world map's scene is still loaded;
    // the unload follows below.
    if (KX_GalaxyController* galaxy = FindAny<KX_GalaxyController>())
        if (KX_PlanetSubstitutor* substitutor = galaxy->LocationSubstitutor.Get()) substitutor->SetDefaultParent();
    CloseLogs();
    UnloadLevel(kWorldMapScene);
    ResetHubForTitlescreen();
    co_await CoroutineUnloadWorldmapSceneTextures();

    if (KX_UI_Game* hub = Hub()) SetActive(hub->PanelTitlescreen, true);
    DestroyStoryEventRelay();
    // The global variables may return to their defaults only after the save above has taken their
    // values.
    Common::GlobalVariablesSerializer::RestoreGlobalDefaults();
    co_await CoroutineAddScene(kTitlescreenScene);
    SnapBlack();
    SwitchMusic("ThemeMusic");
    s_currentScene = Scene::Titlescreen;
    co_await CoroutineFadeIn(true);
}

void KX_LevelLoader::RestoreBackup() {
    // Without a record there is no slot to restore, and the files stay as they are.
    std::shared_ptr<SerializedGame> record = CurrentRecord();
    if (!record) return;
    const int slot = record->SaveIndex;
    // The slot is the one this game was created in or loaded from; never one built from a bad number.
    if (!KX_SaveLoader::IsValidSlot(slot)) {
        QRNDebug::LogError("The campaign's backup is not restored: slot " + std::to_string(slot) + " is no save slot");
        return;
    }
    // Each pair runs from backup to current file. In the log paths the first flag picks the
    // mission or the campaign log and the last one the backup. The game file and both logs go
    // together, so the logs match the restored game.
    const std::pair<std::string, std::string> copies[] = {
        {KX_SaveLoader::GetFilePath(slot, true), KX_SaveLoader::GetFilePath(slot, false)},
        {KX_SaveLoader::GetLogFilePath(slot, true, true), KX_SaveLoader::GetLogFilePath(slot, true, false)},
        {KX_SaveLoader::GetLogFilePath(slot, false, true), KX_SaveLoader::GetLogFilePath(slot, false, false)},
    };
    // A failed copy is logged and the others still made: the flow goes on to the title screen.
    for (const auto& [from, to] : copies)
        if (!KX_SaveLoader::CopyFile(from, to)) QRNDebug::LogError("Unable to restore " + to + " from its backup");
}

Platform::Routine KX_LevelLoader::CoroutineTweenCutscene(Common::CutsceneModel* cutscene, bool isNew, bool isRaid) {
    // Starts and ends in black, so callers can change the hub and the scenes around it unseen.
    // isNew marks a prologue, which has no recap after it.
    SnapBlack();
    HideEdges();
    // The player is tested again after the waits, since its object may be destroyed while the
    // routine is suspended.
    Ref<KX_CutsceneController> player(FindAny<KX_CutsceneController>());
    // Without a player the routine ends with the screen still black; the calling transition does
    // its own fade-in later.
    if (!player) co_return;
    player->Object().SetActive(true);
    // A campaign or raid without this cutscene shows none (the player would report it missing).
    if (cutscene) co_await player->CoroutineLoadCutscene(cutscene, isNew);
    co_await CoroutineFadeIn(true);
    // A raid skips the playback and goes on to its recap. Otherwise the edges open, the cutscene
    // plays between the fades of its text and button, and the edges close again.
    if (!isRaid && player) {
        if (auto* edges = Live<KX_UI_EdgesController>()) co_await edges->CoroutineCutscene(true, true);
        if (!player) co_return;
        player->StartCutsceneMusic();
        co_await player->CoroutineFadeTextAndButton(true);
        if (player) co_await player->CoroutinePlayCutscene();
        if (player) co_await player->CoroutineFadeTextAndButton(false);
        if (auto* edges = Live<KX_UI_EdgesController>()) co_await edges->CoroutineCutscene(false, true);
    }
    // An ending waits here until the recap is done, so the fade to black comes after the players
    // have left it.
    if (!isNew) {
        if (isRaid) {
            if (auto* recap = FindAny<KX_RaidRecapController>()) co_await recap->CoroutineShowRecap();
        } else if (auto* recap = FindAny<KX_CampaignRecapController>()) {
            co_await recap->CoroutineShowRecap();
        }
    }
    co_await CoroutineFadeToBlack(true);
    if (!player) co_return;
    // Unloaded only once the screen is black, so the picture does not vanish in view.
    player->Unload();
    player->Object().SetActive(false);
}

Platform::Routine KX_LevelLoader::CoroutineUnloadTitlescreenTextures() {
    // The screens let go of their pictures first; the release that follows frees only what nothing
    // references any more.
    if (auto* difficulty = FindAny<KX_CampaignDifficultySelection>()) difficulty->UnloadDifficultyTextures();
    if (auto* campaigns = FindAny<KX_CampaignSelectController>()) campaigns->UnloadCampaignTextures();
    co_await CoroutineReleaseUnusedAssets();
}

Platform::Routine KX_LevelLoader::CoroutineUnloadGameSceneTextures() {
    for (KX_HeroModel* hero : KX_UserCollectionManager::GetHeroes(false))
        if (hero) hero->UnloadRuntimeAssets();
    // Enemy pictures belong to the enemy type, which is reached through its groups; a group
    // without a type is skipped.
    for (KX_EnemyGroupModel* group : KX_UserCollectionManager::GetEnemyGroups(false))
        if (group && group->EnemyType) group->EnemyType->UnloadRuntimeAssets();
    for (KX_InventoryItemModel* item : KX_UserCollectionManager::GetItems(false))
        if (item) item->UnloadRuntimeAssets();
    co_await CoroutineReleaseUnusedAssets();
}

Platform::Routine KX_LevelLoader::CoroutineUnloadWorldmapSceneTextures() {
    // Tasks, story missions and side missions each hold pictures of their own, so all three lists
    // have to be gone through before the release.
    for (KX_CampaignTaskModel* task : KX_UserCollectionManager::GetTasks(false))
        if (task) task->UnloadRuntimeAssets();
    for (KX_MissionModel* mission : KX_UserCollectionManager::GetStoryMissions(false))
        if (mission) mission->UnloadRuntimeAssets();
    for (KX_MissionModel* mission : KX_UserCollectionManager::GetSideMissions(false))
        if (mission) mission->UnloadRuntimeAssets();
    if (KX_UI_Game* hub = Hub()) {
        // The hub outlives the world map's scene, so its pages would keep their pictures
        // referenced through the unload if they were not told to drop them.
        if (auto* armory = hub->OperationsPage.Get()) armory->UnloadTextures();
        if (auto* assets = hub->InventoryPage.Get()) assets->UnloadTextures();
    }
    co_await CoroutineReleaseUnusedAssets();
}

} // namespace QRN::KX

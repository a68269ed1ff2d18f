/*
 * Holds the pieces from which the scene transitions are put together: the check that keeps a
 * second transition out, the fades, the adding and activating of scenes, and the handling of the
 * two message logs. The state shared between them is static: the current scene, the launch scene
 * and the loading flag. For a saved game the logs are loaded from their files first and opened for
 * appending afterwards, and they are closed before the game is left. The helpers look up the hub,
 * the game data and the runtime at the moment of use, and skip their work when one is absent.
 */
#include "engine/KX_LevelLoader.h"

#include "content/KX_GameData.h"
#include "content/KX_SaveLoader.h"
#include "content/MasterMessageCache.h"
#include "content/SerializedGame.h"
#include "framework/QRNDebug.h"
#include "framework/QRNTools.h"
#include "ingame/KX_LogPageController.h"
#include "ingame/KX_UI_Game.h"
#include "platform/assets/resources/Resources.h"
#include "platform/widgets/Tweens.h"
#include "platform/world/Scene.h"

namespace QRN::KX {

using Common::QRNDebug;

namespace {
// The check comes before Instance, so asking for a log before the game data exists gives null.
KX_GameData* GameData() { return KX_GameData::IsInitialized() ? KX_GameData::Instance() : nullptr; }
} // namespace

MasterMessageCache* KX_LevelLoader::MissionLog() { return GameData() ? GameData()->MessageCacheMission.get() : nullptr; }
MasterMessageCache* KX_LevelLoader::CampaignLog() { return GameData() ? GameData()->MessageCacheCampaign.get() : nullptr; }

void KX_LevelLoader::AdditionalInitialization() {
    s_currentScene = Scene::Titlescreen;
    s_launchScene = s_currentScene;
}

bool KX_LevelLoader::IsSavingEnabled() {
    const KX_CampaignModel* campaign = KX_GameData::CurrentCampaign();
    // Without a current campaign saving is enabled; only a campaign that is a quest launcher turns
    // it off.
    return !(campaign && campaign->IsQuestLauncher());
}

void KX_LevelLoader::UnloadScene(Scene scene) {
    const char* name = nullptr;
    switch (scene) {
    case Scene::Titlescreen: name = kTitlescreenScene; break;
    case Scene::WorldMap: name = kWorldMapScene; break;
    // The game is played in the Empty scene, so that is the one to unload. Scenes without a case
    // leave the name null and nothing is unloaded.
    case Scene::Game: name = kEmptyScene; break;
    case Scene::Loading: name = kLoadingScene; break;
    case Scene::Cutscene: name = kCutsceneScene; break;
    default: break;
    }
    if (name) UnloadLevel(name);
}

void KX_LevelLoader::DestroySceneObjects(const std::vector<Platform::Ref<Platform::SceneObject>>& objects) {
    for (const auto& object : objects)
        if (Platform::SceneObject* o = object.Get()) Platform::Destroy(o);
}

KX_LevelLoader* KX_LevelLoader::Existing() {
    // The singleton is held as the base loader type, so the cast gives null when the running
    // loader is of another kind.
    return IsInitialized() ? dynamic_cast<KX_LevelLoader*>(Common::LevelLoader::Instance()) : nullptr;
}

bool KX_LevelLoader::BeginTransition(const char* name) {
    // A second move while one runs would unload and place scenes under the first one's feet.
    if (s_isLoading) {
        QRNDebug::LogWarning(std::string("A scene transition is running; ") + name + " is ignored");
        return false;
    }
    // Passing this check does not raise the flag; the LoadingScope at the top of each sequence
    // does.
    return true;
}

Platform::TweenAlpha* KX_LevelLoader::Transitioner() {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    return hub ? hub->SceneTransitioner.Get() : nullptr;
}

Platform::TweenAlpha* KX_LevelLoader::ShownTransitioner() {
    Platform::TweenAlpha* fader = Transitioner();
    // The cover is seen while it fades; a switched-off one would never end its play.
    if (fader) fader->Object().SetActive(true);
    return fader;
}

Platform::Routine KX_LevelLoader::CoroutineFadeToBlack(bool restart) {
    // Black is the end of the fader's tween, so fading out plays it forward and CoroutineFadeIn
    // plays the same tween in reverse.
    co_await Common::QRNTools::CoroutinePlayForward(Platform::Ref<Platform::Tween>(ShownTransitioner()), restart);
}

Platform::Routine KX_LevelLoader::CoroutineFadeIn(bool restart) {
    co_await Common::QRNTools::CoroutinePlayReverse(Platform::Ref<Platform::Tween>(ShownTransitioner()), restart);
}

void KX_LevelLoader::SnapBlack() {
    Platform::TweenAlpha* fader = Transitioner();
    if (!fader) return;
    // The value blackens the screen now, and the factor puts the tween at its end, from where a
    // fade-in can run back.
    fader->SetValue(1.0f);
    fader->SetFactor(1.0f);
}

// The name is taken by value because the routine's frame outlives the caller's argument.
Platform::Routine KX_LevelLoader::CoroutineAddScene(std::string name) { co_await CoroutineAdditiveLoadScene(std::move(name)); }

void KX_LevelLoader::SetActiveScene(const std::string& name) {
    Platform::Runtime* runtime = Platform::Runtime::Current();
    if (!runtime) return;
    // The scene must be loaded already; for an unknown name the active scene stays as it was.
    if (Platform::Scene* scene = runtime->Scenes().SceneByName(name)) runtime->Scenes().SetActiveScene(scene);
}

void KX_LevelLoader::CloseLogs() {
    for (MasterMessageCache* log : {MissionLog(), CampaignLog()}) {
        if (!log) continue;
        log->FlushLogStream();
        log->CloseLogStream();
    }
}

void KX_LevelLoader::LoadLogs(const SerializedGame& record, bool isLoadingBackup) {
    if (MasterMessageCache* log = MissionLog()) log->Load(KX_SaveLoader::GetLogFilePath(record.SaveIndex, true, isLoadingBackup));
    if (MasterMessageCache* log = CampaignLog()) log->Load(KX_SaveLoader::GetLogFilePath(record.SaveIndex, false, isLoadingBackup));
}

void KX_LevelLoader::OpenLogs(const SerializedGame& record, bool onlyClosed) {
    const std::pair<MasterMessageCache*, bool> logs[] = {{MissionLog(), true}, {CampaignLog(), false}};
    for (const auto& [log, isMission] : logs) {
        // With onlyClosed an open stream is left as it is; otherwise both logs are opened again on
        // the record's slot. The path is that of file A even when the logs were loaded from their
        // backups.
        if (!log || (onlyClosed && log->IsStreamOpen())) continue;
        log->OpenLogStream(KX_SaveLoader::GetLogFilePath(record.SaveIndex, isMission, false), true);
    }
}

void KX_LevelLoader::ShowSavedObjective(const SerializedGame& record) {
    if (record.CurrentObjective.empty()) return;
    std::string error;
    std::optional<LogEntry> objective = MasterMessageCache::DecompressMessage(record.CurrentObjective, &error);
    if (!objective) {
        // An objective that cannot be decoded is logged, and the log page keeps the text it has.
        QRNDebug::LogError("The saved objective cannot be read: " + error);
        return;
    }
    KX_UI_Game* hub = KX_UI_Game::Existing();
    if (KX_LogPageController* log = hub ? hub->LogPage.Get() : nullptr) log->UpdateObjectiveText(objective->ResolveLocalization());
}

Platform::Routine KX_LevelLoader::CoroutineReleaseUnusedAssets() {
    Platform::Resources* resources = Platform::Resources::Current();
    if (!resources) co_return;
    Platform::AsyncOperationPtr sweep = resources->UnloadUnusedAssets();
    co_await sweep;
}

} // namespace QRN::KX

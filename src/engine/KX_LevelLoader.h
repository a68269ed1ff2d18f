#pragma once
// The app's scene flow: the place the game is in, and the transitions between the title screen,
// the world map of a campaign and a mission on the board. Each transition is one timed sequence
// on the loader: it blacks the screen out, saves where the move requires it, takes the old place's
// objects out of the save registry, swaps the scenes, places the campaign's or mission's template,
// tells the controllers of the new place and fades back in.

#include <memory>
#include <string>
#include <vector>

#include "framework/LevelLoader.h"
#include "platform/base/Ref.h"
#include "platform/object/SceneObject.h"
#include "platform/routine/Routine.h"
#include "platform/system/EnumNames.h"
#include "platform/world/Runtime.h"

namespace Platform {
class TweenAlpha;
}

namespace QRN::Common {
class CutsceneModel;
class RuntimeSceneObject;
} // namespace QRN::Common

namespace QRN::KX {

enum class Scene : int { Titlescreen = 0, WorldMap = 1, Game = 2, Loading = 3, Cutscene = 4, DemoScene = 5, CampaignPromo = 6 };

PLATFORM_ENUM_NAMES(Scene, {Scene::Titlescreen, "Titlescreen"}, {Scene::WorldMap, "WorldMap"}, {Scene::Game, "Game"},
                    {Scene::Loading, "Loading"}, {Scene::Cutscene, "Cutscene"}, {Scene::DemoScene, "DemoScene"},
                    {Scene::CampaignPromo, "CampaignPromo"})

inline std::string SceneName(Scene scene) { return Platform::EnumName(scene); }

class KX_CampaignModel;
class KX_Mission;
class KX_MissionModel;
class MasterMessageCache;
class SerializedGame;

class KX_LevelLoader : public Common::LevelLoader {
    PLATFORM_TYPE_NAME("QRN.KX.KX_LevelLoader")
public:
    static constexpr const char* kTitlescreenScene = "Titlescreen";
    static constexpr const char* kWorldMapScene = "Galaxy Map";
    // The mission scene: empty until the mission's template is placed.
    static constexpr const char* kEmptyScene = "Empty";
    static constexpr const char* kLoadingScene = "LoadingScene";
    static constexpr const char* kCutsceneScene = "Cutscene";
    static constexpr const char* kDemoScene = "DemoScene";
    static constexpr const char* kCampaignPromoScene = "CampaignPromos";

    // Written only by the transitions and the start hook.
    static Scene CurrentScene() { return s_currentScene; }
    static void SetCurrentScene(Scene scene) { s_currentScene = scene; }
    static Scene LaunchScene() { return s_launchScene; }
    // True from the first step of a transition to its last.
    static bool IsLoading() { return s_isLoading; }

    // How long the return from a mission waits for the campaign's task spawns before it looks the
    // pending task up.
    static constexpr double kPendingTaskWaitSeconds = 10.0;
    // How long the return to the world map waits for the campaign's script to answer a mission's end.
    static constexpr double kCampaignScriptWaitSeconds = 10.0;

    void AdditionalInitialization() override;

    // The transitions. Each starts its sequence on the loader; nothing without a loader, and a
    // second one asked for while one runs is ignored (logged).
    static void TitlescreenToGame(std::shared_ptr<SerializedGame> dataModel, KX_MissionModel* questToLoad, bool isNew,
                                  bool isLoadingBackup);
    static void TitlescreenToWorldmap(std::shared_ptr<SerializedGame> dataModel, bool isNewCampaign, bool isLoadingBackup);
    static void WorldMapToGame(KX_MissionModel* questToLoad);
    static void GameToWorldmap(KX_MissionModel* questFinished, bool wasVictory);
    static void GameToTitlescreen();
    // The end of a campaign: the slot returns to its last backup and the closing cutscene plays.
    static void GameToTitlescreenGameOver(KX_CampaignModel* campaignFinished, bool wasVictory, int overridingCutsceneId);
    static void WorldmapToTitlescreen();

    Platform::Routine CoroutineTitlescreenToGame(std::shared_ptr<SerializedGame> dataModel, KX_MissionModel* missionModel, bool isNew,
                                                 bool isLoadingBackup);
    Platform::Routine CoroutineTitlescreenToWorldMap(std::shared_ptr<SerializedGame> dataModel, bool isNew, bool isLoadingBackup);
    Platform::Routine CoroutineWorldMapToGame(KX_MissionModel* questModel);
    Platform::Routine CoroutineGameToWorldMap(KX_MissionModel* missionFinished, bool wasVictory);
    Platform::Routine CoroutineGameToTitlescreen(bool showCutscene, KX_CampaignModel* campaignFinished, bool wasVictory,
                                                 int overridingCutsceneId);
    Platform::Routine CoroutineWorldMapToTitlescreen();
    // Inside a transition, the screen black: load, show, play and close the cutscene; after an
    // ending, the recap.
    Platform::Routine CoroutineTweenCutscene(Common::CutsceneModel* cutscene, bool isNew, bool isRaid);
    // The pictures of the place being left, then what nothing references any more.
    Platform::Routine CoroutineUnloadTitlescreenTextures();
    Platform::Routine CoroutineUnloadWorldmapSceneTextures();
    Platform::Routine CoroutineUnloadGameSceneTextures();

    // Transitions always save: no campaign is a quest launcher.
    static bool IsSavingEnabled();
    // Starts the unload of the scene a place is built from; does not wait.
    void UnloadScene(Scene scene);

    // The component of the first object with the tag that carries one; null when there is none.
    template <class T>
    static T* GetComponentFromSceneObjectsWithTag(const std::string& tag) {
        Platform::Runtime* runtime = Platform::Runtime::Current();
        if (!runtime) return nullptr;
        for (Platform::SceneObject* object : runtime->FindObjectsWithTag(tag))
            if (T* component = object ? object->GetComponent<T>() : nullptr) return component;
        return nullptr;
    }
    // Destroys every object of the list that still exists.
    static void DestroySceneObjects(const std::vector<Platform::Ref<Platform::SceneObject>>& objects);

    // The loader when one exists; never searches or complains.
    static KX_LevelLoader* Existing();

protected:
    // Whether a starter may run its sequence: not while one is loading (a second is ignored, logged).
    static bool BeginTransition(const char* name);
    // Held by a running transition from its first step: sets the loading flag and clears it when
    // the sequence ends, also when it is stopped midway (its frame goes with its locals) or cannot
    // start, so a transition cut short keeps no later one out. End clears it early; a later
    // transition's flag is never cleared by an earlier one.
    class LoadingScope {
    public:
        LoadingScope() : _serial(++s_transitionSerial) { s_isLoading = true; }
        ~LoadingScope() { End(); }
        LoadingScope(const LoadingScope&) = delete;
        LoadingScope& operator=(const LoadingScope&) = delete;
        void End() {
            if (_serial == s_transitionSerial) s_isLoading = false;
        }

    private:
        unsigned _serial;
    };

    // ---- building blocks ----
    static Platform::TweenAlpha* Transitioner();
    // The fader with its object switched on, to be played.
    static Platform::TweenAlpha* ShownTransitioner();
    // Blacks the screen with the hub's fader and waits; restarted plays it from its start.
    Platform::Routine CoroutineFadeToBlack(bool restart);
    Platform::Routine CoroutineFadeIn(bool restart);
    // The screen black at once.
    static void SnapBlack();
    // Adds a scene and waits until it is loaded and unused assets are released.
    Platform::Routine CoroutineAddScene(std::string name);
    // Makes the named loaded scene the one that receives new objects.
    static void SetActiveScene(const std::string& name);
    // Closes the mission log, then the campaign log (each flushed first).
    static void CloseLogs();
    static MasterMessageCache* MissionLog();
    static MasterMessageCache* CampaignLog();
    // Loads both logs of the record's slot from their A or B files.
    static void LoadLogs(const SerializedGame& record, bool isLoadingBackup);
    // Opens each log's file A for appending; onlyClosed skips a log that is open.
    static void OpenLogs(const SerializedGame& record, bool onlyClosed);
    // The record's objective, decoded and shown on the log page; nothing when it is empty.
    static void ShowSavedObjective(const SerializedGame& record);
    // Loads a model's template, places one copy at the origin (named as the template) as _placed,
    // releases the reference and waits a frame.
    Platform::Routine CoroutinePlaceTemplate(Common::RuntimeSceneObject* reference);
    // The placed copy's mission, given its model when it has none, made the controller's current one.
    KX_Mission* SetUpMission(KX_MissionModel* missionModel);
    // The HUD's and the panel's fade-out over half the fader's time (started, not awaited); a fade-in.
    void PanelFadeOut(const Platform::Ref<Platform::SceneObject>& panel);
    void PanelFadeIn(const Platform::Ref<Platform::SceneObject>& panel);
    // The slot's game file and both logs replaced by their backups.
    static void RestoreBackup();
    // Asks the platform to release what nothing references and waits for it.
    Platform::Routine CoroutineReleaseUnusedAssets();

    Platform::Ref<Platform::SceneObject> _placed;

    static inline Scene s_currentScene = Scene::Titlescreen;
    static inline Scene s_launchScene = Scene::Titlescreen;
    static inline bool s_isLoading = false;
    static inline unsigned s_transitionSerial = 0;
};

} // namespace QRN::KX

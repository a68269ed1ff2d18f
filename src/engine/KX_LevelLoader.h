#pragma once
// The app's scene flow: the place the game is in, and the transitions between the title screen,
// the world map of a campaign and a mission on the board. Each transition is one timed sequence
// on the loader: it blacks the screen out, saves where the move requires it, takes the old place's
// objects out of the save registry, swaps the scenes, places the campaign's or mission's template,
// tells the controllers of the new place and fades back in.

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
}

namespace QRN::KX {

enum class Scene : int { Titlescreen = 0, WorldMap = 1, Game = 2, Loading = 3, Cutscene = 4, DemoScene = 5, CampaignPromo = 6 };

PLATFORM_ENUM_NAMES(Scene, {Scene::Titlescreen, "Titlescreen"}, {Scene::WorldMap, "WorldMap"}, {Scene::Game, "Game"},
                    {Scene::Loading, "Loading"}, {Scene::Cutscene, "Cutscene"}, {Scene::DemoScene, "DemoScene"},
                    {Scene::CampaignPromo, "CampaignPromo"})

inline std::string SceneName(Scene scene) { return Platform::EnumName(scene); }

class KX_CampaignModel;
class KX_MissionModel;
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

    void AdditionalInitialization() override;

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
    // The sequence a starter runs, unless one is already running (a second is ignored, logged).
    bool BeginTransition(const char* name);

    // ---- building blocks ----
    static Platform::TweenAlpha* Transitioner();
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
    // Loads both logs of the record's slot from their A or B files.
    static void LoadLogs(const SerializedGame& record, bool isLoadingBackup);
    // Opens each log's file A for appending; onlyClosed skips a log that is open.
    static void OpenLogs(const SerializedGame& record, bool onlyClosed);
    // The record's objective, decoded and shown on the log page.
    static void ShowSavedObjective(const SerializedGame& record);
    // Asks the platform to release what nothing references and waits for it.
    Platform::Routine CoroutineReleaseUnusedAssets();

    static inline Scene s_currentScene = Scene::Titlescreen;
    static inline Scene s_launchScene = Scene::Titlescreen;
    static inline bool s_isLoading = false;
};

} // namespace QRN::KX

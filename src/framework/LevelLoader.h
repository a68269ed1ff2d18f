#pragma once
// Base of the app's scene-flow singleton: single and additive scene loads with a global loading
// flag, unloads, and a test whether a scene is loaded.

#include <functional>
#include <string>

#include "framework/SingletonBehaviour.h"
#include "platform/routine/Routine.h"

namespace QRN::Common {

class LevelLoader : public SingletonBehaviour<LevelLoader> {
    PLATFORM_TYPE_NAME("QRN.Common.LevelLoader")
public:
    using SceneLoadFinishedDelegate = std::function<void()>;

    void Initialize() override;
    // Hook for derived loaders, run by Initialize.
    virtual void AdditionalInitialization() {}

    static bool IsLoadingLevel() { return s_isLoadingLevel; }

    // Replaces the loaded scenes (after 0.5 s of game time), then releases unused resources.
    // showTransition has no effect.
    Platform::Routine CoroutineLoadScene(std::string levelToLoad, bool showTransition,
                                         SceneLoadFinishedDelegate callbackFinished);
    Platform::Routine CoroutineAdditiveLoadScene(std::string levelToLoad);
    // Starts the unload and returns at once.
    void UnloadLevel(const std::string& levelNameToUnload);

    // Exact, case-sensitive name among the loaded scenes.
    static bool IsSceneLoaded(const std::string& sceneName);

protected:
    static inline bool s_isLoadingLevel = false;
};

} // namespace QRN::Common

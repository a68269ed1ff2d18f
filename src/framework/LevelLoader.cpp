/*
 * Runs scene loads as coroutines that raise one shared static flag, wait for the load and then for
 * the sweep of unused assets, and only then lower the flag. Unloads leave the flag alone.
 */
#include "framework/LevelLoader.h"

#include "platform/assets/resources/Resources.h"
#include "platform/world/Runtime.h"
#include "platform/world/Scene.h"

namespace QRN::Common {

void LevelLoader::Initialize() { AdditionalInitialization(); }

// The name is taken by value because the coroutine outlives the call; a reference could dangle
// after the first wait.
Platform::Routine LevelLoader::CoroutineLoadScene(std::string levelToLoad, bool showTransition,
                                                  SceneLoadFinishedDelegate callbackFinished) {
    (void)showTransition;
    // Raised before the delay, so IsLoadingLevel is already true during the half second in which
    // nothing loads yet.
    s_isLoadingLevel = true;
    co_await Platform::WaitSeconds{0.5};
    Platform::Runtime& runtime = Platform::Runtime::Get();
    Platform::AsyncOperationPtr load = runtime.Scenes().LoadSceneAsync(levelToLoad, Platform::LoadSceneMode::Single);
    co_await load;
    Platform::AsyncOperationPtr sweep = runtime.GetResources().UnloadUnusedAssets();
    co_await sweep;
    s_isLoadingLevel = false;
    // Called after the flag is down, so the callback sees IsLoadingLevel as false. Calling an
    // empty std::function would throw, hence the test.
    if (callbackFinished) callbackFinished();
}

Platform::Routine LevelLoader::CoroutineAdditiveLoadScene(std::string levelToLoad) {
    s_isLoadingLevel = true;
    Platform::Runtime& runtime = Platform::Runtime::Get();
    Platform::AsyncOperationPtr load = runtime.Scenes().LoadSceneAsync(levelToLoad, Platform::LoadSceneMode::Additive);
    co_await load;
    Platform::AsyncOperationPtr sweep = runtime.GetResources().UnloadUnusedAssets();
    co_await sweep;
    s_isLoadingLevel = false;
}

void LevelLoader::UnloadLevel(const std::string& levelNameToUnload) {
    Platform::Runtime::Get().Scenes().UnloadSceneAsync(levelNameToUnload);
}

bool LevelLoader::IsSceneLoaded(const std::string& sceneName) {
    // Without a current runtime the answer is simply false.
    Platform::Runtime* runtime = Platform::Runtime::Current();
    if (!runtime) return false;
    Platform::SceneManager& scenes = runtime->Scenes();
    for (int i = 0; i < scenes.SceneCount(); ++i) {
        Platform::Scene* scene = scenes.SceneAt(i);
        if (scene && scene->Name() == sceneName) return true;
    }
    return false;
}

} // namespace QRN::Common

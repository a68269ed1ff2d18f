#pragma once
// The app's scene flow: the place the game is in. The transitions themselves build on this.

#include "framework/LevelLoader.h"

namespace QRN::KX {

enum class Scene : int { Titlescreen = 0, WorldMap = 1, Game = 2, Loading = 3, Cutscene = 4, DemoScene = 5, CampaignPromo = 6 };

const char* SceneName(Scene scene);

class KX_LevelLoader : public Common::LevelLoader {
    PLATFORM_TYPE_NAME("QRN.KX.KX_LevelLoader")
public:
    // Written only by the transitions and the start hook.
    static Scene CurrentScene() { return s_currentScene; }
    static void SetCurrentScene(Scene scene) { s_currentScene = scene; }

private:
    static inline Scene s_currentScene = Scene::Titlescreen;
};

} // namespace QRN::KX

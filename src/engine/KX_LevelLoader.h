#pragma once
// The app's scene flow: the place the game is in. The transitions themselves build on this.

#include "framework/LevelLoader.h"
#include "platform/system/EnumNames.h"

namespace QRN::KX {

enum class Scene : int { Titlescreen = 0, WorldMap = 1, Game = 2, Loading = 3, Cutscene = 4, DemoScene = 5, CampaignPromo = 6 };

PLATFORM_ENUM_NAMES(Scene, {Scene::Titlescreen, "Titlescreen"}, {Scene::WorldMap, "WorldMap"}, {Scene::Game, "Game"},
                    {Scene::Loading, "Loading"}, {Scene::Cutscene, "Cutscene"}, {Scene::DemoScene, "DemoScene"},
                    {Scene::CampaignPromo, "CampaignPromo"})

inline std::string SceneName(Scene scene) { return Platform::EnumName(scene); }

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

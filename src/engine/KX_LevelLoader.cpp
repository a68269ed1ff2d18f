#include "engine/KX_LevelLoader.h"

namespace QRN::KX {

const char* SceneName(Scene scene) {
    switch (scene) {
        case Scene::Titlescreen: return "Titlescreen";
        case Scene::WorldMap: return "WorldMap";
        case Scene::Game: return "Game";
        case Scene::Loading: return "Loading";
        case Scene::Cutscene: return "Cutscene";
        case Scene::DemoScene: return "DemoScene";
        case Scene::CampaignPromo: return "CampaignPromo";
    }
    return "Unknown";
}

} // namespace QRN::KX

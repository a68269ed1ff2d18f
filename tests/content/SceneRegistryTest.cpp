// The registry of board objects that a save fills is the one of the scene being played, and the
// world map's registered objects travel through the saved game into a fresh runtime.

#include <gtest/gtest.h>

#include "content/GameTestSupport.h"
#include "framework/FrameworkRegistration.h"
#include "framework/FsmSerializer.h"
#include "platform/fsm/StateMachineComponent.h"

using namespace GameTests;

namespace {

// Checks which registry GetCurrentSceneSerializer returns for each scene, and then takes a state
// machine's variable through a save and a load. In that second test an object tree is registered,
// the game saved and the runtime restarted; an identical tree is then built, and Load must write
// the saved value into it. The scene has to be set before the tree is made, because the tree
// registers itself with the current scene's registry.
class SceneRegistryTest : public GameTest {
protected:
    // The campaign's tree: one object with a machine counting the visited planets.
    Platform::StateMachineComponent* MakeCampaignTree() {
        QRN::Common::RegisterFrameworkTypes();
        auto* root = Platform::SceneObject::Create("Campaign");
        auto* holder = Platform::SceneObject::Create("Progress", root);
        auto* fsm = holder->AddComponent<Platform::StateMachineComponent>();
        fsm->SetDefinition(Platform::Json::parse(R"({"name": "Progress", "states": [{"name": "Idle"}, {"name": "Travelling"}],
            "variables": [{"name": "Visited", "type": "int", "value": 0}]})"), "test");
        holder->AddComponent<QRN::Common::FsmSerializer>();
        // Registration comes last, when the tree has all its objects and components. It needs a
        // scene that has a registry: on the title screen or while loading, the pointer is null.
        KX_GameData::Game()->GetCurrentSceneSerializer()->RegisterAll(root);
        return fsm;
    }
};

} // namespace

TEST_F(SceneRegistryTest, TheCurrentSceneChoosesTheRegistry) {
    auto* game = KX_GameData::Game();
    const struct {
        Scene scene;
        QRN::Common::SceneSerializer* expected;
    } cases[] = {
        {Scene::WorldMap, game->Campaign->Scene.get()},
        {Scene::Game, game->Mission->Scene.get()},
        {Scene::Titlescreen, nullptr},
        {Scene::Loading, nullptr},
    };
    for (const auto& c : cases) {
        KX_LevelLoader::SetCurrentScene(c.scene);
        EXPECT_EQ(game->GetCurrentSceneSerializer(), c.expected) << SceneName(c.scene);
    }
    // If both registries were the same object, or both null, the first two cases would pass
    // without showing that the scene decides.
    EXPECT_NE(game->Campaign->Scene.get(), game->Mission->Scene.get());
}

TEST_F(SceneRegistryTest, WorldMapObjectsComeBackFromTheSavedGame) {
    NewGame(2, 1);
    KX_LevelLoader::SetCurrentScene(Scene::WorldMap);
    auto* fsm = MakeCampaignTree();
    Step();
    // 3 differs from the 0 in the definition, so after the restart it can only have come from the
    // file.
    fsm->Machine()->Variables().FindInt("Visited")->Value = 3;
    ASSERT_TRUE(KX_GameData::Save(true, false, true));

    RestartAndBoot();
    KX_LevelLoader::SetCurrentScene(Scene::WorldMap);
    // The new tree must be registered before Load, which fills objects that already exist. The
    // pointer from before the restart is not used again.
    auto* restored = MakeCampaignTree();
    Step();
    auto record = KX_GameData::ReadFromDisk(1, false);
    ASSERT_TRUE(record);
    ASSERT_TRUE(KX_GameData::Load(record, Scene::WorldMap));
    EXPECT_EQ(restored->Machine()->Variables().FindInt("Visited")->Value, 3);
    EXPECT_TRUE(restored->Machine()->Started()) << "restarted after the load";
}

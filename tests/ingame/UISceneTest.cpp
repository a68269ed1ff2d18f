// The "UI" scene as the app loads it: the hub wakes with its panels, trackers, pages and bars.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/KX_EnemyActionModel.h"
#include "content/KX_EnemyBonusModel.h"
#include "content/KX_EnemyGroupModel.h"
#include "content/KX_EnemyTargetModel.h"
#include "content/KX_EnemyTypeModel.h"
#include "engine/EngineRegistration.h"
#include "engine/KX_EnemyActivationController.h"
#include "engine/KX_EnemyGroup.h"
#include "engine/KX_EnemyInfoDialog.h"
#include "frontend/FrontendRegistration.h"
#include "frontend/KX_StartUpMenuController.h"
#include "ingame/IngameRegistration.h"
#include "ingame/KX_UI_EdgesController.h"
#include "ingame/KX_UI_Game.h"
#include "platform/input/Input.h"
#include "platform/object/SceneObject.h"
#include "platform/render/RenderBackend.h"
#include "platform/widgets/InterfaceCamera.h"
#include "platform/widgets/WidgetTypes.h"
#include "platform/world/Scene.h"
#include "support/TestRuntime.h"
#include "ui/UiTypes.h"

namespace {

using QRN::KX::KX_LevelLoader;
using QRN::KX::KX_UI_Game;
using QRN::KX::Scene;

// The scene that KX_LevelLoader::SetCurrentScene sets belongs to no object of the test, so a value
// left by one test would reach the next. SetUp and TearDown both put it back to the title screen,
// and a test that needs another place sets it itself.
class UISceneTest : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        // The base set-up comes first, then the types, and only then does a test load the scene.
        // TearDown goes the other way and resets the scene before the base takes the runtime down.
        RuntimeTest::SetUp();
        Platform::RegisterWidgetTypes();
        Platform::RegisterRenderTypes();
        QRN::KX::RegisterUiTypes();
        QRN::KX::RegisterIngameTypes();
        QRN::KX::RegisterFrontendTypes();  // the world map's location panel
        QRN::KX::RegisterEngineTypes();    // the enemy activation card and info dialog
        KX_LevelLoader::SetCurrentScene(Scene::Titlescreen);
    }
    void TearDown() override {
        KX_LevelLoader::SetCurrentScene(Scene::Titlescreen);
        RuntimeTest::TearDown();
    }
};

// One line an object, depth first: its path, whether it is on, its layer, its components in order.
struct TreeLine {
    // The state holds the object's own switch and its layer as one text, such as "on 5". An object
    // that is on under a parent that is off still reads "on".
    std::string path, state;
    std::vector<std::string> components;
};

// The order of the lines is the order in which Walk visits the objects. The tree test leans on it:
// it looks for the old paths in one forward pass.
std::vector<TreeLine> LoadedTree(Platform::SceneObject& root) {
    std::vector<TreeLine> lines;
    root.Walk([&lines](Platform::SceneObject& o) {
        // The switch and the layer are joined with one space, because the fixture file keeps them
        // as a single field and the two texts are compared whole.
        TreeLine line{o.FullPath(), std::string(o.ActiveSelf() ? "on" : "off") + " " + std::to_string(o.Layer()), {}};
        for (auto& c : o.Components()) line.components.push_back(c->TypeName());
        lines.push_back(std::move(line));
    });
    return lines;
}

// "path <TAB> state <TAB> component,component" lines.
std::vector<TreeLine> ReadTree(const std::filesystem::path& file) {
    // A file that can't be opened gives an empty list and no error, so the caller has to check the
    // size of what it gets.
    std::vector<TreeLine> lines;
    std::ifstream in(file);
    for (std::string text; std::getline(in, text);) {
        std::istringstream fields(text);
        TreeLine line;
        std::string components;
        // The first two reads stop at a tab and the third takes the rest of the line. "A/B", "off
        // 5" and "X,Y" with tabs between them give that path, that state and the components X and
        // Y. An empty third field gives no components.
        std::getline(fields, line.path, '\t');
        std::getline(fields, line.state, '\t');
        std::getline(fields, components);
        std::istringstream names(components);
        for (std::string name; std::getline(names, name, ',');) line.components.push_back(name);
        lines.push_back(std::move(line));
    }
    return lines;
}

// Goes through the whole list once and moves on in the part at each match. For the part {A, C} in
// {A, B, C} the index goes 1, 1, 2 and equals the size, so it is true. For {C, A} it ends at 1, so
// it is false. An empty part is true, and a name that stands twice in the part must stand twice in
// the whole.
bool IsSubsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
    size_t at = 0;
    for (const std::string& item : whole)
        if (at < part.size() && item == part[at]) ++at;
    return at == part.size();
}

// The scene is built from one file per panel; every object the single file had is still at its
// path, in its order among its siblings, on or off as it was, on its layer, with its components in
// their order. Panels may gain objects and components beside them.
TEST_F(UISceneTest, ThePanelFilesBuildTheTreeTheSingleFileBuilt) {
    // Stops the test when the scene doesn't load, since everything after it reads the loaded tree.
    ASSERT_NE(Rt().Scenes().LoadSceneNow("UI", Platform::LoadSceneMode::Additive), nullptr);
    EXPECT_EQ(_log.Errors(), std::vector<std::string>{});
    // The hub keeps its tree over scene loads: it is no longer among the scene's roots.
    Platform::SceneObject* root = Rt().Find("UI Root");
    ASSERT_NE(root, nullptr);
    // The tree is read before the test steps a frame, so it shows the objects as loading left
    // them.
    const std::vector<TreeLine> loaded = LoadedTree(*root);
    const std::vector<TreeLine> before = ReadTree(TestSupport::SourceDir() / "tests/fixtures/ui-scene-tree.txt");
    // With a missing or cut fixture the loop below would have little or nothing to compare and
    // would pass, so the number of lines is checked first.
    ASSERT_GT(before.size(), 150u);
    // The index only moves forward. With old paths A, C and loaded paths A, B, C it stops at 0,
    // then walks over the added B to 2. Were C loaded before A, the search for C would run to the
    // end and fail.
    size_t at = 0;
    for (const TreeLine& old : before) {
        while (at < loaded.size() && loaded[at].path != old.path) ++at;
        // This has to stop the test, because the next lines read loaded[at], which doesn't exist
        // once the index has reached the end.
        ASSERT_LT(at, loaded.size()) << old.path << " is missing or out of its order";
        // The state must be equal, while the components need only appear in their old order, so a
        // panel may gain a component but not change its switch or layer.
        EXPECT_EQ(loaded[at].state, old.state) << old.path;
        EXPECT_TRUE(IsSubsequence(old.components, loaded[at].components)) << old.path;
    }
    // The scene file itself only nests its panels.
    const std::string text = [] {
        std::ifstream in(TestSupport::SourceDir() / "assets/Resources/Scenes/UI.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // The limit is in bytes. It fails when panel contents are written into the scene file again
    // instead of being nested from their own files.
    EXPECT_LT(text.size(), 8000u);
}

// Takes one hub through the title screen, the game and the world map in turn. Each ResetForScene
// starts from what the place before it left, so the order of the blocks matters.
TEST_F(UISceneTest, TheHubWakesWithEveryPieceAndLaysOutEachPlace) {
    ASSERT_NE(Rt().Scenes().LoadSceneNow("UI", Platform::LoadSceneMode::Additive), nullptr);
    Step();
    EXPECT_EQ(_log.Errors(), std::vector<std::string>{});
    KX_UI_Game* hub = KX_UI_Game::Existing();
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->Object().DontDestroyOnLoad());
    // The references have different types, so each is turned into a bool to let one loop check
    // them all.
    for (bool set : {static_cast<bool>(hub->HUD), static_cast<bool>(hub->HeroMenu), static_cast<bool>(hub->AllyMenu),
                     static_cast<bool>(hub->EnemyMenu), static_cast<bool>(hub->MenuPage), static_cast<bool>(hub->LogPage),
                     static_cast<bool>(hub->SkillsPage), static_cast<bool>(hub->InventoryPage), static_cast<bool>(hub->OperationsPage),
                     static_cast<bool>(hub->RuleDisplayer), static_cast<bool>(hub->_tweenFameGained), static_cast<bool>(hub->SceneTransitioner),
                     static_cast<bool>(hub->LabelMedPackCount), static_cast<bool>(hub->ButtonCloseDrawer)})
        EXPECT_TRUE(set);
    EXPECT_TRUE(KX_UI_Game::IsValid()) << "every tracker, page and the reward-skill menu are set";
    // Without one of them the scripts leave the interface alone.
    Platform::Ref<QRN::KX::KX_RewardSkillMenu> skills = hub->RewardSkillMenu;
    // The reference is kept so that it can be put back after the check. It must be set here, or
    // the false from IsValid below would prove nothing about the reset.
    ASSERT_TRUE(skills);
    hub->RewardSkillMenu.Reset(nullptr);
    EXPECT_FALSE(KX_UI_Game::IsValid());
    hub->RewardSkillMenu = skills;
    EXPECT_TRUE(hub->PanelTitlescreen->ActiveSelf()) << "laid out for the title screen";
    EXPECT_TRUE(QRN::KX::KX_UI_EdgesController::IsInitialized());

    hub->ResetForScene(Scene::Game);
    // Thirty frames of 0.05 seconds are 1.5 seconds of runtime clock, which gives the change of
    // place time to finish before the panels are checked.
    Step(30, 0.05f);
    EXPECT_TRUE(hub->PanelGame->ActiveSelf());
    EXPECT_TRUE(hub->HeroMenu->Object().ActiveInHierarchy());
    EXPECT_TRUE(hub->ButtonMedPack->ActiveInHierarchy());
    hub->SetMedPackCount(2);
    EXPECT_EQ(hub->LabelMedPackCount->Text(), "2");
    // The test raises the flag itself, so finding it false 1.5 seconds later shows that it was
    // cleared while the banner ran.
    hub->IsTurnTransitioning = true;
    hub->SetTurnBanner(true, false);
    Step(30, 0.05f);
    EXPECT_FALSE(hub->IsTurnTransitioning);
    EXPECT_TRUE(hub->HeroMenu->HeroBeam->IsVisible());
    hub->AnimateFameGained(2);
    // After 40 frames of 0.05 seconds, that is 2 seconds, the fame display must have switched its
    // object off again.
    Step(40, 0.05f);
    EXPECT_FALSE(hub->_tweenFameGained->Object().ActiveSelf());

    hub->ResetForScene(Scene::WorldMap);
    Step(5, 0.05f);
    EXPECT_TRUE(hub->PanelWorldmap->ActiveSelf());
    // Checks the menu's own switch, so it isn't enough that a parent of the menu is off.
    EXPECT_FALSE(hub->HeroMenu->Object().ActiveSelf());
    QRN::KX::KX_UI_EdgesController* edges = QRN::KX::KX_UI_EdgesController::Instance();
    EXPECT_TRUE(edges->TopEdge00->Object().ActiveInHierarchy()) << "the world map's bars show";
    EXPECT_EQ(_log.Errors(), std::vector<std::string>{});
}

// The bundled card plays one activation by taps on its own buttons, as a player would.
TEST_F(UISceneTest, TheCardPlaysAnActivationByTaps) {
    using namespace QRN::KX;
    ASSERT_NE(Rt().Scenes().LoadSceneNow("UI", Platform::LoadSceneMode::Additive), nullptr);
    Step();
    KX_UI_Game* hub = KX_UI_Game::Existing();
    ASSERT_NE(hub, nullptr);
    KX_EnemyActivationPopup* card = hub->EnemyActivationPopup.Get();
    ASSERT_NE(card, nullptr) << "the hub holds the card";
    ASSERT_TRUE(hub->EnemyMenu && hub->EnemyMenu->InfoDialog) << "the enemy tracker holds the info dialog";
    // The card and the enemy tracker must hold the very same dialog object, so the pointers are
    // compared. Further down the test reaches the dialog through the card.
    ASSERT_EQ(card->_infoDialog.Get(), hub->EnemyMenu->InfoDialog.Get());
    KX_LevelLoader::SetCurrentScene(Scene::Game);
    hub->ResetForScene(Scene::Game);

    // The models are locals tied together by their addresses, so they have to stay in this scope
    // for as long as the engine and the card work with the group.
    KX_EnemyTargetModel target;
    target.Key = "the nearest hero";
    KX_EnemyBonusModel bonus;
    bonus.Key = "Gain 2 health";
    KX_EnemyActionModel action;
    // The target's key takes the place of {0}, so the card must read "Attack the nearest hero".
    action.Key = "Attack {0}";
    KX_EnemyTypeModel type;
    type.KeySingular = "guard";
    type.KeyPlural = "guards";
    // With one target, one bonus and one action there is nothing to choose between, which makes
    // the texts checked on the card certain.
    type.TargetsReg = {&target};
    type.BonusReg = {&bonus};
    type.ActionsReg = {&action};
    KX_EnemyGroupModel model;
    model.EnemyType = &type;
    auto* group = Platform::SceneObject::Create("Guards")->AddComponent<KX_EnemyGroup>();
    group->Model = &model;
    auto* engine = Platform::SceneObject::Create("EnemyActivation")->AddComponent<KX_EnemyActivationController>();
    Step(12, 0.05f); // past the Finish guard of the engine's first frame

    // Finds the button's point on the screen and taps there, so the tap takes the way of real
    // input and no handler is called directly. A failed assertion inside leaves only this lambda,
    // not the test. The 12 frames, 0.6 seconds, let the card answer before the next check.
    auto tap = [this](const Platform::Ref<Platform::SceneObject>& button) {
        glm::vec2 point;
        ASSERT_TRUE(button && Platform::InterfaceCamera::ScreenPointOf(*button, point));
        Platform::Input::Tap(point.x, point.y);
        Step(12, 0.05f);
    };
    engine->ActivateEnemyGroup(group, true);
    Step(12, 0.05f);
    ASSERT_TRUE(card->IsVisible());
    EXPECT_EQ(card->LabelActivationText->GetComponent<Platform::Label>()->Text(), "Attack the nearest hero");
    EXPECT_EQ(card->LabelBonusText->GetComponent<Platform::Label>()->Text(), "Gain 2 health");

    // Pausing hides the card but doesn't end the activation. The resume button must still have a
    // point on the screen while the card isn't visible, or the next tap fails.
    tap(card->ButtonPause);
    EXPECT_TRUE(engine->IsPaused());
    EXPECT_FALSE(card->IsVisible());
    tap(card->ButtonResume);
    EXPECT_FALSE(engine->IsPaused());
    EXPECT_TRUE(card->IsVisible());

    KX_EnemyInfoDialog* info = card->_infoDialog.Get();
    tap(card->ButtonEnemyInfo);
    ASSERT_TRUE(info->IsVisible());
    // A result of 0 from rfind with start 0 means that the title begins with "Guards"; more text
    // may follow.
    EXPECT_EQ(info->_labelTitle->GetComponent<Platform::Label>()->Text().rfind("Guards", 0), 0u) << "it names the card's group";
    tap(Platform::Ref<Platform::SceneObject>(&info->_collider->Object()));
    EXPECT_FALSE(info->IsVisible()) << "a tap on the dialog closes it";
    EXPECT_TRUE(engine->IsRunning()) << "and reaches nothing under it";

    tap(card->ButtonFinish);
    EXPECT_FALSE(engine->IsRunning());
    EXPECT_TRUE(group->HasActivated());
    // Finishing switches the card's object itself off, which is checked here in place of
    // IsVisible.
    EXPECT_FALSE(card->Object().ActiveSelf());
    EXPECT_EQ(_log.Errors(), std::vector<std::string>{});
}

TEST_F(UISceneTest, TheTitlePanelHoldsTheStartUpMenuAndTheSetUpThatTheReturnSwitches) {
    ASSERT_NE(Rt().Scenes().LoadSceneNow("UI", Platform::LoadSceneMode::Additive), nullptr);
    Step();
    KX_UI_Game* hub = KX_UI_Game::Existing();
    ASSERT_NE(hub, nullptr);
    auto* startUp = hub->PanelTitlescreen->GetComponentInChildren<QRN::KX::KX_StartUpMenuController>(true);
    ASSERT_NE(startUp, nullptr);
    ASSERT_TRUE(hub->GameSetupController);
    // The set-up must be a direct child of the title panel, not just somewhere below it.
    EXPECT_EQ(hub->GameSetupController->Object().Parent(), hub->PanelTitlescreen.Get());
    // Both objects are first put in the opposite state, so the checks below fail if the two reset
    // calls change nothing.
    startUp->Object().SetActive(false);
    hub->GameSetupController->Object().SetActive(true);
    hub->ResetForScene(Scene::Titlescreen);
    hub->ResetTitlescreen();
    EXPECT_TRUE(startUp->Object().ActiveSelf());
    EXPECT_FALSE(hub->GameSetupController->Object().ActiveSelf());
    EXPECT_EQ(_log.Errors(), std::vector<std::string>{});
}

} // namespace

// The "UI" scene as the app loads it: the hub wakes with its panels, trackers, pages and bars.

#include <gtest/gtest.h>

#include "frontend/FrontendRegistration.h"
#include "ingame/IngameRegistration.h"
#include "ingame/KX_UI_EdgesController.h"
#include "ingame/KX_UI_Game.h"
#include "platform/render/RenderBackend.h"
#include "platform/widgets/WidgetTypes.h"
#include "platform/world/Scene.h"
#include "support/TestRuntime.h"
#include "ui/UiTypes.h"

namespace {

using QRN::KX::KX_LevelLoader;
using QRN::KX::KX_UI_Game;
using QRN::KX::Scene;

class UISceneTest : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Platform::RegisterWidgetTypes();
        Platform::RegisterRenderTypes();
        QRN::KX::RegisterUiTypes();
        QRN::KX::RegisterIngameTypes();
        QRN::KX::RegisterFrontendTypes();  // the world map's location panel
        KX_LevelLoader::SetCurrentScene(Scene::Titlescreen);
    }
    void TearDown() override {
        KX_LevelLoader::SetCurrentScene(Scene::Titlescreen);
        RuntimeTest::TearDown();
    }
};

TEST_F(UISceneTest, TheHubWakesWithEveryPieceAndLaysOutEachPlace) {
    ASSERT_NE(Rt().Scenes().LoadSceneNow("UI", Platform::LoadSceneMode::Additive), nullptr);
    Step();
    EXPECT_TRUE(_log.Errors().empty()) << _log.Errors().front();
    KX_UI_Game* hub = KX_UI_Game::Existing();
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->Object().DontDestroyOnLoad());
    for (bool set : {static_cast<bool>(hub->HUD), static_cast<bool>(hub->HeroMenu), static_cast<bool>(hub->AllyMenu),
                     static_cast<bool>(hub->EnemyMenu), static_cast<bool>(hub->MenuPage), static_cast<bool>(hub->LogPage),
                     static_cast<bool>(hub->SkillsPage), static_cast<bool>(hub->InventoryPage), static_cast<bool>(hub->OperationsPage),
                     static_cast<bool>(hub->RuleDisplayer), static_cast<bool>(hub->_tweenFameGained), static_cast<bool>(hub->SceneTransitioner),
                     static_cast<bool>(hub->LabelMedPackCount), static_cast<bool>(hub->ButtonCloseDrawer)})
        EXPECT_TRUE(set);
    EXPECT_TRUE(hub->PanelTitlescreen->ActiveSelf()) << "laid out for the title screen";
    EXPECT_TRUE(QRN::KX::KX_UI_EdgesController::IsInitialized());

    hub->ResetForScene(Scene::Game);
    Step(30, 0.05f);
    EXPECT_TRUE(hub->PanelGame->ActiveSelf());
    EXPECT_TRUE(hub->HeroMenu->Object().ActiveInHierarchy());
    EXPECT_TRUE(hub->ButtonMedPack->ActiveInHierarchy());
    hub->SetMedPackCount(2);
    EXPECT_EQ(hub->LabelMedPackCount->Text(), "2");
    hub->IsTurnTransitioning = true;
    hub->SetTurnBanner(true, false);
    Step(30, 0.05f);
    EXPECT_FALSE(hub->IsTurnTransitioning);
    EXPECT_TRUE(hub->HeroMenu->HeroBeam->IsVisible());
    hub->AnimateFameGained(2);
    Step(40, 0.05f);
    EXPECT_FALSE(hub->_tweenFameGained->Object().ActiveSelf());

    hub->ResetForScene(Scene::WorldMap);
    Step(5, 0.05f);
    EXPECT_TRUE(hub->PanelWorldmap->ActiveSelf());
    EXPECT_FALSE(hub->HeroMenu->Object().ActiveSelf());
    QRN::KX::KX_UI_EdgesController* edges = QRN::KX::KX_UI_EdgesController::Instance();
    EXPECT_TRUE(edges->TopEdge00->Object().ActiveInHierarchy()) << "the world map's bars show";
    EXPECT_TRUE(_log.Errors().empty()) << _log.Errors().front();
}

} // namespace

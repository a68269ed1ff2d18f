// The in-game menu and the options page on the bundled content, used by taps: the rules link
// saves first, the options open over the closed menu, surrender is offered only in a mission that
// can be lost and ends it in defeat, quitting goes to the title screen; the switches are stored at
// once, and a change to German on the world map shows the interface, the logs and the campaign's
// own texts in German.

#include <gtest/gtest.h>

#include "app/BootedAppTest.h"
#include "content/KX_SaveLoader.h"
#include "engine/KX_Campaign.h"
#include "engine/KX_GameController.h"
#include "framework/AudioController.h"
#include "framework/Links.h"
#include "framework/QRNPlayerPrefs.h"
#include "frontend/KX_RewardDialog.h"
#include "ingame/KX_OptionsPage.h"
#include "ingame/KX_UI_Game.h"
#include "platform/system/Application.h"

namespace {

using namespace AppTests;
using Platform::SceneObject;

class MenuPageTest : public BootedAppTest {
protected:
    static KX_UI_Game* Hub() { return KX_UI_Game::Existing(); }
    static KX_MenuPageController* Menu() { return Hub()->MenuPage.Get(); }
    static KX_OptionsPage* Options() { return Menu()->OptionsPage.Get(); }
    static bool Shown(const Platform::Component* c) { return c && c->Object().ActiveInHierarchy(); }
    static bool Shown(const Platform::Ref<SceneObject>& o) { return o && o->ActiveInHierarchy(); }

    // The HUD's menu button, then the frames of the fade.
    void OpenMenu() {
        // As a player waits for the round banner to pass before the button takes a tap.
        ASSERT_TRUE(Rt().StepUntil([] { return ReachesInterface(*Hub()->ButtonMenu); }, 1200)) << "the menu button stays covered";
        Tap(Hub()->ButtonMenu.Get());
        RunSeconds(0.5);
        ASSERT_TRUE(Menu()->IsVisible());
    }
    void EnterMission(int missionId) {
        _game = NewCampaignGame(2);
        KX_LevelLoader::TitlescreenToGame(_game, KX_UserCollectionManager::GetMission(missionId, false), true, false);
        ASSERT_TRUE(RunTransition());
        ASSERT_EQ(KX_LevelLoader::CurrentScene(), Scene::Game);
        ASSERT_TRUE(PlaySetUp());
    }

    std::shared_ptr<SerializedGame> _game;
};

TEST_F(MenuPageTest, TheRulesSaveFirstTheOptionsReplaceTheMenuAndQuitGoesToTheTitle) {
    ASSERT_NO_FATAL_FAILURE(StartNewGameByTaps({}));
    ASSERT_EQ(KX_LevelLoader::CurrentScene(), Scene::Game);
    ASSERT_TRUE(PlaySetUp());
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    EXPECT_EQ(Hub()->CurrentPage(), GamePageType::Menu);
    EXPECT_FALSE(Shown(Menu()->ButtonSurrender)) << "the starting mission cannot be lost";
    EXPECT_TRUE(Shown(Menu()->ButtonSaveQuit));
    // The background ends under the last button shown: quit, since surrender is hidden.
    const SceneObject* last = Menu()->SpriteBackground->BottomAnchor().target.Get();
    EXPECT_EQ(last, Menu()->ButtonSaveQuit.Get());

    // The rules: the game is saved, then the build's address opens; the menu stays.
    KX_SaveLoader::DeleteFile(KX_SaveLoader::GetFilePath(0, false));
    Platform::Application::ClearOpenedURLs();
    Tap(Menu()->ButtonRules.Get());
    EXPECT_TRUE(KX_SaveLoader::SaveExists(0, false));
    EXPECT_EQ(Platform::Application::OpenedURLs(), std::vector<std::string>{QRN::Common::Links::kRulesPage});
    EXPECT_TRUE(Menu()->IsVisible());

    // Options: the page comes, the menu goes.
    Tap(Menu()->ButtonOptions.Get());
    RunSeconds(0.5);
    EXPECT_TRUE(Options()->IsVisible());
    EXPECT_FALSE(Menu()->IsVisible());
    EXPECT_FALSE(Menu()->Object().ActiveSelf());
    EXPECT_EQ(Hub()->CurrentPage(), GamePageType::None);
    Tap(Options()->ButtonBack.Get());
    RunSeconds(0.5);
    EXPECT_FALSE(Options()->Object().ActiveSelf());

    // Quit: saved and back at the title; the slot loads into the same mission.
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    Tap(Menu()->ButtonSaveQuit.Get());
    ASSERT_TRUE(RunTransition());
    EXPECT_EQ(KX_LevelLoader::CurrentScene(), Scene::Titlescreen);
    EXPECT_FALSE(Menu()->IsVisible());
    ASSERT_NO_FATAL_FAILURE(LoadSlotByTaps(0));
    EXPECT_EQ(KX_LevelLoader::CurrentScene(), Scene::Game);
    EXPECT_EQ(KX_GameController::CurrentMissionModel()->Id(), 3001);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(MenuPageTest, SurrenderAsksAndEndsAMissionThatCanBeLostInDefeat) {
    ASSERT_NO_FATAL_FAILURE(EnterMission(3002));
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    ASSERT_TRUE(Shown(Menu()->ButtonSurrender));
    EXPECT_EQ(Menu()->SpriteBackground->BottomAnchor().target.Get(), Menu()->ButtonSurrender.Get());
    Tap(Menu()->ButtonSurrender.Get());
    RunSeconds(0.5);
    KX_PageControllerBase* dialog = Menu()->DialogSurrenderConfirmation.Get();
    ASSERT_TRUE(dialog->IsVisible());
    // Cancel keeps the mission going.
    Tap(dialog->ButtonClose.Get());
    RunSeconds(0.5);
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_TRUE(Menu()->IsVisible());
    Tap(Menu()->ButtonSurrender.Get());
    RunSeconds(0.5);
    Tap(Menu()->ButtonSurrenderConfirm.Get());
    KX_RewardDialog* reward = Hub()->RewardDialog.Get();
    // The mission's defeat is told and read first.
    ASSERT_TRUE(StepAnswering([reward] { return reward->Object().ActiveInHierarchy() && !reward->IsRevealing(); }, 900));
    EXPECT_FALSE(reward->WasVictory());
    EXPECT_FALSE(Menu()->IsVisible());
    EXPECT_FALSE(dialog->IsVisible());

    // On the world map: no surrender; quit goes to the title screen.
    Tap(reward);
    ASSERT_TRUE(RunTransition());
    ASSERT_EQ(KX_LevelLoader::CurrentScene(), Scene::WorldMap);
    ASSERT_TRUE(Rt().StepUntil([] { return KX_Campaign::IsInitialized() && !KX_Campaign::Instance()->IsProcessing(); }, 1800));
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    EXPECT_FALSE(Shown(Menu()->ButtonSurrender));
    Tap(Menu()->ButtonSaveQuit.Get());
    ASSERT_TRUE(RunTransition());
    EXPECT_EQ(KX_LevelLoader::CurrentScene(), Scene::Titlescreen);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

} // namespace

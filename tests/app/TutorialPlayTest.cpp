// The campaign's tutorial as a new player meets it: from the title screen's "first time" answer
// through its drill mission by taps, each step letting through only the control it is about, to
// the world map that offers the campaign's first mission.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BootedAppTest.h"
#include "app/ScriptTargets.h"
#include "content/KX_CampaignSerializer.h"
#include "content/KX_MissionModel.h"
#include "engine/KX_Campaign.h"
#include "engine/KX_EnemyActivationController.h"
#include "engine/KX_EnemyActivationPopup.h"
#include "engine/KX_GameController.h"
#include "engine/KX_Hero.h"
#include "engine/KX_Mission.h"
#include "frontend/KX_RewardDialog.h"
#include "ingame/KX_LogPageController.h"
#include "ingame/KX_TutorialArrowController.h"
#include "ingame/KX_UI_Game.h"
#include "platform/input/Input.h"
#include "platform/system/Application.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Localization.h"
#include "ui/MessageButtonController.h"
#include "ui/MessagePopup.h"

using namespace AppTests;
using namespace QRN::KX;

namespace {

const std::string kInterrupt = "UI Root/MessageDialogs/MessageDialogInterrupt/";

class TutorialPlayTest : public BootedAppTest {
protected:
    // The set-up's tutorial path: "not played before", `players` at the table, the party's name.
    void StartTutorialByTaps(int players = 2) {
        static const char* const kCountButtons[] = {"ButtonTwo", "ButtonThree", "ButtonFour"};
        ASSERT_TRUE(players >= 2 && players <= 4) << players;
        ASSERT_NO_FATAL_FAILURE(ShowTitleMenu());
        ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath("StartUpMenu/MenuButtons/GridButtons/ButtonNewGame")));
        ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath("StartUpMenu/MenuButtons/NewGameTab/Buttons/ButtonNewCampaign")));
        ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath("GameSetup/CampaignPage/CampaignScroll/CampaignGrid/Campaign_CAM_1")));
        ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath("GameSetup/CampaignPage/ButtonContinue")));
        ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath("GameSetup/SavePage/Slot1/SlotButton")));
        ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath("GameSetup/SavePage/FirstTimeDialog/ButtonNo")));
        ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath(std::string("GameSetup/SavePage/PlayerCountDialog/") + kCountButtons[players - 2])));
        ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath("GameSetup/PartyPage/PartyNameInput")));
        TypeText("New Watch");
        ASSERT_NO_FATAL_FAILURE(TapWhenShown(TitlePath("GameSetup/PartyPage/ButtonContinue")));
        ASSERT_TRUE(RunUntilPlaying()) << "the tutorial does not start";
    }

    static KX_UI_Game& Hub() { return *KX_UI_Game::Existing(); }
    // The hero tracker's paths, wherever the layout puts the tracker.
    static std::string Heroes() { return Hub().HeroMenu->Object().FullPath() + "/"; }
    static std::string HeroView(int seat) { return Heroes() + "Grid/Hero" + std::to_string(seat); }
    static QRN::Common::MessagePopup* TutorialDialog() { return Hub().MessageDialogTutorial.Get(); }
    static std::string TutorialText() {
        QRN::Common::MessagePopup* dialog = TutorialDialog();
        if (!dialog || !dialog->Object().ActiveInHierarchy() || !dialog->_localizedText) return {};
        auto* label = dialog->_localizedText->GetComponent<Platform::Label>();
        return label ? label->Text() : std::string();
    }
    // Frames (the deployment's messages answered as they come) until the tutorial dialog shows
    // the text of `key` and takes taps.
    bool UntilTutorial(const std::string& key) {
        const std::string text = Platform::Localization::Get(key);
        const bool shown = StepAnswering([&text] {
            QRN::Common::MessageButtonController* buttons = TutorialDialog() ? TutorialDialog()->_buttonController.Get() : nullptr;
            return TutorialText() == text && buttons && buttons->IsInputEnabled();
        }, 1800);
        if (!shown) ADD_FAILURE() << "waiting for " << key << ", the tutorial shows \"" << TutorialText() << "\"";
        return shown;
    }
    // The tutorial message of `key` read and continued with a tap on its button.
    void Continue(const std::string& key) {
        ASSERT_TRUE(UntilTutorial(key));
        auto& next = TutorialDialog()->_buttonController->_buttonNext;
        ASSERT_TRUE(next) << key;
        ASSERT_TRUE(next->Object().ActiveInHierarchy()) << key << " " << next->Object().FullPath();
        ASSERT_TRUE(TapOnScreen(next->ObjectPtr(), 3)) << key;
        const std::string text = TutorialText();
        ASSERT_TRUE(Rt().StepUntil([&text] { return TutorialText() != text; }, 300)) << key << " stays up";
        RunSeconds(0.3);
    }
    // The HUD's training button, as a player tries it: whether the page opened (and it is closed again).
    bool TrainingOpens() {
        if (!TapOnScreen(Hub().ButtonTraining.Get(), 30)) return false;
        const bool opened = Hub().SkillsPage->IsVisible();
        if (opened) Hub().SetSkillsPageVisibility(false);
        RunSeconds(0.6);
        return opened;
    }
    static KX_Hero& Hero(int seat) { return *(*KX_GameData::Players())[static_cast<size_t>(seat)]->Hero; }
    static KX_EnemyActivationController& Engine() { return *KX_EnemyActivationController::Existing(); }
    static int Arrows() { return KX_TutorialArrowController::Instance()->UsedCount(); }
    // A finger on the middle of the screen (the reward dialog takes any tap).
    void TapScreen() {
        const glm::vec2 middle(Platform::Device::ScreenWidth() / 2.0f, Platform::Device::ScreenHeight() / 2.0f);
        Platform::Input::InjectTouchBegan(0, middle);
        Platform::Input::InjectTouchEnded(0, middle);
        Step(3);
    }
};

} // namespace

// Every party size the set-up offers the tutorial: two heroes act twice a round, more once each.
TEST_F(TutorialPlayTest, ANewPlayerIsWalkedThroughARoundByTapsAndReachesTheFirstMission) {
    for (const int players : {2, 3, 4}) {
        SCOPED_TRACE(std::to_string(players) + " players");
        if (players > 2) {
            TearDown();
            SetUp();
        }
        ASSERT_NO_FATAL_FAILURE(StartTutorialByTaps(players));
        KX_MissionModel* drill = KX_GameController::CurrentMissionModel();
        ASSERT_TRUE(drill);
        EXPECT_EQ(drill->Id(), 3000);
        ASSERT_EQ(KX_GameData::Players()->size(), static_cast<size_t>(players)) << "the tutorial's party";
        EXPECT_EQ(Hero(0).RemainingActivation(), players == 2 ? 2 : 1);

        // The tour of the HUD, each part pointed at.
        ASSERT_NO_FATAL_FAILURE(Continue("TUTORIAL_3000_WELCOME"));
        EXPECT_TRUE(KX_GameData::GlobalVariables()->IsTutorial());
        ASSERT_TRUE(UntilTutorial("TUTORIAL_3000_HEROES"));
        EXPECT_EQ(Arrows(), 1);
        ASSERT_NO_FATAL_FAILURE(Continue("TUTORIAL_3000_HEROES"));
        ASSERT_NO_FATAL_FAILURE(Continue("TUTORIAL_3000_ENEMIES"));
        EXPECT_EQ(Hub().LogPage->CurrentObjectiveText(), Platform::Localization::Get("TUTORIAL_3000_OBJECTIVE"));

        // An activation: only the heroes take taps.
        ASSERT_NO_FATAL_FAILURE(Continue("TUTORIAL_3000_ACTIVATE"));
        EXPECT_EQ(Arrows(), 1) << "the arrow stays on the hero";
        EXPECT_FALSE(TrainingOpens()) << "the training page is not the lesson";
        const int activations = Hero(0).RemainingActivation();
        ASSERT_NO_FATAL_FAILURE(TapAt(HeroView(0)));
        ASSERT_TRUE(Shown(Heroes() + "ConfirmDrawer/Confirm"));
        ASSERT_NO_FATAL_FAILURE(TapAt(Heroes() + "ConfirmDrawer/Confirm"));
        EXPECT_EQ(Hero(0).RemainingActivation(), activations - 1);

        // The enemy card, and a wound while it is up: its Finish waits for the wound.
        ASSERT_NO_FATAL_FAILURE(Continue("TUTORIAL_3000_ENEMY_TURN"));
        ASSERT_NO_FATAL_FAILURE(Continue("TUTORIAL_3000_CARD"));
        ASSERT_TRUE(Engine().IsRunning() && Hub().EnemyActivationPopup->IsVisible());
        ASSERT_NO_FATAL_FAILURE(Continue("TUTORIAL_3000_WOUND"));
        ASSERT_TRUE(TapOnScreen(Hub().EnemyActivationPopup->ButtonFinish.Get(), 60));
        EXPECT_TRUE(Engine().IsRunning()) << "Finish is refused until the wound";
        ASSERT_NO_FATAL_FAILURE(TapAt(HeroView(0)));
        ASSERT_TRUE(Shown(Heroes() + "InfoDrawer/Wound"));
        ASSERT_NO_FATAL_FAILURE(TapAt(Heroes() + "InfoDrawer/Wound"));
        ASSERT_NO_FATAL_FAILURE(TapAt(kInterrupt + "Buttons/Confirm"));
        EXPECT_EQ(Hero(0).Status(), KX_Hero::HeroStatus::Wounded);
        ASSERT_NO_FATAL_FAILURE(Continue("TUTORIAL_3000_WOUNDED"));
        EXPECT_FALSE(TrainingOpens());
        ASSERT_TRUE(TapOnScreen(Hub().EnemyActivationPopup->ButtonFinish.Get(), 90));

        // The card's end brings the second hero's lesson; that hero ends the round, and the next
        // round's start closes the drill.
        ASSERT_NO_FATAL_FAILURE(Continue("TUTORIAL_3000_LAST_HERO"));
        ASSERT_TRUE(Rt().StepUntil([] { return !Engine().IsRunning(); }, 300)) << "the card ends on its Finish";
        // The rest of the round, the second hero first: every activation the party has left, and a
        // card confirmed whenever one comes up.
        for (int turn = 0; turn < 12 && KX_GameData::GlobalVariables()->Round() == 1; ++turn) {
            if (Engine().IsRunning() && Hub().EnemyActivationPopup->IsVisible()) {
                ASSERT_TRUE(TapOnScreen(Hub().EnemyActivationPopup->ButtonFinish.Get(), 90));
                continue;
            }
            int seat = 0;
            for (int other = players - 1; other > 0; --other)
                if (Hero(other).RemainingActivation() > 0) seat = other;
            ASSERT_GT(Hero(seat).RemainingActivation(), 0) << "the round is not over, yet no hero has an activation left";
            ASSERT_NO_FATAL_FAILURE(TapAt(HeroView(seat)));
            // A tap on the hero still selected from its last activation only unselects it.
            if (!Shown(Heroes() + "ConfirmDrawer/Confirm")) ASSERT_NO_FATAL_FAILURE(TapAt(HeroView(seat)));
            ASSERT_TRUE(Shown(Heroes() + "ConfirmDrawer/Confirm")) << "seat " << seat << ", turn " << turn;
            ASSERT_NO_FATAL_FAILURE(TapAt(Heroes() + "ConfirmDrawer/Confirm", 3.0));
        }
        ASSERT_TRUE(UntilTutorial("TUTORIAL_3000_ROUND_OVER"));
        EXPECT_EQ(KX_GameData::GlobalVariables()->Round(), 2);
        ASSERT_NO_FATAL_FAILURE(Continue("TUTORIAL_3000_ROUND_OVER"));

        auto* reward = Rt().FindObjectOfType<KX_RewardDialog>(true);
        ASSERT_TRUE(reward);
        ASSERT_TRUE(Rt().StepUntil([reward] { return reward->Object().ActiveInHierarchy() && !reward->IsRevealing(); }, 900));
        EXPECT_TRUE(reward->WasVictory());
        EXPECT_FALSE(KX_GameData::GlobalVariables()->IsTutorial()) << "the campaign goes on without the gates";
        EXPECT_EQ(Arrows(), 0);
        TapScreen();
        ASSERT_TRUE(RunTransition());
        ASSERT_TRUE(Rt().StepUntil([] { return KX_LevelLoader::CurrentScene() == Scene::WorldMap && !KX_LevelLoader::IsLoading(); }, 1200));
        KX_Campaign* campaign = KX_CampaignSerializer::FindCampaign();
        ASSERT_TRUE(campaign);
        EXPECT_EQ(campaign->CompletedMissionIds, std::vector<int>{3000});
        ASSERT_TRUE(Rt().StepUntil([campaign] {
            for (const auto& m : campaign->CurrentMissions)
                if (m && m->Id() == 3001) return true;
            return false;
        }, 600)) << "the map offers the campaign's first mission" << [campaign] { std::string o; for (auto* m : campaign->CurrentMissions) o += " " + std::to_string(m ? m->Id() : -1); return o; }()
          << " act=" << campaign->Object().GetComponent<Platform::StateMachineComponent>()->Machine()->ActiveStateName();
        EXPECT_TRUE(Hub().CanClickElement(UI_Element::CampaignLocation)) << "no gate is left";
        EXPECT_EQ(Faults(), std::vector<std::string>{});
    }
}

// The drill's state is no campaign state: whether the players save and quit through the menu or
// the app is closed in the middle of it, the slot loads at the drill's start, which begins again
// with unhurt heroes and its first lesson, gated as before.
TEST_F(TutorialPlayTest, ASaveInTheMiddleOfTheDrillLoadsAtItsStart) {
    for (const bool throughTheMenu : {true, false}) {
        SCOPED_TRACE(throughTheMenu ? "saved and quit through the menu" : "the app closed");
        if (!throughTheMenu) {
            TearDown();
            SetUp();
        }
        ASSERT_NO_FATAL_FAILURE(StartTutorialByTaps());
        ASSERT_NO_FATAL_FAILURE(Continue("TUTORIAL_3000_WELCOME"));
        ASSERT_NO_FATAL_FAILURE(Continue("TUTORIAL_3000_HEROES"));
        ASSERT_NO_FATAL_FAILURE(Continue("TUTORIAL_3000_ENEMIES"));
        ASSERT_NO_FATAL_FAILURE(Continue("TUTORIAL_3000_ACTIVATE"));
        ASSERT_NO_FATAL_FAILURE(TapAt(HeroView(0)));
        ASSERT_NO_FATAL_FAILURE(TapAt(Heroes() + "ConfirmDrawer/Confirm"));
        ASSERT_NO_FATAL_FAILURE(Continue("TUTORIAL_3000_ENEMY_TURN"));
        ASSERT_NO_FATAL_FAILURE(Continue("TUTORIAL_3000_CARD"));
        ASSERT_NO_FATAL_FAILURE(Continue("TUTORIAL_3000_WOUND"));
        ASSERT_NO_FATAL_FAILURE(TapAt(HeroView(0)));
        ASSERT_NO_FATAL_FAILURE(TapAt(Heroes() + "InfoDrawer/Wound"));
        ASSERT_NO_FATAL_FAILURE(TapAt(kInterrupt + "Buttons/Confirm"));
        ASSERT_EQ(Hero(0).Status(), KX_Hero::HeroStatus::Wounded);
        ASSERT_NO_FATAL_FAILURE(Continue("TUTORIAL_3000_WOUNDED"));
        ASSERT_TRUE(TapOnScreen(Hub().EnemyActivationPopup->ButtonFinish.Get(), 90));
        ASSERT_NO_FATAL_FAILURE(Continue("TUTORIAL_3000_LAST_HERO"));
        ASSERT_TRUE(Rt().StepUntil([] { return !Engine().IsRunning(); }, 300));
        // The second hero's activation lifts the last gate; the round is not over yet.
        ASSERT_NO_FATAL_FAILURE(TapAt(HeroView(1)));
        ASSERT_NO_FATAL_FAILURE(TapAt(Heroes() + "ConfirmDrawer/Confirm", 3.0));
        ASSERT_EQ(KX_GameData::GlobalVariables()->Round(), 1);

        if (throughTheMenu) {
            ASSERT_TRUE(Rt().StepUntil([] { return ReachesInterface(*Hub().ButtonMenu); }, 1200)) << "the menu button stays covered";
            Tap(Hub().ButtonMenu.Get());
            ASSERT_TRUE(Hub().MenuPage->IsVisible()) << "the drill lets the players reach the menu";
            ASSERT_TRUE(Rt().StepUntil([] { return ReachesInterface(*Hub().MenuPage->ButtonSaveQuit); }, 300)) << "save and quit stays covered";
            Tap(Hub().MenuPage->ButtonSaveQuit.Get());
            ASSERT_TRUE(RunTransition());
            ASSERT_EQ(KX_LevelLoader::CurrentScene(), Scene::Titlescreen);
        } else {
            RestartApp();
        }
        ASSERT_NO_FATAL_FAILURE(LoadSlotByTaps(0));
        ASSERT_EQ(KX_LevelLoader::CurrentScene(), Scene::Game) << "the drill, not the world map";
        KX_MissionModel* drill = KX_GameController::CurrentMissionModel();
        ASSERT_TRUE(drill);
        EXPECT_EQ(drill->Id(), 3000);
        ASSERT_NO_FATAL_FAILURE(Continue("TUTORIAL_3000_WELCOME"));
        EXPECT_TRUE(KX_GameData::GlobalVariables()->IsTutorial());
        EXPECT_EQ(KX_GameData::GlobalVariables()->Round(), 0) << "the tour comes before the first round";
        for (int seat = 0; seat < 2; ++seat) {
            EXPECT_NE(Hero(seat).Status(), KX_Hero::HeroStatus::Wounded) << seat;
            EXPECT_EQ(Hero(seat).RemainingActivation(), 2) << seat;
        }
        ASSERT_TRUE(UntilTutorial("TUTORIAL_3000_HEROES"));
        EXPECT_EQ(Arrows(), 1);
        ASSERT_NO_FATAL_FAILURE(Continue("TUTORIAL_3000_HEROES"));
        ASSERT_NO_FATAL_FAILURE(Continue("TUTORIAL_3000_ENEMIES"));
        ASSERT_NO_FATAL_FAILURE(Continue("TUTORIAL_3000_ACTIVATE"));
        EXPECT_FALSE(TrainingOpens()) << "the activation lesson is gated again";
        EXPECT_EQ(KX_GameController::Existing()->CurrentMission()->EnemiesInPlay.size(), 1u) << "one group, deployed once";
        EXPECT_EQ(Faults(), std::vector<std::string>{});
    }
}

// The training page on the bundled content, used by taps in a mission: skills are learned level by
// level under the campaign's skill cap and written to the hero at once, a learned skill stays in a
// mission, continuing with a hero still under the cap names the hero, and a reset asks first at
// any difficulty but Normal.

#include <gtest/gtest.h>

#include "app/BootedAppTest.h"
#include "engine/KX_GameController.h"
#include "ingame/KX_InventoryItemMiniView.h"
#include "ingame/KX_SkillsPageController.h"
#include "ingame/KX_UI_Game.h"
#include "platform/widgets/InterfaceCamera.h"

namespace {

using namespace AppTests;
using Platform::SceneObject;

class TrainingPageTest : public BootedAppTest {
protected:
    static KX_UI_Game* Hub() { return KX_UI_Game::Existing(); }
    static KX_SkillsPageController* Page() { return Hub()->SkillsPage.Get(); }
    static GameFsmVariables& Globals() { return *KX_GameData::GlobalVariables(); }
    static KX_Player& Seat(int seat) { return *(*KX_GameData::Players())[static_cast<size_t>(seat)]; }
    static std::vector<int> Equipped(int seat) { return Seat(seat).EquippedSkills.value_or(std::vector<int>{}); }
    static bool Shown(const Platform::Component* c) { return c && c->Object().ActiveInHierarchy(); }
    static bool Shown(const SceneObject* o) { return o && o->ActiveInHierarchy(); }
    static KX_SkillMiniView* Skill(int k) { return Page()->ClassSkillMiniViews[static_cast<size_t>(k)].Get(); }
    // Which of the hero's eight skills the page offers to learn.
    static std::vector<bool> Learnable() {
        std::vector<bool> learnable;
        for (int k = 0; k < 8; ++k) learnable.push_back(Skill(k)->CanLearn);
        return learnable;
    }

    // A new game by taps in its first mission (the raid's begun from its map), the set-up played,
    // the campaign's cap at `cap`, and the training page opened from the HUD.
    // CAM_1 has a tutorial and is played at Normal; the raid can be set up at Hard.
    void OpenTrainingInMission(bool hard, int cap) {
        NewGameByTaps game;
        game.hard = hard;
        if (hard) game.campaignId = "RAID_1";
        ASSERT_NO_FATAL_FAILURE(StartNewGameByTaps(game));
        if (hard) ASSERT_NO_FATAL_FAILURE(BeginMissionFromMapByTaps(41));
        ASSERT_EQ(KX_LevelLoader::CurrentScene(), Scene::Game);
        ASSERT_TRUE(PlaySetUp());
        Globals().SetMaxSkillLevel(cap);
        ASSERT_TRUE(Rt().StepUntil([] { return ReachesInterface(*Hub()->ButtonTraining); }, 1200)) << "the training button stays covered";
        Tap(Hub()->ButtonTraining.Get());
        RunSeconds(0.5);
        ASSERT_TRUE(Page()->IsVisible());
        ASSERT_EQ(Hub()->CurrentPage(), GamePageType::Skills);
    }
};

TEST_F(TrainingPageTest, SkillsAreLearnedLevelByLevelUnderTheCapAndTheHeroUnderItIsNamed) {
    ASSERT_NO_FATAL_FAILURE(OpenTrainingInMission(false, 2));
    EXPECT_EQ(Page()->SelectedHeroIndex(), 0);
    EXPECT_EQ(Page()->LabelClassName->Text(), Platform::Localization::Get("HERO_KAEL_NAME"));
    EXPECT_TRUE(Shown(Page()->HeroMiniViews[1].Get()));
    EXPECT_FALSE(Shown(Page()->HeroMiniViews[2].Get())) << "a view per seat";
    EXPECT_TRUE(Shown(Page()->HeroMiniViews[0]->SkillReminder.Get())) << "nothing learned under a cap of 2";
    // Cap 2, nothing learned: the two level-1 skills only.
    EXPECT_EQ(Learnable(), (std::vector<bool>{true, true, false, false, false, false, false, false}));
    EXPECT_EQ(Skill(0)->SkillName->Text(), Platform::Localization::Get("SKILL_KAEL_1"));

    // One level-1 skill opens the other one and both of level 2.
    Tap(Skill(0));
    EXPECT_EQ(Equipped(0), std::vector<int>{101}) << "a tap writes the hero's skills at once";
    EXPECT_TRUE(Skill(0)->IsLearned);
    EXPECT_EQ(Skill(0)->GetComponent<Platform::SpriteWidget>()->SpriteName(), "Border_box_9");
    EXPECT_EQ(Learnable(), (std::vector<bool>{false, true, true, true, false, false, false, false}));
    Tap(Skill(2));
    EXPECT_EQ(Equipped(0), (std::vector<int>{101, 103}));
    EXPECT_EQ(Learnable(), std::vector<bool>(8, false)) << "the cap is reached";
    EXPECT_FALSE(Shown(Page()->HeroMiniViews[0]->SkillReminder.Get()));
    // A level-3 skill lies above the cap: a tap does nothing.
    Tap(Skill(4));
    EXPECT_EQ(Equipped(0), (std::vector<int>{101, 103}));

    // In a mission a learned skill stays.
    _log.Clear();
    Tap(Skill(0));
    EXPECT_EQ(Equipped(0), (std::vector<int>{101, 103}));
    EXPECT_TRUE(_log.Contains("Cannot unlearn skills during a mission!"));
    _log.Clear();

    // Continue with the second hero still under the cap: the page names that hero.
    Tap(Page()->ButtonContinue.Get());
    RunSeconds(0.5);
    EXPECT_EQ(Page()->SelectedHeroIndex(), 1);
    EXPECT_EQ(Page()->LabelClassName->Text(), Platform::Localization::Get("HERO_SERA_NAME"));
    ASSERT_TRUE(Shown(Page()->DialogError.Get()));
    EXPECT_EQ(Page()->DialogError->LabelErrorMessage->GetComponent<Platform::Label>()->Text(), "This hero can still learn a skill.");
    EXPECT_TRUE(Page()->IsVisible());
    Tap(Page()->DialogError->Object().FindChild("ButtonClose"));
    RunSeconds(0.5);
    EXPECT_FALSE(Shown(Page()->DialogError.Get()));

    // Closing leaves the page and lights the training button while a hero can still learn.
    Tap(Page()->ButtonClose.Get());
    RunSeconds(0.5);
    EXPECT_FALSE(Page()->IsVisible());
    EXPECT_EQ(Hub()->CurrentPage(), GamePageType::None);
    EXPECT_TRUE(Page()->ButtonHighlight->ActiveInHierarchy());
    EXPECT_EQ(Equipped(0), (std::vector<int>{101, 103}));
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(TrainingPageTest, AResetClearsAtOnceAtNormalAndAsksFirstAtHard) {
    for (bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "Hard" : "Normal");
        if (hard) RestartApp();
        ASSERT_NO_FATAL_FAILURE(OpenTrainingInMission(hard, 1));
        ASSERT_EQ(KX_GameData::Game()->SerializedGame->CampaignDifficulty, hard ? 1 : 0);
        Tap(Skill(1));
        ASSERT_EQ(Equipped(0), std::vector<int>{102});
        QRN::Common::UICancelConfirmDialog* question = Page()->DialogResetConfirmation.Get();
        Tap(Page()->ButtonReset.Get());
        RunSeconds(0.5);
        if (hard) {
            ASSERT_TRUE(Shown(question)) << "asks first";
            EXPECT_EQ(question->LabelMessage->GetComponent<Platform::Label>()->Text(), Platform::Localization::Get("UI_WARNING_SKILL_RESET"));
            EXPECT_EQ(Equipped(0), std::vector<int>{102});
            Tap(question->Object().FindChild("ButtonCancel"));
            RunSeconds(0.5);
            EXPECT_EQ(Equipped(0), std::vector<int>{102}) << "cancelled: kept";
            Tap(Page()->ButtonReset.Get());
            RunSeconds(0.5);
            Tap(question->Object().FindChild("ButtonConfirm"));
            RunSeconds(0.5);
        }
        EXPECT_FALSE(Shown(question));
        EXPECT_TRUE(Equipped(0).empty());
        EXPECT_FALSE(Skill(1)->IsLearned);
        EXPECT_EQ(Learnable(), (std::vector<bool>{true, true, false, false, false, false, false, false}));
    }
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// A replacement skill opens its dialog instead of being learned: in a mission its button learns it
// while it can be learned and is gone once it is; the personal items page by the views' count,
// without repeats and without ids that name no item.
TEST_F(TrainingPageTest, AReplacementSkillIsLearnedThroughItsDialogAndPersonalItemsPage) {
    ASSERT_NO_FATAL_FAILURE(OpenTrainingInMission(false, 4));
    for (int k : {0, 2, 4}) Tap(Skill(k));
    ASSERT_EQ(Equipped(0), (std::vector<int>{101, 103, 105}));
    ASSERT_TRUE(Skill(7)->CanLearn);
    ASSERT_TRUE(Shown(Skill(7)->SpriteInfo.Get())) << "the replacement skill shows its mark";

    auto* dialog = Page()->ReplacementSkillDialog.Get();
    Tap(Skill(7));
    RunSeconds(0.5);
    ASSERT_TRUE(Shown(dialog));
    EXPECT_EQ(Equipped(0), (std::vector<int>{101, 103, 105})) << "the tap opens the dialog, it learns nothing";
    EXPECT_EQ(Page()->ReplacementSkillTitle->Text(), Platform::Localization::Get("SKILL_KAEL_8"));
    EXPECT_EQ(Page()->ReplacementSkillDescription->Text(), Platform::Localization::Get("SKILL_KAEL_8_REPLACES"));
    ASSERT_TRUE(Shown(Page()->ReplacementSkillButton.Get()));
    EXPECT_EQ(Page()->ReplacementSkillButtonLabel->Text(), Platform::Localization::Get("UI_GAIN"));
    Tap(Page()->ReplacementSkillButton.Get());
    RunSeconds(0.5);
    EXPECT_FALSE(Shown(dialog));
    EXPECT_EQ(Equipped(0), (std::vector<int>{101, 103, 105, 108}));
    EXPECT_TRUE(Skill(7)->IsLearned);

    // Learned, in a mission: the dialog tells what it replaces and offers nothing.
    Tap(Skill(7));
    RunSeconds(0.5);
    ASSERT_TRUE(Shown(dialog));
    EXPECT_FALSE(Shown(Page()->ReplacementSkillButton.Get()));
    Tap(Page()->ReplacementSkillCloseButton.Get());
    RunSeconds(0.5);
    EXPECT_FALSE(Shown(dialog));
    EXPECT_EQ(Equipped(0), (std::vector<int>{101, 103, 105, 108}));

    // Personal items: the two starting items, then the reward items (a repeat and an unknown id
    // skipped), two views at a time.
    Seat(0).RewardSkills = std::vector<int>{12, 1010, 99999};
    Tap(Page()->ButtonClose.Get());
    RunSeconds(0.5);
    Tap(Hub()->ButtonTraining.Get());
    RunSeconds(0.5);
    ASSERT_TRUE(Page()->IsVisible());
    auto ids = [] {
        std::vector<int> out;
        for (const KX_InventoryItemModel* item : Page()->CurrentPersonalInventory()) out.push_back(item->Id());
        return out;
    };
    auto shown = [] {
        std::vector<int> out;
        for (const auto& view : Page()->PersonalInventoryMiniViews)
            out.push_back(Shown(view.Get()) && view->Model() ? view->Model()->Id() : -1);
        return out;
    };
    EXPECT_EQ(ids(), (std::vector<int>{1010, 1011, 12}));
    EXPECT_EQ(shown(), (std::vector<int>{1010, 1011}));
    EXPECT_FALSE(Shown(Page()->ButtonPersonalInventoryUp.Get()));
    ASSERT_TRUE(Shown(Page()->ButtonPersonalInventoryDown.Get()));
    Tap(Page()->ButtonPersonalInventoryDown.Get());
    RunSeconds(0.2);
    EXPECT_EQ(shown(), (std::vector<int>{12, -1}));
    EXPECT_FALSE(Shown(Page()->ButtonPersonalInventoryDown.Get()));
    ASSERT_TRUE(Shown(Page()->ButtonPersonalInventoryUp.Get()));
    Tap(Page()->ButtonPersonalInventoryUp.Get());
    RunSeconds(0.2);
    EXPECT_EQ(shown(), (std::vector<int>{1010, 1011}));
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

} // namespace

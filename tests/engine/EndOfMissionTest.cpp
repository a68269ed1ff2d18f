// The end of the mission: credits, the fame bonuses for the round and the heroes standing, the
// item currency and reward items, the allies' promotions and clean-up, blocked rewards, the finale,
// and a second end that must not pay again nor let the round go on.

#include <gtest/gtest.h>

#include "engine/MissionTestSupport.h"
#include "frontend/KX_RewardDialog.h"
#include "ingame/KX_LogPageController.h"
#include "ingame/KX_UI_Game.h"
#include "ui/UILocalizationPacket.h"
#include "platform/widgets/Label.h"

using namespace MissionTests;

namespace {

// Ends missions through the controller's EndGame() and checks what the party gains and what state
// is left behind. A test places or begins a mission, sets its model and the running totals, ends
// it, and lets time pass with RunSeconds(), since the end and the rounds go on over several
// frames. Payments are measured as differences between the global values before and after, because
// the totals carry over from one mission to the next. The later tests end a mission twice, in the
// middle of a round, or leave its scene, and then watch for routines that go on when they should
// have stopped.
class EndOfMissionTest : public MissionTest {
protected:
    // What the end paid, read off the globals and the party.
    struct Paid {
        int credits = 0;
        int fame = 0;
        int currency = 0; // the balance's gain before the reward items were bought with it
    };
    Paid EndAndMeasure(bool victory) {
        const int gold = Globals().PartyGold(), fame = Globals().Fame(), balance = Globals().ItemCurrencyBalance();
        const size_t items = KX_GameData::GroupItems()->size();
        _controller->EndGame(victory);
        RunSeconds(0.5);
        // The end also spends item currency on reward items, so the balance alone would show too
        // little. Items past the old list size are the new ones, and adding their cost back gives
        // the gain: with 400 gained and items for 300 bought, the balance rises by 100, and 100 +
        // 300 = 400. This relies on new items being appended and none being removed meanwhile.
        int spent = 0;
        for (size_t i = items; i < KX_GameData::GroupItems()->size(); ++i) spent += (*KX_GameData::GroupItems())[i]->CostFame;
        return {Globals().PartyGold() - gold, Globals().Fame() - fame, Globals().ItemCurrencyBalance() + spent - balance};
    }
};

} // namespace

TEST_F(EndOfMissionTest, CreditsFameAndItemCurrency) {
    struct Case {
        const char* name;
        int players;
        bool victory;
        int parRound, round, notStanding, missionFame;
        int fame, currency;
    };
    // Par fame 100; reward credits 30; victory credits 7 per hero.
    const Case cases[] = {
        {"round 6 of 8, four standing", 4, true, 8, 6, 0, 100, 25 + 25, 400},
        {"round 7 of 8: 12.5 rounds to even", 4, true, 8, 7, 0, 100, 12 + 25, 400},
        {"round 9 of 8", 4, true, 8, 9, 0, 100, 0 + 25, 400},
        {"no par round", 4, true, 0, 1, 0, 100, 0 + 25, 400},
        {"one of four wounded", 4, true, 8, 9, 1, 100, 0 + 20, 400},
        {"three players, none standing: 2.5 truncated", 3, true, 8, 9, 3, 150, 0 + 2, 375},
        {"three players, no mission fame", 3, true, 8, 9, 3, 0, 2, 300},
        {"two players, one standing: 12.5 truncated", 2, true, 8, 5, 1, 50, 25 + 12, 150},
        {"defeat", 4, false, 8, 6, 0, 100, 0, 400},
    };
    for (const Case& c : cases) {
        Place(c.players);
        // The cases run one after another on the same controller and campaign, so every value that
        // enters the payment is set again here and nothing is inherited from the case before.
        _mission->Model->ParFame = 100;
        _mission->Model->ParRound = c.parRound;
        _mission->Model->CreditsAwardedPerHeroOnVictory = 7;
        _mission->Model->BlockEndMissionRewards = false;
        _mission->Model->IsFinale = false;
        _mission->CurrentRewardCredits = 30;
        Globals().SetRound(c.round);
        Globals().SetMissionFame(c.missionFame);
        // The wounded are taken from seat 0 upwards, so in those cases hero 0 is among them, and
        // finding him Normal after the end shows that the status was reset.
        for (int seat = 0; seat < c.notStanding; ++seat) Hero(seat).SetStatus(Status::Wounded);
        auto& campaign = *KX_GameData::Game()->SerializedGame->CampaignData;
        // The campaign's tallies grow over the cases, so their earlier values are kept and
        // subtracted.
        const int won = campaign.MissionWon, lost = campaign.MissionLost;

        const Paid paid = EndAndMeasure(c.victory);
        // The reward credits are paid after a defeat as well; the victory credits come on top per
        // hero. With four players a victory pays 30 + 7 * 4 = 58, with two 30 + 14 = 44, and a
        // defeat pays 30.
        EXPECT_EQ(paid.credits, 30 + (c.victory ? 7 * c.players : 0)) << c.name;
        EXPECT_EQ(paid.fame, c.fame) << c.name;
        EXPECT_EQ(paid.currency, c.currency) << c.name;
        EXPECT_EQ(campaign.MissionWon - won, c.victory ? 1 : 0) << c.name;
        EXPECT_EQ(campaign.MissionLost - lost, c.victory ? 0 : 1) << c.name;
        EXPECT_EQ(Heard(c.victory ? "Victories" : "Failures"), 1) << c.name;
        EXPECT_EQ(Hero(0).Status(), Status::Normal) << "the party's mission state is reset";
        EXPECT_EQ(Globals().Round(), GameFsmVariables::GetDefaultFsmIntValue("Round")) << c.name;
    }
}

TEST_F(EndOfMissionTest, ASecondEndPaysNothing) {
    Place(2);
    _mission->Model->BlockEndMissionRewards = false;
    _mission->CurrentRewardCredits = 40;
    const int gold = Globals().PartyGold();
    _controller->EndGame(true);
    // The second call comes before any frame has run, so it meets an end that has only begun. The
    // third, further down, comes after the payment and reports a defeat, which must neither pay
    // nor turn the counted victory into a failure.
    _controller->EndGame(true);
    RunSeconds(0.5);
    _controller->EndGame(false);
    RunSeconds(0.5);
    EXPECT_EQ(Globals().PartyGold() - gold, 40 + 2 * _mission->Model->CreditsAwardedPerHeroOnVictory);
    EXPECT_EQ(Heard("Victories"), 1);
    EXPECT_EQ(Heard("Failures"), 0);
    EXPECT_EQ(KX_GameData::Game()->SerializedGame->CampaignData->MissionWon, 1);
}

TEST_F(EndOfMissionTest, AnEndDuringTheEndOfRoundStopsTheRound) {
    Begin(2);
    const int round = Globals().Round();
    const int starts = Heard("RoundStarts");
    // The saved game is read before the round ends so that it can be compared afterwards; the end
    // of a round that ran to its finish would save again.
    const auto savedBefore = KX_GameData::ReadFromDisk(0, false);
    ASSERT_TRUE(savedBefore);
    _controller->EndRound(false, false, false, false, false, false);
    RunSeconds(0.2);
    // EndRound() has been at work for 0.2 s and is not done. The 4 s that follow are as long as
    // the next test gives a whole end of round, so a round that had survived would have started by
    // then.
    _controller->EndGame(true);
    RunSeconds(4.0);
    EXPECT_EQ(Heard("Victories"), 1);
    EXPECT_EQ(Heard("RoundStarts"), starts) << "no round starts after the end";
    EXPECT_EQ(Globals().Round(), GameFsmVariables::GetDefaultFsmIntValue("Round")) << "reset, and never advanced";
    // Tells the two outcomes apart: should the default round number happen to equal the advanced
    // one, the check above would pass even if the round had gone on.
    EXPECT_NE(round + 1, Globals().Round());
    EXPECT_FALSE(_controller->CurrentPerils()[0]);
    const auto savedAfter = KX_GameData::ReadFromDisk(0, false);
    ASSERT_TRUE(savedAfter);
    EXPECT_EQ(savedAfter->IsMidGameSave, savedBefore->IsMidGameSave) << "nothing saved after the rewards";

    // The hand-back of an enemy activation that ends now moves nothing on either.
    const int activations = Heard("Activations");
    // Both ways in which an activation can report itself done are used after the end. Together
    // they add exactly one heard activation, and neither may bring the round to its end again.
    _controller->StartCoroutine(_controller->OnEnemyActivationFinished());
    _controller->OnHeroActivationStatusChanged(true);
    RunSeconds(4.0);
    EXPECT_EQ(Heard("RoundStarts"), starts);
    EXPECT_EQ(Heard("Activations"), activations + 1) << "the quest still hears the report";
}

// The controller stays for the whole campaign: a mission that ended or was left in the middle of
// its round must neither hold the next mission's rounds nor go on with its own round.
TEST_F(EndOfMissionTest, AMissionStoppedInItsRoundLeavesTheNextMissionsRoundsFree) {
    // The stops differ in what is still pending when the mission goes: an end of round cut short
    // by EndGame(), an end of round cut short by the scene's removal, or the wait for the quest
    // before the end of round has begun.
    enum class Stop { EndedInItsEndOfRound, LeftInItsEndOfRound, LeftWhileTheQuestHearsTheLastActivation };
    struct Case {
        const char* name;
        Stop stop;
    };
    const Case cases[] = {{"ended in its end of round", Stop::EndedInItsEndOfRound},
                          {"left in its end of round", Stop::LeftInItsEndOfRound},
                          {"left while the quest hears the last activation", Stop::LeftWhileTheQuestHearsTheLastActivation}};
    for (const Case& c : cases) {
        Begin(2);
        const auto savedBefore = KX_GameData::ReadFromDisk(0, false);
        ASSERT_TRUE(savedBefore);
        const int round = Globals().Round();
        if (c.stop == Stop::LeftWhileTheQuestHearsTheLastActivation) {
            _mission->FSMQuest->Machine()->Variables().FindFloat("ActivationDelay")->Value = 1.5f;
            // The quest takes 1.5 s over each activation; the scene is left during the last one's.
            for (int i = 0; i < 4; ++i) {
                if (i > 0) RunSeconds(1.6);
                ASSERT_TRUE(Hero(i % 2).Activate()) << c.name;
            }
        } else {
            _controller->EndRound(false, false, false, false, false, false);
        }
        RunSeconds(0.2);
        if (c.stop == Stop::EndedInItsEndOfRound) {
            _controller->EndGame(true);
            RunSeconds(0.5);
        }
        Platform::DestroyImmediate(_mission->ObjectPtr()); // the mission scene is left
        RunSeconds(4.0);
        // The ended mission is left out because EndGame() puts the round back to its default, so
        // its number need not match the one noted at the start of the case.
        if (c.stop != Stop::EndedInItsEndOfRound) {
            EXPECT_EQ(Globals().Round(), round) << c.name << ": the left mission's round does not advance";
            const auto savedAfter = KX_GameData::ReadFromDisk(0, false);
            ASSERT_TRUE(savedAfter);
            EXPECT_EQ(savedAfter->IsMidGameSave, savedBefore->IsMidGameSave) << c.name << ": nor is it saved";
        }

        PlaceBoard()->BeginQuest();
        // Gives the new quest time to open before the round starts are counted. Otherwise the
        // start of its first round could be taken for the one that EndRound() has to bring.
        RunSeconds(3.0);
        const int starts = Heard("RoundStarts");
        _controller->EndRound(false, false, false, false, false, false);
        RunSeconds(4.0);
        EXPECT_EQ(Heard("RoundStarts"), starts + 1) << c.name << ": the next mission's round ends";
    }
}

TEST_F(EndOfMissionTest, BlockedRewardsPayNothing) {
    Place(2);
    // The block covers everything the end pays, including the 40 reward credits that even a defeat
    // would pay otherwise. Only the campaign's count of won missions goes on.
    _mission->Model->BlockEndMissionRewards = true;
    _mission->CurrentRewardCredits = 40;
    const Paid paid = EndAndMeasure(true);
    EXPECT_EQ(paid.credits, 0);
    EXPECT_EQ(paid.fame, 0);
    EXPECT_EQ(paid.currency, 0);
    EXPECT_EQ(KX_GameData::Game()->SerializedGame->CampaignData->MissionWon, 1) << "still counted";
}

TEST_F(EndOfMissionTest, AlliesArePromotedExtendedOrSentHome) {
    Place(2);
    _mission->Model->BlockEndMissionRewards = false;
    _mission->Model->IsFinale = false;
    KX_AllyModel* regular = KX_UserCollectionManager::GetAlly(3, false);
    KX_AllyModel* elite = KX_UserCollectionManager::GetAlly(4, false);
    KX_AllyModel* extended = KX_UserCollectionManager::GetAlly(2, false);
    KX_AllyModel* spent = KX_UserCollectionManager::GetAlly(1, false);
    ASSERT_TRUE(elite->IsElite && !regular->IsElite);
    auto& owned = KX_UserCollectionManager::GetAllies(true);
    // The promotion can only end in the elite model if the collection holds it, so it is added
    // when the fixture's collection does not. The guard keeps it from being listed twice.
    if (std::find(owned.begin(), owned.end(), elite) == owned.end()) owned.push_back(elite);
    elite->NameKey = regular->NameKey; // the elite version of the same ally

    // Three allies for three outcomes: one with no uses left and no extension, one with an
    // extension and a use left, and one with no uses left that is not taken along. The first two
    // join the mission below; the third only belongs to the party, and its count of 0 is what
    // removes it.
    auto promoted = std::make_shared<KX_Ally>(regular, 0, 0, false);
    promoted->SetUseCount(0);
    auto extension = std::make_shared<KX_Ally>(extended, 0, 0, true);
    extension->SetUseCount(1);
    auto used = std::make_shared<KX_Ally>(spent, 0, 0, false);
    used->SetUseCount(0);
    for (const auto& ally : {promoted, extension, used}) KX_GameData::AddAllyToAssets(ally);
    KX_GameData::AddAllyToMission(promoted);
    KX_GameData::AddAllyToMission(extension);
    EndAndMeasure(true);

    std::vector<KX_AllyModel*> party;
    for (const auto& ally : *KX_GameData::Allies()) party.push_back(ally->Model());
    // The order matters: the promoted ally leaves its place and its elite version is appended, so
    // the extended ally moves to the front. The back() below depends on this.
    EXPECT_EQ(party, (std::vector<KX_AllyModel*>{extended, elite})) << "the promoted one replaced, the spent one gone";
    const auto& replacement = KX_GameData::Allies()->back();
    EXPECT_EQ(replacement->UseCount(), 1) << "an unused count of 0 becomes 1";
    EXPECT_FALSE(replacement->HasExtension()) << "an elite ally never keeps an extension";
    // The extension is turned into a use: the count goes from 1 to 2 and the flag is cleared. The
    // ally object itself is changed, which is why the test's own pointer shows it.
    EXPECT_EQ(extension->UseCount(), 2);
    EXPECT_FALSE(extension->HasExtension());
    EXPECT_TRUE(KX_GameData::AlliesInMission()->empty());
}

TEST_F(EndOfMissionTest, AFinaleKeepsTheSpentAllies) {
    Place(2);
    _mission->Model->IsFinale = true;
    _mission->Model->BlockEndMissionRewards = false;
    auto used = std::make_shared<KX_Ally>(KX_UserCollectionManager::GetAlly(1, false), 0, 0, false);
    // The same kind of ally as the one sent home in the test above: count 0 and not in the
    // mission. Only the finale flag differs. The credits are checked too, to show that the end did
    // run its payments.
    used->SetUseCount(0);
    KX_GameData::AddAllyToAssets(used);
    const Paid paid = EndAndMeasure(true);
    EXPECT_GT(paid.credits, 0);
    EXPECT_EQ(KX_GameData::Allies()->size(), 1u);
}

TEST_F(EndOfMissionTest, TheRewardDialogReportsTheMissionsGainsAgainstItsStart) {
    Place(2);
    _mission->Model->BlockEndMissionRewards = false;
    _mission->Model->IsFinale = false;
    _mission->Model->ParFame = 100;
    _mission->Model->ParRound = 8;
    Globals().SetRound(6);
    // The dialog shows gains and not totals: 130 gold now against 100 at the start gives 30 found,
    // and 26 fame against 20 gives 6 earned. The current values have to be set before the end adds
    // its own payments to them.
    _mission->CreditsAtStart = 100;
    _mission->FameAtStart = 20;
    _mission->CurrentRewardCredits = 40;
    Globals().SetPartyGold(130);
    Globals().SetFame(26);
    auto* dialogObject = Platform::SceneObject::Create("RewardDialog");
    auto* dialog = dialogObject->AddComponent<KX_RewardDialog>();
    const char* rows[] = {"CreditsFound", "CreditsReward", "CreditsVictory", "FameEarned", "FameRound", "FameSurvival"};
    std::vector<Platform::Label*> labels, amounts;
    for (const char* row : rows) {
        labels.push_back(Platform::SceneObject::Create(row, dialogObject)->AddComponent<Platform::Label>());
        // The dialog is handed only the six caption labels. The number goes into a label on a
        // child of each caption, so that child has to exist for the amount to be shown.
        amounts.push_back(Platform::SceneObject::Create("Amount", &labels.back()->Object())->AddComponent<Platform::Label>());
    }
    dialog->_labelCreditsFound.Reset(labels[0]);
    dialog->_labelCreditsReward.Reset(labels[1]);
    dialog->_labelCreditsVictory.Reset(labels[2]);
    dialog->_labelFameEarned.Reset(labels[3]);
    dialog->_labelFameRoundBonus.Reset(labels[4]);
    dialog->_labelFameSurvivalBonus.Reset(labels[5]);
    // The dialog starts switched off and is not handed to the controller, so the end of the
    // mission has to reach it by itself. The victory credits are not set in this test: the
    // expected 200 rests on the fixture's model giving 100 per hero.
    dialogObject->SetActive(false);

    _controller->EndGame(true);
    RunSeconds(0.5);
    EXPECT_TRUE(dialog->WasVictory());
    // Found 30 of credits, 40 reward, 2 x 100 victory; earned 6 of fame, 25 round, 25 survival.
    const std::string expected[] = {"30", "40", "200", "6", "25", "25"};
    for (size_t i = 0; i < amounts.size(); ++i) EXPECT_EQ(amounts[i]->Text(), expected[i]) << rows[i];
}

TEST_F(EndOfMissionTest, TheEndClearsTheObjectiveAndTheHubsLock) {
    UseTexts("KEY,English\nUI_DEFAULT_OBJECTIVE,No objective yet\n");
    Place(2);
    auto* hub = Platform::SceneObject::Create("UI")->AddComponent<KX_UI_Game>();
    auto* page = Platform::SceneObject::Create("Log", &hub->Object())->AddComponent<KX_LogPageController>();
    auto* objective = Platform::SceneObject::Create("Objective", &page->Object());
    objective->AddComponent<Platform::Label>();
    // The text component goes onto the same object as the label it writes to, and the label is
    // added first.
    page->LabelCurrentObjective.Reset(objective->AddComponent<QRN::Common::UILocalizationPacket>());
    hub->LogPage.Reset(page);
    // An objective and a lock are set beforehand so that the end has something to undo; on a fresh
    // hub both checks could pass without it. The text afterwards is the one loaded for the default
    // objective.
    page->UpdateObjectiveText("Reach the gate");
    hub->SetIsLocked(true);
    _controller->EndGame(true);
    RunSeconds(0.5);
    EXPECT_EQ(page->CurrentObjectiveText(), "No objective yet");
    EXPECT_FALSE(hub->IsLocked());
}

// The mission object and its set-up: the counters fixed at the start, the allies' uses, the
// restricted groups, the rules, the first round's log entry, the save with backup and the quest
// events of the set-up.

#include <gtest/gtest.h>

#include "content/KX_SaveLoader.h"
#include "engine/MissionTestSupport.h"
#include "framework/IYieldableComponent.h"
#include "ingame/KX_MissionRuleButton.h"
#include "ingame/KX_RuleDisplayer.h"
#include "ingame/KX_UI_Game.h"
#include "platform/system/FileSystem.h"

using namespace MissionTests;

namespace {

// Exercises what BeginQuest fixes or resets when a mission starts, and what the mission object
// accepts afterwards. Most tests place a board, change the model or the globals, call BeginQuest
// and compare the mission's fields at once; those about events step the runtime further and read
// the quest machine's counters through Heard. Values that the set-up should replace or leave alone
// are first given unusual numbers, so that either result can be told apart.
class MissionSetupTest : public MissionTest {};

} // namespace

TEST_F(MissionSetupTest, RewardCreditsAreFixedForThePartyAtTheStart) {
    Place(3);
    // The reward is the fixed part plus a share for each hero: 10 + 3 * 5 = 25.
    _mission->Model->CreditsAwardedOnFinish = 10;
    _mission->Model->CreditsAwardedPerHeroOnFinish = 5;
    Globals().SetPartyGold(70);
    Globals().SetFame(12);
    _mission->BeginQuest();
    EXPECT_EQ(_mission->CurrentRewardCredits, 25);
    EXPECT_EQ(_mission->CreditsAtStart, 70);
    EXPECT_EQ(_mission->FameAtStart, 12);

    // Neither the new gold nor the smaller party may count any more; worked out again for two
    // heroes, the reward would be 20.
    Globals().SetPartyGold(900);
    KX_GameData::Players()->pop_back();
    RunSeconds(3.0);
    EXPECT_EQ(_mission->CurrentRewardCredits, 25) << "nothing but the scripts changes it later";
    // 25 - 40 is stored as 0 and not as -15, which is why adding 7 afterwards gives 7.
    _mission->ChangeRewardCredits(-40);
    EXPECT_EQ(_mission->CurrentRewardCredits, 0) << "never below 0";
    _mission->ChangeRewardCredits(7);
    _mission->ChangeRewardXP(-3);
    EXPECT_EQ(_mission->CurrentRewardCredits, 7);
    EXPECT_EQ(_mission->CurrentRewardXP, 0);
}

TEST_F(MissionSetupTest, SetUpRunsTheQuestEventsAndOpensRoundOne) {
    Place(2);
    // Leftovers of an earlier mission: the set-up must replace round 7 with 1 and peril 9 with the
    // difficulty's starting value.
    Globals().SetRound(7);
    Globals().SetPeril(9);
    KX_GameData::Game()->SerializedGame->CampaignDifficulty = static_cast<int>(CampaignDifficulty::Hard);
    const int startingPeril =
        KX_GameData::GetDifficultySettings(KX_GameData::CurrentCampaign(), CampaignDifficulty::Hard).QuestStartingPeril;
    // Were the starting value 9 as well, the check after BeginQuest could not tell a reset from
    // the leftover.
    ASSERT_NE(startingPeril, 9);
    _mission->BeginQuest();

    EXPECT_EQ(Globals().Peril(), startingPeril);
    EXPECT_EQ(Heard("Begun"), 1);
    EXPECT_TRUE(_mission->IsRunningSetup());
    // RunSeconds(0.2) makes 13 steps, long enough for the set-up to end and round 1 to open, but
    // too short for the banner, so RoundStarts is still unheard.
    RunSeconds(0.2);
    EXPECT_FALSE(_mission->IsRunningSetup());
    EXPECT_EQ(Globals().Round(), 1);
    EXPECT_EQ(Heard("RoundStarts"), 0) << "the first round's banner plays first";
    EXPECT_TRUE(Platform::FileSystem::Exists(KX_SaveLoader::GetFilePath(0, false)));
    EXPECT_TRUE(Platform::FileSystem::Exists(KX_SaveLoader::GetFilePath(0, true))) << "the start is saved with a backup";
    const auto* firstRound = KX_GameData::Instance()->MessageCacheMission->GetMessages(1);
    ASSERT_TRUE(firstRound);
    EXPECT_EQ(firstRound->size(), 1u);

    RunSeconds(3.0);
    EXPECT_EQ(Heard("RoundStarts"), 1);
    EXPECT_EQ(Heard("Begun"), 1);
}

TEST_F(MissionSetupTest, ForceStoppedSetUpEndsAfterTheBeginEvent) {
    Place(2);
    // A marker: the set-up would change it to 1 on opening the first round, so a 7 at the end
    // means that it never got there.
    Globals().SetRound(7);
    _mission->BeginQuest();
    EXPECT_TRUE(_mission->IsRunningSetup()) << "the quest machine works on the begin event for a moment";
    // No step may come between BeginQuest and this call, because the set-up is soon over once the
    // runtime runs.
    _mission->ForceStopSetup();
    EXPECT_FALSE(_mission->IsRunningSetup());
    EXPECT_FALSE(_mission->FSMQuest->Machine()->Active());
    // The script that took over ends the work it was given.
    _mission->GetComponent<QRN::Common::IYieldableComponent>()->SetProcessingState(0);
    RunSeconds(3.0);
    EXPECT_EQ(Globals().Round(), 7) << "no first round";
    EXPECT_EQ(Heard("RoundStarts"), 0);
}

TEST_F(MissionSetupTest, AlliesSittingOutSpendOneLimitedUse) {
    struct Case {
        bool allyInMission;
        bool canStartWithAllies;
        std::vector<int> expected; // limited 2, limited 0, unlimited, blacklisted limited 2
    };
    // The uses start as 2, 0, -1, 2. Only in the first case, with allies allowed and none taken
    // along, is a use spent: 2 becomes 1, a spent 0 does not drop to -1 (which means unlimited),
    // and the blacklisted ally keeps its 2. In the other two cases the counts stay as they were.
    const Case cases[] = {{false, true, {1, 0, -1, 2}}, {true, true, {2, 0, -1, 2}}, {false, false, {2, 0, -1, 2}}};
    for (const Case& c : cases) {
        // Placing again starts a new game for each case, so the list holds just the four allies
        // added below.
        Place(2);
        _mission->Model->CanStartWithAllies = c.canStartWithAllies;
        _mission->Model->BlacklistedAllies = {KX_UserCollectionManager::GetAlly(5, false)};
        const int uses[] = {2, 0, -1, 2};
        const int models[] = {1, 2, 3, 5};
        for (int i = 0; i < 4; ++i) {
            auto ally = std::make_shared<KX_Ally>(KX_UserCollectionManager::GetAlly(models[i], false), 0, 0, false);
            ally->SetUseCount(uses[i]);
            KX_GameData::AddAllyToAssets(ally);
        }
        // Index 2 is the unlimited ally. Its own count cannot show a change, but its presence in
        // the mission spares the first ally's use.
        if (c.allyInMission) KX_GameData::AddAllyToMission((*KX_GameData::Allies())[2]);
        _mission->BeginQuest();
        std::vector<int> counts;
        for (const auto& ally : *KX_GameData::Allies()) counts.push_back(ally->UseCount());
        EXPECT_EQ(counts, c.expected) << "in mission " << c.allyInMission << ", allowed " << c.canStartWithAllies;
    }
}

TEST_F(MissionSetupTest, RestrictedGroupsSkipEmptyEntries) {
    Place(2);
    auto* blacklisted = KX_UserCollectionManager::GetEnemyGroup(501, false);
    auto* reserved = KX_UserCollectionManager::GetEnemyGroup(601, false);
    _mission->Model->BlacklistedEnemyGroups = {nullptr, blacklisted, nullptr};
    _mission->Model->ReservedEnemyGroups = {nullptr, reserved};
    _mission->BeginQuest();
    // Empty entries are dropped and the order is fixed: the blacklisted groups come before the
    // reserved ones.
    EXPECT_EQ(_mission->RestrictedEnemyGroups, (std::vector<KX_EnemyGroupModel*>{blacklisted, reserved}));
}

TEST_F(MissionSetupTest, AddEnemyResultMessages) {
    using R = KX_Mission::AddEnemyResult;
    EXPECT_FALSE(KX_Mission::IsSuccess(R::Fail_PrevNamedEnemyExists));
    EXPECT_TRUE(KX_Mission::IsSuccess(R::Success_MinionsExist));
    EXPECT_EQ(KX_Mission::GetResultMessage(R::Fail_NotInitialized), "Fail: EnemyManager is not initialized");
    EXPECT_EQ(KX_Mission::GetResultMessage(R::Success_NewGroup), "Success: Added new group");
    // A number outside the named results is cast on purpose to reach the fallback text, which
    // carries the number.
    EXPECT_EQ(KX_Mission::GetResultMessage(static_cast<R>(9)), "Unknown result: 9");
}

TEST_F(MissionSetupTest, RulesFillTheRuleBarOnceEach) {
    Place(2);
    auto* hub = Platform::SceneObject::Create("UI")->AddComponent<KX_UI_Game>();
    auto* bar = Platform::SceneObject::Create("Rules", &hub->Object())->AddComponent<KX_RuleDisplayer>();
    // Two buttons give the bar room for two rules, the limit that the third rule meets below.
    for (int i = 0; i < 2; ++i)
        bar->RuleButtons.emplace_back(Platform::SceneObject::Create("Rule", &bar->Object())->AddComponent<KX_MissionRuleButton>());
    hub->RuleDisplayer.Reset(bar);
    // The mission keeps pointers to these models, so they have to outlive the calls that use them.
    KX_MissionRuleModel first, second, third;
    _mission->SetMissionRule(&first, true);
    _mission->SetMissionRule(&first, true);
    EXPECT_EQ(_mission->Rules, (std::vector<KX_MissionRuleModel*>{&first})) << "shown twice, kept once";
    _mission->SetMissionRule(&second, true);
    _mission->SetMissionRule(&third, true);
    EXPECT_EQ(_mission->Rules, (std::vector<KX_MissionRuleModel*>{&first, &second})) << "a full rule bar takes no more";
    _mission->SetMissionRule(&first, false);
    // Removing a rule that is already gone changes nothing. The place freed by the first removal
    // lets the third rule in, behind the second.
    _mission->SetMissionRule(&first, false);
    _mission->SetMissionRule(&third, true);
    EXPECT_EQ(_mission->Rules, (std::vector<KX_MissionRuleModel*>{&second, &third}));
}

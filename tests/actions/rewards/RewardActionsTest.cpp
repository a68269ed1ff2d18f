// The reward, peril and mission-flow actions in a mission of the test board: the party's globals,
// the mission's pooled rewards, the round and the mission's end, the script's save, the difficulty
// branch, the raid record and the product-collection branch.

#include <gtest/gtest.h>

#include "actions/ScriptActions.h"
#include "actions/rewards/MissionFlowActions.h"
#include "actions/rewards/RewardActions.h"
#include "actions/support/ScriptMachine.h"
#include "content/KX_RaidData.h"
#include "content/KX_SaveLoader.h"
#include "engine/KX_Campaign.h"
#include "engine/MissionTestSupport.h"

using namespace MissionTests;
using namespace QRN::KX::Actions;
using ActionTests::Go;
using Platform::Json;
using Platform::StateMachineComponent;

namespace {

// Amount is 0 on purpose: a medpack quantity bound to it passes validation, while a literal 0 is
// rejected. Kills holds the 7 that the raid record is expected to contain.
const Json kVariables = Json::parse(R"([{"name": "Amount", "type": "int", "value": 0}, {"name": "Yes", "type": "bool", "value": true},
    {"name": "Name", "type": "string", "value": ""}, {"name": "Kills", "type": "int", "value": 7}])");

// Fixture on the mission test board. Run is for tests that need just the outcome of an action;
// Make gives access to the script itself, to validate its action or set a variable before it is
// driven.
class RewardActionsTest : public MissionTest {
protected:
    void SetUp() override {
        MissionTest::SetUp();
        // Scripts name their actions by type string, so the types are registered before a test
        // builds its first script.
        RegisterScriptActionTypes();
    }
    // Takes either a single action or an array of actions that share one state. One frame passes,
    // but the script is not driven; that is left to Go.
    StateMachineComponent* Make(const Json& actions) {
        auto* fsm = ActionTests::AddScript(actions, kVariables);
        Step();
        return fsm;
    }
    // One action of `type` with `fields`, run once.
    std::string Run(const char* type, const Json& fields) { return Go(Make(Json{{"type", type}, {"fields", fields}})); }
    // Returns the model itself, so the tests can compare by pointer and check that the very same
    // model was pooled or given.
    static KX_InventoryItemModel* Item(int id) { return KX_UserCollectionManager::GetItem(id, false); }
};

} // namespace

TEST_F(RewardActionsTest, CreditsAndFameChangeTheGlobalsAsThePartSays) {
    Place(3);
    Globals().SetPartyGold(10);
    EXPECT_EQ(Run("QRN.KX.Actions.AwardCredits", {{"quantity", 50}, {"MultiplyByPlayerCount", true}}), "Done");
    // 10 + 50 × 3 players = 160. The award below leaves the multiplier out and is counted once:
    // 160 - 200 = -40.
    EXPECT_EQ(Globals().PartyGold(), 160);
    Run("QRN.KX.Actions.AwardCredits", {{"quantity", -200}});
    EXPECT_EQ(Globals().PartyGold(), -40) << "nothing clamps the credits";

    struct Case {
        Scene scene;
        int fame, missionFame;
    };
    // Fame grows in both scenes, while the mission's own fame grows just in the game scene and
    // stays 0 on the world map.
    for (const Case& c : {Case{Scene::Game, 5, 5}, Case{Scene::WorldMap, 5, 0}}) {
        // Both totals are cleared for each case, so the expected values are the award alone.
        Globals().SetFame(0);
        Globals().SetMissionFame(0);
        KX_LevelLoader::SetCurrentScene(c.scene);
        Run("QRN.KX.Actions.AwardFame", {{"Quantity", 5}});
        EXPECT_EQ(Globals().Fame(), c.fame);
        EXPECT_EQ(Globals().MissionFame(), c.missionFame);
    }
}

TEST_F(RewardActionsTest, PooledRewardsGrowOnlyByPositiveAmounts) {
    KX_Mission* mission = Place(2);
    const int xp = mission->CurrentRewardXP;
    const int credits = mission->CurrentRewardCredits;
    // Zero and a negative amount must both leave the pools alone, also when the amount would be
    // multiplied by the number of players.
    for (int amount : {0, -5}) {
        Run("QRN.KX.Actions.PoolXP", {{"Quantity", amount}});
        Run("QRN.KX.Actions.QuestGoldPool", {{"quantity", amount}, {"MultiplyByPlayerCount", true}});
    }
    EXPECT_EQ(mission->CurrentRewardXP, xp);
    EXPECT_EQ(mission->CurrentRewardCredits, credits);
    Run("QRN.KX.Actions.PoolXP", {{"Quantity", 4}});
    // 25 × 2 players adds 50 credits. The XP above has no multiplier and adds exactly 4.
    Run("QRN.KX.Actions.QuestGoldPool", {{"quantity", 25}, {"MultiplyByPlayerCount", true}});
    EXPECT_EQ(mission->CurrentRewardXP, xp + 4);
    EXPECT_EQ(mission->CurrentRewardCredits, credits + 50);

    // Counted first, because the mission may already hold rewards of its own; the test looks at
    // the growth.
    const size_t items = mission->CurrentRewardItems.size();
    Run("QRN.KX.Actions.AddQuestReward", {{"Rewards", {"Item:2", nullptr, "Item:2"}}});
    ASSERT_EQ(mission->CurrentRewardItems.size(), items + 2) << "duplicates pool twice, the empty entry adds nothing";
    EXPECT_EQ(mission->CurrentRewardItems.back(), Item(2));
}

TEST_F(RewardActionsTest, MedpacksNeverGoBelowZeroAndPerilMovesOnlyForPositiveQuantities) {
    Place(2);
    struct Medpack {
        int before, change, after;
    };
    // The result stops at zero: 0 - 1 stays 0, while 2 - 1 gives 1 and 1 + 3 gives 4.
    for (const Medpack& c : {Medpack{0, -1, 0}, Medpack{2, -1, 1}, Medpack{1, 3, 4}}) {
        Globals().SetMedpackCount(c.before);
        EXPECT_EQ(Run("QRN.KX.Actions.MedPackModify", {{"quantity", c.change}}), "Done");
        EXPECT_EQ(Globals().MedpackCount(), c.after) << c.before << " " << c.change;
    }
    // Starts from the 4 medpacks that the last case left behind.
    Run("QRN.KX.Actions.MedPackRemoveAll", Json::object());
    EXPECT_EQ(Globals().MedpackCount(), 0);

    struct Peril {
        const char* type;
        int quantity, delta;
    };
    // The quantity is a size and the action gives the direction: a decrement of 3 takes 10 to 7. A
    // negative quantity does nothing, so a decrement of -2 does not raise the peril, and
    // PerilChangeValue with -3 does not lower it.
    for (const Peril& c : {Peril{"QRN.KX.Actions.PerilIncrement", 2, 2}, Peril{"QRN.KX.Actions.PerilDecrement", 3, -3},
                           Peril{"QRN.KX.Actions.PerilChangeValue", -3, 0}, Peril{"QRN.KX.Actions.PerilChangeValue", 1, 1},
                           Peril{"QRN.KX.Actions.PerilDecrement", -2, 0}}) {
        Globals().SetPeril(10);
        Run(c.type, {{"quantity", c.quantity}});
        EXPECT_EQ(Globals().Peril(), 10 + c.delta) << c.type << " " << c.quantity;
    }
}

TEST_F(RewardActionsTest, RewardSkillsGoToOneSeatOrToThePartyUnlessTheConfigurationIsInvalid) {
    Place(2);
    auto& players = *KX_GameData::Players();
    // Removes the seat's list of reward skills, so the action has to create one before it can add
    // the skill.
    players[1]->RewardSkills.reset();
    Run("QRN.KX.Actions.AwardRewardSkill", {{"RewardSkill", "Item:15"}, {"SingleHero", true}, {"HeroIndex", 1}});
    ASSERT_TRUE(players[1]->RewardSkills);
    EXPECT_EQ(*players[1]->RewardSkills, std::vector<int>{15});

    const size_t items = KX_GameData::GroupItems()->size();
    // Without SingleHero the skill goes into the party's items and not to a seat, although a hero
    // index is still given.
    Run("QRN.KX.Actions.AwardRewardSkill", {{"RewardSkill", "Item:15"}, {"SingleHero", false}, {"HeroIndex", 0}});
    EXPECT_EQ(KX_GameData::GroupItems()->size(), items + 1);
    // A seat without a player, an invalid index and an item that is no reward skill give nothing.
    Run("QRN.KX.Actions.AwardRewardSkill", {{"RewardSkill", "Item:15"}, {"SingleHero", true}, {"HeroIndex", 3}});
    // The index is checked even when the skill is meant for the whole party, so -1 gives nothing
    // here although no seat would be used.
    Run("QRN.KX.Actions.AwardRewardSkill", {{"RewardSkill", "Item:15"}, {"SingleHero", false}, {"HeroIndex", -1}});
    Run("QRN.KX.Actions.AwardRewardSkill", {{"RewardSkill", "Item:1"}, {"SingleHero", false}, {"HeroIndex", 0}});
    EXPECT_EQ(KX_GameData::GroupItems()->size(), items + 1);
    EXPECT_EQ(*players[1]->RewardSkills, std::vector<int>{15});
}

TEST_F(RewardActionsTest, ValidationTextsNameTheFirstProblem) {
    Place(2);
    struct Case {
        Json action;
        std::string text;
    };
    // The three AwardRewardSkill cases share the bad index 9 and repair one problem at a time,
    // which shows the order of the checks: missing skill, wrong item type, then index. A medpack
    // quantity that comes from a variable passes although the variable holds 0, as opposed to a
    // literal 0.
    const Case cases[] = {
        {{{"type", "QRN.KX.Actions.AwardClassSkill"}, {"fields", {{"XpAwarded", 5}}}}, "A value between 1 and 4 is required."},
        {{{"type", "QRN.KX.Actions.AwardClassSkill"}, {"fields", {{"XpAwarded", 2}}}}, ""},
        {{{"type", "QRN.KX.Actions.AwardRewardSkill"}, {"fields", {{"HeroIndex", 9}}}}, "RewardSkill is null"},
        {{{"type", "QRN.KX.Actions.AwardRewardSkill"}, {"fields", {{"RewardSkill", "Item:1"}, {"HeroIndex", 9}}}}, "Item must be type RewardSkill"},
        {{{"type", "QRN.KX.Actions.AwardRewardSkill"}, {"fields", {{"RewardSkill", "Item:15"}, {"HeroIndex", 9}}}}, "Invalid Hero Index"},
        {{{"type", "QRN.KX.Actions.AddQuestReward"}, {"fields", {{"Rewards", {nullptr}}}}}, "1 or more rewards are required."},
        {{{"type", "QRN.KX.Actions.MedPackModify"}, {"fields", {{"quantity", 0}}}}, "Quantity cannot be 0"},
        {{{"type", "QRN.KX.Actions.MedPackModify"}, {"fields", {{"quantity", {{"var", "Amount"}}}}}}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ActionTests::FirstAction<Platform::FsmStateAction>(Make(c.action))->Validate(), c.text) << c.action.dump();

    // The save must be alone in its state, with one "FINISHED" transition.
    auto* crowded = Make(Json::array({{{"type", "QRN.KX.Actions.SaveGame"}}, {{"type", "QRN.KX.Actions.PoolXP"}}}));
    // Here the second action, PoolXP, is what breaks the rule; the transitions are not reported
    // yet.
    EXPECT_EQ(ActionTests::FirstAction<Platform::FsmStateAction>(crowded)->Validate(), "This must be the only action on a state");
    // Now the action is alone, but the state made by the test support also has the transitions for
    // the other answers, so the next check fails.
    auto* branching = Make(Json{{"type", "QRN.KX.Actions.SaveGame"}});
    EXPECT_EQ(ActionTests::FirstAction<Platform::FsmStateAction>(branching)->Validate(), "This action requires a single Finished transition");
}

TEST_F(RewardActionsTest, EndRoundNeedsAllSixSkipsAndEndGameSettlesTheMission) {
    // Begin is used instead of Place, because this test goes on to end a round and the mission.
    Begin(2);
    const int round = Globals().Round();
    Json skips = {{"SkipRoundCounterIncrement", false}, {"SkipNewRoundAnimation", true}, {"SkipRunningTimers", false},
                  {"SkipStoryEvents", false},           {"SkipPerilIncrease", false},    {"SkipPerilEvents", false}};
    // A copy with one of the six settings removed; the full set is needed again below.
    Json missing = skips;
    missing.erase("SkipPerilEvents");
    EXPECT_EQ(Run("QRN.KX.Actions.EndRound", missing), "Done");
    // Gives a round the same time to end as in the complete run further down. The action answers
    // "Done" in both, so the round number is what tells them apart.
    RunSeconds(3.0);
    EXPECT_EQ(Globals().Round(), round) << "one skip missing: no end of round";
    EXPECT_EQ(Run("QRN.KX.Actions.EndRound", skips), "Done");
    RunSeconds(3.0);
    EXPECT_EQ(Globals().Round(), round + 1);

    EXPECT_EQ(Run("QRN.KX.Actions.EndGame", {{"Success", true}}), "Done");
    RunSeconds(1.0);
    EXPECT_TRUE(_controller->IsEndingGame());
    EXPECT_EQ(Heard("Victories"), 1);
    EXPECT_EQ(Heard("Failures"), 0);
}

TEST_F(RewardActionsTest, TheScriptsSaveIsSkippedWhenItsMachineIsRestoredIntoIt) {
    Place(2);
    KX_LevelLoader::SetCurrentScene(Scene::Game);
    // SaveGame needs a state of its own with a single FINISHED transition, so this test brings its
    // own machine. It waits in Idle, which lets the test check that no save exists before GO is
    // sent.
    const Json save = Json::parse(R"({"name": "Saver", "events": ["GO"],
        "states": [{"name": "Idle", "transitions": [{"event": "GO", "to": "Save"}]},
                   {"name": "Save", "actions": [{"type": "QRN.KX.Actions.SaveGame"}], "transitions": [{"event": "FINISHED", "to": "After"}]},
                   {"name": "After"}], "startState": "Idle"})");
    auto* fsm = Platform::SceneObject::Create("Saver")->AddComponent<StateMachineComponent>();
    fsm->SetDefinition(save, "Saver");
    Step();
    ASSERT_FALSE(KX_SaveLoader::SaveExists(0, false));
    fsm->Machine()->SendEvent("GO");
    // No frame passes between the event and this check: the save and the move to "After" both
    // happen while the event is handled.
    EXPECT_EQ(fsm->Machine()->ActiveStateName(), "After");
    ASSERT_TRUE(KX_SaveLoader::SaveExists(0, false));
    auto saved = KX_GameData::ReadFromDisk(0, false);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->IsMidGameSave, 1);

    // Restored into the saving state, the machine moves on without saving again.
    std::filesystem::remove_all(Platform::Paths::PersistentDataPath());
    // The first save is deleted, so a save found at the end could only come from the second entry
    // into the state.
    ASSERT_FALSE(KX_SaveLoader::SaveExists(0, false));
    // The machine is stopped and then started with "Save" as its start state. It reaches the
    // action without the GO transition, as a restored machine does, and that is the case in which
    // the action must not write.
    fsm->Machine()->Stop();
    ASSERT_TRUE(fsm->Machine()->SetStartState("Save"));
    fsm->Machine()->Start();
    EXPECT_EQ(fsm->Machine()->ActiveStateName(), "After");
    EXPECT_FALSE(KX_SaveLoader::SaveExists(0, false));
}

TEST_F(RewardActionsTest, DifficultySwitchSendsHardOnlyForHard) {
    Place(2);
    struct Case {
        CampaignDifficulty difficulty;
        bool hardEvent;
        const char* state;
        const char* error;
    };
    // Heroic and Legendary take the Normal branch without a message. Hard takes it too when its
    // event is missing, but then the fallback is logged.
    const Case cases[] = {
        {CampaignDifficulty::Normal, true, "No", nullptr},
        {CampaignDifficulty::Hard, true, "Yes", nullptr},
        {CampaignDifficulty::Heroic, true, "No", nullptr},
        {CampaignDifficulty::Legendary, true, "No", nullptr},
        {CampaignDifficulty::Hard, false, "No", "Unknown difficulty detected, raising Normal difficulty"},
    };
    for (const Case& c : cases) {
        // The log is checked for the absence of a message as well, so what an earlier case logged
        // has to go first.
        _log.Clear();
        KX_GameData::Game()->SerializedGame->CampaignDifficulty = static_cast<int>(c.difficulty);
        // A null value stands for a Hard event that was not set.
        Json fields = {{"Normal", "NO"}, {"Hard", c.hardEvent ? Json("YES") : Json()}};
        EXPECT_EQ(Run("QRN.KX.Actions.DifficultySwitch", fields), c.state) << static_cast<int>(c.difficulty);
        // One check for both directions: a case with an error looks for its full text, and a case
        // without one looks for "difficulty detected", a part of that text that must be absent.
        EXPECT_EQ(_log.Contains(c.error ? c.error : "difficulty detected"), c.error != nullptr);
    }
    _log.Clear();
    // With neither event set the action cannot branch, so it logs the problem and finishes.
    EXPECT_EQ(Run("QRN.KX.Actions.DifficultySwitch", Json::object()), "Done");
    EXPECT_TRUE(_log.Contains("Unable to raise event based on difficulty"));
}

TEST_F(RewardActionsTest, CutsceneDifficultyAndCampaignModel) {
    KX_Mission* mission = Place(2);
    Run("QRN.KX.Actions.SetCutscene", {{"Cutscene", "Cutscene:6002"}});
    EXPECT_EQ(mission->OverridingCutsceneId, 6002);
    // Running the action without a cutscene clears the override, which reads as -1.
    Run("QRN.KX.Actions.SetCutscene", Json::object());
    EXPECT_EQ(mission->OverridingCutsceneId, -1);

    auto* campaign = Platform::SceneObject::Create("Campaign")->AddComponent<KX_Campaign>();
    Step();
    Run("QRN.KX.Actions.SetDifficulty", {{"Difficulty", 1}});
    EXPECT_EQ(KX_Campaign::CurrentQuestDifficulty(), KX_Campaign::QuestDifficulty::Advanced);

    // Counts that are not zero, so that keeping them and resetting them give different results in
    // the two runs below.
    campaign->MissionWon = 2;
    campaign->MissionLost = 1;
    KX_CampaignModel* other = KX_UserCollectionManager::GetCampaign("CAM_1", false);
    ASSERT_TRUE(other);
    Run("QRN.KX.Actions.ChangeCampaignModel", {{"NewCampaignModel", "Campaign:CAM_1"}, {"ResetWinLossCount", false}});
    EXPECT_EQ(campaign->Model, other);
    EXPECT_EQ(campaign->MissionWon, 2);
    // The change is also written to the saved game's data, not just to the campaign in the scene.
    EXPECT_EQ(KX_GameData::Game()->SerializedGame->CampaignId, "CAM_1");
    // The model is already the current one here, and the reset of both counts still takes place.
    Run("QRN.KX.Actions.ChangeCampaignModel", {{"NewCampaignModel", "Campaign:CAM_1"}, {"ResetWinLossCount", true}});
    EXPECT_EQ(campaign->MissionWon, 0);
    EXPECT_EQ(campaign->MissionLost, 0);
}

TEST_F(RewardActionsTest, RaidStatisticsNeverCarryThePartyName) {
    Place(2);
    Globals().SetPartyName("The Crimson Sparrows");
    // The test keeps its own shared pointer to the record, so it can read what the action added.
    auto raid = std::make_shared<KX_RaidData>();
    KX_GameData::SetRaidData(raid);
    // The two string statistics reach the party name in different ways: one is bound to the global
    // itself, the other to an ordinary variable of the script.
    auto* fsm = Make(Json{{"type", "QRN.KX.Actions.GetRaidData"},
                          {"fields", {{"IntStats", {{{"var", "Kills"}}}}, {"StringStats", {{{"global", "PartyName"}}, {{"var", "Name"}}}}}}});
    // Gives the variable the same text as the party name, after the script was made and before it
    // runs. Leaving out just the global would then not be enough.
    fsm->Machine()->Variables().FindString("Name")->Value = "The Crimson Sparrows";
    EXPECT_EQ(Go(fsm), "Done");
    // One run adds one pack, and that pack holds the kills alone, so neither string statistic was
    // recorded.
    ASSERT_EQ(raid->Packs().size(), 1u);
    ASSERT_EQ(raid->Packs()[0].size(), 1u);
    EXPECT_EQ(raid->Packs()[0][0].first, "Kills");
    EXPECT_EQ(raid->Packs()[0][0].second, 7);
}

TEST_F(RewardActionsTest, OwnsProductsBranchesOnTheDeclaredCollection) {
    Place(2);
    struct Case {
        Json products;
        const char* state;
    };
    // All the listed products have to be owned. An empty list therefore counts as owned, while one
    // product outside the collection, or one empty entry, turns the answer to "No".
    const Case cases[] = {
        {Json::array(), "Yes"},
        {{"Product:TRV01"}, "Yes"},
        {{"Product:TRV01", "Product:TRV02"}, "No"},
        {{"Product:TRV01", nullptr}, "No"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run("QRN.KX.OwnsProducts", {{"Products", c.products}, {"EventOwnAll", "YES"}, {"EventDoesntOwnAll", "NO"}}), c.state)
            << c.products.dump();
    // It leaves its state only through its event.
    EXPECT_EQ(Run("QRN.KX.OwnsProducts", {{"Products", Json::array()}}), "Act");
}

// An item found on the board goes to the party; with no message dialog in the scene (none is
// built yet) the action finishes at once instead of waiting for an answer nobody can give.
TEST_F(RewardActionsTest, SpawnItemGivesThePartyTheItem) {
    Place(2);
    // Counted first, so the test depends on the growth and not on what the party starts with.
    const size_t items = KX_GameData::GroupItems()->size();
    EXPECT_EQ(Run("QRN.KX.Actions.SpawnItem", {{"Model", "Item:2"}, {"Message", {{"Key", "ITEM_FOUND"}}}}), "Done");
    ASSERT_EQ(KX_GameData::GroupItems()->size(), items + 1);
    // The item is the same model object that the script's reference names, added at the end of the
    // party's items.
    EXPECT_EQ(KX_GameData::GroupItems()->back(), Item(2));
    auto* none = Make(Json{{"type", "QRN.KX.Actions.SpawnItem"}});
    EXPECT_EQ(ActionTests::FirstAction<Platform::FsmStateAction>(none)->Validate(), "Model cannot be null.");
    // Without a model the action still finishes and gives nothing, so the count stays at the one
    // item gained above.
    EXPECT_EQ(Go(none), "Done");
    EXPECT_EQ(KX_GameData::GroupItems()->size(), items + 1);
}

// CAM_1's missions tell their story on the bundled content, answered by taps: the opening, the
// question and what its answer brings, the enemy's arrival, the reinforcements as the answer
// colours them, and the victory or the defeat before the reward dialog.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/BootedAppTest.h"
#include "engine/KX_EnemyGroup.h"
#include "engine/KX_GameController.h"
#include "engine/KX_Mission.h"
#include "frontend/KX_CutsceneController.h"
#include "frontend/KX_RewardDialog.h"
#include "ingame/KX_RuleDisplayer.h"
#include "ingame/KX_UI_Game.h"
#include "platform/widgets/Label.h"
#include "ui/UILocalize.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/widgets/Localization.h"

namespace {

using namespace AppTests;

class MissionStoryTest : public BootedAppTest {
protected:
    static KX_Mission* Mission() { return KX_GameController::Existing()->CurrentMission(); }
    static Platform::Fsm& Quest() { return *Mission()->FSMQuest->Machine(); }
    static GameFsmVariables& Globals() { return *KX_GameData::GlobalVariables(); }
    static KX_RewardDialog* Reward() { return KX_UI_Game::Existing()->RewardDialog.Get(); }
    static bool RewardShown() { return Reward() && Reward()->Object().ActiveInHierarchy(); }

    // Writes down the dialog's text when it is new.
    void Note() {
        const std::string text = MessageText();
        if (!text.empty() && (_shown.empty() || _shown.back() != text)) _shown.push_back(text);
    }
    // The texts of the keys were shown, in this order (others may come between).
    ::testing::AssertionResult ShownInOrder(const std::vector<std::string>& keys) const {
        size_t at = 0;
        for (const std::string& key : keys) {
            const std::string text = Platform::Localization::Get(key);
            auto found = std::find(_shown.begin() + static_cast<std::ptrdiff_t>(at), _shown.end(), text);
            if (found == _shown.end()) return ::testing::AssertionFailure() << key << " was not shown next; shown: " << ::testing::PrintToString(_shown);
            at = static_cast<size_t>(found - _shown.begin()) + 1;
        }
        return ::testing::AssertionSuccess();
    }
    bool WasShown(const std::string& key) const {
        return std::find(_shown.begin(), _shown.end(), Platform::Localization::Get(key)) != _shown.end();
    }

    // From the title screen by taps into the mission's start: every message continued, the
    // question answered with its `answer`-th choice, the deployment answered, up to round 1's rest.
    // A later mission, which players reach from the world map, is entered directly.
    void BeginTelling(const std::string& question, int answer, int missionId = 0) {
        if (missionId) {
            auto game = NewCampaignGame(2);
            KX_LevelLoader::TitlescreenToGame(game, KX_UserCollectionManager::GetMission(missionId, false), true, false);
            ASSERT_TRUE(RunTransition());
        } else {
            ASSERT_NO_FATAL_FAILURE(StartNewGameByTaps({}));
        }
        _creditsAtStart = Globals().PartyGold();
        _medpacksAtStart = Globals().MedpackCount();
        const std::string asked = Platform::Localization::Get(question);
        bool answered = false;
        for (int frame = 0; frame < 6000 && !(answered && MissionScriptIdle() && Quest().ActiveStateName() == "Waiting"); ++frame) {
            Note();
            const bool isQuestion = MessageText() == asked;
            if (AnswerMessage(isQuestion ? answer : 1)) {
                answered = answered || isQuestion;
                continue;
            }
            Step();
        }
        ASSERT_TRUE(answered) << "the question was not asked; shown: " << ::testing::PrintToString(_shown);
        ASSERT_TRUE(PlaySetUp());
    }
    // Rounds played at the table until `done`, every text written down (and with `cards`, every
    // enemy card confirmed).
    bool PlayNoting(const std::function<bool()>& done, int maxFrames = 20000, std::vector<std::string>* cards = nullptr) {
        return PlayUntil([this, &done] {
            Note();
            return done();
        }, maxFrames, cards);
    }
    // The mission's opening, its question, the answer's `outcome` (never `other`) and the enemy's
    // arrival told in order, and the enemy deployed after them.
    void ExpectToldUpToTheDeployment(const std::string& mission, const std::string& outcome, const std::string& other) {
        const std::string told = "CAM_1_M" + mission + "_";
        EXPECT_TRUE(ShownInOrder({told + "OPENING", told + "QUESTION", outcome, told + "RAIDERS"}));
        EXPECT_FALSE(WasShown(other));
        EXPECT_FALSE(Mission()->EnemiesInPlay.empty()) << "the deployment came after the story";
    }
    // Rounds played until `warning` (or the outcome) is told, never `other`; with `cards`, the enemy
    // cards confirmed on the way.
    void PlayToTheWarning(const std::string& warning, const std::string& other, std::vector<std::string>* cards = nullptr) {
        const std::string text = Platform::Localization::Get(warning);
        ASSERT_TRUE(PlayNoting([this, &text] { return !_shown.empty() && _shown.back() == text; }, 20000, cards)) << ::testing::PrintToString(_shown);
        EXPECT_FALSE(WasShown(other));
    }
    // The rounds the mission's timer machine has left; -1 without one.
    static int TimerRoundsLeft() {
        Platform::SceneObject* timers = Mission()->Object().FindChild("Timers");
        auto* timer = timers ? timers->GetComponent<Platform::StateMachineComponent>() : nullptr;
        auto* left = timer && timer->Machine() ? timer->Machine()->Variables().FindInt("RoundsLeft") : nullptr;
        return left ? left->Value : -1;
    }
    // Each case of a table on a freshly started app, with nothing noted yet.
    void StartCase() {
        if (_casesStarted++ > 0) {
            TearDown();
            SetUp();
        }
        _shown.clear();
    }
    std::vector<std::string> _shown;
    int _creditsAtStart = 0;
    int _medpacksAtStart = 0;
    int _casesStarted = 0;
};

} // namespace

// Each mission told by the answer to the end, every answer by what it brings. The starting
// mission: the bell rung, the lookout's warning and the beacon lit; or the cache taken, the plain
// warning and the time run out. The marsh: the boardwalk taken, the pack heard behind and the wreck
// salvaged; or the channel waded, the plain tide and the wreck sunk. The tide mill: the mill road
// blocked (the reinforcements held back a round) and the mill held; or the wardens' supply boat
// searched (a warden's seal) and the sluice opened. The lighthouse: the rope climbed (its wardens
// caught unready in the first round) and the lantern lit; or the stair taken (the keeper's
// medpacks) and the time run out. The pass: the carters' axes cut a firebreak (a round more before
// the ash closes the road), the reavers seen coming through the thinned smoke and the cairn
// claimed; or their purse taken (credits), the plain torches and the road buried. The ledger run,
// which pays no reward: the stash broken into, its silver taken, the smugglers' fury and a stronger
// band at the reinforcements and the courier caught; or the shadows kept, the plain whistles and
// the curfew bell, the world map back after the telling.
TEST_F(MissionStoryTest, EachMissionTellsItsStoryByTheAnswerToTheEnd) {
    struct Case {
        int mission;
        int answer;
        const char* outcome; // after "CAM_1_M<id>_"
        const char* otherOutcome;
        const char* warning;
        const char* otherWarning;
        int creditsFound = 0;
        int sealsFound = 0;
        int medpacksFound = 0;
        std::optional<size_t> enemiesAtStart = std::nullopt;
        std::optional<int> timerRounds = std::nullopt; // the rounds the answer leaves on the mission's timer
        std::optional<int> reinforcedInRound = std::nullopt;
        std::optional<bool> wardensActInRoundOne = std::nullopt;
        std::optional<float> threatAdded = std::nullopt; // by the warning's band
        const char* endedBy = nullptr; // the board node tapped once the reinforcements came; none: the timer
        bool victory = false;
        bool paysReward = true;
    };
    const Case cases[] = {
        {.mission = 3001, .answer = 1, .outcome = "BELL_OUTCOME", .otherOutcome = "CACHE_OUTCOME", .warning = "REINFORCE_BELL",
         .otherWarning = "REINFORCE", .enemiesAtStart = 2, .endedBy = "Nodes/Beacon", .victory = true},
        {.mission = 3001, .answer = 2, .outcome = "CACHE_OUTCOME", .otherOutcome = "BELL_OUTCOME", .warning = "REINFORCE",
         .otherWarning = "REINFORCE_BELL", .creditsFound = 30, .enemiesAtStart = 2},
        {.mission = 3101, .answer = 1, .outcome = "BOARDWALK_OUTCOME", .otherOutcome = "CHANNEL_OUTCOME", .warning = "REINFORCE_BOARDWALK",
         .otherWarning = "REINFORCE", .endedBy = "Nodes/Wreck", .victory = true},
        {.mission = 3101, .answer = 2, .outcome = "CHANNEL_OUTCOME", .otherOutcome = "BOARDWALK_OUTCOME", .warning = "REINFORCE",
         .otherWarning = "REINFORCE_BOARDWALK"},
        {.mission = 3002, .answer = 1, .outcome = "ROAD_OUTCOME", .otherOutcome = "BOAT_OUTCOME", .warning = "REINFORCE_ROAD",
         .otherWarning = "REINFORCE", .enemiesAtStart = 2, .reinforcedInRound = 5, .wardensActInRoundOne = true, .victory = true},
        {.mission = 3002, .answer = 2, .outcome = "BOAT_OUTCOME", .otherOutcome = "ROAD_OUTCOME", .warning = "REINFORCE",
         .otherWarning = "REINFORCE_ROAD", .sealsFound = 1, .enemiesAtStart = 2, .reinforcedInRound = 4, .wardensActInRoundOne = true,
         .endedBy = "Nodes/Sluice"},
        {.mission = 3003, .answer = 1, .outcome = "ROPE_OUTCOME", .otherOutcome = "STAIR_OUTCOME", .warning = "REINFORCE_ROPE",
         .otherWarning = "REINFORCE", .enemiesAtStart = 2, .reinforcedInRound = 5, .wardensActInRoundOne = false, .endedBy = "Nodes/Lantern",
         .victory = true},
        {.mission = 3003, .answer = 2, .outcome = "STAIR_OUTCOME", .otherOutcome = "ROPE_OUTCOME", .warning = "REINFORCE",
         .otherWarning = "REINFORCE_ROPE", .medpacksFound = 2, .enemiesAtStart = 2, .reinforcedInRound = 5, .wardensActInRoundOne = true},
        {.mission = 3102, .answer = 1, .outcome = "AXES_OUTCOME", .otherOutcome = "PURSE_OUTCOME", .warning = "REINFORCE_AXES",
         .otherWarning = "REINFORCE", .timerRounds = 7, .endedBy = "Nodes/Cairn", .victory = true},
        {.mission = 3102, .answer = 2, .outcome = "PURSE_OUTCOME", .otherOutcome = "AXES_OUTCOME", .warning = "REINFORCE",
         .otherWarning = "REINFORCE_AXES", .creditsFound = 40, .timerRounds = 6},
        {.mission = 3103, .answer = 1, .outcome = "STASH_OUTCOME", .otherOutcome = "GATE_OUTCOME", .warning = "REINFORCE_STASH",
         .otherWarning = "REINFORCE", .creditsFound = 20, .threatAdded = 2.0f, .endedBy = "Nodes/Courier", .victory = true, .paysReward = false},
        {.mission = 3103, .answer = 2, .outcome = "GATE_OUTCOME", .otherOutcome = "STASH_OUTCOME", .warning = "REINFORCE",
         .otherWarning = "REINFORCE_STASH", .threatAdded = 0.0f, .paysReward = false},
    };
    constexpr int kWardensSeal = 14;
    // By id: each case starts a fresh app with a catalogue of its own, so a model of this one would
    // not outlive the first case.
    const KX_MissionModel* starting = KX_UserCollectionManager::GetCampaign("CAM_1", false)->StartingMission;
    const int startingId = starting ? starting->Id() : 0;
    for (const Case& c : cases) {
        const std::string prefix = "CAM_1_M" + std::to_string(c.mission) + "_";
        auto key = [&prefix](const char* suffix) { return prefix + suffix; };
        SCOPED_TRACE(key(c.outcome));
        ASSERT_NO_FATAL_FAILURE(StartCase());
        // The starting mission is begun from the title screen; a later one, which players reach from
        // the world map, directly.
        ASSERT_NO_FATAL_FAILURE(BeginTelling(key("QUESTION"), c.answer, startingId == c.mission ? 0 : c.mission));
        ASSERT_EQ(Mission()->Model->Id(), c.mission);
        ExpectToldUpToTheDeployment(std::to_string(c.mission), key(c.outcome), key(c.otherOutcome));
        if (c.enemiesAtStart) EXPECT_EQ(Mission()->EnemiesInPlay.size(), *c.enemiesAtStart) << "the placed groups and the ones bought";
        // What the answer brought into the party's assets: a new game holds no seal.
        EXPECT_EQ(Globals().PartyGold() - _creditsAtStart, c.creditsFound) << "what the answer brought";
        const KX_GameData::ItemList& items = *KX_GameData::GroupItems();
        EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const KX_InventoryItemModel* item) { return item && item->Id() == kWardensSeal; }),
                  c.sealsFound);
        EXPECT_EQ(Globals().MedpackCount() - _medpacksAtStart, c.medpacksFound);
        if (c.timerRounds) EXPECT_EQ(TimerRoundsLeft(), *c.timerRounds) << "the rounds the answer left on the timer";

        std::vector<std::string> cards;
        const float threatBefore = Globals().MissionThreat();
        ASSERT_NO_FATAL_FAILURE(PlayToTheWarning(key(c.warning), key(c.otherWarning), &cards));
        if (c.threatAdded) EXPECT_FLOAT_EQ(Globals().MissionThreat() - threatBefore, *c.threatAdded) << "the band the warning announces";
        if (c.reinforcedInRound) EXPECT_EQ(Globals().Round(), *c.reinforcedInRound) << "the reinforcements come in the round the answer decided";
        if (c.wardensActInRoundOne) {
            const bool wardensActed = std::any_of(cards.begin(), cards.end(), [](const std::string& card) { return card.rfind("1 Wardens ", 0) == 0; });
            EXPECT_EQ(wardensActed, *c.wardensActInRoundOne) << ::testing::PrintToString(cards);
        }
        ASSERT_TRUE(PlaySetUp(0.5)) << "the reinforcements come after the warning";

        SerializedCampaign& record = *KX_GameData::Game()->SerializedGame->CampaignData;
        const int wonBefore = record.MissionWon;
        const int lostBefore = record.MissionLost;
        if (c.endedBy) {
            ASSERT_TRUE(PlaySetUp(0.5));
            TapBoardNode(Mission()->Object().FindChild(c.endedBy));
            EXPECT_TRUE(KX_GameController::Existing()->IsEndingGame()) << c.endedBy << " tapped ends the mission";
        }
        const std::string end = key(c.victory ? "VICTORY" : "DEFEAT");
        const std::string otherEnd = key(c.victory ? "DEFEAT" : "VICTORY");
        ASSERT_NO_FATAL_FAILURE(PlayToTheWarning(end, otherEnd));
        if (c.paysReward) {
            ASSERT_TRUE(PlayNoting(RewardShown)) << "the reward dialog after the outcome told";
            EXPECT_FALSE(WasShown(otherEnd));
            EXPECT_EQ(Reward()->WasVictory(), c.victory);
        } else {
            EXPECT_EQ(KX_LevelLoader::CurrentScene(), Scene::Game) << "the outcome is told on the board";
            ASSERT_TRUE(StepAnswering([] { return KX_LevelLoader::CurrentScene() == Scene::WorldMap && !KX_LevelLoader::IsLoading(); }, 3000));
            EXPECT_FALSE(RewardShown()) << "no reward after the telling";
        }
        EXPECT_EQ(record.MissionWon - wonBefore, c.victory ? 1 : 0);
        EXPECT_EQ(record.MissionLost - lostBefore, c.victory ? 0 : 1);
        EXPECT_TRUE(Faults().empty()) << ::testing::PrintToString(Faults());
    }
}

// The finale in the vault: the rising tide on the rule bar from the opening on; the stair taken
// quietly, one pack of stalkers, the plain rearguard and the vault flooded; or the sea gate
// opened, a second pack of the same kind out of the cistern, two more rounds before the flood,
// the gate's roar at the reinforcements and the lock turned. The campaign's end follows the
// outcome told.
TEST_F(MissionStoryTest, TheFinaleTellsItsStoryByTheAnswerToTheEnd) {
    struct Case {
        int answer;
        const char* outcome;
        const char* warning;
        int stalkerPacks;
        int floodRounds;
        bool unseal;
    };
    const Case cases[] = {
        {1, "CAM_1_M3004_STAIR_OUTCOME", "CAM_1_M3004_REINFORCE", 1, 9, false},
        {2, "CAM_1_M3004_SEAGATE_OUTCOME", "CAM_1_M3004_REINFORCE_SEAGATE", 2, 11, true},
    };
    const auto stalkerPacks = [] {
        const KX_EnemyTypeModel* stalkers = KX_UserCollectionManager::GetEnemyGroup(402, false)->EnemyType;
        return static_cast<int>(std::count_if(Mission()->EnemiesInPlay.begin(), Mission()->EnemiesInPlay.end(),
                                              [stalkers](const auto& group) { return group && group->Model && group->Model->EnemyType == stalkers; }));
    };
    const std::string rules = "UI Root/PanelGame/RuleDisplayer/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        ASSERT_NO_FATAL_FAILURE(StartCase());
        ASSERT_NO_FATAL_FAILURE(BeginTelling("CAM_1_M3004_QUESTION", c.answer, 3004));
        ASSERT_EQ(Mission()->Model->Id(), 3004);
        ExpectToldUpToTheDeployment("3004", c.outcome, c.answer == 1 ? "CAM_1_M3004_SEAGATE_OUTCOME" : "CAM_1_M3004_STAIR_OUTCOME");
        EXPECT_EQ(WasShown("CAM_1_M3004_SECOND_PACK"), c.stalkerPacks == 2);
        EXPECT_EQ(stalkerPacks(), c.stalkerPacks) << "what the answer woke";
        EXPECT_EQ(TimerRoundsLeft(), c.floodRounds) << "what the answer bought";

        // The tide's rule stands on the rule bar and reads by a tap on its icon.
        KX_MissionRuleModel* tide = KX_UserCollectionManager::GetMissionRule(2);
        ASSERT_TRUE(tide);
        EXPECT_EQ(Mission()->Rules, std::vector<KX_MissionRuleModel*>{tide});
        const Platform::SceneObject* second = Rt().Find(rules + "Rule1");
        EXPECT_FALSE(second && second->ActiveInHierarchy()) << "one rule only";
        Platform::Label* ruleText = KX_UI_Game::Existing()->RuleDisplayer->LabelRule.Get();
        ASSERT_TRUE(ruleText);
        ASSERT_TRUE(TapPath(rules + "Rule0"));
        RunSeconds(1.5);
        ASSERT_TRUE(ruleText->Object().ActiveInHierarchy());
        EXPECT_EQ(ruleText->Text(), Platform::Localization::Get("RULE_2"));
        ASSERT_TRUE(TapPath(rules + "Rule0"));
        RunSeconds(1.5);
        EXPECT_FALSE(ruleText->Object().ActiveInHierarchy());

        ASSERT_NO_FATAL_FAILURE(PlayToTheWarning(c.warning, c.answer == 1 ? "CAM_1_M3004_REINFORCE_SEAGATE" : "CAM_1_M3004_REINFORCE"));
        ASSERT_TRUE(PlaySetUp(0.5)) << "the reinforcements come after the warning";
        if (c.unseal) {
            TapBoardNode(Mission()->Object().FindChild("Nodes/VaultLock"));
            EXPECT_TRUE(KX_GameController::Existing()->IsEndingGame()) << "the lock turned ends the mission";
        }
        ASSERT_NO_FATAL_FAILURE(PlayToTheWarning(c.unseal ? "CAM_1_M3004_VICTORY" : "CAM_1_M3004_DEFEAT", c.unseal ? "CAM_1_M3004_DEFEAT" : "CAM_1_M3004_VICTORY"));
        EXPECT_TRUE(KX_GameController::Existing()->IsEndingGame()) << "the mission ends by its own script";

        // Once it is read, the campaign ends with the cutscene of the outcome.
        KX_CutsceneController* cutscene = KX_UI_Game::Existing()->CutsceneController.Get();
        ASSERT_TRUE(cutscene);
        ASSERT_TRUE(StepAnswering([cutscene] { return cutscene->IsPlaying; }, 6000)) << "no cutscene after the outcome";
        EXPECT_EQ(cutscene->CutsceneText->key, c.unseal ? "CAM_1_CUTSCENE_VICTORY" : "CAM_1_CUTSCENE_DEFEAT");
        EXPECT_TRUE(Faults().empty()) << ::testing::PrintToString(Faults());
    }
}

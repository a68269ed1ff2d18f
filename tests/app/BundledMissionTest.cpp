// The bundled campaign's missions on the app's own content: a new game from the title screen into
// the starting mission, the rounds' perils drawn from the campaign's peril templates, the board's
// nodes by party size and taps, each mission won and lost by its own machines, every mission of
// the campaign set up and ended as its model says, and the texts of the mission's HUD.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "app/BootedAppTest.h"
#include "app/HeadlessScript.h"
#include "app/ScriptTargets.h"
#include "content/KX_MissionSerializer.h"
#include "content/KX_PerilSerializer.h"
#include "content/KX_SaveLoader.h"
#include "engine/KX_EnemyGroup.h"
#include "engine/KX_EnemySpawnPoint.h"
#include "engine/KX_Campaign.h"
#include "engine/KX_GameController.h"
#include "engine/KX_Mission.h"
#include "engine/KX_NewRoundVisual.h"
#include "engine/KX_NewRoundVisual.h"
#include "engine/KX_NodeBase.h"
#include "framework/CameraController.h"
#include "framework/LevelLoader.h"
#include "framework/MapTile.h"
#include "framework/FsmSerializer.h"
#include "framework/Node.h"
#include "frontend/KX_CampaignLocation.h"
#include "frontend/KX_CampaignTaskManager.h"
#include "frontend/KX_RewardDialog.h"
#include "ingame/KX_UI_Game.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/input/Input.h"
#include "platform/object/Template.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Renderer.h"
#include "platform/system/Application.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Tweens.h"

namespace {

using namespace AppTests;

// The raid's one mission, offered on its map.
constexpr int kRaidMission = 41;

class BundledMissionTest : public BootedAppTest {
protected:
    // A new campaign (CAM_1 unless named) of `players` heroes (ids 1 up) started on `missionId`,
    // its set-up played to the first round. The campaign's starting mission is set up on the title
    // screen by taps; a later mission, which players reach from the world map, is entered directly.
    KX_Mission* StartNewGame(int players, int missionId, const std::string& campaignId = "CAM_1") {
        KX_CampaignModel* campaign = KX_UserCollectionManager::GetCampaign(campaignId, false);
        // A raid begins on its map, where its mission is begun.
        const bool raid = campaign && campaign->IsRaid;
        if (raid || (campaign && campaign->StartingMission && campaign->StartingMission->Id() == missionId)) {
            NewGameByTaps setup;
            setup.campaignId = campaignId;
            setup.heroIds.clear();
            for (int i = 1; i <= players; ++i) setup.heroIds.push_back(i);
            StartNewGameByTaps(setup);
            if (raid && !HasFatalFailure()) BeginMissionFromMapByTaps(missionId);
            _game = KX_GameData::Game() ? KX_GameData::Game()->SerializedGame : nullptr;
        } else {
            _game = NewCampaignGame(players, 0, campaignId);
            KX_LevelLoader::TitlescreenToGame(_game, KX_UserCollectionManager::GetMission(missionId, false), true, false);
            EXPECT_TRUE(RunTransition());
        }
        EXPECT_TRUE(PlaySetUp()) << "the set-up does not come to rest";
        KX_GameController* controller = KX_GameController::Existing();
        return controller ? controller->CurrentMission() : nullptr;
    }
    static KX_Mission* Mission() { return KX_GameController::Existing()->CurrentMission(); }
    static GameFsmVariables& Globals() { return *KX_GameData::GlobalVariables(); }
    static Platform::Fsm& Quest() { return *Mission()->FSMQuest->Machine(); }
    static bool QuestBool(const char* name) { return Quest().Variables().FindBool(name)->Value; }
    static Platform::SceneObject* Board(const std::string& path) {
        return Mission()->Object().FindChild(path);
    }
    // The heroes spend their activations, the enemy answering each, until the round ends.
    void PlayRound() {
        const int round = Globals().Round();
        ASSERT_TRUE(PlayUntil([round] { return Globals().Round() == round + 1; }));
        // The rest of the end of round: the banner, the save and the round start.
        ASSERT_TRUE(PlaySetUp());
    }
    // The round ended from code, as a player's end-of-round button does, and its end played.
    void EndRoundAndPlay(int round, const std::function<bool()>& ended) {
        KX_GameController::Existing()->EndRound(false, true, false, false, false, false);
        ASSERT_TRUE(StepAnswering([round, ended] { return ended() || Globals().Round() == round + 1; }, 600));
        if (!ended()) ASSERT_TRUE(PlaySetUp(1.0)) << "round " << round + 1 << " does not come to rest";
    }

    // The quest reached `outcome` and ended the mission by it: the mission's end heard, the reward
    // dialog telling the outcome.
    void ExpectEndedBy(const std::string& outcome) {
        ASSERT_TRUE(KX_GameController::Existing()->IsEndingGame());
        // The quest tells the outcome, then ends there.
        EXPECT_TRUE(StepAnswering([] { return Quest().ActiveStateName() == "Ended"; }, 600)) << Quest().ActiveStateName();
        RunSeconds(2.0);
        auto* dialog = Rt().FindObjectOfType<KX_RewardDialog>(true);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->WasVictory(), outcome == "Victory");
    }

    std::shared_ptr<SerializedGame> _game;
};

} // namespace

TEST_F(BundledMissionTest, ANewGameFromTheTitleScreenSetsUpTheStartingMissionAndBeginsItsFirstRound) {
    KX_CampaignModel* campaign = KX_UserCollectionManager::GetCampaign("CAM_1", true);
    ASSERT_TRUE(campaign && campaign->StartingMission);
    KX_Mission* mission = StartNewGame(2, campaign->StartingMission->Id());
    ASSERT_TRUE(mission);
    EXPECT_EQ(Faults(), std::vector<std::string>{});

    EXPECT_EQ(KX_LevelLoader::CurrentScene(), Scene::Game);
    EXPECT_TRUE(QRN::Common::LevelLoader::IsSceneLoaded(KX_LevelLoader::kEmptyScene));
    EXPECT_FALSE(QRN::Common::LevelLoader::IsSceneLoaded(KX_LevelLoader::kTitlescreenScene));
    EXPECT_EQ(mission->Model, campaign->StartingMission);
    EXPECT_EQ(mission->Object().OwnerScene(), Rt().Scenes().SceneByName(KX_LevelLoader::kEmptyScene));
    ASSERT_TRUE(mission->Timers);
    EXPECT_EQ(mission->Timers->size(), 1u);
    EXPECT_EQ(mission->RestrictedEnemyGroups.size(), 2u) << "the blacklisted and the reserved group";

    // The set-up ran once: the quest heard the beginning and one round start, in round 1.
    EXPECT_EQ(Quest().Variables().FindInt("RoundsStarted")->Value, 1);
    EXPECT_EQ(Quest().ActiveStateName(), "Waiting");
    EXPECT_EQ(Globals().Round(), 1);
    EXPECT_EQ(Globals().Peril(), campaign->DifficultyNormal.QuestStartingPeril);
    for (const auto& player : *KX_GameData::Players()) EXPECT_EQ(player->Hero->RemainingActivation(), 2);
    // The starting gold, once, and the rewards fixed for the party's size.
    EXPECT_EQ(Globals().PartyGold(), 2 * campaign->DifficultyNormal.StartingGoldPerHero);
    EXPECT_EQ(mission->CreditsAtStart, Globals().PartyGold());
    EXPECT_EQ(mission->CurrentRewardCredits, mission->Model->CreditsAwardedOnFinish + 2 * mission->Model->CreditsAwardedPerHeroOnFinish);

    // Saved at its start with a backup: a load begins the mission again.
    ASSERT_TRUE(KX_SaveLoader::SaveExists(0, true));
    auto saved = KX_GameData::ReadFromDisk(0, false);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->CurrentQuestId, campaign->StartingMission->Id());
    EXPECT_EQ(saved->IsMidGameSave, 0);

    // The board is in the mission's registry: its tiles, its machines and its nodes.
    auto scene = KX_GameData::Game()->Mission->Scene->Save();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->TileSaveData.size(), 3u);
    std::vector<std::string> machines;
    for (const auto& fsm : scene->FSMSaveData) machines.push_back(fsm ? fsm->Name : "?");
    EXPECT_EQ(machines, (std::vector<std::string>{"Quest", "Beacon", "Reinforcements"}));
    EXPECT_EQ(scene->NodeSaveData.size(), 9u) << "four tokens, two spawn points, three figures";
    const auto points = KX_MissionSerializer::GetSpawnPointsInScene();
    EXPECT_EQ(points ? points->size() : 0u, 2u);
}

// The new-round banner of the interface announces round 1 at the set-up and each later round,
// blocking taps while it plays, and closes itself.
TEST_F(BundledMissionTest, TheNewRoundBannerAnnouncesEachRoundAndCloses) {
    ASSERT_TRUE(StartNewGame(2, 3001));
    KX_NewRoundVisual* banner = KX_UI_Game::Existing()->RoundVisual.Get();
    ASSERT_TRUE(banner && banner->RoundCount && banner->InputBlocker);
    EXPECT_EQ(banner->RoundCount->Text(), "Round 1");
    EXPECT_FALSE(banner->Object().ActiveSelf()) << "closed after the set-up";
    KX_GameController::Existing()->EndRound(false, false, false, false, false, false);
    ASSERT_TRUE(Rt().StepUntil([] { return Globals().Round() == 2; }, 600));
    Step(2);
    EXPECT_TRUE(banner->Object().ActiveInHierarchy());
    EXPECT_TRUE(banner->InputBlocker->ActiveSelf());
    EXPECT_EQ(banner->RoundCount->Text(), "Round 2");
    RunSeconds(3.0);
    EXPECT_FALSE(banner->Object().ActiveSelf());
    EXPECT_FALSE(banner->InputBlocker->ActiveSelf());
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(BundledMissionTest, PerilsDrawnAtTheEndsOfRoundsArePlacedFromTheCampaignsPerilTemplates) {
    ASSERT_TRUE(StartNewGame(2, 3001));
    KX_GameController* controller = KX_GameController::Existing();
    const float threatAtStart = Globals().MissionThreat();
    // Peril grows by 2 at each end of round; the mission's minor level is 4, its major one 8.
    struct Level {
        int rounds;
        KX_PerilModel::PerilLevel level;
    };
    std::vector<int> drawn;
    for (Level step : {Level{2, KX_PerilModel::PerilLevel::MINOR}, Level{2, KX_PerilModel::PerilLevel::MAJOR}}) {
        for (int i = 0; i < step.rounds; ++i) ASSERT_NO_FATAL_FAILURE(PlayRound());
        const Platform::Ref<Platform::StateMachineComponent>& slot = controller->CurrentPerils()[drawn.size()];
        ASSERT_TRUE(slot) << "a peril was placed at round " << Globals().Round();
        auto* serializer = slot->Object().GetComponent<KX_PerilSerializer>();
        ASSERT_TRUE(serializer);
        KX_PerilModel* peril = KX_UserCollectionManager::GetPeril(serializer->PerilId, true);
        ASSERT_TRUE(peril);
        EXPECT_EQ(peril->Level, step.level);
        EXPECT_EQ(slot->Object().Parent(), &Mission()->Object());
        // Its machine is the one of its template.
        ASSERT_TRUE(slot->Machine());
        EXPECT_EQ(slot->Machine()->Name(), peril->Template.Asset()->definition.value("name", std::string()));
        drawn.push_back(peril->Id());
    }
    EXPECT_TRUE(Globals().MinorPerilTriggered());
    EXPECT_TRUE(Globals().MajorPerilTriggered());
    EXPECT_FALSE(Globals().DeadlyPerilTriggered());
    EXPECT_EQ(controller->CurrentPerils()[2], nullptr);
    // What each drawn peril does to the mission's globals (perils of other levels are not drawn).
    const std::map<int, float> threatAdded = {{5001, 0.5f}, {5002, 0.0f}, {5003, 0.0f}, {5101, 0.0f}};
    const std::map<int, int> perilAdded = {{5001, 0}, {5002, 0}, {5003, 2}, {5101, 3}};
    float threat = threatAtStart;
    int peril = 8;
    for (int id : drawn) {
        ASSERT_TRUE(threatAdded.count(id)) << id;
        threat += threatAdded.at(id);
        peril += perilAdded.at(id);
    }
    EXPECT_FLOAT_EQ(Globals().MissionThreat(), threat);
    EXPECT_EQ(Globals().Peril(), peril);
    EXPECT_GE(Globals().MedpackCount(), 0);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(BundledMissionTest, TheBoardsNodesAreUsedByPartySize) {
    struct Case {
        int players;
        bool crateUsed, cratesUsed;
    };
    for (Case c : {Case{2, true, false}, Case{3, false, true}, Case{4, false, true}}) {
        SCOPED_TRACE(c.players);
        TearDown();
        SetUp();
        ASSERT_TRUE(StartNewGame(c.players, 3001));
        EXPECT_EQ(Board("Nodes/SupplyCrate")->GetComponent<KX_NodeBase>()->IsUsed(), c.crateUsed);
        EXPECT_EQ(Board("Nodes/SupplyCrates")->GetComponent<KX_NodeBase>()->IsUsed(), c.cratesUsed);
        EXPECT_TRUE(Board("Nodes/Beacon")->GetComponent<KX_NodeBase>()->IsUsed());
    }
}

// A mission deploys its enemy by its own machine: at the set-up the group laid out on its board is
// revealed and one group is bought with the threat budget at its first spawn point; two rounds
// before its timer runs out, reinforcements are bought at its last spawn point, the players telling
// how many figures of a worn-down group still stand, by a tap.
TEST_F(BundledMissionTest, EachMissionDeploysByItsMachineAndReinforcesBeforeItsTimeRunsOut) {
    struct Case {
        int mission;
        const char* placed;
        const char* firstPoint;
        float scriptThreat;
        int reinforcedAt;
        const char* lastPoint;
    };
    const auto before = [](const char* key) {
        const std::string text = Platform::Localization::Get(key);
        return text.substr(0, text.find('{'));
    };
    for (Case c : {Case{3001, "Enemies/Cutthroats", "SpawnPoints/North", 3.0f, 6, "SpawnPoints/East"},
                   Case{3101, "Enemies/Hounds", "SpawnPoints/Reeds", 4.0f, 3, "SpawnPoints/Reeds"}}) {
        SCOPED_TRACE(c.mission);
        TearDown();
        SetUp();
        ASSERT_TRUE(StartNewGame(2, c.mission));
        auto* placed = Board(c.placed)->GetComponent<KX_EnemyGroup>();
        auto* first = Board(c.firstPoint)->GetComponent<KX_EnemySpawnPoint>();
        ASSERT_EQ(Mission()->EnemiesInPlay.size(), 2u);
        EXPECT_EQ(Mission()->EnemiesInPlay[0].Get(), placed);
        EXPECT_FALSE(placed->WasGenerated);
        for (const auto& figure : placed->Enemies) EXPECT_EQ(figure->IsVisible(), figure->IsUsed());
        KX_EnemyGroup* bought = Mission()->EnemiesInPlay[1].Get();
        ASSERT_TRUE(bought && bought->WasGenerated);
        EXPECT_EQ(bought->SpawnPoint.Get(), first);
        EXPECT_EQ(first->RandomSelectedGroup(), bought);
        EXPECT_TRUE(first->Filter.MeetsCriteria(bought->Model));
        // The budget: the script's, the campaign's and the spawn point's; what is left stays in "Threat".
        const float budget = c.scriptThreat + Globals().CampaignThreat() + static_cast<float>(first->DefaultThreat);
        EXPECT_FLOAT_EQ(Globals().MissionThreat(), budget - bought->Model->GroupThreat());

        // The heroes play the rounds before, the enemy answering each of their activations.
        for (int round = 1; round < c.reinforcedAt - 1; ++round) ASSERT_NO_FATAL_FAILURE(PlayRound());
        ASSERT_TRUE(PlayUntil([round = c.reinforcedAt] { return Globals().Round() == round; }));
        // Worn down by the activations' attrition to one figure each: both may be reinforced.
        for (KX_EnemyGroup* group : {placed, bought})
            if (group->Model->MaxUnitCount() > 1) EXPECT_TRUE(group->CanBeReinforced()) << group->Object().Name();
        const float threatBefore = Globals().MissionThreat();
        std::vector<std::string> shown;
        ASSERT_TRUE(StepAnswering([&shown] {
            const std::string text = MessageText();
            if (!text.empty() && (shown.empty() || shown.back() != text)) shown.push_back(text);
            return shown.size() >= 2 && MissionScriptIdle();
        }, 1800)) << testing::PrintToString(shown);
        ASSERT_TRUE(PlaySetUp(0.5));
        EXPECT_EQ(Quest().ActiveStateName(), "Waiting");
        EXPECT_EQ(Globals().Round(), c.reinforcedAt);
        // The mission's own telling of the reinforcements may come first.
        const auto ask = std::find_if(shown.begin(), shown.end(), [&before](const std::string& text) {
            return text.rfind(before("UI_ASK_FOR_REINFORCEMENT_MESSAGE"), 0) == 0;
        });
        ASSERT_NE(ask, shown.end()) << testing::PrintToString(shown);
        ASSERT_NE(ask + 1, shown.end()) << testing::PrintToString(shown);
        EXPECT_EQ((ask + 1)->rfind(before("UI_REINFORCE_GROUP_FORMAT"), 0), 0u) << *(ask + 1);
        // One figure counted: the group is topped up to its full threat from the new budget.
        int full = 0;
        for (KX_EnemyGroup* group : {placed, bought}) full += group->EstimatedThreat() == group->Model->GroupThreat() ? 1 : 0;
        EXPECT_GE(full, 1);
        const float added = 3.0f + Globals().CampaignThreat() + static_cast<float>(Board(c.lastPoint)->GetComponent<KX_EnemySpawnPoint>()->DefaultThreat);
        EXPECT_LT(Globals().MissionThreat(), threatBefore + added) << "the reinforcement was paid from the budget";
        EXPECT_GE(Globals().MissionThreat(), 0.0f);
        EXPECT_EQ(Faults(), std::vector<std::string>{});
    }
}

// Each mission's quest is decided by its board (a tapped node) and by its timer (rounds run out).
TEST_F(BundledMissionTest, EachMissionIsWonAndLostByItsOwnMachines) {
    struct Case {
        int mission;
        const char* node;
        const char* tapped;
        int timerRounds;
        const char* timeUp;
    };
    for (Case c : {Case{3001, "Nodes/Beacon", "Victory", 8, "Defeat"}, Case{3002, "Nodes/Sluice", "Defeat", 6, "Victory"}}) {
        SCOPED_TRACE(c.mission);
        TearDown();
        SetUp();
        ASSERT_TRUE(StartNewGame(2, c.mission));
        Platform::SceneObject* node = Board(c.node);
        ASSERT_TRUE(node);
        // The board's own machine revealed the node at the set-up; a tap on the screen settles it.
        EXPECT_TRUE(node->GetComponent<KX_NodeBase>()->IsVisible());
        TapBoardNode(node);
        ExpectEndedBy(c.tapped);

        TearDown();
        SetUp();
        ASSERT_TRUE(StartNewGame(2, c.mission));
        KX_GameController* controller = KX_GameController::Existing();
        for (int round = 1; round <= c.timerRounds; ++round) {
            ASSERT_EQ(Quest().ActiveStateName(), "Waiting") << round;
            ASSERT_NO_FATAL_FAILURE(EndRoundAndPlay(round, [controller] { return controller->IsEndingGame(); }));
            EXPECT_EQ(controller->IsEndingGame(), round == c.timerRounds) << "the timer runs out at the end of round " << c.timerRounds;
        }
        ExpectEndedBy(c.timeUp);
        EXPECT_EQ(Faults(), std::vector<std::string>{});
    }
}

// Every mission of the campaign is placed and set up from its template, and won (by its objective,
// or, for the one won by holding out, as its timer wins it, which a test above plays);
// the end of a won mission leads on as its model says: the reward dialog, the campaign's end for
// the finale, straight back to the world map for a mission that pays nothing.
TEST_F(BundledMissionTest, EveryMissionOfTheCampaignIsSetUpAndEndsAsItsModelSays) {
    enum class Then { RewardDialog, CampaignEnd, WorldMap };
    struct Case {
        int mission;
        const char* objective;
        Then then;
    };
    const Case cases[] = {{3001, "Nodes/Beacon", Then::RewardDialog},   {3002, nullptr, Then::RewardDialog},
                          {3003, "Nodes/Lantern", Then::RewardDialog},  {3004, "Nodes/VaultLock", Then::CampaignEnd},
                          {3101, "Nodes/Wreck", Then::RewardDialog},    {3102, "Nodes/Cairn", Then::RewardDialog},
                          {3103, "Nodes/Courier", Then::WorldMap}};
    std::vector<int> covered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        TearDown();
        SetUp();
        KX_Mission* mission = StartNewGame(2, c.mission);
        ASSERT_TRUE(mission);
        covered.push_back(c.mission);
        EXPECT_EQ(mission->Model->Id(), c.mission);
        EXPECT_EQ(mission->Object().Name(), "M" + std::to_string(c.mission));
        ASSERT_TRUE(mission->Timers);
        EXPECT_EQ(mission->Timers->size(), 1u);
        EXPECT_EQ(Quest().ActiveStateName(), "Waiting");
        EXPECT_EQ(Quest().Variables().FindInt("RoundsStarted")->Value, 1);
        const size_t tiles = Mission()->Object().GetComponentsInChildren<QRN::Common::MapTile>(true).size();
        EXPECT_GE(tiles, 2u);
        EXPECT_EQ(KX_GameData::Game()->Mission->Scene->Save()->TileSaveData.size(), tiles);
        EXPECT_TRUE(KX_MissionSerializer::GetSpawnPointsInScene().has_value());
        // Its machine deployed the group laid out on its board and bought one with its budget.
        ASSERT_EQ(mission->EnemiesInPlay.size(), 2u);
        EXPECT_FALSE(mission->EnemiesInPlay[0]->WasGenerated);
        EXPECT_TRUE(mission->EnemiesInPlay[1]->WasGenerated);
        EXPECT_TRUE(mission->EnemiesInPlay[1]->SpawnPoint);

        // Every tile and every node used by two heroes shows, revealed by the mission's own machine.
        for (auto* tile : Mission()->Object().GetComponentsInChildren<QRN::Common::MapTile>(true)) EXPECT_TRUE(tile->IsVisible()) << tile->Name();
        for (auto* node : Mission()->Object().FindChild("Nodes")->GetComponentsInChildren<KX_NodeBase>(true))
            EXPECT_EQ(node->IsVisible(), node->IsUsed()) << node->Name();
        if (c.objective) {
            Platform::SceneObject* objective = Board(c.objective);
            ASSERT_TRUE(objective);
            TapBoardNode(objective);
        } else {
            // Held out until its timer wins it.
            KX_GameController* controller = KX_GameController::Existing();
            for (int round = 1; round <= 10 && !controller->IsEndingGame(); ++round)
                ASSERT_NO_FATAL_FAILURE(EndRoundAndPlay(round, [controller] { return controller->IsEndingGame(); }));
        }
        ASSERT_TRUE(KX_GameController::Existing()->IsEndingGame()) << "the quest ended the mission itself";
        // Its outcome told and read.
        RunSecondsAnswering(2.0);
        auto* dialog = Rt().FindObjectOfType<KX_RewardDialog>(true);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->Object().ActiveSelf(), c.then == Then::RewardDialog);
        ASSERT_TRUE(RunTransition());
        const Scene expected = c.then == Then::CampaignEnd ? Scene::Titlescreen : c.then == Then::WorldMap ? Scene::WorldMap : Scene::Game;
        EXPECT_EQ(KX_LevelLoader::CurrentScene(), expected);
        EXPECT_EQ(Faults(), std::vector<std::string>{});
    }
    // The table holds every mission of the campaign but the new players' drill, which the
    // tutorial's tests play.
    std::vector<int> campaignMissions;
    KX_CampaignModel* campaign = KX_UserCollectionManager::GetCampaign("CAM_1", false);
    for (auto* list : {&campaign->StoryQuests, &campaign->SideQuests})
        for (KX_MissionModel* m : *list)
            if (m != campaign->NewPlayersStartingMission) campaignMissions.push_back(m->Id());
    std::sort(campaignMissions.begin(), campaignMissions.end());
    EXPECT_EQ(covered, campaignMissions);

    // The raid's mission template reads cleanly too.
    auto raid = Rt().GetResources().Load<Platform::TemplateAsset>("Missions/M41");
    ASSERT_TRUE(raid);
    std::vector<std::string> errors;
    Platform::SceneObject* placed = Platform::Templates::Instantiate(raid->tree, {}, &errors);
    EXPECT_EQ(errors, std::vector<std::string>{});
    ASSERT_TRUE(placed);
    auto* raidMission = placed->GetComponent<KX_Mission>();
    ASSERT_TRUE(raidMission && raidMission->Model);
    EXPECT_EQ(raidMission->Model->Id(), 41);
    EXPECT_TRUE(raidMission->FSMQuest);
    Platform::DestroyImmediate(placed);
}

// What each of the campaign's (and the raid's) peril templates does to the mission when it is
// drawn, and after two ends of round.
TEST_F(BundledMissionTest, EachPerilTemplateActsOnTheMissionAtItsStartAndAtTheEndsOfRounds) {
    struct Effect {
        float threat;
        int peril;
        float attrition;
        int medpacks;
    };
    struct Case {
        int peril;
        Effect started, afterTwoRounds;
    };
    // From 1 medpack: the losses stop at none.
    const Case cases[] = {
        {5001, {0.5f, 0, 0.0f, 1}, {0.5f, 0, 0.0f, 1}},   {5002, {0.0f, 0, 0.0f, 0}, {0.0f, 0, 0.0f, 0}},
        {5003, {0.0f, 2, 0.0f, 1}, {0.5f, 2, 0.0f, 1}},   {5004, {0.0f, 0, -0.25f, 1}, {0.0f, 0, -0.25f, 1}},
        {5005, {0.0f, 0, 0.0f, 1}, {0.0f, 4, 0.0f, 1}},   {5006, {1.0f, 0, 0.0f, 1}, {1.0f, 0, 0.0f, 0}},
        {5101, {0.0f, 3, 0.0f, 1}, {0.0f, 3, 0.0f, 1}},
    };
    ASSERT_TRUE(StartNewGame(2, 3001));
    KX_GameController* controller = KX_GameController::Existing();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.peril);
        KX_PerilModel* model = KX_UserCollectionManager::GetPeril(c.peril, false);
        ASSERT_TRUE(model);
        Globals().SetMissionThreat(1.0f);
        Globals().SetPeril(6);
        Globals().SetAttrition(0.5f);
        Globals().SetMedpackCount(1);
        const auto expect = [](const Effect& e) {
            EXPECT_FLOAT_EQ(Globals().MissionThreat(), 1.0f + e.threat);
            EXPECT_EQ(Globals().Peril(), 6 + e.peril);
            EXPECT_FLOAT_EQ(Globals().Attrition(), 0.5f + e.attrition);
            EXPECT_EQ(Globals().MedpackCount(), e.medpacks);
        };
        // As the end of round places a drawn peril: started, told "PERIL_START", waited on.
        Platform::StateMachineComponent* fsm = controller->SpawnPeril(model, nullptr);
        ASSERT_TRUE(fsm && fsm->Machine());
        fsm->Machine()->Start();
        fsm->Machine()->SendEvent("PERIL_START");
        ASSERT_TRUE(Rt().StepUntil([fsm] { return fsm->Machine()->Finished(); }, 60));
        expect(c.started);
        // Each later end of round: started again when it is not running, told "ROUND_END", done.
        for (int round = 0; round < 2; ++round) {
            Step();
            if (!fsm->Machine()->Active()) fsm->Machine()->Start();
            fsm->Machine()->SendEvent("ROUND_END");
            ASSERT_TRUE(Rt().StepUntil([fsm] { return !fsm->Machine()->Active(); }, 60)) << round;
        }
        expect(c.afterTwoRounds);
        controller->DestroyPerilObjects();
        Step();
    }
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// The mission's HUD as the players read it: the medpack counter's caption, the round banner's title
// and the gain pop-ups, each with its sign, its amount and its unit in the singular or plural.
TEST_F(BundledMissionTest, TheMissionsHudShowsItsCaptionsAndGainsInWords) {
    ASSERT_TRUE(StartNewGame(2, 3001));
    KX_UI_Game* hub = KX_UI_Game::Existing();
    ASSERT_TRUE(hub && hub->LabelMedpacs);
    auto* caption = hub->LabelMedpacs->GetComponent<Platform::Label>();
    ASSERT_TRUE(caption);
    EXPECT_TRUE(hub->LabelMedpacs->ActiveInHierarchy());
    EXPECT_EQ(caption->Text(), "Medpacks");
    EXPECT_EQ(KX_NewRoundVisual::GetRoundCounterText(3), "Round 3");

    struct Gain {
        void (KX_UI_Game::*animate)(int);
        Platform::Ref<Platform::TweenTransform> KX_UI_Game::*popup;
        int amount;
        const char* shown;
    };
    for (Gain gain : {Gain{&KX_UI_Game::AnimateFameGained, &KX_UI_Game::_tweenFameGained, 5, "+5 fame"},
                      Gain{&KX_UI_Game::AnimateFameGained, &KX_UI_Game::_tweenFameGained, -3, "-3 fame"},
                      Gain{&KX_UI_Game::AnimateCreditsGained, &KX_UI_Game::_tweenCreditGained, 250, "+250 credits"},
                      Gain{&KX_UI_Game::AnimateCreditsGained, &KX_UI_Game::_tweenCreditGained, 1, "+1 credit"},
                      Gain{&KX_UI_Game::AnimateMedpackGained, &KX_UI_Game::_tweenMedpackGained, 1, "+1 medpack"},
                      Gain{&KX_UI_Game::AnimateMedpackGained, &KX_UI_Game::_tweenMedpackGained, -2, "-2 medpacks"}}) {
        SCOPED_TRACE(gain.shown);
        (hub->*gain.animate)(gain.amount);
        Platform::TweenTransform* popup = (hub->*gain.popup).Get();
        ASSERT_TRUE(popup);
        EXPECT_TRUE(popup->Object().ActiveInHierarchy());
        auto* label = popup->Object().GetComponentInChildren<Platform::Label>(true);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->Text(), gain.shown);
        RunSeconds(1.5);
        EXPECT_FALSE(popup->Object().ActiveSelf()) << "gone when its move has played";
    }
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// The reward actions of a mission's script show their gains on the HUD, in words; a medpack change
// that would go below none shows nothing.
TEST_F(BundledMissionTest, TheRewardActionsOfAScriptShowTheirGainsOnTheHud) {
    ASSERT_TRUE(StartNewGame(2, 3001));
    KX_UI_Game* hub = KX_UI_Game::Existing();
    ASSERT_TRUE(hub);
    Globals().SetMedpackCount(2);
    const int gold = Globals().PartyGold();
    auto* script = Platform::SceneObject::Create("Rewards")->AddComponent<Platform::StateMachineComponent>();
    script->SetDefinition(Platform::Json::parse(R"({"name": "Rewards", "events": ["GO"],
        "states": [{"name": "Idle", "transitions": [{"event": "GO", "to": "Give"}]},
                   {"name": "Give", "actions": [
                       {"type": "QRN.KX.Actions.AwardCredits", "fields": {"quantity": 50, "MultiplyByPlayerCount": true}},
                       {"type": "QRN.KX.Actions.AwardFame", "fields": {"Quantity": 5}},
                       {"type": "QRN.KX.Actions.MedPackModify", "fields": {"quantity": -1}}]}],
        "startState": "Idle"})"), "Rewards");
    Step();
    script->Machine()->SendEvent("GO");
    Step();
    EXPECT_EQ(Globals().PartyGold(), gold + 100);
    EXPECT_EQ(Globals().MedpackCount(), 1);
    for (auto [popup, shown] : {std::pair{hub->_tweenCreditGained.Get(), "+100 credits"}, std::pair{hub->_tweenFameGained.Get(), "+5 fame"},
                                std::pair{hub->_tweenMedpackGained.Get(), "-1 medpack"}}) {
        ASSERT_TRUE(popup) << shown;
        EXPECT_TRUE(popup->Object().ActiveInHierarchy()) << shown;
        auto* label = popup->Object().GetComponentInChildren<Platform::Label>(true);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->Text(), shown);
    }
    RunSeconds(1.5);
    Globals().SetMedpackCount(0);
    script->Machine()->SendEvent("GO");
    Step();
    EXPECT_EQ(Globals().MedpackCount(), 0);
    EXPECT_FALSE(hub->_tweenMedpackGained->Object().ActiveSelf()) << "no medpack to lose: nothing shows";

    // A class skill of 1 to 4 opens the training page; any other value leaves it shut.
    ASSERT_TRUE(hub->SkillsPage);
    for (auto [xp, opens] : {std::pair{7, false}, std::pair{2, true}}) {
        auto* award = Platform::SceneObject::Create("Award")->AddComponent<Platform::StateMachineComponent>();
        Platform::Json def = Platform::Json::parse(R"({"name": "Award", "events": ["GO"],
            "states": [{"name": "Idle", "transitions": [{"event": "GO", "to": "Give"}]},
                       {"name": "Give", "actions": [{"type": "QRN.KX.Actions.AwardClassSkill"}]}], "startState": "Idle"})");
        def["states"][1]["actions"][0]["fields"] = {{"XpAwarded", xp}};
        award->SetDefinition(def, "Award");
        Step();
        award->Machine()->SendEvent("GO");
        RunSeconds(1.0);
        EXPECT_EQ(hub->SkillsPage->IsVisible(), opens) << xp;
    }
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// Every mission template of the bundled campaigns lays each of its nodes (tokens, doors, spawn
// points, figures) on one of its map tiles, whose renderer bounds are the board the camera and
// the players see; a node beside every tile stands off the board.
TEST_F(BundledMissionTest, EveryMissionTemplateLaysItsNodesOnItsTiles) {
    std::vector<KX_MissionModel*> missions;
    for (const char* id : {"CAM_1", "RAID_1"}) {
        KX_CampaignModel* campaign = KX_UserCollectionManager::GetCampaign(id, false);
        ASSERT_TRUE(campaign) << id;
        for (auto* list : {&campaign->StoryQuests, &campaign->SideQuests})
            for (KX_MissionModel* m : *list)
                if (m && std::find(missions.begin(), missions.end(), m) == missions.end()) missions.push_back(m);
    }
    EXPECT_EQ(missions.size(), 9u);
    const KX_MissionModel* drill = KX_UserCollectionManager::GetCampaign("CAM_1", false)->NewPlayersStartingMission;
    for (KX_MissionModel* model : missions) {
        SCOPED_TRACE(model->Id());
        auto asset = Rt().GetResources().Load<Platform::TemplateAsset>("Missions/M" + std::to_string(model->Id()));
        ASSERT_TRUE(asset);
        Platform::SceneObject* placed = Platform::Templates::Instantiate(asset->tree, {}, nullptr);
        ASSERT_TRUE(placed);
        auto* map = placed->GetComponent<QRN::Common::Map>();
        ASSERT_TRUE(map);
        // The new players' drill is played on one tile by one group.
        EXPECT_GE(map->Tiles().size(), model == drill ? 1u : 2u);
        EXPECT_GE(map->Nodes().size(), model == drill ? 3u : 4u);
        for (const auto& node : map->Nodes()) {
            const glm::vec3 at = node->GetTransform().Position();
            const bool onATile = std::any_of(map->Tiles().begin(), map->Tiles().end(), [&at](const auto& tile) {
                const Platform::Bounds b = tile->TileBounds();
                return at.x >= b.Min().x && at.x <= b.Max().x && at.y >= b.Min().y && at.y <= b.Max().y;
            });
            EXPECT_TRUE(onATile) << node->Object().Name() << " at (" << at.x << ", " << at.y << ")";
        }
        Platform::DestroyImmediate(placed);
    }
}

// Each campaign's and raid's world-map template is in place: its machine on the root tagged
// "CampaignParent" with the campaign object, answering the campaign's start and a mission's end, a
// task manager, and a map location for every location its missions are offered at.
TEST_F(BundledMissionTest, EveryCampaignTemplatePlacesItsMachineAndTheLocationsOfItsMissions) {
    for (const char* id : {"CAM_1", "RAID_1"}) {
        SCOPED_TRACE(id);
        KX_CampaignModel* campaign = KX_UserCollectionManager::GetCampaign(id, false);
        ASSERT_TRUE(campaign);
        auto asset = Rt().GetResources().Load<Platform::TemplateAsset>(std::string("Campaigns/") + id);
        ASSERT_TRUE(asset);
        Platform::SceneObject* placed = Platform::Templates::Instantiate(asset->tree, {}, nullptr);
        ASSERT_TRUE(placed);
        EXPECT_TRUE(placed->CompareTag("CampaignParent"));
        EXPECT_TRUE(placed->GetComponent<KX_Campaign>());
        EXPECT_TRUE(placed->GetComponent<QRN::Common::FsmSerializer>());
        auto* machine = placed->GetComponent<Platform::StateMachineComponent>();
        ASSERT_TRUE(machine && machine->Machine());
        const auto& global = machine->Machine()->GlobalTransitions();
        for (const char* event : {"CAMPAIGN/BEGIN_CAMPAIGN", "CAMPAIGN/ON_MISSION_FINISHED"})
            EXPECT_TRUE(std::any_of(global.begin(), global.end(), [event](const auto& g) { return g.EventName() == event; })) << event;
        EXPECT_TRUE(placed->GetComponentInChildren<KX_CampaignTaskManager>(true));
        std::set<const KX_CampaignLocationModel*> locations;
        for (auto* location : placed->GetComponentsInChildren<KX_CampaignLocation>(true))
            locations.insert(KX_Database::Current()->Find<KX_CampaignLocationModel>("Location", location->LocationName));
        for (auto* list : {&campaign->StoryQuests, &campaign->SideQuests})
            for (KX_MissionModel* m : *list)
                if (m && m->Location) EXPECT_TRUE(locations.count(m->Location)) << "mission " << m->Id() << " has no place on the map";
        Platform::DestroyImmediate(placed);
    }
}

// A mission that can fail is lost when no hero stands unhurt; the starting mission cannot fail.
TEST_F(BundledMissionTest, AMissionThatCanFailIsLostWhenNoHeroIsLeftStanding) {
    struct Case {
        int mission;
        bool lost;
    };
    for (Case c : {Case{3002, true}, Case{3001, false}}) {
        SCOPED_TRACE(c.mission);
        TearDown();
        SetUp();
        KX_Mission* mission = StartNewGame(2, c.mission);
        ASSERT_TRUE(mission);
        EXPECT_EQ(mission->Model->CanFail, c.lost);
        for (int seat = 0; seat < KX_GameData::PlayerCount(); ++seat) {
            ASSERT_TRUE(TapHeroWound(seat)) << "seat " << seat;
            RunSeconds(0.5);
        }
        // A lost mission tells its defeat before the reward dialog.
        RunSecondsAnswering(2.0);
        auto* dialog = Rt().FindObjectOfType<KX_RewardDialog>(true);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->Object().ActiveSelf(), c.lost);
        EXPECT_FALSE(dialog->WasVictory());
        // The quest heard the failure and ended there; a mission that goes on still waits.
        EXPECT_EQ(Quest().ActiveStateName(), c.lost ? "Ended" : "Waiting");
        EXPECT_EQ(Faults(), std::vector<std::string>{});
    }
}

// The raid is its one mission: when it is over, the raid has ended and the app is back on the title
// screen (a raid has no world map to go back to).
TEST_F(BundledMissionTest, TheRaidEndsWithItsMissionOnTheTitleScreen) {
    for (bool victory : {true, false}) {
        SCOPED_TRACE(victory);
        TearDown();
        SetUp();
        KX_CampaignModel* raid = KX_UserCollectionManager::GetCampaign("RAID_1", true);
        ASSERT_TRUE(raid && raid->IsRaid);
        KX_Mission* mission = StartNewGame(2, kRaidMission, "RAID_1");
        ASSERT_TRUE(mission);
        EXPECT_EQ(KX_GameData::CurrentCampaign(), raid);
        // Won by the signal's tap, lost when the cliffs fall at the end of a later round.
        KX_GameController* controller = KX_GameController::Existing();
        if (victory) {
            EXPECT_TRUE(Board("Nodes/Signal")->GetComponent<KX_NodeBase>()->IsVisible());
            TapBoardNode(Board("Nodes/Signal"));
            ASSERT_TRUE(controller->IsEndingGame()) << "the raid's quest ended its mission";
            // The raid's end is told before the quest ends.
            ASSERT_TRUE(StepAnswering([] { return Quest().ActiveStateName() == "Ended"; }, 600));
        } else {
            // The raid's end leaves the mission by itself, so the controller is looked up anew.
            auto ended = [] { return !KX_GameController::Existing() || KX_GameController::Existing()->IsEndingGame(); };
            for (int round = 1; round <= 12 && !ended(); ++round) ASSERT_NO_FATAL_FAILURE(EndRoundAndPlay(round, ended));
            ASSERT_TRUE(ended()) << "the raid's quest ended its mission";
        }
        RunSecondsAnswering(2.0);
        auto* dialog = Rt().FindObjectOfType<KX_RewardDialog>(true);
        EXPECT_FALSE(dialog && dialog->Object().ActiveSelf()) << "no mission reward to tap through: the raid is over";
        ASSERT_TRUE(StepAnswering([] { return !KX_LevelLoader::IsLoading(); }, 3000));
        EXPECT_EQ(KX_LevelLoader::CurrentScene(), Scene::Titlescreen);
        EXPECT_TRUE(IsLoaded(KX_LevelLoader::kTitlescreenScene));
        EXPECT_FALSE(IsLoaded(KX_LevelLoader::kWorldMapScene));
        EXPECT_EQ(Faults(), std::vector<std::string>{});
    }
}

// The raid set up on the title screen tells its story in the message dialog as it is played: the
// briefing before the wardens deploy, the warning when the last of them come up the southern path
// (a raid held to its fall), and the end it reached; then the raid is over and the app is back on
// the title screen.
TEST_F(BundledMissionTest, TheRaidTellsItsStoryFromItsBriefingToItsEnd) {
    struct Case {
        bool signalled;
        std::vector<std::string> story; // text keys in the order told
    };
    const Case cases[] = {
        {true, {"RAID_1_STORY_BRIEFING", "RAID_1_STORY_VICTORY"}},
        {false, {"RAID_1_STORY_BRIEFING", "RAID_1_STORY_REINFORCEMENTS", "RAID_1_STORY_DEFEAT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signalled);
        TearDown();
        SetUp();
        std::vector<std::string> answered;
        _answered = &answered;
        KX_CampaignModel* raid = KX_UserCollectionManager::GetCampaign("RAID_1", true);
        ASSERT_TRUE(raid && raid->IsRaid);
        KX_Mission* mission = StartNewGame(2, kRaidMission, "RAID_1");
        ASSERT_TRUE(mission);
        ASSERT_FALSE(answered.empty());
        EXPECT_EQ(answered.front(), Platform::Localization::Get("RAID_1_STORY_BRIEFING")) << "the briefing comes before the deployment";
        auto ended = [] { return !KX_GameController::Existing() || KX_GameController::Existing()->IsEndingGame(); };
        if (c.signalled) {
            TapBoardNode(Board("Nodes/Signal"));
        } else {
            for (int round = 1; round <= 12 && !ended(); ++round) ASSERT_NO_FATAL_FAILURE(EndRoundAndPlay(round, ended));
        }
        ASSERT_TRUE(ended());
        ASSERT_TRUE(StepAnswering([] { return KX_LevelLoader::CurrentScene() == Scene::Titlescreen && !KX_LevelLoader::IsLoading(); }, 6000));
        _answered = nullptr;
        std::vector<std::string> told;
        for (const std::string& text : answered)
            for (const std::string& key : c.story)
                if (text == Platform::Localization::Get(key)) told.push_back(key);
        EXPECT_EQ(told, c.story) << testing::PrintToString(answered);
        EXPECT_TRUE(IsLoaded(KX_LevelLoader::kTitlescreenScene));
        EXPECT_EQ(Faults(), std::vector<std::string>{});
    }
}

// A game loads its campaign's own text table beside the interface's: the texts of the campaign's
// missions and cutscenes are in it, since no other campaign's table is loaded in a fresh run.
TEST_F(BundledMissionTest, EachCampaignsOwnTableNamesItsMissionsAndCutscenes) {
    for (const char* id : {"CAM_1", "RAID_1"}) {
        SCOPED_TRACE(id);
        RestartApp();
        KX_CampaignModel* campaign = KX_UserCollectionManager::GetCampaign(id, false);
        ASSERT_TRUE(campaign);
        ASSERT_TRUE(LoadCampaignTexts(id));
        std::vector<std::string> keys;
        for (auto* list : {&campaign->StoryQuests, &campaign->SideQuests})
            for (KX_MissionModel* m : *list)
                if (m) keys.insert(keys.end(), {m->NameKey, m->DescriptionKey});
        for (CutsceneModel* cutscene : {campaign->CutscenePrologue, campaign->CutsceneVictory, campaign->CutsceneDefeat})
            if (cutscene) keys.push_back(cutscene->TextKey);
        for (CutsceneModel* cutscene : campaign->CutsceneExtras)
            if (cutscene) keys.push_back(cutscene->TextKey);
        EXPECT_GE(keys.size(), 2u);
        for (const std::string& key : keys) EXPECT_TRUE(Platform::Localization::Exists(key)) << key;
    }
}

// The raid's mission is one of the two raid missions whose first hero activation the raid record
// times, so the raid's end reports the span from the start of the raid to it and from it to the end.
TEST_F(BundledMissionTest, TheRaidsFirstHeroActivationIsStampedInTheRaidRecord) {
    NewGameByTaps setup;
    setup.campaignId = "RAID_1";
    ASSERT_NO_FATAL_FAILURE(StartNewGameByTaps(setup));
    ASSERT_NO_FATAL_FAILURE(BeginMissionFromMapByTaps(kRaidMission));
    _game = KX_GameData::Game()->SerializedGame;
    ASSERT_TRUE(_game->RaidData) << "a raid set up on the title screen keeps its timing record";
    ASSERT_TRUE(PlaySetUp());
    ASSERT_TRUE(KX_GameController::Existing());
    ASSERT_EQ(_game->RaidData->FinishFirstActivationTime, 0);
    ASSERT_TRUE(TapHeroActivation(0));
    Step(2);
    EXPECT_GT(_game->RaidData->FinishFirstActivationTime, 0);
}

// An input script taps a board node by its hierarchy path: the tap goes in as a touch where the
// board camera sees the node, and the camera's ray reaches it, as a finger's would. A node it cannot
// reach fails the line with the reason and the script goes on.
TEST_F(BundledMissionTest, AScriptTapsABoardNodeByItsPathThroughTheCameraRay) {
    ASSERT_TRUE(StartNewGame(2, 3001));
    Platform::SceneObject* beacon = Board("Nodes/Beacon");
    ASSERT_TRUE(beacon);
    const std::string beaconPath = beacon->FullPath();
    auto play = [this](const std::string& text) {
        std::string error;
        auto commands = App::ParseScript(text, error);
        EXPECT_TRUE(commands) << error;
        App::ScriptActions actions;
        actions.tapPoint = [](float x, float y) { Platform::Input::Tap(x, y); };
        actions.tapObject = [this](const std::string& path, std::string& why) { return App::TapObject(Rt(), path, why); };
        auto script = std::make_shared<App::HeadlessScript>(std::move(*commands), actions);
        (void)Rt().StartRoutine(script->CoroutineRun());
        EXPECT_TRUE(Rt().StepUntil([script] { return script->Finished(); }, 600));
        return script->Failures();
    };
    struct Case {
        const char* what;
        std::string path;
        const char* why; // empty: the tap is made
    };
    QRN::Common::CameraController::SnapCameraTo(Board("SpawnPoints/North")->GetTransform().Position() + glm::vec3(400, 400, 0));
    Step(2);
    const Case refused[] = {
        {"no such object", beaconPath + "x", "no object has that path"},
        {"beyond the view", beaconPath, "it is off screen"},
    };
    for (const Case& c : refused) {
        std::string why;
        glm::vec2 point;
        EXPECT_FALSE(App::TapPointOfObject(Rt(), c.path, point, why)) << c.what;
        EXPECT_EQ(why, c.why) << c.what;
    }
    EXPECT_EQ(play("tap-object " + beaconPath + "\nwait frames 3\n"), 1);
    EXPECT_EQ(Quest().ActiveStateName(), "Waiting") << "no tap was made";

    // Over it (revealed by the mission's own machine): the script's tap reaches the node and the quest
    // hears it, wins and ends the mission.
    QRN::Common::CameraController::SnapCameraTo(beacon->GetTransform().Position());
    Step(2);
    glm::vec2 point;
    std::string why;
    ASSERT_TRUE(App::TapPointOfObject(Rt(), beaconPath, point, why)) << why;
    EXPECT_EQ(play("wait frames 1\ntap-object " + beaconPath + "\nwait frames 3\n"), 0);
    EXPECT_TRUE(KX_GameController::Existing()->IsEndingGame());
    EXPECT_TRUE(StepAnswering([] { return Quest().ActiveStateName() == "Ended"; }, 600)) << "the outcome told, the quest ends";
}

// Each enemy group's figures on the board wear its colour's token with the colour's letter, the
// colour taken at the set-up and any colour it changes to; a colour without a token of its own
// tints the plain mark.
TEST_F(BundledMissionTest, EnemyFiguresOnTheBoardShowTheirGroupsColour) {
    KX_CampaignModel* campaign = KX_UserCollectionManager::GetCampaign("CAM_1", true);
    ASSERT_TRUE(campaign && campaign->StartingMission);
    KX_Mission* mission = StartNewGame(2, campaign->StartingMission->Id());
    ASSERT_TRUE(mission);
    KX_EnemyGroup* group = nullptr;
    for (auto* g : mission->Object().GetComponentsInChildren<KX_EnemyGroup>())
        if (!g->Enemies.empty()) group = g;
    ASSERT_TRUE(group) << "the mission deploys no group with figures";
    const std::string figures = group->Object().FullPath() + "/";
    // The figures' sprites and tints as the board would draw them.
    auto drawn = [this, &figures] {
        std::vector<std::pair<std::string, Platform::Color>> out;
        for (const auto& item : _services->Render().Collect().items)
            if (item.objectPath.rfind(figures, 0) == 0 && item.drawn) out.emplace_back(item.sprite, item.color);
        return out;
    };
    auto expectAll = [&drawn](const std::string& sprite, const Platform::Color& tint, const std::string& when) {
        const auto shown = drawn();
        ASSERT_FALSE(shown.empty()) << when << ": no figure of the group is drawn";
        for (const auto& [name, color] : shown) {
            EXPECT_EQ(name, sprite) << when;
            EXPECT_EQ(std::make_tuple(color.r, color.g, color.b), std::make_tuple(tint.r, tint.g, tint.b)) << when;
        }
    };
    const Platform::Color white(1, 1, 1, 1);
    const char* taken = KX_EnemyGroupModel::ColorName(group->GroupColor());
    ASSERT_NE(taken, nullptr);
    expectAll(std::string("EnemyGroup_") + taken, white, "as deployed");
    using Model = KX_EnemyGroupModel;
    const std::pair<Platform::Color, const char*> colours[] = {
        {Model::ColorBlack, "EnemyGroup_Black"}, {Model::ColorPurple, "EnemyGroup_Purple"}, {Model::ColorBlue, "EnemyGroup_Blue"},
        {Model::ColorRed, "EnemyGroup_Red"}, {Model::ColorGray, "EnemyGroup_Gray"}};
    for (const auto& [colour, sprite] : colours) {
        group->SetGroupColor(colour);
        Step(1);
        expectAll(sprite, white, sprite);
    }
    group->SetGroupColor(Model::ColorMagenta);
    Step(1);
    expectAll("Enemy", Model::ColorMagenta, "a colour without a token");
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// The board as the window would draw it: headless, no frame builds the list by itself, and the
// list built on demand has every tile and token of the mission with its own picture.
TEST_F(BundledMissionTest, TheBoardsDrawListIsBuiltOnDemandWithThePicturesOfItsTilesAndTokens) {
    KX_CampaignModel* campaign = KX_UserCollectionManager::GetCampaign("CAM_1", true);
    ASSERT_TRUE(campaign && campaign->StartingMission);
    KX_Mission* mission = StartNewGame(4, campaign->StartingMission->Id());
    ASSERT_TRUE(mission);
    const std::string board = mission->Object().FullPath() + "/";
    auto* recording = dynamic_cast<Platform::RecordingRenderBackend*>(&_services->Render().Backend());
    ASSERT_NE(recording, nullptr);
    EXPECT_EQ(recording->FramesDrawn(), 0) << "a plain headless frame builds no draw list";

    // The board as its script actions lay it: every tile and node revealed.
    for (auto* tile : mission->Object().GetComponentsInChildren<QRN::Common::MapTile>()) tile->Reveal(false);
    for (auto* node : mission->Object().GetComponentsInChildren<QRN::Common::Node>()) node->Reveal(false, false, false);
    Step(2);
    const Platform::RenderFrame frame = _services->Render().Collect();
    ASSERT_NE(frame.camera.Get(), nullptr);
    int tiles = 0, tokens = 0;
    for (const auto& item : frame.items) {
        if (item.objectPath.rfind(board, 0) != 0) continue; // the interface's own renderers
        auto* mesh = dynamic_cast<Platform::MeshRenderer*>(item.renderer.Get());
        auto* sprite = dynamic_cast<Platform::SpriteRenderer*>(item.renderer.Get());
        if (mesh && mesh->mesh.rfind("Tile_", 0) == 0) {
            ++tiles;
            ASSERT_NE(item.texture, nullptr) << item.objectPath;
            EXPECT_EQ(item.texture->Path(), "Textures/Tiles/" + mesh->mesh);
            EXPECT_GT(item.texture->width, 0);
        } else if (sprite) {
            ++tokens;
            ASSERT_NE(item.texture, nullptr) << item.objectPath;
            EXPECT_EQ(sprite->atlas, "Textures/Board/Tokens") << item.objectPath;
            EXPECT_EQ(item.sprite, sprite->spriteName) << item.objectPath;
            // The token's cell of the atlas, not the whole sheet.
            EXPECT_LT(item.uv.z, 1.0f);
            const glm::vec3 a = item.quad[0], c = item.quad[2];
            EXPECT_NEAR(c.x - a.x, 2.0f, 0.01f) << "a token is as wide as its node";
        }
    }
    EXPECT_EQ(tiles, 3);
    EXPECT_GT(tokens, 0);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

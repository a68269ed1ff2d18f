// A campaign played end to end on the bundled content: a new campaign on the world map, into its
// starting mission, rounds played with enemy groups on the board, a save in the middle of a round
// and a quit, the slot loaded in a new run of the app, the mission won and the reward dialog
// tapped, back on the world map with the rewards paid and the backup written.

#include <gtest/gtest.h>

#include <map>

#include "app/BootedAppTest.h"
#include "content/KX_CampaignSerializer.h"
#include "content/KX_EnemyGroupModel.h"
#include "content/KX_GameSerializer.h"
#include "content/KX_PerilSerializer.h"
#include "content/KX_SaveLoader.h"
#include "engine/KX_Campaign.h"
#include "engine/KX_EnemyActivationController.h"
#include "engine/KX_EnemyActivationPopup.h"
#include "engine/KX_EnemyGroup.h"
#include "engine/KX_EnemySpawnPoint.h"
#include "engine/KX_GameController.h"
#include "engine/KX_Mission.h"
#include "engine/KX_NodeBase.h"
#include "framework/CameraController.h"
#include "framework/MapTile.h"
#include "frontend/KX_RewardDialog.h"
#include "ingame/KX_UI_Game.h"
#include "ui/UIDialogs.h"
#include "ui/SaveErrorDialog.h"
#include "support/ScriptedRandom.h"
#include "platform/input/Input.h"
#include "platform/system/Application.h"
#include "platform/system/FileSystem.h"
#include "platform/system/FileWriteQueue.h"
#include "platform/time/Time.h"
#include "platform/widgets/InterfaceCamera.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Localization.h"

namespace {

using namespace AppTests;
using Platform::SceneObject;

// What a mid-mission save must bring back: the board, the machines, the groups, the perils and
// the round.
struct GroupState {
    int model = 0;
    float threat = 0;
    int extraHealth = 0, extraThreat = 0, action = -1, bonus = -1;
    Platform::Color color;
    bool activated = false, open = false, undefeatable = false;
    std::string spawnPoint, surge;
    bool operator==(const GroupState&) const = default;
};
struct MissionState {
    std::vector<bool> tiles, nodes;
    glm::vec3 doorAt{0.0f};
    std::string questState;
    int questActivations = 0, roundsLeft = 0;
    std::vector<GroupState> groups;
    std::vector<int> perils;
    int round = 0, peril = 0;
    std::vector<int> heroActivations;
    bool operator==(const MissionState&) const = default;
};
void PrintTo(const GroupState& g, std::ostream* os) {
    *os << "{" << g.model << " threat " << g.threat << " hp " << g.extraHealth << " +" << g.extraThreat << " action " << g.action
        << " bonus " << g.bonus << " colour " << g.color.r << "," << g.color.g << "," << g.color.b << (g.activated ? " activated" : "")
        << (g.open ? " open at " + g.spawnPoint : "") << (g.undefeatable ? " undefeatable" : "") << " surge " << g.surge << "}";
}
void PrintTo(const MissionState& m, std::ostream* os) {
    *os << "quest " << m.questState << " " << m.questActivations << ", timer " << m.roundsLeft << ", round " << m.round << ", peril "
        << m.peril << ", groups " << testing::PrintToString(m.groups) << ", perils " << testing::PrintToString(m.perils);
}

class CampaignPlayTest : public BootedAppTest {
protected:
    static KX_MissionModel* MissionModel(int id) { return KX_UserCollectionManager::GetMission(id, false); }
    static KX_Mission* Mission() { return KX_GameController::Existing()->CurrentMission(); }
    static SceneObject* Board(const std::string& path) { return Mission()->Object().FindChild(path); }
    static GameFsmVariables& Globals() { return *KX_GameData::GlobalVariables(); }
    static const char* const kTiles[3];
    static const char* const kNodes[3];

    MissionState Take() const {
        MissionState s;
        for (const char* tile : kTiles) s.tiles.push_back(Board(tile)->GetComponent<QRN::Common::MapTile>()->IsVisible());
        for (const char* node : kNodes) s.nodes.push_back(Board(node)->GetComponent<KX_NodeBase>()->IsVisible());
        s.doorAt = Board("Nodes/GateDoor")->GetTransform().Position();
        Platform::Fsm& quest = *Mission()->FSMQuest->Machine();
        s.questState = quest.ActiveStateName();
        s.questActivations = quest.Variables().FindInt("Activations")->Value;
        s.roundsLeft = Mission()->Timers->front()->Machine()->Variables().FindInt("RoundsLeft")->Value;
        for (const Platform::Ref<KX_EnemyGroup>& ref : Mission()->EnemiesInPlay) {
            KX_EnemyGroup& group = *ref;
            GroupState g;
            g.model = group.Model->Id();
            g.threat = group.EstimatedThreat();
            g.extraHealth = group.ExtraHealth();
            g.extraThreat = group.ExtraThreat();
            g.action = group.ActionOverride ? group.ActionOverride->Id() : -1;
            g.bonus = group.BonusOverride ? group.BonusOverride->Id() : -1;
            g.color = group.GroupColor();
            g.activated = group.HasActivated();
            g.open = group.IsOpenGroup();
            g.undefeatable = group.IsUndefeatable();
            g.spawnPoint = group.SpawnPoint ? group.SpawnPoint->Object().Name() : "";
            g.surge = group.SurgePriorityKey();
            s.groups.push_back(g);
        }
        for (const auto& slot : KX_GameController::Existing()->CurrentPerils())
            if (slot) s.perils.push_back(slot->Object().GetComponent<KX_PerilSerializer>()->PerilId);
        s.round = Globals().Round();
        s.peril = Globals().Peril();
        for (const auto& player : *KX_GameData::Players()) s.heroActivations.push_back(player->Hero->RemainingActivation());
        return s;
    }

    // A tap at a point of the screen, and one in its middle.
    void Tap(glm::vec2 point) {
        Platform::Input::InjectTouchBegan(0, point);
        Platform::Input::InjectTouchEnded(0, point);
        Step(3);
    }
    void TapScreen() { Tap(glm::vec2(Platform::Device::ScreenWidth() / 2.0f, Platform::Device::ScreenHeight() / 2.0f)); }
    // A tap on the screen where the node stands, the camera brought over it first.
    void TapNode(SceneObject* node) {
        QRN::Common::CameraController::SnapCameraTo(node->GetTransform().Position());
        Step(2);
        TapScreen();
    }

    // What a seeded play of the starting mission gives: every draw of the generator, the groups
    // deployed, the enemy cards and the rewards.
    struct Replay {
        std::vector<std::string> draws, cards;
        std::vector<int> groups, items;
        int credits = 0, fame = 0, currency = 0;
        bool operator==(const Replay&) const = default;
    };
    // A new campaign set up by taps and begun, as its record says, in its starting mission, played
    // headless under `seed` from the tap that begins it: the deployment answered, two rounds, the
    // beacon lit by a tap, up to the reward dialog.
    void PlaySeeded(uint32_t seed, Replay& out) {
        std::unique_ptr<TestSupport::RecordingRandom> recording;
        NewGameByTaps game;
        game.beforeBegin = [seed, &recording] {
            Platform::Random::InitState(seed);
            recording = std::make_unique<TestSupport::RecordingRandom>();
        };
        ASSERT_NO_FATAL_FAILURE(StartNewGameByTaps(game));
        ASSERT_TRUE(recording);
        ASSERT_EQ(Mission()->Model->Id(), 3001);
        ASSERT_TRUE(PlaySetUp());
        for (const auto& group : Mission()->EnemiesInPlay) out.groups.push_back(group->Model->Id());
        ASSERT_TRUE(PlayUntil([] { return Globals().Round() == 3; }, 6000, &out.cards));
        ASSERT_TRUE(PlaySetUp());
        TapNode(Board("Nodes/Beacon"));
        ASSERT_TRUE(KX_GameController::Existing()->IsEndingGame());
        auto* dialog = Rt().FindObjectOfType<KX_RewardDialog>(true);
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(StepAnswering([dialog] { return dialog->Object().ActiveInHierarchy() && !dialog->IsRevealing(); }, 600));
        out.credits = Globals().PartyGold();
        out.fame = Globals().Fame();
        out.currency = Globals().ItemCurrencyBalance();
        for (KX_InventoryItemModel* item : *KX_GameData::GroupItems()) out.items.push_back(item->Id());
        for (const auto& c : recording->Calls()) out.draws.push_back(c.ToString());
    }

    static std::string ReadText(const std::string& path) { return Platform::FileSystem::ReadText(path).value_or("<missing>"); }

    std::shared_ptr<SerializedGame> _game;
};

const char* const CampaignPlayTest::kTiles[3] = {"Tiles/A1", "Tiles/B1", "Tiles/B2"};
const char* const CampaignPlayTest::kNodes[3] = {"Nodes/GateDoor", "Nodes/Beacon", "Nodes/SupplyCrate"};

} // namespace

TEST_F(CampaignPlayTest, ANewCampaignPlaysItsStartingMissionThroughASaveAndALoadBackToTheWorldMapWithItsRewards) {
    // A new campaign on the world map, then into its starting mission: the way in from the map is
    // what lets the party bring credits and fame of its own (a game begun by taps has none yet).
    _game = NewCampaignGame(2);
    KX_LevelLoader::TitlescreenToWorldmap(_game, true, false);
    ASSERT_TRUE(RunTransition());
    ASSERT_EQ(KX_LevelLoader::CurrentScene(), Scene::WorldMap);
    KX_MissionModel* starting = _game->Campaign->StartingMission;
    ASSERT_TRUE(starting);
    // The party comes to the mission with credits and fame of its own, so that the figures kept at
    // its start are not the ones a fresh mission would have.
    Globals().SetPartyGold(500);
    Globals().SetFame(30);
    KX_LevelLoader::WorldMapToGame(starting);
    ASSERT_TRUE(RunTransition());
    ASSERT_TRUE(PlaySetUp());
    ASSERT_EQ(KX_LevelLoader::CurrentScene(), Scene::Game);
    ASSERT_TRUE(Mission());
    ASSERT_EQ(Mission()->Model, starting);
    ASSERT_EQ(Globals().Round(), 1);
    const int rewardCredits = Mission()->CurrentRewardCredits;
    // Mission 3001 pays 100 on finish and 50 per hero: 100 + 2 x 50. Entered from the world map,
    // the mission adds no starting credits.
    EXPECT_EQ(rewardCredits, 200);
    EXPECT_EQ(Mission()->CreditsAtStart, 500);
    EXPECT_EQ(Mission()->FameAtStart, 30);

    // The mission's own machine laid the board out at the set-up: its tiles, the gate and the beacon.
    for (const char* tile : {"Tiles/A1", "Tiles/B1"}) EXPECT_TRUE(Board(tile)->GetComponent<QRN::Common::MapTile>()->IsVisible()) << tile;
    for (const char* node : {"Nodes/GateDoor", "Nodes/Beacon"}) EXPECT_TRUE(Board(node)->GetComponent<KX_NodeBase>()->IsVisible()) << node;
    // The mission's own machine deployed its enemy at the set-up: the cutthroats laid out on the
    // board revealed, and one group bought with the threat budget at the north spawn point.
    auto* cutthroats = Board("Enemies/Cutthroats")->GetComponent<KX_EnemyGroup>();
    auto* north = Board("SpawnPoints/North")->GetComponent<KX_EnemySpawnPoint>();
    ASSERT_EQ(Mission()->EnemiesInPlay.size(), 2u);
    EXPECT_EQ(Mission()->EnemiesInPlay[0].Get(), cutthroats);
    KX_EnemyGroup* drawn = Mission()->EnemiesInPlay[1].Get();
    ASSERT_TRUE(drawn && drawn->WasGenerated);
    EXPECT_EQ(drawn->SpawnPoint.Get(), north);
    EXPECT_EQ(north->RandomSelectedGroup(), drawn);
    const int drawnId = drawn->Model->Id();
    // North's filter takes no elites; the budget (3 of the script, 3 of the spawn point) buys one group of threat 6.
    EXPECT_FALSE(drawn->Model->IsEliteOrUnique());
    EXPECT_FLOAT_EQ(drawn->Model->GroupThreat(), 6.0f);
    EXPECT_FLOAT_EQ(Globals().MissionThreat(), 0.0f) << "the budget spent";
    for (const auto& figure : cutthroats->Enemies) EXPECT_EQ(figure->IsVisible(), figure->IsUsed());
    // What play makes of the groups, for the save to keep.
    Board("Nodes/GateDoor")->GetComponent<KX_NodeBase>()->MoveTo(glm::vec3(6.0f, 1.0f, 0.0f), false, nullptr);
    cutthroats->SetExtraHealth(2);
    cutthroats->SetExtraThreat(1);
    cutthroats->SetGroupColor(KX_EnemyGroupModel::ColorPurple);
    cutthroats->ActionOverride = KX_UserCollectionManager::GetEnemyAction(3);
    drawn->SetIsUndefeatable(true);
    drawn->BonusOverride = KX_UserCollectionManager::GetEnemyBonus(4);

    // Two rounds: each hero activation is answered by an enemy card while a group has not acted.
    ASSERT_TRUE(PlayUntil([] { return Globals().Round() == 3; }));
    RunSeconds(3.5);
    EXPECT_TRUE(Globals().MinorPerilTriggered()) << "peril reached the mission's minor level";
    ASSERT_TRUE(KX_GameController::Existing()->CurrentPerils()[0]);
    // Into round 3: one hero acts and one group answers.
    ASSERT_TRUE(PlayUntil([] {
        const auto& groups = KX_GameController::Existing()->CurrentMission()->EnemiesInPlay;
        return std::count_if(groups.begin(), groups.end(), [](const auto& g) { return g->HasActivated(); }) == 1 &&
               !KX_EnemyActivationController::Existing()->IsRunning();
    }));
    RunSeconds(1.0);
    // Credits found on the board before the save.
    Globals().SetPartyGold(Globals().PartyGold() + 150);
    const MissionState saved = Take();
    ASSERT_EQ(saved.round, 3);
    ASSERT_EQ(saved.groups.size(), 2u);
    EXPECT_EQ(saved.groups[0].activated + saved.groups[1].activated, 1);
    EXPECT_EQ(saved.questActivations, 9) << "two heroes of two activations in rounds 1 and 2, one in round 3";

    // The players quit to the title screen: the mission is saved in the middle of its round.
    KX_LevelLoader::GameToTitlescreen();
    ASSERT_TRUE(RunTransition());
    ASSERT_EQ(KX_LevelLoader::CurrentScene(), Scene::Titlescreen);

    // A new run of the app loads the slot from its title screen by taps.
    const int startingId = starting->Id();
    RestartApp();
    std::shared_ptr<SerializedGame> record = KX_GameData::ReadFromDisk(0, false);
    ASSERT_TRUE(record && KX_GameSerializer::Decompress(*record));
    ASSERT_EQ(record->IsMidGameSave, 1);
    ASSERT_EQ(record->CurrentQuestId, startingId);
    ASSERT_NO_FATAL_FAILURE(LoadSlotByTaps(0));
    Step(2);
    ASSERT_EQ(KX_LevelLoader::CurrentScene(), Scene::Game);
    // The models of the new run.
    starting = KX_UserCollectionManager::GetMission(startingId, false);
    const MissionState loaded = Take();
    EXPECT_EQ(loaded, saved);
    // The open group is made anew and stands at its spawn point again; the peril's machine waits,
    // disabled, for the next end of round.
    KX_EnemyGroup* restoredDrawn = nullptr;
    for (const auto& group : Mission()->EnemiesInPlay)
        if (group->IsOpenGroup()) restoredDrawn = group.Get();
    ASSERT_TRUE(restoredDrawn);
    EXPECT_TRUE(restoredDrawn->WasGenerated);
    EXPECT_EQ(restoredDrawn->Object().Parent(), Board("Enemies"));
    auto* restoredNorth = Board("SpawnPoints/North")->GetComponent<KX_EnemySpawnPoint>();
    EXPECT_EQ(restoredDrawn->SpawnPoint.Get(), restoredNorth);
    EXPECT_EQ(restoredNorth->RandomSelectedGroup(), restoredDrawn);
    EXPECT_EQ(restoredNorth->RandomSelectedGroupId(), drawnId);
    EXPECT_FALSE(KX_GameController::Existing()->CurrentPerils()[0]->Enabled());
    // The reward figures come back from the save, not from a new start of the mission.
    EXPECT_EQ(Mission()->CurrentRewardCredits, 200);
    EXPECT_EQ(Mission()->CreditsAtStart, 500);
    EXPECT_EQ(Mission()->FameAtStart, 30);

    const int creditsBefore = Globals().PartyGold();
    const int fameBefore = Globals().Fame();
    const int currencyBefore = Globals().ItemCurrencyBalance();
    const size_t itemsBefore = KX_GameData::GroupItems()->size();
    // The party's credits with those found, its fame and the item currency of the new game.
    EXPECT_EQ(creditsBefore, 650);
    EXPECT_EQ(fameBefore, 30);
    EXPECT_EQ(currencyBefore, 0);
    // The beacon is lit with a tap: the quest is won and ends the mission in victory itself.
    TapNode(Board("Nodes/Beacon"));
    ASSERT_TRUE(KX_GameController::Existing()->IsEndingGame());
    auto* dialog = Rt().FindObjectOfType<KX_RewardDialog>(true);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(StepAnswering([dialog] { return dialog->Object().ActiveInHierarchy() && !dialog->IsRevealing(); }, 600));
    EXPECT_TRUE(dialog->WasVictory());
    const int victoryBonus = starting->CreditsAwardedPerHeroOnVictory * 2;
    EXPECT_EQ(Globals().PartyGold(), creditsBefore + rewardCredits + victoryBonus);
    // 650 at the save, 200 for finishing, 2 heroes x 100 for the victory.
    EXPECT_EQ(Globals().PartyGold(), 1050);
    // Round 3 of par 6 earns the full quarter of par fame; two unhurt heroes the full survival bonus.
    const int fameBonus = starting->ParFame / 4 + starting->ParFame / 4;
    EXPECT_EQ(Globals().Fame(), fameBefore + fameBonus);
    // Par fame 20: (6 - 3) / 6 clamped to 0.25 gives 5; two Normal heroes of two, 50 x 2 = 100 %
    // of 20 x 0.25, gives 5: 30 + 5 + 5.
    EXPECT_EQ(Globals().Fame(), 40);

    // The item currency of two heroes buys the reward items, which join the party's.
    const KX_GameData::ItemList& items = *KX_GameData::GroupItems();
    ASSERT_GT(items.size(), itemsBefore);
    EXPECT_LE(items.size() - itemsBefore, 4u);
    int spent = 0;
    for (size_t i = itemsBefore; i < items.size(); ++i) spent += items[i]->CostFame;
    EXPECT_EQ(Globals().ItemCurrencyBalance(), currencyBefore + 2 * 100 - spent);
    // No group was defeated, so no mission fame: factor 1, 2 heroes x 100.
    EXPECT_EQ(Globals().ItemCurrencyBalance(), 200 - spent);

    // The dialog shows the credits and the fame of the mission.
    const auto amount = [](const Platform::Ref<Platform::Label>& row) { return row->Object().Child(0)->GetComponent<Platform::Label>()->Text(); };
    EXPECT_EQ(amount(dialog->_labelCreditsReward), std::to_string(rewardCredits));
    EXPECT_EQ(amount(dialog->_labelCreditsVictory), std::to_string(victoryBonus));
    EXPECT_EQ(amount(dialog->_labelFameRoundBonus), std::to_string(starting->ParFame / 4));
    // 650 - 500 found on the board: 150 + 200 + 200 credits; no fame earned in play: 0 + 5 + 5.
    EXPECT_EQ(amount(dialog->_labelCreditsFound), "150");
    EXPECT_EQ(amount(dialog->_labelCreditsReward), "200");
    EXPECT_EQ(amount(dialog->_labelCreditsVictory), "200");
    EXPECT_EQ(amount(dialog->_labelCreditsTotal), "550");
    EXPECT_EQ(amount(dialog->_labelFameEarned), "0");
    EXPECT_EQ(amount(dialog->_labelFameRoundBonus), "5");
    EXPECT_EQ(amount(dialog->_labelFameSurvivalBonus), "5");
    EXPECT_EQ(amount(dialog->_labelFameTotal), "10");
    EXPECT_EQ(dialog->_labelResult->Text(), "Victory: " + Platform::Localization::Get(starting->NameKey));

    // A tap on the dialog takes the party back to the world map.
    TapScreen();
    ASSERT_TRUE(RunTransition());
    ASSERT_TRUE(Rt().StepUntil([] {
        auto backup = KX_GameData::ReadFromDisk(0, true);
        return backup && backup->CurrentScene == static_cast<int>(Scene::WorldMap);
    }, 600));
    EXPECT_EQ(KX_LevelLoader::CurrentScene(), Scene::WorldMap);
    EXPECT_TRUE(IsLoaded(KX_LevelLoader::kWorldMapScene));
    EXPECT_FALSE(IsLoaded(KX_LevelLoader::kEmptyScene));
    KX_Campaign* campaign = KX_CampaignSerializer::FindCampaign();
    ASSERT_TRUE(campaign);
    EXPECT_EQ(campaign->CompletedMissionIds, std::vector<int>{starting->Id()});
    EXPECT_EQ(campaign->MissionWon, 1);
    EXPECT_EQ(Globals().PartyGold(), creditsBefore + rewardCredits + victoryBonus);
    EXPECT_EQ(Globals().Fame(), fameBefore + fameBonus);
    EXPECT_EQ(Globals().Round(), 0) << "the mission's globals are reset";
    // The backup holds the world map with the rewards.
    std::shared_ptr<SerializedGame> backup = KX_GameData::ReadFromDisk(0, true);
    ASSERT_TRUE(backup && KX_GameSerializer::Decompress(*backup));
    ASSERT_TRUE(backup->CampaignData);
    EXPECT_EQ(backup->CampaignData->CompletedMissionIds, std::vector<int>{starting->Id()});
    EXPECT_EQ(backup->CampaignData->MissionWon, 1);
    std::map<std::string, int> globals;
    for (const auto& v : backup->GlobalVarData->IntVars.value_or(std::vector<std::optional<QRN::Common::SavedFsmInt>>{}))
        if (v) globals[v->Name] = v->Value;
    EXPECT_EQ(globals["PartyGold"], creditsBefore + rewardCredits + victoryBonus);
    EXPECT_EQ(globals["Fame"], fameBefore + fameBonus);
    EXPECT_EQ(globals["PartyGold"], 1050);
    EXPECT_EQ(globals["Fame"], 40);
    EXPECT_EQ(ReadText(KX_SaveLoader::GetFilePath(0, true)), ReadText(KX_SaveLoader::GetFilePath(0, false)))
        << "the return saved the world map with its backup";
    EXPECT_TRUE(Faults().empty()) << testing::PrintToString(Faults());
}

TEST_F(CampaignPlayTest, ASaveThatFailsTellsThePlayersOnceAndPlayGoesOnFromTheLastGoodSave) {
    ASSERT_NO_FATAL_FAILURE(StartNewGameByTaps({}));
    ASSERT_TRUE(PlaySetUp());
    ASSERT_EQ(Globals().Round(), 1);
    // A folder stands where the slot's current file belongs: the end of round's save fails.
    const std::string fileA = KX_SaveLoader::GetFilePath(0, false);
    const std::string backup = ReadText(KX_SaveLoader::GetFilePath(0, true));
    // The round start's save may still be on its way to the file: it lands first.
    Platform::FileWriteQueue::WaitFor(fileA);
    std::filesystem::remove(fileA);
    std::filesystem::create_directory(fileA);
    _log.Clear();
    ASSERT_TRUE(PlayUntil([] { return Globals().Round() == 2; }));
    // The round's automatic save follows its banner; its writer works beside the frames, so each
    // frame waits for what it has queued.
    EXPECT_TRUE(Rt().StepUntil([this, fileA] {
        Platform::FileWriteQueue::WaitFor(fileA);
        return _log.Contains("The game could not be saved: file A of slot 0 was not written");
    }, 600));
    RunSeconds(1.0);
    QRN::Common::UIErrorDialog* dialog = SaveErrorDialog::ErrorDialog();
    ASSERT_TRUE(dialog) << "the interface has its error dialog";
    ASSERT_TRUE(dialog->Object().ActiveInHierarchy()) << "the players are told";
    const std::string text = dialog->LabelErrorMessage->GetComponent<Platform::Label>()->Text();
    EXPECT_EQ(text, Platform::Localization::Get(SaveErrorDialog::kTextKey));
    EXPECT_NE(text, SaveErrorDialog::kTextKey) << "the message is in the table";
    EXPECT_EQ(ReadText(KX_SaveLoader::GetFilePath(0, true)), backup) << "the last good save is kept";

    // A second failure while the message shows is logged, not shown again.
    _log.Clear();
    int shownAgain = 0;
    dialog->VisibilityChanging.Add(dialog, [&shownAgain](bool visible) { shownAgain += visible ? 1 : 0; });
    EXPECT_FALSE(KX_GameData::Save(true, false, true));
    Step(5);
    EXPECT_TRUE(_log.Contains("The game could not be saved"));
    EXPECT_EQ(shownAgain, 0);
    EXPECT_TRUE(dialog->Object().ActiveInHierarchy());

    // The players tap the message away; play goes on.
    TapScreen();
    RunSeconds(1.0);
    EXPECT_FALSE(dialog->Object().ActiveInHierarchy());
    EXPECT_FALSE(SaveErrorDialog::IsShowing());
    EXPECT_TRUE(TapHeroActivation(0)) << "the heroes act in the new round";
}

// The same seed gives the same game: the starting mission played twice, each in a fresh run of the
// app, draws the same numbers, deploys the same groups, shows the same enemy cards and pays the
// same rewards.
TEST_F(CampaignPlayTest, TheStartingMissionPlayedTwiceUnderASeedGivesTheSameDrawsCardsAndRewards) {
    Replay first, second;
    ASSERT_NO_FATAL_FAILURE(PlaySeeded(20261228, first));
    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(PlaySeeded(20261228, second));
    EXPECT_EQ(first.groups.size(), 2u) << "the laid-out group and the one bought";
    EXPECT_FALSE(first.cards.empty());
    EXPECT_FALSE(first.draws.empty());
    EXPECT_FALSE(first.items.empty());
    EXPECT_EQ(first.groups, second.groups);
    EXPECT_EQ(first.cards, second.cards);
    EXPECT_EQ(first.draws, second.draws);
    EXPECT_EQ(first.items, second.items);
    EXPECT_EQ(first.credits, second.credits);
    EXPECT_EQ(first.fame, second.fame);
    EXPECT_EQ(first.currency, second.currency);
}

// The world map of CAM_1 played by taps on the bundled content: the starting mission won, the
// campaign's own script offering the next act, a location tapped open, an ally chosen, Begin, the
// reward dialog tapped back to the map, a task begun and closed, and the offer kept by a save.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/BootedAppTest.h"
#include "content/KX_CampaignSerializer.h"
#include "content/KX_SaveLoader.h"
#include "engine/KX_Ally.h"
#include "engine/KX_Campaign.h"
#include "engine/KX_GameController.h"
#include "frontend/KX_CampaignLocation.h"
#include "frontend/KX_CampaignMapOverlays.h"
#include "frontend/KX_CampaignTask.h"
#include "frontend/KX_CampaignTaskManager.h"
#include "frontend/KX_GalaxyController.h"
#include "frontend/KX_RewardDialog.h"
#include "frontend/MissionSelector.h"
#include "ingame/KX_UI_Game.h"
#include "platform/fsm/FsmVariables.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "platform/widgets/InterfaceCamera.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Localization.h"
#include "platform/widgets/Panel.h"

namespace {

using namespace AppTests;
using Platform::SceneObject;

class WorldMapPlayTest : public BootedAppTest {
protected:
    static KX_Campaign* Campaign() { return KX_CampaignSerializer::FindCampaign(); }
    static KX_CampaignTaskManager* Tasks() { return Campaign() ? Campaign()->TaskManager.Get() : nullptr; }
    static MissionSelector* Panel() { return KX_UI_Game::Existing()->MissionSelector.Get(); }
    static KX_MissionModel* Mission(int id) { return KX_UserCollectionManager::GetMission(id, false); }
    void Tap(const Platform::Component* c) { BootedAppTest::Tap(c, 2); }


    static std::vector<int> OfferedMissions() {
        std::vector<int> ids;
        for (const KX_MissionModel* mission : Campaign()->CurrentMissions) ids.push_back(mission->Id());
        return ids;
    }
    // Sorted: a reload spawns them in the campaign's order, not in the order they were drawn.
    static std::vector<int> TasksOnMap() {
        std::vector<int> ids;
        for (const auto& task : Tasks()->CurrentTasks)
            if (task && task->Model) ids.push_back(task->Model->Id());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    static std::vector<std::string> RowNames() {
        std::vector<std::string> names;
        for (const auto& row : Panel()->LocationActivities)
            if (row && row->Object().ActiveSelf() && row->GetActivity()) names.push_back(row->GetActivity()->GetNameKey());
        return names;
    }

    // A new CAM_1 game set up by taps on the title screen, begun, as its campaign record says, in
    // its starting mission; the mission's end comes from the end-of-mission helper.
    void BeginTheStartingMission() {
        ASSERT_NO_FATAL_FAILURE(StartNewGameByTaps({}));
        ASSERT_TRUE(KX_GameData::Game());
        _game = KX_GameData::Game()->SerializedGame;
        ASSERT_TRUE(_game && _game->Campaign);
        ASSERT_EQ(KX_LevelLoader::CurrentScene(), Scene::Game);
        ASSERT_EQ(KX_GameController::CurrentMissionModel(), Mission(3001));
        // Its opening told and its question answered, the enemy deployed.
        ASSERT_TRUE(PlaySetUp());
    }
    // The starting mission begun, ended with `victory` and the reward dialog tapped: the party is
    // back on the world map with what the script offers.
    void EndTheStartingMission(bool victory) {
        ASSERT_NO_FATAL_FAILURE(BeginTheStartingMission());
        KX_GameController::Existing()->EndGame(victory);
        ASSERT_NO_FATAL_FAILURE(FinishOnTheRewardDialog());
    }
    void WinTheStartingMission() { ASSERT_NO_FATAL_FAILURE(EndTheStartingMission(true)); }
    // The texts a task's story shows, in order, for the answer given.
    static std::vector<std::string> StoryTexts(int taskId, bool confirm) {
        const std::string p = "TASK_" + std::to_string(taskId) + "_";
        return {Platform::Localization::Get(p + "STORY"), Platform::Localization::Get(p + "QUESTION"),
                Platform::Localization::Get(p + (confirm ? "OUTCOME_YES" : "OUTCOME_NO"))};
    }
    static bool Joined(const KX_AllyModel* model) {
        const auto* allies = KX_GameData::Allies();
        return allies && std::any_of(allies->begin(), allies->end(), [model](const auto& a) { return a && a->Model() == model; });
    }
    static std::string StoryTitle() {
        auto* title = KX_UI_Game::Existing()->TaskDialogTitle.Get();
        auto* label = title ? title->GetComponent<Platform::Label>() : nullptr;
        return label ? label->Text() : std::string();
    }

    std::shared_ptr<SerializedGame> _game;
};

TEST_F(WorldMapPlayTest, AfterTheStartingMissionTheScriptOffersTheNextActAndATask) {
    ASSERT_NO_FATAL_FAILURE(WinTheStartingMission());
    EXPECT_EQ(Platform::FsmVariables::Globals().FindInt("Act")->Value, 2);
    EXPECT_EQ(OfferedMissions(), (std::vector<int>{3002, 3101}));
    // Act 2 draws one or two tasks of the first tiers among those the party may meet.
    const std::vector<int> tasks = TasksOnMap();
    ASSERT_FALSE(tasks.empty());
    EXPECT_LE(tasks.size(), 2u);
    for (int id : tasks) EXPECT_TRUE(id == 4001 || id == 4002 || id == 4005) << id;
    // Both missions stand at the salt marsh: one overlay with two icons.
    KX_LocationUIOverlay* marsh = OverlayAt("SALTMARSH");
    ASSERT_TRUE(marsh);
    EXPECT_GE(marsh->Node->activityCount(), 2);
    EXPECT_EQ(marsh->SpriteIcons[0]->SpriteName(), "Mission_symbol_story");
    EXPECT_EQ(marsh->SpriteIcons[1]->SpriteName(), "Mission_symbol_side");
    EXPECT_TRUE(Faults().empty()) << Faults().front();
}

// The icons of a location stand side by side, also those added after its overlay was first laid out.
TEST_F(WorldMapPlayTest, EachActivityIconOfALocationHasItsOwnPlace) {
    ASSERT_NO_FATAL_FAILURE(WinTheStartingMission());
    int shown = 0;
    for (const auto& overlay : KX_CampaignMapOverlays::Instance()->Overlays) {
        if (!overlay || !overlay->Node) continue;
        std::vector<float> places;
        for (const auto& icon : overlay->SpriteIcons)
            if (icon && icon->Object().ActiveSelf()) places.push_back(icon->GetTransform().LocalPosition().x);
        EXPECT_EQ(static_cast<int>(places.size()), overlay->Node->activityCount()) << overlay->Node->Object().Name();
        for (size_t i = 1; i < places.size(); ++i)
            EXPECT_GT(places[i] - places[i - 1], 1.0f) << overlay->Node->Object().Name() << " icon " << i << " lies on the one before";
        shown += static_cast<int>(places.size());
    }
    EXPECT_GE(shown, 3) << "two missions and at least one task on the map";
}

TEST_F(WorldMapPlayTest, ALocationOpensByATapAndBeginTakesTheChosenAllyIntoTheMission) {
    ASSERT_NO_FATAL_FAILURE(WinTheStartingMission());
    // An ally with two uses left joins the party before the tap.
    KX_AllyModel* allyModel = KX_UserCollectionManager::GetAlly(1, false);
    ASSERT_TRUE(allyModel);
    auto ally = std::make_shared<KX_Ally>(allyModel, 1, 0, false);
    ally->SetUseCount(2);
    if (!_game->Allies) _game->Allies.emplace();
    KX_GameData::Allies()->push_back(ally);

    OpenLocation("SALTMARSH");
    KX_GalaxyController* galaxy = KX_GalaxyController::Instance();
    EXPECT_TRUE(galaxy->CanZoom());
    EXPECT_FALSE(KX_UI_Game::Existing()->IsLocked());
    // The camera stands on the location; the missions are listed, story first.
    const glm::vec3 location = Campaign()->GetLocation(Mission(3002)->Location)->GetTransform().Position();
    EXPECT_LT(glm::distance(Platform::Camera::Main()->GetTransform().Position(), location), 0.01f);
    const std::vector<std::string> rows = RowNames();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0], Mission(3002)->NameKey);
    EXPECT_EQ(rows[1], Mission(3101)->NameKey);

    Tap(Panel()->LocationActivities[0].Get());
    ASSERT_TRUE(Rt().StepUntil([] { return Panel()->IsDetailsVisible() && !Panel()->InputBlocker->ActiveSelf(); }, 120));
    EXPECT_EQ(Panel()->SelectedActivity(), Mission(3002));
    // 3002 bans the ally of id 2, not ours: the chooser opens on it (the only limited one).
    ASSERT_TRUE(Panel()->AllySelectionParent->ActiveSelf());
    EXPECT_EQ(Panel()->CurrentAllyIndex(), 0);
    Tap(Panel()->ButtonAllyRight.Get());
    EXPECT_EQ(Panel()->CurrentAllyIndex(), -1) << "right from the last ally: no ally";
    Tap(Panel()->ButtonAllyLeft.Get());
    EXPECT_EQ(Panel()->CurrentAllyIndex(), 0) << "left from no ally: the last ally";

    Tap(Panel()->ButtonBegin.Get());
    ASSERT_TRUE(RunTransition());
    EXPECT_EQ(KX_LevelLoader::CurrentScene(), Scene::Game);
    EXPECT_EQ(KX_GameController::CurrentMissionModel(), Mission(3002));
    EXPECT_EQ(ally->UseCount(), 1) << "a limited ally spends a use";
    const auto* inMission = KX_GameData::AlliesInMission();
    ASSERT_TRUE(inMission);
    EXPECT_TRUE(std::any_of(inMission->begin(), inMission->end(), [&ally](const auto& a) { return a == ally; }));
}

// With the pass's expansion in the collection, the third act puts its side mission on the map at
// the pass, and the mission is begun there by taps, its story opening.
TEST_F(WorldMapPlayTest, AnOwnerOfThePassExpansionBeginsItsSideMissionFromTheMapInTheThirdAct) {
    ASSERT_NO_FATAL_FAILURE(WinTheStartingMission());
    KX_UserCollectionManager::AddToUserCollection(KX_UserCollectionManager::GetProduct("TRV02", false));
    const auto offered = [](int id) {
        const std::vector<int> ids = OfferedMissions();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    EXPECT_FALSE(offered(3102)) << "not in the second act";

    // The second act's story mission, begun from the map and won.
    ASSERT_NO_FATAL_FAILURE(OpenLocation("SALTMARSH"));
    ASSERT_NO_FATAL_FAILURE(OpenActivityDetails(Mission(3002)));
    Tap(Panel()->ButtonBegin.Get());
    ASSERT_TRUE(RunTransition());
    ASSERT_EQ(KX_GameController::CurrentMissionModel(), Mission(3002));
    ASSERT_TRUE(PlaySetUp());
    KX_GameController::Existing()->EndGame(true);
    ASSERT_NO_FATAL_FAILURE(FinishOnTheRewardDialog());
    ASSERT_EQ(Platform::FsmVariables::Globals().FindInt("Act")->Value, 3);
    ASSERT_TRUE(offered(3102));

    ASSERT_NO_FATAL_FAILURE(OpenLocation("ASHEN_PASS"));
    ASSERT_NO_FATAL_FAILURE(OpenActivityDetails(Mission(3102)));
    Tap(Panel()->ButtonBegin.Get());
    ASSERT_TRUE(RunTransition());
    EXPECT_EQ(KX_LevelLoader::CurrentScene(), Scene::Game);
    EXPECT_EQ(KX_GameController::CurrentMissionModel(), Mission(3102));
    const std::string opening = Platform::Localization::Get("CAM_1_M3102_OPENING");
    EXPECT_TRUE(Rt().StepUntil([&opening] { return MessageText() == opening; }, 600)) << "its story opens";
    EXPECT_TRUE(Faults().empty()) << ::testing::PrintToString(Faults());
}

// A blacklist with an empty entry in the middle still bars the ally listed after the gap.
TEST_F(WorldMapPlayTest, TheAllyChooserLeavesOutEveryBlacklistedAllyAlsoAfterAGap) {
    ASSERT_NO_FATAL_FAILURE(WinTheStartingMission());
    if (!_game->Allies) _game->Allies.emplace();
    for (int id : {1, 3, 5}) {
        KX_AllyModel* model = KX_UserCollectionManager::GetAlly(id, false);
        ASSERT_TRUE(model) << id;
        KX_GameData::Allies()->push_back(std::make_shared<KX_Ally>(model, 1, 0, false));
    }
    Mission(3002)->BlacklistedAllies = {KX_UserCollectionManager::GetAlly(2, false), nullptr, KX_UserCollectionManager::GetAlly(5, false)};

    ASSERT_NO_FATAL_FAILURE(OpenLocation("SALTMARSH"));
    ASSERT_NO_FATAL_FAILURE(OpenActivityDetails(Mission(3002)));
    ASSERT_TRUE(Panel()->AllySelectionParent->ActiveSelf());
    std::vector<int> offered;
    for (const auto& ally : Panel()->EligibleAllies()) offered.push_back(ally ? ally->Model()->Id() : 0);
    EXPECT_EQ(offered, (std::vector<int>{1, 3}));
}

TEST_F(WorldMapPlayTest, ATaskBegunFromItsLocationRunsAndClosesAndTheMapZoomsBackOut) {
    ASSERT_NO_FATAL_FAILURE(WinTheStartingMission());
    KX_CampaignTaskManager* tasks = Tasks();
    ASSERT_FALSE(tasks->CurrentTasks.empty());
    KX_CampaignTask* task = tasks->CurrentTasks.front().Get();
    const int taskId = task->Model->Id();
    const std::string location = Campaign()->GetLocation(task->Model->Location)->Object().Name();
    const int goldBefore = KX_GameData::GlobalVariables()->PartyGold();

    OpenLocation(location);
    OpenActivityDetails(task->Model);
    EXPECT_FALSE(Panel()->AllySelectionParent->ActiveSelf()) << "a task takes no ally";
    const std::string lineBefore = Panel()->LabelCurrency->Text();
    EXPECT_NE(lineBefore.find(std::to_string(goldBefore)), std::string::npos) << lineBefore;
    const std::string name = Platform::Localization::Get(task->Model->NameKey);
    Tap(Panel()->ButtonBegin.Get());
    // Its story comes up in the story dialog under the task's name and waits for the players.
    ASSERT_TRUE(Rt().StepUntil([] { return !StoryText().empty(); }, 600));
    EXPECT_EQ(StoryTitle(), name);
    RunSeconds(3);
    EXPECT_TRUE(tasks->IsProcessingTask()) << "the story waits for a tap";
    EXPECT_EQ(KX_GameData::GlobalVariables()->PartyGold(), goldBefore) << "nothing is paid before the answer";
    std::vector<std::string> shown;
    ASSERT_TRUE(StepAnsweringStory([tasks] { return !tasks->IsProcessingTask(); }, true, &shown));
    EXPECT_EQ(shown, StoryTexts(taskId, true));
    // The credit line shows what the task paid at once, not at the next entry to the map.
    const int goldAfter = KX_GameData::GlobalVariables()->PartyGold();
    EXPECT_GT(goldAfter, goldBefore) << "the task's script paid the party";
    const std::string lineAfter = Panel()->LabelCurrency->Text();
    EXPECT_NE(lineAfter, lineBefore);
    EXPECT_NE(lineAfter.find(std::to_string(goldAfter)), std::string::npos) << lineAfter;
    RunSeconds(2);

    EXPECT_EQ(tasks->GetCurrentTaskByID(taskId), nullptr) << "retired";
    EXPECT_NE(std::find(tasks->IneligibleTaskIds.begin(), tasks->IneligibleTaskIds.end(), taskId), tasks->IneligibleTaskIds.end());
    EXPECT_FALSE(Panel()->IsLocationVisible());
    EXPECT_FALSE(KX_UI_Game::Existing()->IsLocked());
    EXPECT_TRUE(KX_GalaxyController::Instance()->CanZoom());
    const glm::vec3 home = KX_GalaxyController::Instance()->CameraDefaultPosition();
    EXPECT_LT(glm::distance(Platform::Camera::Main()->GetTransform().Position(), home), 0.01f) << "the camera is back out";
}

// A task's story answered either way by taps pays, or brings its ally, by the answer; a story
// that names a hero names one of the party.
TEST_F(WorldMapPlayTest, ATasksStoryAnsweredEitherWayByTapsGivesThatAnswersReward) {
    WinTheStartingMission();
    KX_CampaignTaskManager* tasks = Tasks();
    Campaign()->ClearMissionsAndTasks();
    struct Case {
        int task;
        bool confirm;
        int gold;
        bool ally;
    };
    // The captain's signal: declined he pays, welcomed he joins. The vigil names its hero.
    const Case cases[] = {{4101, false, 100, false}, {4101, true, 0, true}, {4003, false, 120, false}};
    const KX_AllyModel* captain = KX_UserCollectionManager::GetAlly(3, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.task) + (c.confirm ? " confirmed" : " declined"));
        KX_CampaignTaskModel* model = KX_CampaignTaskManager::GetTaskModelByID(c.task);
        tasks->SpawnTaskAsync(model);
        ASSERT_TRUE(Rt().StepUntil([tasks, model] { return tasks->TaskCurrentlySpawning == 0 && tasks->GetCurrentTaskByModel(model); }, 120));
        Step(10);
        const int goldBefore = KX_GameData::GlobalVariables()->PartyGold();
        const bool joinedBefore = Joined(captain);
        OpenLocation(Campaign()->GetLocation(model->Location)->Object().Name());
        OpenActivityDetails(model);
        Tap(Panel()->ButtonBegin.Get());
        std::vector<std::string> shown;
        ASSERT_TRUE(StepAnsweringStory([tasks] { return !tasks->IsProcessingTask(); }, c.confirm, &shown));
        ASSERT_EQ(shown.size(), 3u) << testing::PrintToString(shown);
        std::vector<std::string> expected = StoryTexts(c.task, c.confirm);
        if (c.task == 4003) {
            bool named = false;
            for (const auto& player : *KX_GameData::Players()) {
                if (!player || !player->Hero) continue;
                std::string story = expected[0];
                story.replace(story.find("{0}"), 3, Platform::Localization::Get(player->Hero->Model()->NameKey));
                named = named || story == shown[0];
            }
            EXPECT_TRUE(named) << shown[0];
            expected.erase(expected.begin());
            shown.erase(shown.begin());
        }
        EXPECT_EQ(shown, expected);
        // The campaign's log holds the question and, right after it, the answer given, either way.
        std::vector<std::string> logged;
        for (const auto& [group, lines] : KX_GameData::GetCurrentMessageCache()->GetAllMessages()) logged.insert(logged.end(), lines.begin(), lines.end());
        const std::string task = "TASK_" + std::to_string(c.task) + "_";
        const auto asked = std::find(logged.rbegin(), logged.rend(), Platform::Localization::Get(task + "QUESTION"));
        ASSERT_NE(asked, logged.rend()) << "the question was not logged: " << testing::PrintToString(logged);
        ASSERT_NE(asked, logged.rbegin()) << "no answer logged after the question";
        EXPECT_EQ(*std::prev(asked), Platform::Localization::Get(task + (c.confirm ? "YES" : "NO")));
        EXPECT_EQ(KX_GameData::GlobalVariables()->PartyGold() - goldBefore, c.gold);
        EXPECT_EQ(Joined(captain), c.ally || joinedBefore) << "the captain joins on a welcome only";
        EXPECT_EQ(tasks->GetCurrentTaskByModel(model), nullptr) << "retired";
        RunSeconds(2);
    }
    EXPECT_TRUE(Faults().empty()) << testing::PrintToString(Faults());
}

TEST_F(WorldMapPlayTest, TheOffersAndTasksOfASavedMapComeBackInANewRun) {
    ASSERT_NO_FATAL_FAILURE(WinTheStartingMission());
    const std::vector<int> missions = OfferedMissions();
    const std::vector<int> tasks = TasksOnMap();
    // Saved on the map as the way to the title screen saves it.
    KX_LevelLoader::WorldmapToTitlescreen();
    ASSERT_TRUE(RunTransition());

    RestartApp();
    LoadSlotByTaps(0);
    ASSERT_TRUE(Rt().StepUntil(MapIdle, 600));
    EXPECT_EQ(OfferedMissions(), missions);
    EXPECT_EQ(TasksOnMap(), tasks);
}

TEST_F(WorldMapPlayTest, ALostStartingMissionMovesTheStoryOnAsAWonOneDoes) {
    ASSERT_NO_FATAL_FAILURE(EndTheStartingMission(false));
    EXPECT_EQ(Platform::FsmVariables::Globals().FindInt("Act")->Value, 2);
    EXPECT_EQ(OfferedMissions(), (std::vector<int>{3002, 3101})) << "the map is never left without an offer";
}

} // namespace

namespace {

class BundledTasksTest : public WorldMapPlayTest {};

} // namespace

// Each bundled task hears that another was chosen and answers, so the chosen one is not held up.
TEST_F(BundledTasksTest, EveryBundledTaskAnswersThatAnotherTaskWasChosen) {
    ASSERT_NO_FATAL_FAILURE(WinTheStartingMission());
    KX_CampaignTaskManager* tasks = Tasks();
    while (!tasks->CurrentTasks.empty()) tasks->RemoveTask(tasks->CurrentTasks.front().Get(), true);
    std::vector<KX_CampaignTaskModel*> all;
    for (KX_CampaignTaskModel* model : _game->Campaign->Tasks) all.push_back(model);
    ASSERT_EQ(all.size(), 6u);
    tasks->SpawnTasks(0, 0, &all, nullptr);
    ASSERT_TRUE(Rt().StepUntil([tasks] { return tasks->TaskCurrentlySpawning == 0; }, 120));
    // One task at each place is begun in turn; the others must each answer within a second.
    for (KX_CampaignTaskModel* chosen : all) {
        SCOPED_TRACE(chosen->Id());
        KX_CampaignTask* task = tasks->GetCurrentTaskByModel(chosen);
        if (!task) continue;  // retired by an earlier turn
        const double start = Platform::Time::TimeSinceStart();
        task->Begin();
        // The others have answered once the chosen one's story is up.
        ASSERT_TRUE(Rt().StepUntil([] { return !StoryText().empty(); }, 600));
        EXPECT_LT(Platform::Time::TimeSinceStart() - start, 2.0) << "no task kept the others waiting";
        ASSERT_TRUE(StepAnsweringStory([tasks] { return !tasks->IsProcessingTask(); }, true));
    }
    EXPECT_FALSE(_log.Contains("did not answer"));
    EXPECT_TRUE(tasks->CurrentTasks.empty()) << "every task was begun and retired";
}

// A zoom away on a map that never zoomed toward a location (a task resumed on a map built anew)
// leaves the camera, but gives back the galaxy, its rotation and the overlays, and unlocks.
TEST_F(WorldMapPlayTest, AZoomAwayWithoutAZoomTowardRestoresTheMapAndUnlocks) {
    ASSERT_NO_FATAL_FAILURE(WinTheStartingMission());
    KX_GalaxyController* galaxy = KX_GalaxyController::Instance();
    const glm::vec3 camera = Platform::Camera::Main()->GetTransform().Position();
    galaxy->EnableMapRotation(false);
    galaxy->ZoomAwayFromPlanet();
    EXPECT_TRUE(KX_UI_Game::Existing()->IsLocked());
    RunSeconds(2);
    EXPECT_FALSE(KX_UI_Game::Existing()->IsLocked());
    EXPECT_TRUE(galaxy->PivotPoint->Enabled()) << "the map turns again";
    EXPECT_EQ(Platform::Camera::Main()->GetTransform().Position(), camera);
    auto* panel = KX_CampaignMapOverlays::Instance()->Object().GetComponent<Platform::Panel>();
    ASSERT_TRUE(panel);
    EXPECT_FLOAT_EQ(panel->Alpha(), 1.0f);
}

// The scene flow played through its transitions on a small world of its own: scenes that start
// empty, a campaign template with its machine and task manager, a task template and the test
// board as the mission's template, beside a copy of the content database. Covered: a new and a
// loaded mission from the title screen (starting gold, set-up after the logs, the saved
// objective), the returns to the world map (blocked rewards, the starting mission's reserved
// allies, a pending task) and the ways back to the title screen at a campaign's end.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/KX_SaveLoader.h"
#include "content/MasterMessageCache.h"
#include "engine/KX_Campaign.h"
#include "engine/KX_EnemyActivationController.h"
#include "engine/KX_EnemyGroup.h"
#include "engine/MissionTestSupport.h"
#include "frontend/FrontendRegistration.h"
#include "frontend/KX_CampaignTask.h"
#include "frontend/KX_CampaignTaskManager.h"
#include "frontend/KX_GameSetupController.h"
#include "frontend/KX_StartUpMenuController.h"
#include "ingame/KX_LogPageController.h"
#include "ingame/KX_UI_Game.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/system/FileSystem.h"
#include "platform/widgets/Label.h"
#include "ui/UILocalizationPacket.h"
#include "ui/UiTypes.h"

using namespace MissionTests;
using Platform::SceneObject;

namespace {

namespace fs = std::filesystem;

// Each test asks KX_LevelLoader for a transition, steps the runtime until its loading flag falls,
// then checks the scene, the live game record and the save files. The asset folder is a temporary
// copy, so tests may add templates to it. Reboot stands for quitting and starting the program
// again: objects in memory go, files on disk stay, and Prepare has to set up models, loader and
// controller anew before the next transition.
class SceneFlowTest : public MissionTest {
protected:
    // The bundled database and settings with the fixture's scenes and templates beside them.
    fs::path AssetsRoot() const override {
        // Built on the first call and kept, so a test that writes a template under this root
        // writes into the same folder the engine reads from.
        if (!_assets) {
            _assets = std::make_unique<TestSupport::TempDir>();
            const fs::path resources = _assets->Path() / "Resources";
            const fs::path bundled = TestSupport::SourceDir() / "assets" / "Resources";
            fs::create_directories(resources);
            for (const char* folder : {"Database", "Settings"}) fs::copy(bundled / folder, resources / folder, fs::copy_options::recursive);
            // Copied after the bundled folders and allowed to overwrite, so where both hold a file
            // of the same name the fixture's one wins.
            fs::copy(TestSupport::FixturePath("flow") / "Resources", resources, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
            // Comes last because it needs the Flow folder from the fixture's tree. Without an
            // overwrite option copy_file fails if a Mission.json is already there.
            fs::copy_file(TestSupport::FixturePath("engine") / "TestMission.json", resources / "Flow" / "Mission.json");
        }
        return _assets->Path();
    }

    void SetUp() override {
        MissionTest::SetUp();
        RegisterUiTypes();
        RegisterFrontendTypes();
        Prepare();
    }

    // After each boot: the models name the fixture's templates; the loader and the game controller
    // live outside the scenes the flow swaps.
    void Prepare() {
        KX_Database::SetCurrent(_db);
        // The paths are changed on the models in memory, not in the database files, so a boot that
        // loads the models again needs them set again.
        Model(3001)->ObjectTemplate.Path = "Assets/Resources/Flow/Mission.json";
        KX_UserCollectionManager::GetCampaign("CAM_1", false)->ObjectTemplate.Path = "Assets/Resources/Flow/Campaign.json";
        KX_CampaignTaskModel* task = KX_UserCollectionManager::GetTask(4002, false);
        task->ObjectTemplate.Path = "Assets/Resources/Flow/Task.json";
        // Where the campaign template has its one location.
        task->Location = _db->Find<KX_CampaignLocationModel>("Location", "SALTMARSH");
        // An ASSERT macro returns from the function it stands in and so needs a void one. Here it
        // stops before the loader and controller are made.
        ASSERT_TRUE(task->Location);
        SceneObject::Create("Loader")->AddComponent<KX_LevelLoader>();
        _controller = SceneObject::Create("GameController")->AddComponent<KX_GameController>();
        _mission = nullptr;
        Step();
    }
    // Both pointers refer to objects of the old run and are cleared before it ends. Prepare fills
    // _controller again, while _mission stays null until a test takes it from the controller after
    // a transition.
    void Reboot() {
        _controller = nullptr;
        _mission = nullptr;
        RestartAndBoot();
        Prepare();
    }

    static KX_MissionModel* Model(int id) { return KX_UserCollectionManager::GetMission(id, false); }
    // Gives false if the flag is still up at the limit. It is true at once when nothing is
    // loading, so call it right after asking for a transition and check the scene as well.
    bool RunTransition() { return Rt().StepUntil([] { return !KX_LevelLoader::IsLoading(); }, 3000); }

    // A new game of two heroes from the title screen into the starting mission, its set-up played.
    void StartNewMission() {
        auto game = NewGame(2);
        // The third argument is true for a new game. The fourth is true where the record was read
        // from the backup and false where it came from the slot itself.
        KX_LevelLoader::TitlescreenToGame(game, Model(3001), true, false);
        ASSERT_TRUE(RunTransition());
        // The loading flag falls before the mission's set-up has played out, so some more game
        // time has to pass before the mission is inspected.
        RunSeconds(3.0);
        _mission = _controller->CurrentMission();
        // The mission is handed over through _mission because a function with ASSERT macros cannot
        // return a value.
        ASSERT_TRUE(_mission && _mission->FSMQuest);
    }

    // The return to the world map has ended: told the campaign or resumed the task, then saved.
    bool RunReturn() {
        if (!RunTransition()) return false;
        Step(3);
        return KX_LevelLoader::CurrentScene() == Scene::WorldMap && KX_Campaign::IsInitialized();
    }

    // A reference into the running game, not a copy: what a test changes here before a return is
    // what the campaign is restored from on the world map.
    static SerializedGame& Record() { return *KX_GameData::Game()->SerializedGame; }
    static MasterMessageCache& MissionLog() { return *KX_GameData::Instance()->MessageCacheMission; }
    // Reads the live campaign's machine, so the campaign must be initialized first. A variable
    // that does not exist gives -1, which differs from the 0 and 1 the tests expect.
    static int CampaignVar(const char* name) {
        auto* fsm = KX_Campaign::Instance()->GetComponent<Platform::StateMachineComponent>();
        auto* var = fsm->Machine()->Variables().FindInt(name);
        return var ? var->Value : -1;
    }
    // The marker keeps a file that cannot be read apart from an empty one.
    static std::string Read(const std::string& path) { return Platform::FileSystem::ReadText(path).value_or("<missing>"); }

    // A hub with the log page's objective label.
    static KX_LogPageController* MakeHubWithLogPage() {
        // Built by hand with just the links the objective needs: the hub knows the page, and the
        // page knows the packet, which sits on the same object as the label it fills.
        auto* hub = SceneObject::Create("UI")->AddComponent<KX_UI_Game>();
        auto* page = SceneObject::Create("Log", &hub->Object())->AddComponent<KX_LogPageController>();
        SceneObject* objective = SceneObject::Create("Objective", &page->Object());
        objective->AddComponent<Platform::Label>();
        page->LabelCurrentObjective.Reset(objective->AddComponent<QRN::Common::UILocalizationPacket>());
        hub->LogPage.Reset(page);
        return page;
    }

    // Mutable because the const AssetsRoot fills it. It belongs to the fixture object, so it
    // outlasts a Reboot and each test gets a folder of its own.
    mutable std::unique_ptr<TestSupport::TempDir> _assets;
};

} // namespace

TEST_F(SceneFlowTest, ANewMissionFromTheTitleScreenGetsTheStartingGoldBeforeItBegins) {
    auto game = NewGame(2);
    const int gold = Globals().PartyGold();
    // The expected sum is worked out from the difficulty's settings, so a change of balance does
    // not break the test. With 100 gold per hero and an empty purse, two heroes would give 200.
    const int perHero = KX_GameData::GetDifficultySettings(game->Campaign, static_cast<CampaignDifficulty>(game->CampaignDifficulty)).StartingGoldPerHero;
    // With zero per hero the gold checks below would pass even if nothing had been paid.
    ASSERT_GT(perHero, 0);
    KX_LevelLoader::TitlescreenToGame(game, Model(3001), true, false);
    ASSERT_TRUE(RunTransition());
    RunSeconds(3.0);
    _mission = _controller->CurrentMission();
    ASSERT_TRUE(_mission);
    EXPECT_EQ(KX_LevelLoader::CurrentScene(), Scene::Game);
    EXPECT_EQ(Globals().PartyGold(), gold + 2 * perHero);
    // The party's gold alone would not show when it was paid. CreditsAtStart is the mission's own
    // note of its start, so it holds the sum only if the payment came first.
    EXPECT_EQ(_mission->CreditsAtStart, gold + 2 * perHero) << "paid before the mission began";
    EXPECT_EQ(Heard("Begun"), 1);
    EXPECT_TRUE(KX_SaveLoader::SaveExists(0, true)) << "the mission's start is saved with its backup";
}

TEST_F(SceneFlowTest, ALoadedMissionBeginsAgainAfterItsLogsUnlessItWasSavedMidGame) {
    for (bool midGame : {false, true}) {
        SCOPED_TRACE(midGame ? "saved mid-game" : "saved at its start");
        // The first reboot clears what the previous case left. The second one, after the save,
        // makes sure that everything checked later came from disk.
        Reboot();
        StartNewMission();
        // A second entry beside the one from the set-up, so that a log that was kept (2) can be
        // told from one that was started again (1).
        MissionLog().AddMessage("2", 2, 0);
        // Differs from the gold the mission began with. A mission that begins again notes 777 as
        // its starting credits, while one saved mid-game keeps the older figure.
        Globals().SetPartyGold(777);
        const int creditsAtStart = _mission->CreditsAtStart;
        // The backup holds both log entries.
        ASSERT_TRUE(KX_GameData::Save(true, true, midGame));

        Reboot();
        auto record = KX_GameData::ReadFromDisk(0, true);
        ASSERT_TRUE(record);
        KX_LevelLoader::TitlescreenToGame(record, Model(3001), false, true);
        ASSERT_TRUE(RunTransition());
        RunSeconds(3.0);
        _mission = _controller->CurrentMission();
        ASSERT_TRUE(_mission);
        EXPECT_EQ(Globals().PartyGold(), 777) << "no starting gold for a loaded game";
        // Begun again after the backup's log was read: a fresh log with the set-up's entry alone.
        EXPECT_EQ(MissionLog().GetAllMessageCount(), midGame ? 2 : 1);
        // Together with the log count this tells the two paths apart: a mid-game save is resumed
        // as it was, a save from the start is played from its beginning with the gold it held.
        EXPECT_EQ(_mission->CreditsAtStart, midGame ? creditsAtStart : 777);
    }
}

TEST_F(SceneFlowTest, ALoadedGameShowsItsSavedObjectiveOnTheLogPage) {
    for (Scene scene : {Scene::Game, Scene::WorldMap}) {
        SCOPED_TRACE(SceneName(scene));
        Reboot();
        auto game = NewGame(2);
        game->CurrentQuest = Model(3001);
        // The record holds the objective as a compressed key and not as text, so the label can be
        // right only if the key is unpacked and translated after the load.
        game->CurrentObjective = MasterMessageCache::CompressKey("OBJ_GATE", -1, 0);
        // No transition has been played in this run, so the scene that goes with the save is set
        // by hand.
        KX_LevelLoader::SetCurrentScene(scene);
        ASSERT_TRUE(KX_GameData::Save(true, false, false));

        Reboot();
        // Texts and log page belong to the new run and must exist before the transition, which is
        // when the objective is put on the label.
        UseTexts("KEY,English\nOBJ_GATE,Reach the gate\n");
        KX_LogPageController* page = MakeHubWithLogPage();
        Step();
        auto record = KX_GameData::ReadFromDisk(0, false);
        ASSERT_TRUE(record);
        if (scene == Scene::Game)
            KX_LevelLoader::TitlescreenToGame(record, Model(3001), false, false);
        else
            KX_LevelLoader::TitlescreenToWorldmap(record, false, false);
        ASSERT_TRUE(RunTransition());
        EXPECT_EQ(KX_LevelLoader::CurrentScene(), scene);
        EXPECT_EQ(page->CurrentObjectiveText(), "Reach the gate");
    }
}

TEST_F(SceneFlowTest, BlockedRewardsReturnToTheWorldMapAndTheCampaignsEndLeadsToTheTitleScreen) {
    StartNewMission();
    // Both flags are set on the model before the end of the game reads them. The first withholds
    // the rewards, the second keeps the ending on the way to the world map instead of the title
    // screen.
    _mission->Model->BlockEndMissionRewards = true;
    _mission->Model->IsFinale = false;
    const int gold = Globals().PartyGold();
    _controller->EndGame(true);
    ASSERT_TRUE(RunReturn());
    KX_Campaign* campaign = KX_Campaign::Instance();
    EXPECT_EQ(campaign->CompletedMissionIds, (std::vector<int>{3001}));
    EXPECT_EQ(CampaignVar("Finished"), 1) << "the campaign is told of the mission's end";
    EXPECT_EQ(CampaignVar("Campaign/LastMissionId"), 3001);
    EXPECT_EQ(Globals().PartyGold(), gold) << "no rewards";
    // Read from disk and not from memory, to show that the return itself wrote the backup; the
    // test makes no save of its own.
    auto backup = KX_GameData::ReadFromDisk(0, true);
    ASSERT_TRUE(backup && backup->CampaignData);
    EXPECT_EQ(backup->CurrentScene, static_cast<int>(Scene::WorldMap)) << "the world map is saved with its backup";
    EXPECT_EQ(backup->CampaignData->MissionWon, 1);

    KX_Campaign::EndCampaign(true);
    ASSERT_TRUE(RunTransition());
    EXPECT_EQ(KX_LevelLoader::CurrentScene(), Scene::Titlescreen);
    EXPECT_TRUE(QRN::Common::LevelLoader::IsSceneLoaded(KX_LevelLoader::kTitlescreenScene));
    // Checked apart from the title scene being loaded, since a scene left behind would keep its
    // campaign alive beside the title screen.
    EXPECT_FALSE(QRN::Common::LevelLoader::IsSceneLoaded(KX_LevelLoader::kWorldMapScene));
    EXPECT_FALSE(KX_Campaign::IsInitialized());
}

TEST_F(SceneFlowTest, AFinaleEndsTheCampaignOnTheTitleScreenWithTheSlotBackAtItsBackup) {
    StartNewMission();
    // The title panel as the interface holds it: the menu hidden while the set-up pages show.
    auto* hub = SceneObject::Create("UI")->AddComponent<KX_UI_Game>();
    // The return to the title screen works on this panel and its two menus, so they must be linked
    // to the hub before the game ends.
    hub->PanelTitlescreen.Reset(SceneObject::Create("PanelTitlescreen", &hub->Object()));
    SceneObject* menus = SceneObject::Create("Menus", hub->PanelTitlescreen.Get());
    auto* startUp = SceneObject::Create("StartUp", menus)->AddComponent<KX_StartUpMenuController>();
    auto* setup = SceneObject::Create("Setup", menus)->AddComponent<KX_GameSetupController>();
    // The start-up menu begins hidden and the set-up page shown, the reverse of the state expected
    // at the end, so both checks need a real change to pass.
    startUp->Object().SetActive(false);
    _mission->Model->IsFinale = true;
    _mission->Model->BlockEndMissionRewards = false;
    // If the finale saved the live state, 999 would reach the slot and the files compared below
    // would differ.
    Globals().SetPartyGold(999); // changed after the backup

    _controller->EndGame(true);
    // Waits for the scene as well as the flag. The flag alone is also down before the transition
    // has begun, and the wait would then end too early.
    ASSERT_TRUE(Rt().StepUntil([] { return KX_LevelLoader::CurrentScene() == Scene::Titlescreen && !KX_LevelLoader::IsLoading(); }, 3000));
    EXPECT_TRUE(QRN::Common::LevelLoader::IsSceneLoaded(KX_LevelLoader::kTitlescreenScene));
    // The save and both logs are compared as whole texts, since a slot put back only in part would
    // mix two states of the game.
    EXPECT_EQ(Read(KX_SaveLoader::GetFilePath(0, false)), Read(KX_SaveLoader::GetFilePath(0, true)));
    EXPECT_EQ(Read(KX_SaveLoader::GetLogFilePath(0, true, false)), Read(KX_SaveLoader::GetLogFilePath(0, true, true)));
    EXPECT_EQ(Read(KX_SaveLoader::GetLogFilePath(0, false, false)), Read(KX_SaveLoader::GetLogFilePath(0, false, true)));
    EXPECT_TRUE(startUp->Object().ActiveSelf()) << "the start-up menu shows again";
    EXPECT_FALSE(setup->Object().ActiveSelf()) << "the set-up pages close";
    EXPECT_TRUE(hub->PanelTitlescreen->ActiveSelf());
}

TEST_F(SceneFlowTest, TheStartingMissionsReservedAlliesStayReservedAfterAReloadDuringIt) {
    StartNewMission();
    // Written to the slot and not to the backup, which is why the record is read back with false
    // after the reboot.
    ASSERT_TRUE(KX_GameData::Save(true, false, true));
    Reboot();
    auto record = KX_GameData::ReadFromDisk(0, false);
    ASSERT_TRUE(record && record->CampaignData);
    // The campaign part as a world-map save writes it: a restricted list without the reserved ally.
    record->CampaignData->RestrictedAllyIds = std::vector<int>{5};
    KX_LevelLoader::TitlescreenToGame(record, Model(3001), false, false);
    ASSERT_TRUE(RunTransition());
    Step(10);

    // The return has to merge the lists: with a saved 5 and reserved allies 7 and 9 the campaign
    // must hold 5, 7, 9 in that order, without losing the saved entry.
    KX_LevelLoader::GameToWorldmap(Model(3001), true);
    ASSERT_TRUE(RunReturn());
    const std::vector<int> reserved = [] {
        std::vector<int> ids;
        for (KX_AllyModel* ally : KX_GameData::CurrentCampaign()->ReservedAllies)
            if (ally) ids.push_back(ally->Id());
        return ids;
    }();
    // With no reserved allies the expected list would be the saved one alone and the test would
    // prove nothing.
    ASSERT_FALSE(reserved.empty());
    std::vector<int> expected{5};
    expected.insert(expected.end(), reserved.begin(), reserved.end());
    EXPECT_EQ(KX_Campaign::Instance()->RestrictedAllyIds, expected) << "the saved list, then the reserved allies";
}

TEST_F(SceneFlowTest, AReturnResumesThePendingTaskAndTellsTheCampaignNothing) {
    StartNewMission();
    // Written into the live record before the return, because the campaign on the world map is a
    // new object that takes its tasks and the pending id from there.
    Record().CampaignData->PendingTaskId = 4002;
    Record().CampaignData->Tasks = std::vector<SerializedTask>{{4002, 0, true, true}};
    KX_LevelLoader::GameToWorldmap(Model(3001), true);
    ASSERT_TRUE(RunReturn());
    // RunReturn ends once the map is ready; the resumed task gets a few more steps to run through
    // and be marked as done.
    Step(5);
    KX_CampaignTaskManager* tasks = KX_Campaign::Instance()->TaskManager.Get();
    ASSERT_TRUE(tasks);
    auto* task = Rt().FindObjectOfType<KX_CampaignTask>(true);
    ASSERT_TRUE(task) << "the pending task was spawned again";
    EXPECT_EQ(task->Model, KX_UserCollectionManager::GetTask(4002, false));
    EXPECT_EQ(task->Fsm()->Machine()->Variables().FindInt("Begun")->Value, 0) << "resumed without its begin event";
    EXPECT_EQ(tasks->IneligibleTaskIds, (std::vector<int>{4002})) << "processed to its end";
    EXPECT_EQ(tasks->PendingTaskId, -1);
    EXPECT_EQ(CampaignVar("Finished"), 0) << "no mission end is reported while a task is pending";
    // The task finds its place because Prepare gave it the location that the campaign template
    // contains.
    EXPECT_FALSE(_log.Contains("is not on the world map"));
    // The mission still counts as completed: the pending task holds back the event to the
    // campaign's script, not the entry in the record.
    EXPECT_EQ(KX_Campaign::Instance()->CompletedMissionIds, (std::vector<int>{3001}));
}

TEST_F(SceneFlowTest, AGameSavedInTheEnemiesPhaseGoesOnWithTheEnemiesAfterItsLoad) {
    StartNewMission();
    // Every hero has acted; of the two groups in play one has not.
    for (int seat = 0; seat < 2; ++seat) Hero(seat).SetRemainingActivation(0);
    for (int id : {101, 201}) _mission->EnemiesInPlay.emplace_back(KX_Mission::SpawnGroup(KX_UserCollectionManager::GetEnemyGroup(id, false)));
    // Group 101 is at the front and counts as having acted, so 201 is the one left for the
    // enemies' phase after the load.
    _mission->EnemiesInPlay.front()->SetActivated(true);
    ASSERT_TRUE(KX_GameData::Save(true, false, true));

    Reboot();
    // Made before the transition so that the loaded mission finds it when it takes the phase up
    // again.
    auto* engine = SceneObject::Create("EnemyActivation")->AddComponent<KX_EnemyActivationController>();
    KX_LevelLoader::TitlescreenToGame(KX_GameData::ReadFromDisk(0, false), Model(3001), false, false);
    ASSERT_TRUE(RunTransition());
    _mission = _controller->CurrentMission();
    ASSERT_TRUE(_mission);
    // Two groups less the one that had acted. The new run spawned none itself, so both groups and
    // the mark came out of the save.
    ASSERT_EQ(_mission->RemainingEnemyActivations(), 1);
    RunSeconds(2.0);
    ASSERT_TRUE(engine->IsRunning()) << "the enemies' phase goes on";
    ASSERT_TRUE(engine->GetCurrentActivationGroup());
    EXPECT_EQ(engine->GetCurrentActivationGroup()->Model, KX_UserCollectionManager::GetEnemyGroup(201, false)) << "the group that had not acted";
    const int round = Globals().Round();
    // Finishing the last group leaves neither side with an activation, so the round goes up by one
    // and the heroes go from 0 back to 2.
    engine->OnFinishButtonClicked();
    RunSeconds(4.0);
    EXPECT_EQ(Globals().Round(), round + 1) << "then the round ends";
    EXPECT_EQ(Hero(0).RemainingActivation(), 2);
}

TEST_F(SceneFlowTest, TheReturnToTheWorldMapHoldsTheLoadingFlagUntilTheCampaignsScriptAndTheBackupSaveAreDone) {
    // A campaign whose script never answers the end of a mission.
    auto campaign = Platform::ParseJson(Read((AssetsRoot() / "Resources" / "Flow" / "Campaign.json").string()));
    ASSERT_TRUE(campaign);
    // Removes the second action of the Finishing state. The script still sets Finished, which the
    // wait below relies on, but its answer to the loader never comes.
    for (auto& state : (*campaign)["components"][0]["fields"]["machine"]["states"])
        if (state["name"] == "Finishing") state["actions"].erase(1);
    ASSERT_TRUE(Platform::FileSystem::WriteText(AssetsRoot() / "Resources" / "Flow" / "SilentCampaign.json", Platform::DumpJson(*campaign, false)));
    StartNewMission();
    // Changed after the mission has started: the return spawns the campaign from this path, so the
    // silent copy is the one that hears of the mission's end.
    KX_UserCollectionManager::GetCampaign("CAM_1", false)->ObjectTemplate.Path = "Assets/Resources/Flow/SilentCampaign.json";
    // Reads the file anew at each call, so it shows what is on disk at that moment; -1 means there
    // is no backup.
    const auto backupScene = [] {
        auto backup = KX_GameData::ReadFromDisk(0, true);
        return backup ? backup->CurrentScene : -1;
    };
    // The starting point: the backup still dates from the mission, so a later change to the world
    // map can only come from the return.
    ASSERT_EQ(backupScene(), static_cast<int>(Scene::Game));

    KX_LevelLoader::GameToWorldmap(Model(3001), true);
    // Waits for the script's variable and not for the loading flag, which is meant to stay up
    // here.
    ASSERT_TRUE(Rt().StepUntil([] { return KX_Campaign::IsInitialized() && CampaignVar("Finished") == 1; }, 3000));
    EXPECT_TRUE(KX_LevelLoader::IsLoading()) << "no transition may begin while the campaign's script runs";
    KX_LevelLoader::WorldMapToGame(Model(3001));
    // Stays below the 10 s limit. With the 2.5 s further down the total is 10.5 s, just past it.
    RunSeconds(8.0);
    EXPECT_EQ(KX_LevelLoader::CurrentScene(), Scene::WorldMap) << "a transition asked for meanwhile is refused";
    EXPECT_TRUE(KX_LevelLoader::IsLoading());
    EXPECT_EQ(backupScene(), static_cast<int>(Scene::Game)) << "the backup waits for the script";
    // Cleared so that the message found afterwards must have been written in the last stretch,
    // when the limit ran out.
    _log.Clear();
    RunSeconds(2.5);
    EXPECT_FALSE(KX_LevelLoader::IsLoading()) << "bounded: the map is not locked for good";
    EXPECT_TRUE(_log.Contains("did not answer the end of the mission within 10 s"));
    EXPECT_EQ(backupScene(), static_cast<int>(Scene::WorldMap)) << "and the backup is saved";
}

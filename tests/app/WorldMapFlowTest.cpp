// The scene flow on the bundled content: the title screen to the world map of CAM_1, the world
// map to a mission and back, with the campaign's template, its script and its tasks as shipped.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/BootedAppTest.h"
#include "content/KX_CampaignSerializer.h"
#include "content/KX_SaveLoader.h"
#include "content/MasterMessageCache.h"
#include "engine/KX_Campaign.h"
#include "engine/KX_GameController.h"
#include "engine/KX_Mission.h"
#include "framework/QRNTools.h"
#include "frontend/KX_CampaignLocation.h"
#include "frontend/KX_CampaignMapOverlays.h"
#include "frontend/KX_GalaxyController.h"
#include "frontend/MissionSelector.h"
#include "ingame/KX_OperationsPageController.h"
#include "ingame/KX_UI_Game.h"
#include "platform/fsm/FsmVariables.h"
#include "platform/render/Camera.h"
#include "platform/system/Application.h"
#include "platform/widgets/InterfaceCamera.h"
#include "platform/widgets/Widget.h"

namespace {

using namespace AppTests;

class WorldMapFlowTest : public BootedAppTest {
protected:
    static KX_Campaign* Campaign() { return KX_CampaignSerializer::FindCampaign(); }
    static KX_MissionModel* Mission(int id) { return KX_UserCollectionManager::GetMission(id, false); }
    static int GlobalInt(const char* name) {
        auto* v = Platform::FsmVariables::Globals().FindAs<Platform::FsmVarInt>(name);
        return v ? v->Value : -999;
    }

    // A new CAM_1 campaign entered on the world map, as the set-up enters a new campaign without a
    // starting mission: the scene flow's own way in, which no bundled campaign takes by taps.
    KX_Campaign* EnterNewCampaign(int players = 2) {
        _game = NewCampaignGame(players);
        KX_LevelLoader::TitlescreenToWorldmap(_game, true, false);
        EXPECT_TRUE(RunTransition());
        return Campaign();
    }

    // A new CAM_1 game set up by taps on the title screen, which begins in the starting mission,
    // and, once it has begun, back on the world map with its result.
    // The campaign's script told of a mission's end as leaving the map for it leaves the map: the
    // offer emptied (on the map built anew, every location starts with nothing), so the script
    // offers anew.
    void TellTheScript(KX_Campaign* campaign, int missionId, bool victory) {
        campaign->ClearMissionsAndTasks();
        for (const auto& location : campaign->AllLocations)
            if (location) location->SyncOverlay();
        Platform::RoutineHandle told = campaign->StartCoroutine(campaign->CoroutineFinishMission(Mission(missionId), victory));
        ASSERT_TRUE(Rt().StepUntil([told] { return !told.IsRunning(); }, 60)) << "the script answers";
    }
    KX_Campaign* PlayStartingMission(bool victory) {
        StartNewGameByTaps({});
        if (testing::Test::HasFatalFailure()) return nullptr;
        _game = KX_GameData::Game()->SerializedGame;
        EXPECT_EQ(KX_GameController::CurrentMissionModel(), Mission(3001));
        return EndMission(Mission(3001), victory);
    }
    // The mission under way ended with `victory` (after a few frames), and the tail of the return.
    KX_Campaign* EndMission(KX_MissionModel* mission, bool victory) {
        Step(30);
        KX_LevelLoader::GameToWorldmap(mission, victory);
        EXPECT_TRUE(RunTransition());
        // The tail after the fade-in: the campaign's script or the pending task, then the backup.
        EXPECT_TRUE(Rt().StepUntil([] { return BackupOnWorldMap() && !CampaignBusy(); }, 1200));
        return Campaign();
    }
    // Off the world map into a mission as the location panel's Begin sends the party, with
    // `pendingTaskId` (-1: none) the task whose script sent it.
    void LeaveForMission(KX_MissionModel* mission, int pendingTaskId = -1) {
        Campaign()->TaskManager->PendingTaskId = pendingTaskId;
        KX_LevelLoader::WorldMapToGame(mission);
        EXPECT_TRUE(RunTransition());
    }
    // Only a task whose script sends the party on a mission is resumed on the way back; the draws
    // of the first acts never offer the one that does (4003), so it is placed by hand.
    void SpawnMissionTask() {
        KX_CampaignTaskManager* tasks = Campaign()->TaskManager.Get();
        tasks->SpawnTaskAsync(KX_CampaignTaskManager::GetTaskModelByID(4003));
        EXPECT_TRUE(Rt().StepUntil([tasks] { return tasks->TaskCurrentlySpawning == 0; }, 60));
        EXPECT_NE(tasks->GetCurrentTaskByID(4003), nullptr);
    }
    // A new run of the app that loads slot 0 onto the world map from its title screen by taps.
    KX_Campaign* LoadFromTitleScreen() {
        RestartApp();
        std::shared_ptr<SerializedGame> record = KX_GameData::ReadFromDisk(0, false);
        if (!record || !KX_GameSerializer::Decompress(*record)) {
            ADD_FAILURE() << "slot 0 does not load";
            return nullptr;
        }
        LoadSlotByTaps(0);
        return Campaign();
    }
    // The saved value of an int variable of a machine record; -999 when the record lacks it.
    static int SavedInt(const QRN::Common::SavedFsm& machine, const char* name) {
        if (!machine.IntVars) return -999;
        for (const auto& v : *machine.IntVars)
            if (v && v->Name == name) return v->Value;
        return -999;
    }
    static bool BackupOnWorldMap() {
        std::shared_ptr<SerializedGame> backup = KX_SaveLoader::SaveExists(0, true) ? KX_GameData::ReadFromDisk(0, true) : nullptr;
        return backup && backup->CurrentScene == static_cast<int>(Scene::WorldMap);
    }
    static bool CampaignBusy() {
        KX_Campaign* campaign = Campaign();
        return campaign && (campaign->IsProcessing() || (campaign->TaskManager && campaign->TaskManager->TaskCurrentlySpawning > 0));
    }

    std::shared_ptr<SerializedGame> _game;
};

} // namespace

TEST_F(WorldMapFlowTest, ANewCampaignIsPlacedOnTheWorldMapAndItsScriptSetsUpTheCampaign) {
    KX_Campaign* campaign = EnterNewCampaign();
    EXPECT_EQ(KX_LevelLoader::CurrentScene(), Scene::WorldMap);
    EXPECT_TRUE(IsLoaded(KX_LevelLoader::kWorldMapScene));
    EXPECT_FALSE(IsLoaded(KX_LevelLoader::kTitlescreenScene));
    ASSERT_NE(campaign, nullptr) << "the template's root is tagged as the campaign's";
    EXPECT_EQ(campaign->Object().Name(), "CAM_1") << "placed under its own name";
    EXPECT_EQ(campaign->Model, _game->Campaign);
    ASSERT_TRUE(campaign->TaskManager);
    ASSERT_NE(campaign->CampaignMachine(), nullptr);

    // Every location of the campaign's missions stands on the map with its model.
    for (KX_MissionModel* mission : _game->Campaign->StoryQuests) {
        KX_CampaignLocation* location = campaign->GetLocation(mission->Location);
        ASSERT_NE(location, nullptr) << mission->Id();
        EXPECT_EQ(location->Model, mission->Location);
    }
    EXPECT_EQ(campaign->AllLocations.size(), 5u);

    // The start of the campaign: its script opened the first act, the reserved ally is kept out of
    // the party, the armory has its first stock.
    EXPECT_EQ(campaign->CampaignMachine()->Machine()->ActiveStateName(), "Idle");
    EXPECT_EQ(GlobalInt("Act"), 1);
    EXPECT_EQ(GlobalInt("Campaign/MinWeaponValue"), 200);
    EXPECT_EQ(GlobalInt("Campaign/MaxWeaponValue"), 400);
    EXPECT_EQ(GlobalInt("Campaign/MaxSkillLevel"), 1);
    EXPECT_EQ(campaign->RestrictedAllyIds, std::vector<int>{2});
    KX_UI_Game* hub = KX_UI_Game::Existing();
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->OperationsPage->AvailableStoreItems());
    EXPECT_TRUE(hub->PanelWorldmap->ActiveSelf());
    auto* cover = hub->SceneTransitioner->Object().GetComponent<Platform::Widget>();
    ASSERT_NE(cover, nullptr);
    EXPECT_FLOAT_EQ(cover->Alpha(), 0.0f) << "the screen is faded in again";

    // The world map's pieces: the galaxy at the centre of the location circle, a free overlay for
    // every location.
    ASSERT_TRUE(KX_GalaxyController::IsInitialized());
    EXPECT_TRUE(KX_GalaxyController::Instance()->Galaxy3D);
    ASSERT_TRUE(KX_CampaignMapOverlays::IsInitialized());
    // The script offers the first act's mission and draws its task, both at Harrowgate: one overlay.
    ASSERT_TRUE(Rt().StepUntil([] { return !CampaignBusy(); }, 120));
    EXPECT_EQ(KX_CampaignMapOverlays::Instance()->FreeCount(), 4u);
    // The location panel on the interface shows the party's credits (none on a new world map), and
    // its substitute picture and picture place went to the galaxy controller.
    ASSERT_TRUE(hub->MissionSelector);
    EXPECT_EQ(hub->MissionSelector->LabelCurrency->Text(), "0 Credit");
    KX_GalaxyController* galaxy = KX_GalaxyController::Instance();
    ASSERT_TRUE(galaxy->LocationSubstitutor);
    EXPECT_EQ(galaxy->LocationSubstitutor.Get(), hub->MissionSelector->PlanetSubstitutor.Get());
    EXPECT_FALSE(galaxy->LocationSubstitutor->Object().ActiveSelf());
    EXPECT_EQ(galaxy->_locationDefaultPosition, hub->MissionSelector->TextureLocationImage->GetTransform().Position());
    EXPECT_EQ(campaign->CurrentMissions, std::vector<KX_MissionModel*>{Mission(3001)}) << "the script offers the first act";
    ASSERT_EQ(campaign->TaskManager->CurrentTasks.size(), 1u);
    EXPECT_EQ(campaign->TaskManager->CurrentTasks[0]->Model->Id(), 4001) << "the one first-tier task the party may meet";
    EXPECT_FALSE(KX_SaveLoader::SaveExists(0, false)) << "entering the world map saves nothing";
    EXPECT_TRUE(Faults().empty()) << testing::PrintToString(Faults());
}

TEST_F(WorldMapFlowTest, ASavedWorldMapComesBackFromTheTitleScreenWithItsOfferTasksAndProgress) {
    KX_Campaign* campaign = EnterNewCampaign(3);
    ASSERT_NE(campaign, nullptr);
    // The world map as the campaign's scripts and the first mission leave it: the first act's
    // task 4001 drawn by the script, the first mission played.
    KX_CampaignTaskManager* tasks = campaign->TaskManager.Get();
    ASSERT_TRUE(Rt().StepUntil([] { return !CampaignBusy(); }, 120));
    campaign->SetMissionEnabled(Mission(3001), false);
    campaign->SetMissionEnabled(Mission(3002), true);
    campaign->SetMissionEnabled(Mission(3101), true);
    campaign->CompletedMissionIds = {3001};
    ASSERT_NE(tasks->GetCurrentTaskByID(4001), nullptr) << "the task's template carries the task";
    tasks->RemoveEligibleTask(KX_CampaignTaskManager::GetTaskModelByID(4002));
    KX_GameData::GlobalVariables()->SetPartyGold(350);

    // Leaving for the title screen saves first, so the offer stays in the record.
    KX_LevelLoader::WorldmapToTitlescreen();
    ASSERT_TRUE(RunTransition());
    EXPECT_EQ(KX_LevelLoader::CurrentScene(), Scene::Titlescreen);
    EXPECT_FALSE(IsLoaded(KX_LevelLoader::kWorldMapScene));
    std::shared_ptr<SerializedGame> saved = KX_GameData::ReadFromDisk(0, false);
    ASSERT_TRUE(saved && saved->CampaignData);
    EXPECT_EQ(saved->CurrentScene, static_cast<int>(Scene::WorldMap));
    EXPECT_EQ(saved->CampaignData->ActiveMissionIds, (std::vector<int>{3002, 3101}));
    ASSERT_TRUE(saved->CampaignData->Tasks);
    const auto& savedTasks = *saved->CampaignData->Tasks;
    ASSERT_EQ(savedTasks.size(), 6u) << "one entry per task of the campaign";
    EXPECT_TRUE(savedTasks[0].IsActive && savedTasks[0].IsEligible) << "4001 on the map";
    EXPECT_FALSE(savedTasks[1].IsActive || savedTasks[1].IsEligible) << "4002 out of the draw";

    // A new run of the app loads the slot from its title screen.
    campaign = LoadFromTitleScreen();
    ASSERT_NE(campaign, nullptr);
    tasks = campaign->TaskManager.Get();
    ASSERT_TRUE(Rt().StepUntil([tasks] { return tasks->TaskCurrentlySpawning == 0; }, 60));

    EXPECT_EQ(campaign->CurrentMissions, (std::vector<KX_MissionModel*>{Mission(3002), Mission(3101)}));
    EXPECT_EQ(campaign->CompletedMissionIds, std::vector<int>{3001});
    ASSERT_NE(tasks->GetCurrentTaskByID(4001), nullptr) << "the task is spawned again";
    EXPECT_EQ(tasks->IneligibleTaskIds, std::vector<int>{4002});
    EXPECT_EQ(GlobalInt("Act"), 1) << "the campaign's progress comes with the record";
    EXPECT_EQ(GlobalInt("PartyGold"), 350);
    EXPECT_EQ(campaign->CampaignMachine()->Machine()->ActiveStateName(), "Idle") << "a resumed campaign is not begun again";
    EXPECT_EQ(KX_UI_Game::Existing()->MissionSelector->LabelCurrency->Text(), "350 Credits");

    // The two places with something to offer show it, missions before tasks.
    KX_CampaignLocation* marsh = campaign->GetLocation(Mission(3002)->Location);
    KX_CampaignLocation* harbour = campaign->GetLocation(Mission(3001)->Location);
    ASSERT_TRUE(marsh->Overlay && harbour->Overlay);
    EXPECT_EQ(marsh->activityCount(), 2);
    EXPECT_EQ(harbour->activityCount(), 1);
    EXPECT_EQ(harbour->Overlay->SpriteIcons[0]->SpriteName(), "Mission_symbol_coms");
    EXPECT_EQ(marsh->Overlay->SpriteIcons[1]->SpriteName(), "Mission_symbol_side");
    EXPECT_EQ(marsh->Overlay->PacketName->Text(), "Saltmarsh Flats");
    EXPECT_FALSE(campaign->GetLocation(Mission(3003)->Location)->Overlay);
    // They stand on the circle about the galaxy, the first straight above it.
    const glm::vec3 centre = KX_GalaxyController::Instance()->Galaxy3D->GetTransform().Position();
    for (KX_CampaignLocation* location : {marsh, harbour})
        EXPECT_NEAR(glm::length(location->GetTransform().Position() - centre), KX_CampaignMapOverlays::kCircleRadius, 1e-4);
    EXPECT_EQ(KX_CampaignMapOverlays::Instance()->FreeCount(), 3u);
    // The world map's camera sees them, and each overlay sits on its location on screen.
    Step();
    Platform::Camera* camera = Platform::Camera::Main();
    ASSERT_NE(camera, nullptr);
    for (KX_CampaignLocation* location : {marsh, harbour}) {
        const glm::vec3 seen = camera->WorldToScreenPoint(location->GetTransform().Position());
        EXPECT_GT(seen.z, 0.0f) << "in front of the camera";
        EXPECT_GE(seen.x, 0.0f);
        EXPECT_LE(seen.x, static_cast<float>(Platform::Device::ScreenWidth()));
        EXPECT_GE(seen.y, 0.0f);
        EXPECT_LE(seen.y, static_cast<float>(Platform::Device::ScreenHeight()));
        Platform::InterfaceCamera* ui = Platform::InterfaceCamera::FindCameraForLayer(location->Overlay->Object().Layer());
        ASSERT_NE(ui, nullptr);
        const glm::vec2 overlay = ui->WorldToScreen(location->Overlay->GetTransform().Position());
        EXPECT_NEAR(overlay.x, seen.x, 0.5f);
        EXPECT_NEAR(overlay.y, seen.y, 0.5f);
    }
    EXPECT_TRUE(Faults().empty()) << testing::PrintToString(Faults());
}

TEST_F(WorldMapFlowTest, LeavingForAMissionSavesTheWorldMapWithoutItsOfferAndSetsUpTheMission) {
    // The second act's offer and tasks, as the script leaves the map after the starting mission.
    KX_Campaign* campaign = PlayStartingMission(true);
    ASSERT_NE(campaign, nullptr);
    ASSERT_EQ(campaign->CurrentMissions, (std::vector<KX_MissionModel*>{Mission(3002), Mission(3101)}));
    ASSERT_FALSE(campaign->TaskManager->CurrentTasks.empty()) << "the script drew the act's tasks";
    ASSERT_LT(KX_CampaignMapOverlays::Instance()->FreeCount(), KX_CampaignMapOverlays::Instance()->Overlays.size()) << "overlays in use";

    ASSERT_NO_FATAL_FAILURE(LeaveForMission(Mission(3002)));
    EXPECT_EQ(KX_LevelLoader::CurrentScene(), Scene::Game);
    EXPECT_TRUE(IsLoaded(KX_LevelLoader::kEmptyScene));
    EXPECT_FALSE(IsLoaded(KX_LevelLoader::kWorldMapScene));
    EXPECT_EQ(Campaign(), nullptr) << "the campaign object went with the world map";

    // The mission's template is placed, set up as the current mission and begun.
    KX_GameController* controller = KX_GameController::Existing();
    ASSERT_NE(controller, nullptr) << "the mission brings its controllers";
    KX_Mission* mission = controller->CurrentMission();
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(mission->Model, Mission(3002));
    EXPECT_EQ(mission->Object().Parent(), nullptr);
    EXPECT_EQ(mission->Object().OwnerScene()->Name(), KX_LevelLoader::kEmptyScene);
    EXPECT_EQ(mission->Object().Name().find("(Clone)"), std::string::npos);

    // On disk, current and backup: the mission's start, over a campaign part that the world map
    // wrote after its offer was cleared: no offered mission, no task on the map.
    for (bool backup : {false, true}) {
        std::shared_ptr<SerializedGame> saved = KX_GameData::ReadFromDisk(0, backup);
        ASSERT_TRUE(saved && saved->CampaignData) << backup;
        EXPECT_EQ(saved->CurrentScene, static_cast<int>(Scene::Game));
        EXPECT_EQ(saved->CurrentQuestId, 3002);
        ASSERT_TRUE(saved->CampaignData->ActiveMissionIds);
        EXPECT_TRUE(saved->CampaignData->ActiveMissionIds->empty());
        ASSERT_TRUE(saved->CampaignData->Tasks);
        for (const SerializedTask& task : *saved->CampaignData->Tasks) EXPECT_FALSE(task.IsActive) << task.Id;
        EXPECT_EQ(saved->CampaignData->PendingTaskId, -1);
    }
    EXPECT_TRUE(Faults().empty()) << testing::PrintToString(Faults());
}

TEST_F(WorldMapFlowTest, BackFromTheStartingMissionTheCampaignScriptOpensTheNextActAndTheBackupIsSaved) {
    KX_Campaign* campaign = PlayStartingMission(true);
    ASSERT_NE(campaign, nullptr);
    EXPECT_EQ(KX_LevelLoader::CurrentScene(), Scene::WorldMap);
    EXPECT_EQ(campaign->CompletedMissionIds, std::vector<int>{3001});
    EXPECT_EQ(campaign->RestrictedAllyIds, std::vector<int>{2}) << "the reserved ally after the starting mission";
    // The script heard which mission ended and answered: the second act.
    Platform::Fsm* machine = campaign->CampaignMachine()->Machine();
    EXPECT_EQ(machine->Variables().FindInt("Campaign/LastMissionId")->Value, 3001);
    EXPECT_TRUE(machine->Variables().FindBool("Campaign/LastMissionVictory")->Value);
    EXPECT_EQ(machine->ActiveStateName(), "Idle");
    EXPECT_EQ(campaign->ProcessingState(), 0);
    EXPECT_EQ(GlobalInt("Act"), 2);
    EXPECT_EQ(GlobalInt("Campaign/MaxWeaponValue"), 600);
    EXPECT_EQ(GlobalInt("Campaign/MaxSkillLevel"), 2);

    // The backup holds the world map after the script's answer; the campaign's machine is in it now
    // that the campaign's objects are registered.
    std::shared_ptr<SerializedGame> backup = KX_GameData::ReadFromDisk(0, true);
    ASSERT_TRUE(backup && backup->CampaignData && backup->CampaignData->SceneData);
    EXPECT_EQ(backup->CurrentScene, static_cast<int>(Scene::WorldMap));
    EXPECT_EQ(backup->CampaignData->CompletedMissionIds, std::vector<int>{3001});
    const auto& machines = backup->CampaignData->SceneData->FSMSaveData;
    ASSERT_EQ(machines.size(), 1u);
    EXPECT_EQ(machines[0]->Name, "Campaign");
    EXPECT_EQ(machines[0]->ActiveStateName, "Idle");
    EXPECT_TRUE(Faults().empty()) << testing::PrintToString(Faults());
}

TEST_F(WorldMapFlowTest, BackFromAMissionThatATaskStartedTheTaskIsResumedInsteadOfTheCampaignScript) {
    KX_Campaign* campaign = PlayStartingMission(true);
    ASSERT_NE(campaign, nullptr);
    ASSERT_FALSE(campaign->TaskManager->CurrentTasks.empty()) << "the script drew the second act's tasks";
    ASSERT_NO_FATAL_FAILURE(SpawnMissionTask());
    ASSERT_NO_FATAL_FAILURE(LeaveForMission(Mission(3002), 4003));
    campaign = EndMission(Mission(3002), false);
    ASSERT_NE(campaign, nullptr);
    KX_CampaignTaskManager* tasks = campaign->TaskManager.Get();
    // The pending task came back from the save and was resumed to its end: retired, never to be
    // drawn again; the drawn tasks, cleared for the mission, are not on the map.
    EXPECT_EQ(tasks->PendingTaskId, -1);
    EXPECT_TRUE(tasks->CurrentTasks.empty());
    EXPECT_EQ(tasks->IneligibleTaskIds, std::vector<int>{4003});
    EXPECT_FALSE(campaign->GetLocation(KX_CampaignTaskManager::GetTaskModelByID(4003)->Location)->Overlay);
    // The campaign's script was not told of the mission: it still knows the starting mission's end.
    EXPECT_EQ(campaign->CampaignMachine()->Machine()->Variables().FindInt("Campaign/LastMissionId")->Value, 3001);
    EXPECT_EQ(GlobalInt("Act"), 2);
    EXPECT_EQ(campaign->CompletedMissionIds, (std::vector<int>{3001, 3002}));

    std::shared_ptr<SerializedGame> backup = KX_GameData::ReadFromDisk(0, true);
    ASSERT_TRUE(backup && backup->CampaignData && backup->CampaignData->Tasks);
    EXPECT_EQ(backup->CampaignData->PendingTaskId, -1);
    for (const SerializedTask& task : *backup->CampaignData->Tasks) {
        EXPECT_FALSE(task.IsActive) << task.Id;
        EXPECT_EQ(task.IsEligible, task.Id != 4003) << task.Id;
    }
    EXPECT_FALSE(_log.Contains("is not on the world map"));
    EXPECT_TRUE(Faults().empty()) << testing::PrintToString(Faults());
}

TEST_F(WorldMapFlowTest, TheCampaignScriptOpensAnActAfterEachStoryMissionButNotAfterASideMission) {
    KX_Campaign* campaign = EnterNewCampaign();
    ASSERT_NE(campaign, nullptr);
    struct Row {
        int missionId;
        bool victory;
        int act, minWeapon, maxWeapon, skillCap;
        float threat;
    };
    // In the order a party plays them: a side mission changes nothing, a lost story mission moves
    // the story on as a won one does.
    const Row rows[] = {
        {3001, true, 2, 200, 600, 2, 1.0f},
        {3101, true, 2, 200, 600, 2, 1.0f},
        {3002, false, 3, 300, 800, 3, 2.0f},
        {3103, false, 3, 300, 800, 3, 2.0f},
        {3003, true, 4, 400, 900, 4, 3.0f},
    };
    Platform::Ref<KX_Campaign> ref(campaign);
    for (const Row& step : rows) {
        SCOPED_TRACE(step.missionId);
        ASSERT_NO_FATAL_FAILURE(TellTheScript(campaign, step.missionId, step.victory));
        ASSERT_TRUE(ref);
        EXPECT_EQ(campaign->ProcessingState(), 0);
        EXPECT_EQ(campaign->CampaignMachine()->Machine()->ActiveStateName(), "Idle");
        EXPECT_EQ(GlobalInt("Act"), step.act);
        EXPECT_EQ(GlobalInt("Campaign/MinWeaponValue"), step.minWeapon);
        EXPECT_EQ(GlobalInt("Campaign/MaxWeaponValue"), step.maxWeapon);
        EXPECT_EQ(GlobalInt("Campaign/MaxSkillLevel"), step.skillCap);
        EXPECT_FLOAT_EQ(KX_GameData::GlobalVariables()->CampaignThreat(), step.threat);
    }
    EXPECT_TRUE(Faults().empty()) << testing::PrintToString(Faults());
}

// The pass's side mission needs its expansion's figures: the campaign script puts it on the map in
// the third and fourth acts for a collection holding that expansion, keeps it there while it is
// lost and takes it off once it is won; without the expansion it is never offered.
TEST_F(WorldMapFlowTest, ThePassSideMissionIsOfferedInTheLastTwoActsToItsExpansionsOwnersUntilWon) {
    struct Row {
        int missionId;
        bool victory;
        int act;
        bool offeredToOwners;
    };
    const Row rows[] = {
        {3001, true, 2, false}, {3002, true, 3, true}, {3102, false, 3, true}, {3003, true, 4, true}, {3102, true, 4, false},
    };
    bool first = true;
    for (bool owned : {false, true}) {
        SCOPED_TRACE(owned ? "the expansion owned" : "the expansion not owned");
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        KX_ProductModel* expansion = KX_UserCollectionManager::GetProduct("TRV02", false);
        ASSERT_TRUE(expansion);
        ASSERT_FALSE(KX_UserCollectionManager::IsOwned(expansion));
        if (owned) KX_UserCollectionManager::AddToUserCollection(expansion);
        KX_Campaign* campaign = EnterNewCampaign();
        ASSERT_NE(campaign, nullptr);
        KX_MissionModel* pass = Mission(3102);
        Platform::Ref<KX_Campaign> ref(campaign);
        for (const Row& step : rows) {
            SCOPED_TRACE(std::to_string(step.missionId) + (step.victory ? " won" : " lost"));
            ASSERT_NO_FATAL_FAILURE(TellTheScript(campaign, step.missionId, step.victory));
            ASSERT_TRUE(ref);
            EXPECT_EQ(campaign->CampaignMachine()->Machine()->ActiveStateName(), "Idle");
            ASSERT_EQ(GlobalInt("Act"), step.act);
            const auto& offered = campaign->CurrentMissions;
            EXPECT_EQ(std::count(offered.begin(), offered.end(), pass), owned && step.offeredToOwners ? 1 : 0);
            // The map shows it at the pass, beside whatever task was drawn there.
            KX_CampaignLocation* location = campaign->GetLocation(pass->Location);
            ASSERT_TRUE(location);
            int atThePass = static_cast<int>(std::count_if(offered.begin(), offered.end(), [pass](const KX_MissionModel* m) { return m && m->Location == pass->Location; }));
            for (const auto& task : campaign->TaskManager->CurrentTasks)
                if (task && task->Model && task->Model->Location == pass->Location) ++atThePass;
            EXPECT_EQ(location->activityCount(), atThePass);
        }
        if (owned) KX_UserCollectionManager::RemoveFromUserCollection(expansion);
        EXPECT_TRUE(Faults().empty()) << testing::PrintToString(Faults());
    }
}

TEST_F(WorldMapFlowTest, ASecondMissionRestoresTheSavedCampaignMachineAndMovesTheStoryOn) {
    KX_Campaign* campaign = PlayStartingMission(true);
    ASSERT_NE(campaign, nullptr);
    ASSERT_EQ(GlobalInt("Act"), 2);
    _log.Clear();

    KX_LevelLoader::WorldMapToGame(Mission(3002));
    ASSERT_TRUE(RunTransition());
    // Registered since the return, the campaign's machine went into the save with its variables.
    std::shared_ptr<SerializedGame> saved = KX_GameData::ReadFromDisk(0, false);
    ASSERT_TRUE(saved && saved->CampaignData && saved->CampaignData->SceneData);
    ASSERT_EQ(saved->CampaignData->SceneData->FSMSaveData.size(), 1u);
    const auto& machineSave = *saved->CampaignData->SceneData->FSMSaveData[0];
    EXPECT_EQ(machineSave.SceneObjectPath, "CAM_1");
    EXPECT_EQ(SavedInt(machineSave, "Campaign/LastMissionId"), 3001);
    ASSERT_NE(KX_GameController::Existing(), nullptr);
    EXPECT_EQ(KX_GameController::Existing()->CurrentMission()->Model, Mission(3002));
    Step(30);
    KX_LevelLoader::GameToWorldmap(Mission(3002), false);
    ASSERT_TRUE(RunTransition());
    ASSERT_TRUE(Rt().StepUntil([] { return !CampaignBusy(); }, 600));
    campaign = Campaign();
    ASSERT_NE(campaign, nullptr) << "a new copy of the campaign's template";
    EXPECT_EQ(QRN::Common::QRNTools::GetFullName(campaign->ObjectPtr()), machineSave.SceneObjectPath) << "where the saved machine is looked for";
    // The copy's machine came back from the record at its waiting state, then heard the mission.
    EXPECT_EQ(campaign->CampaignMachine()->Machine()->ActiveStateName(), "Idle");
    EXPECT_EQ(campaign->CampaignMachine()->Machine()->Variables().FindInt("Campaign/LastMissionId")->Value, 3002);
    EXPECT_EQ(GlobalInt("Act"), 3);
    EXPECT_EQ(campaign->CompletedMissionIds, (std::vector<int>{3001, 3002}));
    // The campaign log has one group per completed mission.
    MasterMessageCache* log = KX_GameData::Instance()->MessageCacheCampaign.get();
    EXPECT_EQ(log->GetMessageCount(1), 1);
    EXPECT_EQ(log->GetMessageCount(2), 1);
    EXPECT_TRUE(Faults().empty()) << testing::PrintToString(Faults());
}

TEST_F(WorldMapFlowTest, ABegunTaskEndsItsWorkAndIsRetiredWhileTheOtherTasksStayOnTheMap) {
    KX_Campaign* campaign = EnterNewCampaign();
    ASSERT_NE(campaign, nullptr);
    KX_CampaignTaskManager* tasks = campaign->TaskManager.Get();
    // Without the script's own offer: these three tasks only, two of them at one place, which no
    // single draw of the script gives (it draws one or two of the first tiers).
    ASSERT_TRUE(Rt().StepUntil([] { return !CampaignBusy(); }, 120));
    campaign->ClearMissionsAndTasks();
    for (int id : {4001, 4002, 4101}) tasks->SpawnTaskAsync(KX_CampaignTaskManager::GetTaskModelByID(id));
    ASSERT_TRUE(Rt().StepUntil([tasks] { return tasks->TaskCurrentlySpawning == 0; }, 60));
    ASSERT_EQ(tasks->CurrentTasks.size(), 3u);
    Platform::Ref<KX_CampaignTask> begun(tasks->GetCurrentTaskByID(4001));
    Platform::Ref<KX_CampaignTask> other(tasks->GetCurrentTaskByID(4002));
    // Two tasks at one place: 4001 and the ally encounter 4101 at Harrowgate.
    KX_CampaignLocation* harbour = campaign->GetLocation(begun->Model->Location);
    ASSERT_TRUE(harbour->Overlay);
    EXPECT_EQ(harbour->activityCount(), 2);
    EXPECT_EQ(harbour->Overlay->SpriteIcons[1]->SpriteName(), "Mission_symbol_coms_ally");

    // As the location panel's Begin does.
    Platform::RoutineHandle processing = tasks->StartCoroutine(tasks->CoroutineProcessTask(begun, false));
    // Its story is answered by taps; the others have answered before it begins.
    ASSERT_TRUE(StepAnsweringStory([processing] { return !processing.IsRunning(); }, true)) << "every task answers";
    EXPECT_EQ(tasks->PendingTaskId, -1);
    EXPECT_EQ(tasks->GetCurrentTaskByID(4001), nullptr);
    EXPECT_EQ(tasks->IneligibleTaskIds, std::vector<int>{4001});
    ASSERT_TRUE(begun);
    EXPECT_TRUE(begun->Fsm()->Machine()->Finished()) << "its script is over";
    ASSERT_TRUE(other);
    EXPECT_EQ(tasks->GetCurrentTaskByID(4002), other.Get());
    EXPECT_EQ(other->Fsm()->Machine()->ActiveStateName(), "Waiting") << "told of the choice, it waits again";
    EXPECT_EQ(other->ProcessingState(), 0);
    EXPECT_EQ(harbour->activityCount(), 1);
    EXPECT_TRUE(Faults().empty()) << testing::PrintToString(Faults());
}

TEST_F(WorldMapFlowTest, ACampaignMachineSavedOnTheWorldMapComesBackFromTheTitleScreen) {
    KX_Campaign* campaign = PlayStartingMission(true);
    ASSERT_NE(campaign, nullptr);
    ASSERT_EQ(campaign->CampaignMachine()->Machine()->Variables().FindInt("Campaign/LastMissionId")->Value, 3001);
    KX_LevelLoader::WorldmapToTitlescreen();
    ASSERT_TRUE(RunTransition());
    std::shared_ptr<SerializedGame> saved = KX_GameData::ReadFromDisk(0, false);
    ASSERT_TRUE(saved && saved->CampaignData && saved->CampaignData->SceneData);
    ASSERT_EQ(saved->CampaignData->SceneData->FSMSaveData.size(), 1u) << "registered since the return, the machine is saved";

    // The way in from the title screen registers nothing, yet the map's saved machine is found in
    // the campaign's own tree.
    campaign = LoadFromTitleScreen();
    ASSERT_NE(campaign, nullptr);
    EXPECT_TRUE(KX_GameData::Game()->Campaign->Scene->FsmSerializers().empty());
    Platform::Fsm* machine = campaign->CampaignMachine()->Machine();
    EXPECT_EQ(machine->Variables().FindInt("Campaign/LastMissionId")->Value, 3001);
    EXPECT_TRUE(machine->Started()) << "restarted in its saved state";
    EXPECT_EQ(machine->ActiveStateName(), "Idle");
}

TEST_F(WorldMapFlowTest, AWorldMapLoadedFromTheTitleScreenKeepsTheCampaignMachineThroughAMission) {
    ASSERT_NE(PlayStartingMission(true), nullptr);
    KX_LevelLoader::WorldmapToTitlescreen();
    ASSERT_TRUE(RunTransition());
    KX_Campaign* campaign = LoadFromTitleScreen();
    ASSERT_NE(campaign, nullptr);
    ASSERT_TRUE(KX_GameData::Game()->Campaign->Scene->FsmSerializers().empty()) << "the way in registers nothing";
    ASSERT_EQ(campaign->CampaignMachine()->Machine()->Variables().FindInt("Campaign/LastMissionId")->Value, 3001);
    // A task sends the party out, so on the way back the task is resumed and the campaign's script
    // is not told of the mission: its machine holds what the record brought back.
    ASSERT_NO_FATAL_FAILURE(SpawnMissionTask());
    ASSERT_NO_FATAL_FAILURE(LeaveForMission(Mission(3002), 4003));
    std::shared_ptr<SerializedGame> saved = KX_GameData::ReadFromDisk(0, false);
    ASSERT_TRUE(saved && saved->CampaignData && saved->CampaignData->SceneData);
    const auto& machines = saved->CampaignData->SceneData->FSMSaveData;
    ASSERT_EQ(machines.size(), 1u) << "the unregistered campaign's machine is saved";
    EXPECT_EQ(machines[0]->Name, "Campaign");
    EXPECT_EQ(machines[0]->SceneObjectPath, "CAM_1");
    EXPECT_EQ(SavedInt(*machines[0], "Campaign/LastMissionId"), 3001);

    campaign = EndMission(Mission(3002), false);
    ASSERT_NE(campaign, nullptr);
    EXPECT_EQ(campaign->TaskManager->IneligibleTaskIds, std::vector<int>{4003}) << "the task was resumed";
    Platform::Fsm* machine = campaign->CampaignMachine()->Machine();
    EXPECT_EQ(machine->Variables().FindInt("Campaign/LastMissionId")->Value, 3001) << "not the template's 0";
    EXPECT_TRUE(machine->Variables().FindBool("Campaign/LastMissionVictory")->Value) << "the won mission before";
    EXPECT_EQ(machine->ActiveStateName(), "Idle");
    EXPECT_EQ(GlobalInt("Act"), 2);
    EXPECT_TRUE(Faults().empty()) << testing::PrintToString(Faults());
}

// The campaign object: its reset, the start of a campaign, the missions it offers on the map, the
// side-mission pool drawn on the one generator, and the handshake with the campaign machine at the
// end of a mission.

#include <gtest/gtest.h>

#include "actions/common/CommonActionsRegistration.h"
#include "engine/EngineRegistration.h"
#include "ingame/KX_OperationsPageController.h"
#include "ingame/KX_UI_Game.h"
#include "frontend/WorldMapRig.h"
#include "support/ScriptedRandom.h"

using namespace WorldMapTests;

namespace {

// Idle until "CAMPAIGN/BEGIN_CAMPAIGN" (and, when `usesFinish`, "CAMPAIGN/ON_MISSION_FINISHED") as
// global transitions; the mission end is told in "Heard", worked on for a little while, and ended
// with the finish-processing action.
Platform::Json CampaignMachine(bool usesFinish) {
    // The result is dereferenced below without a check, so this literal has to stay valid JSON.
    // Both events are declared here whatever `usesFinish` says; what varies is whether a
    // transition listens for the second one.
    auto machine = Platform::ParseJson(R"({
        "name": "Campaign",
        "events": [{"name": "CAMPAIGN/BEGIN_CAMPAIGN", "global": true}, {"name": "CAMPAIGN/ON_MISSION_FINISHED", "global": true}],
        "variables": [{"name": "Campaign/LastMissionId", "type": "int", "value": 0},
                      {"name": "Campaign/LastMissionVictory", "type": "bool", "value": false},
                      {"name": "Heard", "type": "string", "value": ""}],
        "states": [
            {"name": "Idle"},
            {"name": "Begun", "actions": [{"type": "Platform.Actions.SetStringValue",
                                            "fields": {"stringVariable": {"var": "Heard"}, "stringValue": "begin"}}]},
            {"name": "Finishing",
             "actions": [{"type": "Platform.Actions.SetStringValue", "fields": {"stringVariable": {"var": "Heard"}, "stringValue": "finished"}},
                         {"type": "Platform.Actions.Wait", "fields": {"time": 0.1}}],
             "transitions": [{"event": "FINISHED", "to": "Done"}]},
            {"name": "Done", "actions": [{"type": "QRN.Common.Actions.FinishProcessingEvent"}],
             "transitions": [{"event": "FINISHED", "to": "Idle"}]}
        ],
        "globalTransitions": [{"event": "CAMPAIGN/BEGIN_CAMPAIGN", "to": "Begun"}]
    })");
    // Left out, the machine still knows the event but has nothing that reacts to it, which is the
    // case where the campaign must not wait.
    if (usesFinish) (*machine)["globalTransitions"].push_back({{"event", "CAMPAIGN/ON_MISSION_FINISHED"}, {"to", "Finishing"}});
    return *machine;
}

// Adds the campaign machine and a coroutine driver to the world map fixture, which supplies the
// campaign, tasks, pool and log used below.
class CampaignTest : public WorldMapTest {
protected:
    // The machine definition names its actions by type string, so the types are registered before
    // a test builds a map with it.
    void SetUp() override {
        WorldMapTest::SetUp();
        QRN::Common::Actions::RegisterCommonActionTypes();
        RegisterEngineTypes();
    }
    // The JSON is a local, so the pointer is good for the duration of the BuildMap call.
    void BuildWithMachine(bool usesFinish) {
        const Platform::Json machine = CampaignMachine(usesFinish);
        BuildMap(3, &machine);
    }
    // Holds the last word written: "begin", "finished", or empty when neither state was entered.
    // The lookup needs a live machine.
    std::string Heard() const { return _fsm->Machine()->Variables().FindString("Heard")->Value; }

    // Stands in for the scene flow: runs the mission end and notes when the wait is over.
    struct Flow : Platform::Component {
        // A component is needed because a coroutine runs on one. `done` turns true after the
        // awaited mission end returns, so it tells a finished wait from one still pending.
        PLATFORM_TYPE_NAME("QRN.Tests.CampaignFlow")
    public:
        bool done = false;
        Platform::Routine Run(Platform::Ref<KX_Campaign> campaign, KX_MissionModel* mission, bool victory) {
            co_await campaign->CoroutineFinishMission(mission, victory);
            done = true;
        }
    };
    // The coroutine runs up to its first real wait inside StartCoroutine. When the campaign has
    // nothing to wait for, `done` is therefore already true on return.
    Flow* FinishMission(KX_MissionModel* mission, bool victory) {
        auto* flow = SceneObject::Create("Flow")->AddComponent<Flow>();
        flow->StartCoroutine(flow->Run(_campaign, mission, victory));
        return flow;
    }
};

// A null entry shows up as 0 instead of crashing the comparison.
std::vector<int> Ids(const std::vector<KX_MissionModel*>& missions) {
    std::vector<int> ids;
    for (const auto* m : missions) ids.push_back(m ? m->Id() : 0);
    return ids;
}

} // namespace

// The fields are first given values that differ from their defaults, so the checks after Reset
// prove that it cleared them, the task manager's list included.
TEST_F(CampaignTest, ResetsAtTheEndOfItsFirstFrameWithTheTaskManager) {
    BuildWithMachine(true);
    EXPECT_EQ(_campaign->TaskManager.Get(), _tasks);
    EXPECT_EQ(_campaign->Model, _game->Campaign);
    EXPECT_EQ(_campaign->CampaignMachine(), _fsm) << "the machine of its own object";
    _campaign->CompletedMissionIds = {3001};
    _campaign->MissionWon = 2;
    KX_Campaign::SetCurrentQuestDifficulty(KX_Campaign::QuestDifficulty::Advanced);
    _tasks->IneligibleTaskIds = {4001};
    KX_Campaign::Reset();
    EXPECT_TRUE(_campaign->CompletedMissionIds.empty());
    EXPECT_EQ(_campaign->MissionWon, 0);
    EXPECT_EQ(KX_Campaign::CurrentQuestDifficulty(), KX_Campaign::QuestDifficulty::Basic);
    EXPECT_TRUE(_tasks->IneligibleTaskIds.empty());

    // Emptied first so that an earlier message cannot decide the check below. The step lets the
    // second campaign reach the end of its first frame, where a live one would initialize.
    _log.Clear();
    SceneObject* orphan = SceneObject::Create("OtherCampaign");
    orphan->AddComponent<KX_Campaign>();
    Step();
    EXPECT_FALSE(_log.Contains("Unable to find TaskManager in scene")) << "a duplicate removes itself without initializing";
}

// No map is built, so the scene holds no task manager for the first-frame reset to find.
TEST_F(CampaignTest, WithoutATaskManagerTheResetSaysSo) {
    SceneObject::Create("Campaign")->AddComponent<KX_Campaign>();
    Step();
    EXPECT_TRUE(_log.Contains("Unable to find TaskManager in scene"));
}

// The resumed start is tested before the new one, because a new campaign leaves "begin" in the
// machine and stock in the armory, which would hide a resumed start that wrongly did the same.
TEST_F(CampaignTest, ANewCampaignTellsItsMachineReservesItsAlliesAndStocksTheArmory) {
    BuildWithMachine(true);
    auto* hub = SceneObject::Create("Hub")->AddComponent<KX_UI_Game>();
    auto* armory = SceneObject::Create("Armory")->AddComponent<KX_OperationsPageController>();
    // The stock is reached through the hub's page, so the hub has to exist and point at the armory
    // before the campaign starts.
    hub->OperationsPage = armory;
    _tasks->IneligibleTaskIds = {4001};
    _campaign->StartCampaign(true);
    EXPECT_EQ(Heard(), "") << "a resumed campaign sends nothing";
    EXPECT_FALSE(armory->AvailableStoreItems()) << "and keeps its saved stock";
    EXPECT_TRUE(_campaign->RestrictedAllyIds.empty());
    EXPECT_TRUE(_tasks->IneligibleTaskIds.empty()) << "but resets its tasks";

    _tasks->IneligibleTaskIds = {4001};
    // Ally 2 is already in the list, so adding it blindly would give {2, 5, 2}.
    _campaign->RestrictedAllyIds = {2, 5};
    _campaign->StartCampaign(false);
    EXPECT_EQ(Heard(), "begin");
    EXPECT_TRUE(armory->AvailableStoreItems()) << "a new campaign draws a new stock";
    EXPECT_EQ(_campaign->RestrictedAllyIds, (std::vector<int>{2, 5})) << "the reserved ally 2 is already there";
    EXPECT_TRUE(_tasks->IneligibleTaskIds.empty());
    // From an empty list the same step must add ally 2, which shows that the unchanged list above
    // came from a duplicate check and not from a skipped step.
    _campaign->RestrictedAllyIds.clear();
    _campaign->InitCampaignData();
    EXPECT_EQ(_campaign->RestrictedAllyIds, std::vector<int>{2});
}

// Missions 3001 and 3103 share one location, so they share one overlay with two icons, and the
// first one offered is the first activity.
TEST_F(CampaignTest, OfferedMissionsBecomeActivitiesOfTheirLocations) {
    BuildMap(2);
    KX_CampaignLocation* harrowgate = LocationOf(3001);
    _campaign->SetMissionEnabled(Mission(3001), true);
    _campaign->SetMissionEnabled(Mission(3001), true);
    _campaign->SetMissionEnabled(Mission(3103), true);  // a side mission at the same place
    EXPECT_EQ(Ids(_campaign->CurrentMissions), (std::vector<int>{3001, 3103})) << "each mission once";
    ASSERT_TRUE(harrowgate->Overlay);
    EXPECT_EQ(harrowgate->activityCount(), 2);
    EXPECT_EQ(Icons(harrowgate->Overlay.Get()), (std::vector<std::string>{"Mission_symbol_story", "Mission_symbol_side"}));
    EXPECT_EQ(harrowgate->Overlay->Node.Get(), harrowgate);
    EXPECT_EQ(_campaign->GetFirstActivityAtLocation(harrowgate), Mission(3001));

    // Disabling one that is not offered changes nothing but still re-syncs the location.
    _campaign->SetMissionEnabled(Mission(3004), false);
    EXPECT_EQ(_campaign->CurrentMissions.size(), 2u);
    // Mission 3001 is removed behind the campaign's back, leaving the location's count at 2.
    // Disabling 3103 must then give 0: the count is taken afresh from the offered missions, where
    // subtracting one would leave 1.
    _campaign->CurrentMissions.erase(_campaign->CurrentMissions.begin());
    _campaign->SetMissionEnabled(Mission(3103), false);
    EXPECT_TRUE(_campaign->CurrentMissions.empty());
    EXPECT_EQ(harrowgate->activityCount(), 0);
    EXPECT_FALSE(harrowgate->Overlay) << "a location with nothing to offer returns its overlay";
    EXPECT_EQ(_pool->FreeCount(), 2u);
    EXPECT_EQ(_campaign->GetFirstActivityAtLocation(harrowgate), nullptr);
}

// The object is destroyed and the campaign's list emptied, so the lookup by name finds nothing and
// no reference to the dead object is left in that list.
TEST_F(CampaignTest, AMissionWithoutItsLocationObjectStaysOffered) {
    BuildMap(1);
    Platform::DestroyImmediate(&LocationOf(3002)->Object());
    _campaign->AllLocations.clear();
    _campaign->SetMissionEnabled(Mission(3002), true);
    EXPECT_TRUE(_log.Contains("Unable to find location: CAM_1_LOC_SALTMARSH"));
    EXPECT_EQ(Ids(_campaign->CurrentMissions), std::vector<int>{3002});
}

// The two missions lie at different locations and take an overlay apiece, so the pool goes from 2
// free to 0 and back to 2 when the offer is cleared.
TEST_F(CampaignTest, LeavingForAMissionClearsTheOffer) {
    BuildMap(2);
    _campaign->SetMissionEnabled(Mission(3001), true);
    _campaign->SetMissionEnabled(Mission(3002), true);
    _tasks->CurrentTasks.emplace_back(MakeTask(4005, nullptr));
    EXPECT_EQ(_pool->FreeCount(), 0u);
    _campaign->ClearMissionsAndTasks();
    EXPECT_TRUE(_campaign->CurrentMissions.empty());
    EXPECT_TRUE(_tasks->CurrentTasks.empty());
    EXPECT_EQ(_pool->FreeCount(), 2u);
    EXPECT_FALSE(LocationOf(3001)->Overlay);
    EXPECT_FALSE(LocationOf(3002)->Overlay);
}

// Three fills of the same pool: a plain shuffle, one with a completed mission taken out, and one
// sorted by whether a mission was offered before. The scripted answers fix the shuffle so that the
// resulting order can be checked exactly.
TEST_F(CampaignTest, TheSidePoolIsShuffledOnTheGeneratorAndSortedByAppearance) {
    BuildMap(1);
    const std::vector<int> owned = Ids(KX_UserCollectionManager::GetSideMissions(true));
    ASSERT_EQ(owned, (std::vector<int>{3101, 3103})) << "3102 needs a product the catalogue does not own";

    // One draw over the whole pool per place, in index order: swapping place 0 with 1 and place 1
    // with itself reverses the catalogue order.
    TestSupport::ScriptedRandom random({1, 1});
    std::vector<KX_MissionModel*>* pool = _campaign->GetEligibleSideQuestPool(false, false);
    ASSERT_TRUE(pool);
    ASSERT_EQ(random.Calls().size(), 2u);
    // The upper bound is the pool size at both places and does not shrink, so a later place can be
    // swapped with an earlier one. Changing the range or the number of draws would shift what
    // later users of the generator get.
    for (const auto& call : random.Calls()) {
        EXPECT_EQ(call.min, 0);
        EXPECT_EQ(call.max, 2);
    }
    EXPECT_EQ(Ids(*pool), (std::vector<int>{3103, 3101}));

    // Mission 3001 is no side mission, so it has no effect here; 3103 leaves the pool and one
    // place remains to draw for. Resetting the script also clears the recorded calls.
    _campaign->CompletedMissionIds = {3103, 3001};
    random.Reset({0});
    std::vector<KX_MissionModel*>* again = _campaign->GetEligibleSideQuestPool(true, false);
    EXPECT_EQ(again, pool) << "one list, refilled";
    EXPECT_EQ(Ids(*again), std::vector<int>{3101}) << "the completed side mission is out";
    ASSERT_EQ(random.Calls().size(), 1u) << "a one-mission pool still costs its draw";
    EXPECT_EQ(random.Calls()[0].max, 1);

    _campaign->CompletedMissionIds.clear();
    _campaign->SpawnedMissionIds = {3101};
    // Answers 0 and 1 swap both places with themselves, leaving 3101 before 3103. The reversed
    // result below must therefore come from the sort.
    random.Reset({0, 1});
    _campaign->GetEligibleSideQuestPool(false, true);
    EXPECT_EQ(Ids(*pool), (std::vector<int>{3103, 3101})) << "the mission never offered comes first";
    EXPECT_EQ(random.Unscripted(), 0);
    // Negative means the first argument goes first. Here 3101 was offered before and 3103 was not;
    // 3102 and 3103 are both new, so they tie.
    EXPECT_LT(_campaign->CompareSideMissions(Mission(3103), Mission(3101)), 0);
    EXPECT_GT(_campaign->CompareSideMissions(Mission(3101), Mission(3103)), 0);
    EXPECT_EQ(_campaign->CompareSideMissions(Mission(3102), Mission(3103)), 0);
}

// No frame is stepped, so the reset at the end of the first frame has not run. Callers have to
// expect null until then.
TEST_F(CampaignTest, TheSidePoolDoesNotExistBeforeTheFirstReset) {
    auto* campaign = SceneObject::Create("Campaign")->AddComponent<KX_Campaign>();
    EXPECT_EQ(campaign->GetEligibleSideQuestPool(true, true), nullptr);
}

// The event is handled inside the call: before any step the machine has written "finished" and the
// campaign counts one piece of work. The coroutine is released when the machine reaches its
// finish-processing action.
TEST_F(CampaignTest, AMissionEndIsToldToTheMachineAndAwaited) {
    BuildWithMachine(true);
    Flow* flow = FinishMission(Mission(3002), true);
    Platform::Fsm* machine = _fsm->Machine();
    EXPECT_EQ(machine->Variables().FindInt("Campaign/LastMissionId")->Value, 3002);
    EXPECT_TRUE(machine->Variables().FindBool("Campaign/LastMissionVictory")->Value);
    EXPECT_EQ(Heard(), "finished");
    EXPECT_EQ(_campaign->ProcessingState(), 1);
    EXPECT_TRUE(_campaign->IsProcessing());
    int frames = 0;
    // The limit of 100 frames makes a handshake that never ends fail the checks below instead of
    // hanging the run.
    while (!flow->done && frames < 100) {
        Step();
        ++frames;
    }
    EXPECT_GT(frames, 3) << "the script's work takes a little while";
    EXPECT_EQ(_campaign->ProcessingState(), 0);
    EXPECT_EQ(machine->ActiveStateName(), "Idle");
}

// Nothing takes up the event, so no work is counted and the coroutine ends within the call that
// started it.
TEST_F(CampaignTest, AMachineThatIgnoresTheMissionEndIsNotWaitedFor) {
    BuildWithMachine(false);
    Flow* flow = FinishMission(Mission(3001), false);
    EXPECT_TRUE(flow->done);
    EXPECT_EQ(Heard(), "");
    EXPECT_EQ(_campaign->ProcessingState(), 0);
    EXPECT_EQ(_fsm->Machine()->Variables().FindInt("Campaign/LastMissionId")->Value, 3001) << "the variables are still set";

    // Without any machine nothing happens at all.
    Platform::DestroyImmediate(_fsm);
    EXPECT_TRUE(FinishMission(Mission(3001), true)->done);
}

// With no campaign in the scene the setter has nowhere to store the value, so the read falls back
// to Basic. The same call after BuildMap sticks.
TEST_F(CampaignTest, WithoutTheCampaignObjectTheDifficultyIsBasicAndTheLogIndexUnknown) {
    KX_Campaign::SetCurrentQuestDifficulty(KX_Campaign::QuestDifficulty::Advanced);
    EXPECT_EQ(KX_Campaign::CurrentQuestDifficulty(), KX_Campaign::QuestDifficulty::Basic);
    EXPECT_EQ(KX_GameData::GetCurrentMessageIndex(), -1);

    BuildMap(1);
    KX_Campaign::SetCurrentQuestDifficulty(KX_Campaign::QuestDifficulty::Advanced);
    EXPECT_EQ(KX_Campaign::CurrentQuestDifficulty(), KX_Campaign::QuestDifficulty::Advanced);
    // Two completed missions give index 2, where the scene without a campaign gave -1.
    _campaign->CompletedMissionIds = {3001, 3002};
    EXPECT_EQ(KX_GameData::GetCurrentMessageIndex(), 2) << "on the world map the campaign log's group is the completed count";
}

// The world-map part of a save: the campaign object's offer, id lists, counters and tasks written
// into the campaign record and restored from it, with the task being played kept active.

#include <gtest/gtest.h>

#include "content/KX_CampaignSerializer.h"
#include "framework/FsmSerializer.h"
#include "frontend/WorldMapRig.h"
#include "ingame/KX_OperationsPageController.h"
#include "ingame/KX_UI_Game.h"

using namespace WorldMapTests;

namespace {

// Moves campaign state through the serializer in both directions and compares the record or the
// live objects afterwards. The world-map rig supplies the campaign, its missions and its tasks; a
// test changes these, calls Save or Load, and often overwrites the live values in between so that
// a match can come only from the record. The beacon helpers build state machines with one integer,
// which shows whether scene data was saved from and restored to the right object. The last two
// tests also pass the record through text and load it with a second serializer, so nothing can
// survive in the first one's memory.
class CampaignSerializerTest : public WorldMapTest {
protected:
    void SetUp() override {
        WorldMapTest::SetUp();
        BuildMap(4);
        _campaign->Object().SetTag("CampaignParent");
    }
    KX_CampaignSerializer& Serializer() { return *KX_GameData::Game()->Campaign; }
    // A beacon under `parent` whose machine counts the visits, saved by its own serializer.
    static Platform::StateMachineComponent* Beacon(Platform::SceneObject* parent, int visits) {
        auto* o = Platform::SceneObject::Create("Beacon", parent);
        auto* fsm = o->AddComponent<Platform::StateMachineComponent>();
        // The variable starts at 0 in the definition, so any other number was set below or
        // restored from a record.
        fsm->SetDefinition(Platform::Json::parse(R"({"name": "Beacon", "states": [{"name": "Idle"}],
            "variables": [{"name": "Visits", "type": "int", "value": 0}]})"), "test");
        fsm->Machine()->Variables().FindInt("Visits")->Value = visits;
        o->AddComponent<QRN::Common::FsmSerializer>();
        return fsm;
    }
    static int Visits(Platform::StateMachineComponent* fsm) { return fsm->Machine()->Variables().FindInt("Visits")->Value; }
    // The pointer leads into the record's own task list, so it holds only while that record lives
    // unchanged. An id without an entry gives null, and the list itself must be present.
    static const SerializedTask* Entry(const SerializedCampaign& state, int id) {
        for (const auto& t : *state.Tasks)
            if (t.Id == id) return &t;
        return nullptr;
    }
};

} // namespace

TEST_F(CampaignSerializerTest, TheTaskBeingPlayedStaysActiveAfterTheOfferIsCleared) {
    // Stops here if the lookup finds another campaign, since every later check reads the rig's own
    // object.
    ASSERT_EQ(KX_CampaignSerializer::FindCampaign(), _campaign);
    _campaign->SetMissionEnabled(Mission(3001), true);
    KX_CampaignTask* task = MakeTask(4002, nullptr);
    _tasks->SpawnTask(task);
    // Together with the spawn above this gives three different tasks to save: 4002 active, 4003 no
    // longer eligible, and 4001 untouched.
    _tasks->RemoveEligibleTask(Task(4003));
    _campaign->CompletedMissionIds = {3002};
    _campaign->MissionWon = 2;
    _campaign->MissionLost = 1;

    // Copied by value, so the second save further down cannot alter what these checks read.
    const SerializedCampaign before = *Serializer().Save();
    EXPECT_EQ(*before.ActiveMissionIds, (std::vector<int>{3001}));
    ASSERT_TRUE(Entry(before, 4002));
    EXPECT_TRUE(Entry(before, 4002)->IsActive);
    EXPECT_FALSE(Entry(before, 4003)->IsEligible);
    EXPECT_TRUE(Entry(before, 4001)->IsEligible);
    EXPECT_EQ(before.Tasks->size(), 6u) << "one entry per task of the campaign model";

    // The world map is left for the task's mission: the offer goes before the save.
    _tasks->PendingTaskId = 4002;
    // This takes the offered missions and spawned tasks away, so afterwards only the pending id
    // can mark 4002 as active. Task 4001, which is not pending, has to come out inactive.
    _campaign->ClearMissionsAndTasks();
    const SerializedCampaign& state = *Serializer().Save();
    EXPECT_TRUE(state.ActiveMissionIds->empty()) << "no offered missions on disk";
    EXPECT_TRUE(Entry(state, 4002)->IsActive) << "the pending task is spawned again on the way back";
    EXPECT_FALSE(Entry(state, 4001)->IsActive);
    EXPECT_EQ(state.PendingTaskId, 4002);
    EXPECT_EQ(*state.CompletedMissionIds, (std::vector<int>{3002}));
    EXPECT_EQ(state.MissionWon, 2);
    EXPECT_EQ(state.MissionLost, 1);
}

TEST_F(CampaignSerializerTest, LoadMergesCompletedIdsReplacesTheOtherListsAndSpawnsActiveTasks) {
    // The live lists differ from the record's on purpose. Completed {3001} with {3002, 3001} gives
    // {3001, 3002}, the known id first and not repeated, while spawned {3004} is simply replaced
    // by {3003}.
    _campaign->CompletedMissionIds = {3001};
    _campaign->SpawnedMissionIds = {3004};
    _campaign->RestrictedAllyIds = {1, 3};
    auto record = std::make_shared<SerializedCampaign>();
    record->CompletedMissionIds = std::vector<int>{3002, 3001};
    record->SpawnedMissionIds = std::vector<int>{3003};
    record->RestrictedAllyIds = std::vector<int>{2};
    record->ActiveMissionIds = std::vector<int>{3002, 999};
    // Task 4001 has both flags set, 4002 has neither, and 777 is no task of this campaign. Mission
    // 999 above is just as unknown, but that one has to be logged.
    record->Tasks = std::vector<SerializedTask>{{4001, 0, true, true}, {4002, 0, false, false}, {777, 0, true, false}};
    record->Difficulty = 1;
    record->MissionWon = 5;
    // Emptied so that the message looked for below must come from this load.
    _log.Clear();
    Serializer().Load(record);

    EXPECT_EQ(_campaign->CompletedMissionIds, (std::vector<int>{3001, 3002})) << "merged, not emptied";
    EXPECT_EQ(_campaign->SpawnedMissionIds, (std::vector<int>{3003}));
    EXPECT_EQ(_campaign->RestrictedAllyIds, (std::vector<int>{2}));
    EXPECT_EQ(_campaign->CurrentMissions, (std::vector<KX_MissionModel*>{Mission(3002)}));
    EXPECT_TRUE(_log.Contains("Unable to find mission with id: 999"));
    EXPECT_EQ(_tasks->IneligibleTaskIds, (std::vector<int>{4002})) << "an unknown task is skipped quietly";
    EXPECT_EQ(_tasks->TaskCurrentlySpawning, 1) << "the active task is being spawned";
    EXPECT_EQ(KX_Campaign::CurrentQuestDifficulty(), KX_Campaign::QuestDifficulty::Advanced);
    EXPECT_EQ(_campaign->MissionWon, 5);
    EXPECT_EQ(Serializer().State, record);
    // Spawning goes on after Load returns: the counter is 1 at first and must fall to 0 within the
    // given bound of 600, or the test fails.
    ASSERT_TRUE(Rt().StepUntil([this] { return _tasks->TaskCurrentlySpawning == 0; }, 600));
}

TEST_F(CampaignSerializerTest, ATaskListedTwiceInTheCampaignIsSavedOnce) {
    // The extra entry goes into a copy, which leaves the rig's own model with its six tasks.
    KX_CampaignModel copy = *_campaign->Model;
    copy.Tasks.push_back(Task(4001));
    _campaign->Model = &copy;
    _log.Clear();
    const SerializedCampaign& state = *Serializer().Save();
    // Seven list entries with one repeated id must give six records; the repeat is logged and not
    // written.
    EXPECT_EQ(state.Tasks->size(), 6u);
    EXPECT_TRUE(_log.Contains("Task 4001 is trying to be saved more than once"));
}

TEST_F(CampaignSerializerTest, TheArmoryTravelsWithTheCampaignRecord) {
    auto* hubObject = Platform::SceneObject::Create("Hub");
    auto* hub = hubObject->AddComponent<KX_UI_Game>();
    auto* armory = Platform::SceneObject::Create("Armory", hubObject)->AddComponent<KX_OperationsPageController>();
    hub->OperationsPage.Reset(armory);
    armory->SetSeed(77);
    armory->SetStoreItemsCycling(std::vector<int>{1, 2});
    armory->TalaMerrowExtraItemId = 12;
    armory->InitializeStoreItems(std::vector<int>{8, 12, 999});
    // The save is copied into a record of its own, so the changes made to the armory below cannot
    // reach it through the serializer.
    auto state = std::make_shared<SerializedCampaign>(*Serializer().Save());
    EXPECT_EQ(*state->StoreItemIds, (std::vector<int>{8, 12})) << "an unknown item is no stock";
    EXPECT_EQ(*state->StoreItemsCycling, (std::vector<int>{1, 2}));
    EXPECT_EQ(state->TalaMerrowExtraItemId, 12);
    EXPECT_EQ(state->SeedShop, 77);

    // Each saved value is overwritten before the load. The seed, for example, goes from 77 to 1
    // and must be 77 again, and the extra item goes from 12 to -1 and back to 12.
    armory->SetSeed(1);
    armory->SetStoreItemsCycling(std::nullopt);
    armory->TalaMerrowExtraItemId = -1;
    armory->InitializeStoreItems(std::vector<int>{});
    Serializer().Load(state);
    EXPECT_EQ(armory->Seed(), 77);
    EXPECT_EQ(armory->StoreItemsCycling(), (std::optional<std::vector<int>>{std::vector<int>{1, 2}}));
    EXPECT_EQ(armory->TalaMerrowExtraItemId, 12);
    ASSERT_TRUE(armory->AvailableStoreItems());
    ASSERT_EQ(armory->AvailableStoreItems()->size(), 2u);
    // The ids have been turned back into item models, in the saved order, so the second one is
    // item 12.
    EXPECT_EQ((*armory->AvailableStoreItems())[1].Model()->Id(), 12);
}

TEST_F(CampaignSerializerTest, ALoadRestoresTheCampaignsObjectsThoughItsTreeIsNotRegistered) {
    // A beacon on the world map whose machine counts the visits; a same-path one outside the map.
    Platform::StateMachineComponent* mine = Beacon(_campaign->ObjectPtr(), 4);
    // The two counts differ, 4 and 8, so a value restored to the wrong beacon would show.
    Platform::StateMachineComponent* stray = Beacon(Platform::SceneObject::Create("Campaign"), 8);
    Step();
    Serializer().Scene->RegisterAll(_campaign->ObjectPtr());
    const auto text = Platform::WriteRecord(*Serializer().Save());
    ASSERT_TRUE(text);

    // As after the title screen: a fresh serializer, and the way to the world map registers nothing.
    mine->Machine()->Variables().FindInt("Visits")->Value = 0;
    // With both counters at 0, a 4 can only come from the record, and a 0 left on the stray one
    // shows that it was not matched by its path.
    stray->Machine()->Variables().FindInt("Visits")->Value = 0;
    auto record = std::make_shared<SerializedCampaign>();
    ASSERT_TRUE(Platform::ReadRecord(*text, *record));
    // Two beacons exist, but only the one in the registered campaign tree may be in the record.
    ASSERT_EQ(record->SceneData->FSMSaveData.size(), 1u);
    KX_CampaignSerializer fresh;
    fresh.Load(record);
    EXPECT_EQ(mine->Machine()->Variables().FindInt("Visits")->Value, 4) << "found inside the campaign's own tree";
    EXPECT_EQ(stray->Machine()->Variables().FindInt("Visits")->Value, 0) << "an object outside it is left alone";
    EXPECT_TRUE(fresh.Scene->FsmSerializers().empty()) << "the load registers nothing";
}

TEST_F(CampaignSerializerTest, ASaveWritesTheCampaignsObjectsThoughItsTreeIsNotRegistered) {
    Platform::StateMachineComponent* mine = Beacon(_campaign->ObjectPtr(), 4);
    Platform::StateMachineComponent* stray = Beacon(Platform::SceneObject::Create("Campaign"), 8);
    Step();
    // As on a world map entered from the title screen: nothing is registered.
    ASSERT_TRUE(Serializer().Scene->FsmSerializers().empty());
    const auto text = Platform::WriteRecord(*Serializer().Save());
    ASSERT_TRUE(text);
    // The save finds the campaign's objects by itself and must leave no registrations behind as a
    // side effect.
    EXPECT_TRUE(Serializer().Scene->FsmSerializers().empty()) << "the save registers nothing";

    auto record = std::make_shared<SerializedCampaign>();
    ASSERT_TRUE(Platform::ReadRecord(*text, *record));
    ASSERT_TRUE(record->SceneData);
    ASSERT_EQ(record->SceneData->FSMSaveData.size(), 1u) << "the campaign's beacon, not the one outside it";
    EXPECT_EQ(record->SceneData->FSMSaveData[0]->Name, "Beacon");
    mine->Machine()->Variables().FindInt("Visits")->Value = 0;
    stray->Machine()->Variables().FindInt("Visits")->Value = 0;
    KX_CampaignSerializer fresh;
    fresh.Load(record);
    EXPECT_EQ(Visits(mine), 4) << "saved where the load looks";
    EXPECT_EQ(Visits(stray), 0);

    // Registered (as after a mission), the tree's objects are written once.
    Serializer().Scene->RegisterAll(_campaign->ObjectPtr());
    // The beacon can now be found both by registration and in the campaign's tree, and still has
    // to be written a single time.
    EXPECT_EQ(Serializer().Save()->SceneData->FSMSaveData.size(), 1u);
}

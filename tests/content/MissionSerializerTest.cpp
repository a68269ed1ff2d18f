// The mission part of a save: the registry of live peril machines, the perils and the heroes'
// states written into the mission record, and what a load restores (only from a mid-mission one).

#include <gtest/gtest.h>

#include "content/GameTestSupport.h"
#include "content/KX_MissionSerializer.h"
#include "content/KX_PerilSerializer.h"
#include "engine/KX_EnemySpawnPoint.h"
#include "framework/FrameworkRegistration.h"
#include "platform/fsm/StateMachineComponent.h"

using namespace GameTests;
using HeroStatus = KX_Hero::HeroStatus;

namespace {

// Checks what the current game's mission serializer registers, writes into its record and restores
// from it. The tests register live perils or spawn points, save, change the live objects, and load
// to see which values return. Save hands out one shared record, so a test that wants to keep or
// edit a saved state copies it first. Duplicates are reported through the log, which is cleared
// just before the call under test so that only its errors are counted.
class MissionSerializerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        QRN::Common::RegisterFrameworkTypes();
    }
    // A peril object as the game spawns it: a machine, then its serializer with the peril's id.
    KX_PerilSerializer* MakePeril(const char* name, int id, int stage) {
        auto* o = Platform::SceneObject::Create(name);
        auto* fsm = o->AddComponent<Platform::StateMachineComponent>();
        // The machine has a single int variable, so the first entry of the saved IntVars is Stage.
        fsm->SetDefinition(Platform::Json::parse(R"({"name": "Peril", "states": [{"name": "Wait"}],
            "variables": [{"name": "Stage", "type": "int", "value": 0}]})"), "test");
        // Set on the running machine, not in the definition, so a saved value other than 0 proves
        // that the live variables were written.
        fsm->Machine()->Variables().FindInt("Stage")->Value = stage;
        auto* serializer = o->AddComponent<KX_PerilSerializer>();
        // The id has to be set before Register, which finds duplicates by it.
        serializer->PerilId = id;
        return serializer;
    }
    KX_MissionSerializer& Mission() { return *KX_GameData::Game()->Mission; }
    // Seats count from 0 and have to be below the party size given to NewGame.
    static KX_Hero& Hero(int seat) { return *(*KX_GameData::Players())[static_cast<size_t>(seat)]->Hero; }
};

} // namespace

TEST_F(MissionSerializerTest, PerilRegistryKeepsOnePerIdAndSavesTheLiveOnesWithTheirMachines) {
    KX_PerilSerializer* fog = MakePeril("Fog", 3, 2);
    KX_PerilSerializer* storm = MakePeril("Storm", 5, 7);
    // Shares id 3 with the first fog; the stage 9 tells the two apart in the saved data.
    KX_PerilSerializer* secondFog = MakePeril("Fog2", 3, 9);
    // A null pointer is ignored. The cast picks the overload, since Register takes spawn points as
    // well.
    Mission().Register(static_cast<KX_PerilSerializer*>(nullptr));
    Mission().Register(fog);
    Mission().Register(storm);
    _log.Clear();
    Mission().Register(fog);
    EXPECT_TRUE(_log.Errors().empty()) << "the same serializer again is kept once, quietly";
    // Another object with a taken id is refused with an error, and the one registered first stays.
    Mission().Register(secondFog);
    ASSERT_EQ(_log.Errors().size(), 1u);
    EXPECT_NE(_log.Errors()[0].find("Trying to register duplicate PerilSerializer with id 3"), std::string::npos);
    EXPECT_EQ(Mission().PerilSerializers(), (std::vector<KX_PerilSerializer*>{fog, storm}));

    auto record = Mission().Save();
    ASSERT_EQ(record->ActivePerilEffects.size(), 2u);
    // The record keeps the order of registration, so index 1 is the storm.
    EXPECT_EQ(record->ActivePerilEffects[1]->Id, 5);
    ASSERT_TRUE(record->ActivePerilEffects[1]->FSMSaveData);
    ASSERT_EQ(record->ActivePerilEffects[1]->FSMSaveData->size(), 1u);
    const auto& machine = *(*record->ActivePerilEffects[1]->FSMSaveData)[0];
    EXPECT_EQ(machine.SceneObjectPath, "Storm");
    EXPECT_EQ((*machine.IntVars)[0]->Value, 7);

    // A destroyed peril is left out and its id is free again; an unregistered one is gone.
    Platform::DestroyImmediate(&fog->Object());
    Mission().Unregister(storm);
    // Accepted this time because the fog that held id 3 is destroyed. The stage 9 read back below
    // shows that the second one was saved.
    Mission().Register(secondFog);
    record = Mission().Save();
    ASSERT_EQ(record->ActivePerilEffects.size(), 1u);
    EXPECT_EQ((*(*record->ActivePerilEffects[0]->FSMSaveData)[0]->IntVars)[0]->Value, 9);
    // Because the same object is refilled, a pointer from an earlier Save shows the newest state,
    // not the one at the time of that call.
    EXPECT_EQ(Mission().Save(), record) << "the same record every time";
}

TEST_F(MissionSerializerTest, HeroStatesComeBackOnlyFromAMidMissionRecord) {
    NewGame(3);
    Hero(0).SetStatus(HeroStatus::Wounded);
    Hero(1).SetRemainingActivation(0);
    Hero(2).SetStatus(HeroStatus::Withdrawn);
    // Copied by value, so that later saves cannot change it.
    const SerializedMission saved = *Mission().Save();
    // Both lists have four entries even for three heroes, with 0 for the empty seat. The statuses
    // are 1 for Wounded, 0 for Normal and 3 for Withdrawn.
    EXPECT_EQ(saved.HeroHealthStates, (std::vector<int>{1, 0, 3, 0}));
    EXPECT_EQ(saved.HeroActivationStates, (std::vector<int>{1, 0, 1, 0}));

    // The live heroes are moved away from the saved state; 2 activations occurs nowhere in the
    // record, so a restored count is easy to tell.
    for (int seat = 0; seat < 3; ++seat) {
        Hero(seat).SetStatus(HeroStatus::Normal);
        Hero(seat).SetRemainingActivation(2);
    }
    auto record = std::make_shared<SerializedMission>(saved);
    Mission().Load(record, false);
    EXPECT_EQ(Hero(0).Status(), HeroStatus::Normal) << "not mid-mission: nothing restored";
    EXPECT_EQ(Mission().State(), record) << "but the record is kept";

    Mission().Load(record, true);
    EXPECT_EQ(Hero(0).Status(), HeroStatus::Wounded);
    EXPECT_EQ(Hero(1).RemainingActivation(), 0);
    EXPECT_EQ(Hero(2).Status(), HeroStatus::Withdrawn);
    EXPECT_EQ(Hero(2).RemainingActivation(), 1);

    // Loading null forgets the kept record, even with the mid-mission flag set.
    Mission().Load(nullptr, true);
    EXPECT_EQ(Mission().State(), nullptr);
    EXPECT_TRUE(Mission().Save()) << "a save makes a new record";
}

TEST_F(MissionSerializerTest, SpawnPointsKeepTheirDrawnGroupsThroughTheMissionRecordInsideTheMission) {
    auto makePoint = [](Platform::SceneObject* parent, const char* name, int groupId) {
        auto* point = Platform::SceneObject::Create(name, parent)->AddComponent<KX_EnemySpawnPoint>();
        point->SetRandomSelectedGroupId(groupId);
        return point;
    };
    auto* root = Platform::SceneObject::Create("Mission");
    auto* spawns = Platform::SceneObject::Create("SpawnPoints", root);
    KX_EnemySpawnPoint* north = makePoint(spawns, "North", 4);
    KX_EnemySpawnPoint* south = makePoint(spawns, "South", -1);
    auto* elsewhere = Platform::SceneObject::Create("Elsewhere");
    // Has the same name and parent name as the north point, so only the root of its path differs.
    KX_EnemySpawnPoint* stray = makePoint(Platform::SceneObject::Create("SpawnPoints", elsewhere), "North", 9);

    Mission().Register(static_cast<KX_EnemySpawnPoint*>(nullptr));
    Mission().Register(north);
    Mission().Register(south);
    _log.Clear();
    // Unlike a peril, a spawn point registered a second time is reported even when it is the same
    // object. The list still holds it once.
    Mission().Register(north);
    ASSERT_EQ(_log.Errors().size(), 1u);
    EXPECT_NE(_log.Errors()[0].find("Trying to register duplicate QRN.KX.KX_EnemySpawnPoint at Mission/SpawnPoints/North"),
              std::string::npos) << _log.Errors()[0];
    EXPECT_EQ(Mission().SpawnPoints(), (std::vector<KX_EnemySpawnPoint*>{north, south}));

    auto saved = std::make_shared<SerializedMission>(*Mission().Save());
    EXPECT_EQ(saved->ActivatedSpawnPointPaths, (std::vector<std::string>{"Mission/SpawnPoints/North", "Mission/SpawnPoints/South"}));
    // Entry i of the ids belongs to entry i of the paths, and a group id of -1 is written like any
    // other.
    EXPECT_EQ(saved->ActivatedSpawnPointIds, (std::vector<int>{4, -1}));

    // Restored only into the registered mission tree: a same-path object of another tree keeps its own.
    north->SetRandomSelectedGroupId(-1);
    // Both lists have to grow together. If the path were looked up among all objects, the stray
    // point's 9 would become 2.
    saved->ActivatedSpawnPointPaths.push_back("Elsewhere/SpawnPoints/North");
    saved->ActivatedSpawnPointIds.push_back(2);
    // Has to come before Load, which finds the saved paths in this registered tree.
    Mission().Scene->RegisterAll(root);
    Mission().Load(saved, true);
    EXPECT_EQ(north->RandomSelectedGroupId(), 4);
    EXPECT_EQ(stray->RandomSelectedGroupId(), 9);

    // This lookup goes by object name in the live scene and takes the points under the first
    // match, which leaves the stray one out.
    const auto inScene = KX_MissionSerializer::GetSpawnPointsInScene();
    ASSERT_TRUE(inScene);
    EXPECT_EQ(*inScene, (std::vector<KX_EnemySpawnPoint*>{north, south})) << "the first object named SpawnPoints";
    Platform::DestroyImmediate(root);
    // The second tree has to go too, since it holds another object named SpawnPoints that the
    // lookup would find.
    Platform::DestroyImmediate(elsewhere);
    EXPECT_FALSE(KX_MissionSerializer::GetSpawnPointsInScene());
    EXPECT_TRUE(Mission().SpawnPoints().empty()) << "destroyed points drop out";
}

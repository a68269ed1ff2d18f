// A mission's state through a mid-mission save into a fresh runtime: rewards, round, target
// override, restricted groups and rules, the enemy groups in play with their values, open groups
// back at their spawn points, and the live perils spawned again with their machines, disabled.

#include <gtest/gtest.h>

#include "content/KX_EnemyTargetModel.h"
#include "content/KX_MissionSerializer.h"
#include "engine/KX_EnemyGroup.h"
#include "engine/KX_EnemySpawnPoint.h"
#include "engine/MissionTestSupport.h"

using namespace MissionTests;

namespace {

// Carries a mission's state through a save and a load and checks that the live mission, its enemy
// groups and its perils match again. PlaceBoard builds the board and registers its tree, and has
// to run before each load because saved paths are resolved against live objects. The first test
// goes through the disk and a restarted runtime. The others copy a record from Save, edit it and
// load it into the same board, which reaches cases that a normal save would not give.
class MissionStateTest : public MissionTest {
protected:
    // The board as placed, its tree registered, with a group placed in the template at
    // Enemies/Guards and the test peril among all perils.
    void PlaceBoard() {
        Place(3);
        // Placed under the same parent and name on every board, so the path saved from the first
        // board finds the matching group on the second.
        auto* guards = Platform::SceneObject::Create("Guards", Rt().FindWithTag("Enemies"))->AddComponent<KX_EnemyGroup>();
        guards->Model = KX_UserCollectionManager::GetEnemyGroup(201, false);
        auto& all = KX_UserCollectionManager::GetPerils(false);
        // PlaceBoard runs twice in one test, so the peril is added only when the collection does
        // not hold it yet.
        if (std::find(all.begin(), all.end(), &_peril) == all.end()) all.push_back(&_peril);
        OwnPerils({&_peril});
        // Done after the guards are created, so that they are part of the registered tree.
        KX_GameData::Game()->Mission->Scene->RegisterAll(_mission->ObjectPtr());
        for (auto* point : _mission->Object().GetComponentsInChildren<KX_EnemySpawnPoint>(true)) KX_GameData::Game()->Mission->Register(point);
        Step();
    }
    KX_EnemySpawnPoint* SpawnPoint(const char* name) {
        return _mission->Object().FindChild(std::string("Spawn/") + name)->GetComponent<KX_EnemySpawnPoint>();
    }
    KX_EnemyGroup* Guards() { return _mission->Object().FindChild("Enemies/Guards")->GetComponent<KX_EnemyGroup>(); }
    // Gives null past the end of the list, so a missing group fails an assertion instead of
    // reading out of range.
    KX_EnemyGroup* InPlay(size_t i) { return i < _mission->EnemiesInPlay.size() ? _mission->EnemiesInPlay[i].Get() : nullptr; }

    // Kept in the fixture because the collection stores its address, and the same peril has to be
    // there before and after the restart.
    TestPeril _peril{9201};
    KX_EnemyTargetModel _target;
};

} // namespace

TEST_F(MissionStateTest, AMidMissionStateComesBackInAFreshRuntime) {
    PlaceBoard();
    _mission->CurrentRewardXP = 3;
    _mission->CurrentRewardCredits = 40;
    _mission->CreditsAtStart = 100;
    _mission->FameAtStart = 7;
    KX_Mission::SetRoundCounter(4);
    _target.Key = "TARGET_CLOSEST";
    _mission->TargetOverride = &_target;
    _mission->TargetOverridePercentage = 0.25f;
    _mission->RestrictedEnemyGroups = {KX_UserCollectionManager::GetEnemyGroup(102, false)};
    _mission->Rules = {KX_UserCollectionManager::GetMissionRule(2)};

    KX_EnemyGroup* open = KX_Mission::SpawnGroup(KX_UserCollectionManager::GetEnemyGroup(101, false));
    // The link has two ends, the group's spawn point and the point's selected group. Both are set
    // here and both are checked after the load.
    open->SpawnPoint.Reset(SpawnPoint("2"));
    SpawnPoint("2")->SetRandomSelectedGroup(open);
    open->SetEstimatedThreat(2.5f);
    open->SetExtraHealth(3);
    open->SetGroupColor(Platform::Color(0.0f, 0.0f, 1.0f, 1.0f));
    open->ActionOverride = KX_UserCollectionManager::GetEnemyAction(2);
    open->BonusOverride = KX_UserCollectionManager::GetEnemyBonus(4);
    // The open group enters play before the guards, and the save keeps that order: index 0 is the
    // open group and index 1 the guards.
    open->AddToTracker(false);
    open->SetActivated(true);
    KX_EnemyGroup* guards = Guards();
    guards->SetExtraThreat(2);
    guards->SetIsUndefeatable(true);
    guards->AddToTracker(false);
    Platform::StateMachineComponent* peril = _controller->SpawnPeril(&_peril, nullptr);
    ASSERT_TRUE(peril && peril->Machine());
    // The machine is running when the save is made, so the disabled state found later comes from
    // the load.
    peril->Machine()->Start();
    Step();
    ASSERT_TRUE(KX_GameData::Save(true, false, true));

    // Both pointers lead into the runtime that is about to be torn down; PlaceBoard sets them up
    // for the new one.
    _mission = nullptr;
    _controller = nullptr;
    RestartAndBoot();
    // The board has to stand before Load, because spawn point 2 and the guards are looked up on it
    // and not created by it.
    PlaceBoard();
    auto record = KX_GameData::ReadFromDisk(0, false);
    ASSERT_TRUE(record && record->QuestData);
    ASSERT_TRUE(KX_GameData::Load(record, Scene::Game));

    EXPECT_EQ(_mission->CurrentRewardXP, 3);
    EXPECT_EQ(_mission->CurrentRewardCredits, 40);
    EXPECT_EQ(_mission->CreditsAtStart, 100);
    EXPECT_EQ(_mission->FameAtStart, 7);
    EXPECT_EQ(KX_Mission::RoundCounter(), 4);
    ASSERT_TRUE(_mission->TargetOverride);
    // Compared by key, since the load makes its own target model instead of pointing back at the
    // fixture's.
    EXPECT_EQ(_mission->TargetOverride->Key, "TARGET_CLOSEST");
    EXPECT_FLOAT_EQ(_mission->TargetOverridePercentage, 0.25f);
    // Groups and rules are compared with the collection's own models, so the load has to look them
    // up there and not make copies.
    EXPECT_EQ(_mission->RestrictedEnemyGroups, (std::vector<KX_EnemyGroupModel*>{KX_UserCollectionManager::GetEnemyGroup(102, false)}));
    EXPECT_EQ(_mission->Rules, (std::vector<KX_MissionRuleModel*>{KX_UserCollectionManager::GetMissionRule(2)}));

    ASSERT_EQ(_mission->EnemiesInPlay.size(), 2u);
    KX_EnemyGroup* back = InPlay(0);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Model->Id(), 101);
    EXPECT_TRUE(back->WasGenerated) << "an open group is spawned anew";
    EXPECT_EQ(back->SpawnPoint.Get(), SpawnPoint("2"));
    EXPECT_EQ(SpawnPoint("2")->RandomSelectedGroup(), back);
    EXPECT_FLOAT_EQ(back->EstimatedThreat(), 2.5f);
    EXPECT_EQ(back->ExtraHealth(), 3);
    EXPECT_EQ(back->GroupColor(), Platform::Color(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(back->ActionOverride, KX_UserCollectionManager::GetEnemyAction(2));
    EXPECT_EQ(back->BonusOverride, KX_UserCollectionManager::GetEnemyBonus(4));
    EXPECT_TRUE(back->HasActivated());
    EXPECT_EQ(InPlay(1), Guards()) << "a placed group is the one at its saved path";
    EXPECT_EQ(Guards()->ExtraThreat(), 2);
    EXPECT_TRUE(Guards()->IsUndefeatable());
    // Activation is kept for each group: only the open one was activated before the save.
    EXPECT_FALSE(Guards()->HasActivated());

    ASSERT_TRUE(_controller->CurrentPerils()[0]);
    Platform::StateMachineComponent* again = _controller->CurrentPerils()[0].Get();
    EXPECT_FALSE(again->Enabled()) << "a restored peril waits disabled";
    // The peril spawned by the load has registered its serializer again, so the next save would
    // include it.
    ASSERT_EQ(KX_GameData::Game()->Mission->PerilSerializers().size(), 1u);
    EXPECT_EQ(KX_GameData::Game()->Mission->PerilSerializers()[0]->PerilId, 9201);
}

TEST_F(MissionStateTest, LoadKeepsTheSavedQuirksOfTargetAndBonus) {
    PlaceBoard();
    auto record = std::make_shared<SerializedMission>(*KX_GameData::Game()->Mission->Save());
    record->TargetOverrideKey.clear();
    // Cleared on the live mission as well, so a target found after the load can only have been
    // made by it.
    _mission->TargetOverride = nullptr;
    auto group = std::make_shared<SerializedEnemyGroup>();
    group->Id = 101;
    group->IsOpenGroup = true;
    // Group 101 is not one of the three that keep a bonus of 0, so the 0 ends up as no override.
    group->BonusOverrideId = 0;
    record->EnemiesInPlay = {group};
    KX_GameData::Game()->Mission->Load(record, true);
    ASSERT_TRUE(_mission->TargetOverride) << "made even when none was saved";
    EXPECT_EQ(_mission->TargetOverride->Key, "");
    ASSERT_TRUE(InPlay(0));
    EXPECT_EQ(InPlay(0)->BonusOverride, nullptr) << "a saved 0 reads as no bonus for this group";

    // Only groups 1, 2 and 3 keep a saved bonus 0.
    const struct {
        // Only a saved 0 depends on the group: it becomes -1, meaning no bonus, for groups 4 and 5
        // and stays 0 for 1, 2 and 3. The saved 4 and -1 pass through unchanged.
        int saved, modelId, expected;
    } cases[] = {{0, 5, -1}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {0, 4, -1}, {4, 5, 4}, {-1, 2, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(KX_MissionSerializer::ReadBonusOverrideId(c.saved, c.modelId), c.expected) << c.saved << " of group " << c.modelId;
}

TEST_F(MissionStateTest, AnOpenGroupsSpawnPointThatIsGoneOrNoSpawnPointIsNamedInTheLog) {
    PlaceBoard();
    // Taken from the live board, because saved paths start at the root and not at the mission.
    const std::string mission = _mission->Object().FullPath();
    auto record = std::make_shared<SerializedMission>(*KX_GameData::Game()->Mission->Save());
    record->EnemiesInPlay.clear();
    // Two ways to fail: the first path leads to no object, the second to an object that has no
    // spawn point component.
    for (const std::string& path : {mission + "/Spawn/Missing", mission + "/Enemies"}) {
        auto group = std::make_shared<SerializedEnemyGroup>();
        group->Id = 101;
        group->IsOpenGroup = true;
        group->SpawnPointPath = path;
        record->EnemiesInPlay.push_back(group);
    }
    _log.Clear();
    KX_GameData::Game()->Mission->Load(record, true);
    ASSERT_EQ(_mission->EnemiesInPlay.size(), 2u) << "both groups are spawned anew all the same";
    EXPECT_FALSE(InPlay(0)->SpawnPoint);
    EXPECT_FALSE(InPlay(1)->SpawnPoint);
    const auto errors = _log.Errors();
    // One error for each bad path, in the order of the record. The first names the whole path, the
    // second the object found and the component it lacks.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find(mission + "/Spawn/Missing"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("No QRN.KX.KX_EnemySpawnPoint component found on Enemies"), std::string::npos) << errors[1];
}

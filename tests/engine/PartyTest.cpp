// The party objects: who may activate, hero statuses, allies' extension and survivors' lines.

#include <gtest/gtest.h>

#include "content/KX_MissionModel.h"
#include "engine/KX_EnemyActivationController.h"
#include "engine/MissionTestSupport.h"

using namespace MissionTests;

namespace {

class PartyTest : public MissionTest {};

} // namespace

// With two players each hero starts with two activations, and a hero's second is refused until the
// other has taken its first: hero 0, then hero 1, then hero 0 again. With three or four players
// each starts with one.
TEST_F(PartyTest, WhoMayActivateDependsOnThePartySize) {
    NewGame(2);
    EXPECT_EQ(KX_GameData::DefaultStartingActivation(), 2);
    EXPECT_EQ(Hero(0).RemainingActivation(), 2);
    ASSERT_TRUE(Hero(0).Activate());
    EXPECT_FALSE(Hero(0).Activate()) << "a second activation waits for the other hero's first";
    ASSERT_TRUE(Hero(1).Activate());
    EXPECT_TRUE(Hero(0).Activate());
    EXPECT_FALSE(Hero(0).Activate()) << "no activation left";
    EXPECT_EQ(Hero(0).RemainingActivation(), 0);
    EXPECT_EQ(Hero(0).ActivationsUsed(), 2);

    for (int players : {3, 4}) {
        NewGame(players);
        EXPECT_EQ(KX_GameData::DefaultStartingActivation(), 1) << players;
        EXPECT_EQ(Hero(0).RemainingActivation(), 1) << players;
        ASSERT_TRUE(Hero(0).Activate());
        EXPECT_FALSE(Hero(0).Activate());
        Hero(0).SetRemainingActivation(1); // the round flow's extra activation
        Hero(1).SetStatus(Status::Incapacitated);
        // Seats from 2 upwards activate, so seat 1 alone holds hero 0 back: with four players
        // seats 2 and 3 act here, with three players just seat 2.
        for (int i = 2; i < players; ++i) ASSERT_TRUE(Hero(i).Activate());
        EXPECT_FALSE(Hero(0).Activate()) << "an incapacitated hero that has not activated still counts";
        Hero(1).SetStatus(Status::Withdrawn);
        EXPECT_TRUE(Hero(0).Activate()) << "a withdrawn hero is ignored";
    }
}

TEST_F(PartyTest, NoActivationDuringAnEnemyActivation) {
    NewGame(2);
    auto* engine = Platform::SceneObject::Create("EnemyActivation")->AddComponent<KX_EnemyActivationController>();
    // A null group is enough to set the engine running, and that blocks heroes and allies alike.
    engine->ActivateEnemyGroup(nullptr, true);
    ASSERT_TRUE(engine->IsRunning());
    EXPECT_FALSE(Hero(0).Activate());
    // A refused activation costs nothing: both remain and none is counted as used.
    EXPECT_EQ(Hero(0).RemainingActivation(), 2);
    EXPECT_EQ(Hero(0).ActivationsUsed(), 0);
    KX_Ally ally(KX_UserCollectionManager::GetAlly(1, false), 1, 0, false);
    EXPECT_FALSE(ally.Activate());
    // Ending the game stops the running activation, so the same ally that was refused above can
    // now act, once, until Reset gives its activation back.
    engine->OnGameEndOccured();
    EXPECT_TRUE(ally.Activate());
    EXPECT_FALSE(ally.Activate());
    ally.Reset();
    EXPECT_EQ(ally.RemainingActivation(), 1);
}

// Each Defeat moves a hero one step down, Normal to Wounded to Withdrawn, and returns false once
// there is no further step. Heal goes one step back up. The mission's flag decides whether the
// last step is Withdrawn or Incapacitated.
TEST_F(PartyTest, StatusChangesAndTheRoundFlowHearsThem) {
    Place(2);
    KX_MissionModel& mission = *_mission->Model;
    mission.IncapacitatedInsteadOfWithdrawn = false;
    mission.CanFail = false;
    EXPECT_TRUE(Hero(1).Defeat());
    EXPECT_EQ(Hero(1).Status(), Status::Wounded);
    EXPECT_TRUE(Hero(1).Defeat());
    EXPECT_EQ(Hero(1).Status(), Status::Withdrawn);
    EXPECT_FALSE(Hero(1).Defeat());
    // The round flow reacts when the frame runs, so the counts below are read after it.
    Step();
    // The round flow heard both changes of seat 1: the quest events, and the withdrawn hero's
    // activations dropped.
    EXPECT_EQ(Heard("Wounded"), 1);
    EXPECT_EQ(Heard("Withdrawn"), 1);
    EXPECT_EQ(Hero(1).RemainingActivation(), 0);
    EXPECT_EQ(Hero(0).RemainingActivation(), 2);
    EXPECT_TRUE(Hero(1).Heal());
    EXPECT_EQ(Hero(1).Status(), Status::Wounded);
    mission.IncapacitatedInsteadOfWithdrawn = true;
    EXPECT_TRUE(Hero(1).Defeat());
    EXPECT_EQ(Hero(1).Status(), Status::Incapacitated);
    EXPECT_TRUE(Hero(0).Heal() == false);

    Hero(1).SetStatus(Status::Withdrawn);
    // The round's reset leaves a withdrawn hero at 0, whereas the full Reset also restores the
    // status and with it both activations.
    Hero(1).ResetForRound();
    EXPECT_EQ(Hero(1).RemainingActivation(), 0);
    Hero(1).Reset();
    EXPECT_EQ(Hero(1).Status(), Status::Normal);
    EXPECT_EQ(Hero(1).RemainingActivation(), 2);
}

TEST_F(PartyTest, AlliesAndSurvivors) {
    NewGame(2);
    KX_AllyModel* elite = KX_UserCollectionManager::GetAlly(4, false);
    ASSERT_TRUE(elite->IsElite);
    KX_Ally ally(elite, 0, 0, true);
    EXPECT_FALSE(ally.HasExtension());
    ally.SetHasExtension(true);
    EXPECT_FALSE(ally.HasExtension());
    EXPECT_TRUE(ally.HasInfiniteUse());

    auto* withHero = KX_UserCollectionManager::GetSurvivor(7001, false); // hero 1, who is played
    ASSERT_TRUE(withHero && !withHero->Entries.empty());
    KX_Survivor played(withHero, false);
    EXPECT_EQ(played.GetDialogueKey(0), withHero->Entries[0].A);
    NewGame(2);
    (*KX_GameData::Players())[0] = std::make_shared<KX_Player>(KX_UserCollectionManager::GetHero(3, false));
    EXPECT_EQ(played.GetDialogueKey(0), withHero->Entries[0].B);
    EXPECT_EQ(played.GetDialogueKey(99), "");
}

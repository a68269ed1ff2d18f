// The game state's party questions and changes, and what a save does with the logs.

#include <gtest/gtest.h>

#include "content/GameTestSupport.h"
#include "content/KX_SaveLoader.h"
#include "engine/KX_Campaign.h"
#include "engine/KX_GameController.h"
#include "ingame/KX_UI_Game.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Random.h"
#include "platform/widgets/Label.h"

using namespace GameTests;

namespace {

// Calls the static interface of KX_GameData against a game in memory and checks three outlets: its
// getters, the captured log and the files a save writes. The base set-up boots with no current
// game, which the first test relies on; the others call NewGame before anything else. The game,
// the scripts' globals, the current scene and the random generator are static state, so a step
// inside a test sees what earlier steps left behind. The log is cleared right before a call so
// that a matched message can only come from what follows.
class GameDataTest : public GameTest {
protected:
    // Returns a new object on each call, even for the same id, so a test can offer a second ally
    // of one model and see it treated as a duplicate by model, not by pointer.
    std::shared_ptr<KX_Ally> Ally(int id) { return std::make_shared<KX_Ally>(KX_UserCollectionManager::GetAlly(id, false), 0, 0, false); }
};

} // namespace

TEST_F(GameDataTest, AnswersNothingWithoutAGame) {
    EXPECT_EQ(KX_GameData::Players(), nullptr);
    EXPECT_EQ(KX_GameData::PlayerCount(), 0);
    EXPECT_EQ(KX_GameData::AlliesInMission(), nullptr);
    EXPECT_EQ(KX_GameData::GetRandomPlayerIndex(false), -1);
    // True, unlike the other answers here: with no heroes, none is left that has not activated.
    EXPECT_TRUE(KX_GameData::HasAllHeroesActivatedOnceThisRound(false));
    _log.Clear();
    EXPECT_FALSE(KX_GameData::Save(true, false, false));
    EXPECT_TRUE(_log.Contains("GameData has not been initialized"));
    EXPECT_EQ(KX_GameData::GetCurrentMessageIndex(), -1);
    EXPECT_TRUE(_log.Contains("Trying to get CompletedMission index with null campaign."));
}

TEST_F(GameDataTest, AlliesJoinAndLeave) {
    NewGame(2);
    KX_GameData::AddAllyToAssets(Ally(5));  // no campaign object: nobody to tell
    // Created after ally 5 has joined, so its restricted list ends as {1} and not {5, 1}.
    auto* campaign = Platform::SceneObject::Create("Campaign")->AddComponent<KX_Campaign>();
    KX_GameData::AddAllyToAssets(Ally(1));
    _log.Clear();
    // A different object for the same model. It is refused with a message, and the assets stay at
    // two: allies 5 and 1.
    KX_GameData::AddAllyToAssets(Ally(1));
    EXPECT_EQ(KX_GameData::Allies()->size(), 2u);
    EXPECT_TRUE(_log.Contains("is already in the party assets!"));
    EXPECT_EQ(campaign->RestrictedAllyIds, std::vector<int>{1}) << "a gained ally may not join again";

    auto first = Ally(2);
    KX_GameData::AddAllyToMission(first);
    // Spends the activation, so that the second add has something to restore. Adding a model
    // already in the mission makes no new entry but puts the counters back to 1 remaining and 0
    // used.
    first->SetRemainingActivation(0);
    first->SetActivationsUsed(1);
    KX_GameData::AddAllyToMission(first);
    ASSERT_EQ(KX_GameData::AlliesInMission()->size(), 1u) << "one entry per ally model";
    EXPECT_EQ(first->RemainingActivation(), 1);
    EXPECT_EQ(first->ActivationsUsed(), 0);
    // Fills the second and last place, so ally 5 below is the third and is turned away, leaving
    // the size at 2.
    KX_GameData::AddAllyToMission(Ally(3));
    _log.Clear();
    KX_GameData::AddAllyToMission(Ally(5));
    EXPECT_TRUE(_log.Contains("Maximum number of allies you can have in a mission is 2."));
    EXPECT_EQ(KX_GameData::AlliesInMission()->size(), 2u);
    EXPECT_EQ(KX_GameData::GetAllyIndex(first.get()), 0);
    // One activation each. The first ally counts only because its second add restored the
    // activation spent above.
    EXPECT_EQ(KX_GameData::RemainingAllyActivations(), 2);
    // The list drops the ally, but `first` still owns it, so its flag can be read afterwards.
    KX_GameData::RemoveAllyFromMission(first.get());
    EXPECT_FALSE(first->InMission());
    EXPECT_EQ(KX_GameData::AlliesInMission()->size(), 1u);
}

TEST_F(GameDataTest, RandomPlayersMedpacksAndSkillSelection) {
    NewGame(3);
    // With `true`, wounded heroes are passed over. When all three are wounded no seat remains and
    // the answer is -1; once the third is healed, seat 2 is the one possible result, whatever the
    // seed.
    for (auto& player : *KX_GameData::Players()) player->Hero->SetStatus(KX_Hero::HeroStatus::Wounded);
    EXPECT_EQ(KX_GameData::GetRandomPlayerIndex(true), -1);
    (*KX_GameData::Players())[2]->Hero->SetStatus(KX_Hero::HeroStatus::Normal);
    Platform::Random::InitState(99);
    EXPECT_EQ(KX_GameData::GetRandomPlayerIndex(true), 2);
    // The number that follows the pick. Seeding with 99 again and discarding one number must lead
    // to the same value, which shows that the pick took exactly one draw. Taking none or two would
    // shift every later random result of a seeded run.
    const uint32_t afterOneDraw = Platform::Random::NextUInt();
    Platform::Random::InitState(99);
    Platform::Random::NextUInt();
    EXPECT_EQ(Platform::Random::NextUInt(), afterOneDraw) << "a single healthy seat still costs one draw";
    // With `false` the wounded seats count too, so each of the three is possible and just the
    // range is checked.
    const int any = KX_GameData::GetRandomPlayerIndex(false);
    EXPECT_TRUE(any >= 0 && any < 3);

    auto* hub = Platform::SceneObject::Create("Hub")->AddComponent<KX_UI_Game>();
    auto* counter = Platform::SceneObject::Create("MedPackCount", &hub->Object())->AddComponent<Platform::Label>();
    hub->LabelMedPackCount.Reset(counter);
    // Starts from the declared 2, and 2 - 5 = -3: the count is not held at zero, only its label is
    // hidden.
    KX_GameData::ChangeMedPackCount(-5);
    EXPECT_EQ(KX_GameData::GlobalVariables()->MedpackCount(), -3);
    EXPECT_EQ(counter->Text(), "-3") << "the HUD counter follows";
    EXPECT_FALSE(counter->Object().ActiveSelf()) << "a negative count hides it";
    KX_LevelLoader::SetCurrentScene(Scene::Game);
    // In god mode a change is dropped completely. Otherwise the call below would give -3 + 4 = 1.
    Platform::SceneObject::Create("GameController")->AddComponent<KX_GameController>()->IsGodMode = true;
    KX_GameData::ChangeMedPackCount(4);
    EXPECT_EQ(KX_GameData::GlobalVariables()->MedpackCount(), -3);
    EXPECT_EQ(counter->Text(), "-3");

    // Values 0 to 7 fill all eight places, so the ninth value is refused with a message and the
    // size stays 8.
    for (int i = 0; i < 8; ++i) KX_GameData::AddSkillValueToSelection(i);
    _log.Clear();
    KX_GameData::AddSkillValueToSelection(9);
    EXPECT_EQ(KX_GameData::SkillSelectionValues()->size(), 8u);
    EXPECT_TRUE(_log.Contains("players have already learned 8 skills."));
}

TEST_F(GameDataTest, ItemsToAward) {
    NewGame(2);
    // No value and an empty list are different answers: 0 gives no list at all, while 5, being
    // under the threshold, gives a list with no items. Callers must test for the value before
    // using the list.
    EXPECT_FALSE(KX_GameData::GenerateItemsToAward(0).has_value());
    auto below = KX_GameData::GenerateItemsToAward(5); // the threshold is 10
    ASSERT_TRUE(below.has_value());
    EXPECT_TRUE(below->empty());

    auto* items = KX_GameData::GroupItems();
    // These two stand in the group's inventory before the award. They use up the armor allowance
    // of two heroes, and they give the inventory check below something to exclude.
    items->push_back(KX_UserCollectionManager::GetItem(8, false));
    items->push_back(KX_UserCollectionManager::GetItem(9, false));
    _log.Clear();
    // Far above the threshold, so the cap decides the length of the list and not the amount.
    auto awarded = KX_GameData::GenerateItemsToAward(100000);
    ASSERT_TRUE(awarded.has_value());
    ASSERT_EQ(awarded->size(), 5u) << "five items, as saves of old relied on";
    EXPECT_TRUE(_log.Contains("Trying to award more than 4 items"));
    for (auto* item : *awarded) {
        EXPECT_FALSE(item->IsArmor()) << "two heroes already wear two armors";
        EXPECT_FALSE(item->IsWeapon() || item->IsModification() || item->IsRewardSkill());
        EXPECT_FALSE(KX_GameData::IsInInventory(item));
    }
}

TEST_F(GameDataTest, SurvivorsJoinANewGame) {
    NewGame(2);
    KX_GameData::AddSurvivorsToGame();
    auto* survivors = KX_GameData::Survivors();
    ASSERT_FALSE(survivors->empty());
    EXPECT_EQ((*survivors)[0]->Model()->Id(), 7001) << "the first seat's hero has a survivor";
    // Fixes just the upper bound, as the first survivor is the one named exactly. All of them join
    // as not yet available.
    EXPECT_LE(survivors->size(), 9u);
    for (const auto& s : *survivors) EXPECT_FALSE(s->Available());
}

TEST_F(GameDataTest, ASaveAtAMissionsStartTruncatesTheClosedMissionLog) {
    NewGame(2, 1);
    // The 1 is the slot given to NewGame, so this is the very file the saves below write.
    const std::string missionLog = KX_SaveLoader::GetLogFilePath(1, true, false);
    std::filesystem::create_directories(std::filesystem::path(missionLog).parent_path());
    ASSERT_TRUE(Platform::FileSystem::WriteText(missionLog, "[1|OLD|0]\n"));
    KX_LevelLoader::SetCurrentScene(Scene::Game);
    KX_GameData::Instance()->MessageCacheMission->AddMessage("NEW", 1, 0);
    // This save replaces the old content, so OLD is gone, and it writes the same line to the
    // second path checked below.
    ASSERT_TRUE(KX_GameData::Save(true, true, false));
    EXPECT_EQ(Platform::FileSystem::ReadText(missionLog).value(), "[1|NEW|0]\n");
    EXPECT_EQ(Platform::FileSystem::ReadText(KX_SaveLoader::GetLogFilePath(1, true, true)).value(), "[1|NEW|0]\n");
    KX_GameData::Instance()->MessageCacheMission->AddMessage("MORE", 2, 0);
    // Without the mission-start flag the log is extended. NEW appears once, because a line that
    // was already written is not written again with MORE.
    ASSERT_TRUE(KX_GameData::Save(true, false, true));
    EXPECT_EQ(Platform::FileSystem::ReadText(missionLog).value(), "[1|NEW|0]\n[2|MORE|0]\n");
}

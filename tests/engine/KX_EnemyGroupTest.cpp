// Enemy groups: threat bookkeeping, colours and names, surge priorities, fame and machines.

#include <gtest/gtest.h>

#include "GroupsTestSupport.h"
#include "support/ScriptedRandom.h"
#include "platform/fsm/Fsm.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/system/Json.h"
#include "platform/widgets/Localization.h"

using namespace GroupsTests;

namespace {

class EnemyGroupTest : public GroupsTest {};

} // namespace

TEST_F(EnemyGroupTest, ThreatStartsAtTheFullGroupAndStaysWithinItsSide) {
    struct Case {
        GroupRank rank;
        int extra;
        int rankedBeforeAnyRead; // CurrentThreat of a fresh group
        float unit, group;
    };
    const Case cases[] = {
        {GroupRank::Regular, 0, 6, 2, 6}, {GroupRank::First, 2, 8, 2, 6},  {GroupRank::Second, -1, 5, 2, 6},
        {GroupRank::Elite, 1, 10, 3, 9},  {GroupRank::EliteOnly, 0, 9, 3, 9},
        {GroupRank::Unique, 4, 7, 3, 9}, // a unique group ranks at its elite unit threat
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.rank));
        KX_EnemyGroup* group = MakeGroup(content.Card(c.rank));
        group->SetExtraThreat(c.extra);
        EXPECT_EQ(group->CurrentThreat(), c.rankedBeforeAnyRead);
        EXPECT_EQ(group->EstimatedThreat(), c.group);
        group->SetEstimatedThreat(c.unit - 1.0f);
        EXPECT_EQ(group->EstimatedThreat(), c.unit) << "clamped up to one figure";
        EXPECT_TRUE(group->CanBeReinforced());
        group->UpdateEstimatedThreat(100);
        EXPECT_EQ(group->EstimatedThreat(), c.group) << "clamped down to the full group";
        EXPECT_FALSE(group->CanBeReinforced());
    }
}

TEST_F(EnemyGroupTest, AttritionLowersTheEstimateByTheGlobalInSinglePrecision) {
    Platform::FsmVariables::Globals().FindAs<Platform::FsmVarFloat>("Attrition")->Value = 0.1f;
    KX_EnemyGroup* group = MakeGroup(content.Card(GroupRank::Regular));
    float expected = 6.0f;
    for (int i = 0; i < 5; ++i) {
        group->ApplyAttrition();
        expected -= 0.1f;
        EXPECT_EQ(group->EstimatedThreat(), expected) << i;
    }
    for (int i = 0; i < 100; ++i) group->ApplyAttrition();
    EXPECT_EQ(group->EstimatedThreat(), 2.0f) << "never below one figure";
}

TEST_F(EnemyGroupTest, CurrentThreatRoundsHalvesToEven) {
    const std::pair<float, int> cases[] = {{2.5f, 2}, {3.5f, 4}, {4.49f, 4}, {4.51f, 5}, {5.5f, 6}};
    content.type.TotalGroupThreatReg = 10.0f;
    for (auto [estimate, ranked] : cases) {
        KX_EnemyGroup* group = MakeGroup(content.Card(GroupRank::Regular));
        group->SetEstimatedThreat(estimate);
        EXPECT_EQ(group->CurrentThreat(), ranked) << estimate;
    }
}

TEST_F(EnemyGroupTest, GroupFameIsTheSidesFameOrElseItsThreat) {
    content.type.TotalGroupThreatReg = 6.5f; // no regular fame: the threat, rounded to even
    EXPECT_EQ(MakeGroup(content.Card(GroupRank::Second))->GroupFame(), 6);
    EXPECT_EQ(MakeGroup(content.Card(GroupRank::Elite))->GroupFame(), 8) << "7.5 rounds to even";
    content.type.GroupFameReg = 4.4f;
    EXPECT_EQ(MakeGroup(content.Card(GroupRank::Regular))->GroupFame(), 4);
    EXPECT_EQ(MakeGroup(nullptr)->GroupFame(), 0);
}

TEST_F(EnemyGroupTest, ColourStartsUnsetAndTakesTheRanksDefaultOnFirstRead) {
    const std::pair<GroupRank, Platform::Color> cases[] = {
        {GroupRank::Regular, KX_EnemyGroupModel::ColorGray}, {GroupRank::First, KX_EnemyGroupModel::ColorGray},
        {GroupRank::Second, KX_EnemyGroupModel::ColorBlack}, {GroupRank::Elite, KX_EnemyGroupModel::ColorRed},
        {GroupRank::Unique, KX_EnemyGroupModel::ColorRed},   {GroupRank::EliteOnly, KX_EnemyGroupModel::ColorRed}};
    for (auto [rank, colour] : cases) {
        KX_EnemyGroup* group = MakeGroup(content.Card(rank));
        EXPECT_EQ(group->GetColorKey(), rank == GroupRank::Elite ? "UI_ELITE" : (IsEliteSide(rank) ? "" : "UI_REGULAR"))
            << "an unset colour names the rank";
        EXPECT_EQ(group->GroupColor(), colour);
    }
    EXPECT_EQ(MakeGroup(nullptr)->GroupColor(), Platform::Color(1, 1, 1, 1));
}

TEST_F(EnemyGroupTest, ColourWordsAndMarkupColours) {
    struct Case {
        GroupRank rank;
        Platform::Color colour;
        const char* key;
        const char* code;
    };
    const Platform::Color odd(0.5f, 0.5f, 0.5f, 1.0f);
    const Case cases[] = {
        {GroupRank::First, KX_EnemyGroupModel::ColorGray, "UI_GREY", "808080FF"},
        {GroupRank::First, KX_EnemyGroupModel::ColorPurple, "UI_PURPLE", "808080FF"},
        {GroupRank::Second, KX_EnemyGroupModel::ColorBlack, "UI_BLACK", "000000FF"},
        {GroupRank::Second, KX_EnemyGroupModel::ColorBlue, "UI_BLUE", "000000FF"},
        {GroupRank::Second, odd, "", "000000FF"},
        {GroupRank::Regular, KX_EnemyGroupModel::ColorBlue, "UI_REGULAR", "FF0000FF"}, // only First and Second name colours
        {GroupRank::Elite, KX_EnemyGroupModel::ColorGray, "UI_ELITE", "FF0000FF"},
        {GroupRank::Unique, KX_EnemyGroupModel::ColorGray, "", "FF0000FF"},
        {GroupRank::EliteOnly, KX_EnemyGroupModel::ColorGray, "", "FF0000FF"},
    };
    for (const Case& c : cases) {
        KX_EnemyGroup* group = MakeGroup(content.Card(c.rank));
        group->SetGroupColor(c.colour);
        EXPECT_EQ(group->GetColorKey(), c.key) << static_cast<int>(c.rank);
        EXPECT_EQ(group->GetColorCode(), c.code) << static_cast<int>(c.rank);
    }
}

TEST_F(EnemyGroupTest, NamesWithAndWithoutTheColourWord) {
    ASSERT_TRUE(Platform::Localization::LoadCSV("KEY,English\nENEMY_TROOPER,trooper\nENEMY_TROOPERS,troopers\n"
                                                "UI_PURPLE,purple\nUI_REGULAR,regular\nUI_ELITE,élite\nNAMED_BOSS,Grand Warden\n"));
    Platform::Localization::SetLanguage("English");
    KX_EnemyGroup* first = MakeGroup(content.Card(GroupRank::First));
    first->SetGroupColor(KX_EnemyGroupModel::ColorPurple);
    EXPECT_EQ(first->GetEnemyName(), "troopers (Purple)") << "plural for a three-figure type";
    EXPECT_EQ(first->GetEnemyName(false), "trooper (Purple)");
    EXPECT_EQ(first->GetEnemyName(std::nullopt, true, true), "[808080FF]troopers (Purple)[-]");
    EXPECT_EQ(first->GetEnemyName(true, false, true), "troopers");
    EXPECT_EQ(MakeGroup(content.Card(GroupRank::Elite))->GetEnemyName(false), "trooper (Élite)");
    EXPECT_EQ(MakeGroup(content.Card(GroupRank::EliteOnly))->GetEnemyName(true, true, true), "troopers");
    EXPECT_EQ(MakeGroup(content.Card(GroupRank::Unique))->GetEnemyName(false, true, true), "trooper") << "unique: no colour";

    KX_EnemyGroup* named = MakeGroup(content.Card(GroupRank::Regular));
    named->SetUniqueNameKey("NAMED_BOSS");
    EXPECT_TRUE(named->IsNamedEnemy());
    EXPECT_EQ(named->GetEnemyName(std::nullopt, true, true), "Grand Warden");
    EXPECT_EQ(MakeGroup(nullptr)->GetEnemyName(), "");
    content.type.MaxUnitCount = 1;
    EXPECT_EQ(MakeGroup(content.Card(GroupRank::Regular))->GetEnemyName(std::nullopt, false), "trooper");
}

TEST_F(EnemyGroupTest, RankQueries) {
    struct Case {
        GroupRank rank;
        bool unique, eliteOrUnique, colourChangeable;
    };
    const Case cases[] = {{GroupRank::Regular, false, false, false}, {GroupRank::First, false, false, true},
                          {GroupRank::Second, false, false, true},   {GroupRank::Elite, false, true, false},
                          {GroupRank::Unique, true, true, false},    {GroupRank::EliteOnly, false, true, false}};
    for (const Case& c : cases) {
        KX_EnemyGroup* group = MakeGroup(content.Card(c.rank));
        EXPECT_EQ(group->IsUnique(), c.unique);
        EXPECT_EQ(group->IsEliteOrUnique(), c.eliteOrUnique);
        EXPECT_EQ(group->CanColorBeChanged(), c.colourChangeable);
    }
    KX_EnemyGroup* none = MakeGroup(nullptr);
    EXPECT_FALSE(none->IsUnique() || none->IsEliteOrUnique() || none->CanColorBeChanged());
    EXPECT_EQ(none->Icon(), nullptr);
}

TEST_F(EnemyGroupTest, OpenGroupsAndNamedEnemiesComeFromTheSpawnPoint) {
    KX_EnemyGroup* placed = MakeGroup(content.Card(GroupRank::Regular));
    EXPECT_FALSE(placed->IsOpenGroup());
    EXPECT_FALSE(placed->HasNamedEnemy());
    KX_EnemyGroup* generated = MakeGroup(content.Card(GroupRank::Regular));
    generated->WasGenerated = true;
    EXPECT_TRUE(generated->IsOpenGroup());

    auto* point = MakeNode<KX_EnemySpawnPoint>("Spawn");
    placed->SpawnPoint.Reset(point);
    EXPECT_TRUE(placed->IsOpenGroup());
    EXPECT_FALSE(placed->HasNamedEnemy());
    point->HasNamedEnemy = true;
    EXPECT_TRUE(placed->HasNamedEnemy());

    point->SetRandomSelectedGroup(placed);
    EXPECT_EQ(point->RandomSelectedGroup(), placed);
    EXPECT_EQ(point->RandomSelectedGroupId(), 101);
    point->SetRandomSelectedGroupId(7);
    point->SetRandomSelectedGroup(placed); // the same group: nothing changes
    EXPECT_EQ(point->RandomSelectedGroupId(), 7);
    KX_EnemyGroup* modelless = MakeGroup(nullptr);
    point->SetRandomSelectedGroup(modelless);
    EXPECT_EQ(point->RandomSelectedGroup(), modelless);
    EXPECT_EQ(point->RandomSelectedGroupId(), 7) << "a group without a model keeps the id";
}

TEST_F(EnemyGroupTest, TheGroupMachineIsTheSpawnPointsWhenDeployedThere) {
    const char* machine = R"({"states": [{"name": "Idle", "transitions": [{"event": "GO", "to": "Done"}]}, {"name": "Done"}]})";
    KX_EnemyGroup* group = MakeGroup(content.Card(GroupRank::Regular));
    auto* own = group->Object().AddComponent<Platform::StateMachineComponent>();
    ASSERT_TRUE(own->SetDefinition(Platform::Json::parse(machine), "group"));
    EXPECT_EQ(group->GroupFSM(), own);
    Step();
    EXPECT_TRUE(KX_EnemyGroup::IsRunning(own)) << "its state can still leave";
    own->Machine()->SendEvent("GO");
    EXPECT_FALSE(KX_EnemyGroup::IsRunning(own)) << "no transition out of Done";
    EXPECT_FALSE(KX_EnemyGroup::IsRunning(nullptr));

    auto* point = MakeNode<KX_EnemySpawnPoint>("Spawn");
    group->SpawnPoint.Reset(point);
    EXPECT_EQ(group->GroupFSM(), nullptr) << "a spawn point without a machine gives none";
    auto* pointMachine = point->Object().AddComponent<Platform::StateMachineComponent>();
    EXPECT_EQ(group->GroupFSM(), pointMachine);
}

TEST_F(EnemyGroupTest, ActivationFlagIsSetByActivationsAndClearedByANewRound) {
    KX_EnemyGroup* group = MakeGroup(content.Card(GroupRank::Regular));
    EXPECT_FALSE(group->HasActivated());
    group->SetActivated(true);
    EXPECT_TRUE(group->HasActivated());
    group->SetActivated(true);
    EXPECT_TRUE(group->HasActivated());
    group->Refresh();
    EXPECT_FALSE(group->HasActivated());
}

TEST_F(EnemyGroupTest, SurgePriorityIsDrawnOnFirstReadFromTheSidesList) {
    content.type.SurgePrioritiesReg = {"SURGE_A", "SURGE_B", "SURGE_C"};
    struct Case {
        GroupRank rank;
        std::vector<std::string> eliteKeys;
        double answer;
        const char* drawn;
        int drawRange; // 0: no draw
    };
    const Case cases[] = {
        {GroupRank::Regular, {"SURGE_ELITE", "SURGE_X"}, 2, "SURGE_C", 3},
        {GroupRank::Elite, {"SURGE_ELITE"}, 0, "SURGE_ELITE", 0}, // one key: taken without a draw
        {GroupRank::Unique, {"", "SURGE_X"}, 1, "SURGE_X", 2},    // the whole list, empty keys included
        {GroupRank::EliteOnly, {"", ""}, 1, "SURGE_B", 3},        // no key on the elite list: the regular list
        {GroupRank::Elite, {}, 0, "SURGE_A", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.rank));
        content.type.SurgePrioritiesElite = c.eliteKeys;
        KX_EnemyGroup* group = MakeGroup(content.Card(c.rank));
        TestSupport::ScriptedRandom random{c.answer};
        EXPECT_EQ(group->SurgePriorityKey(), c.drawn);
        EXPECT_EQ(group->SurgePriorityKey(), c.drawn) << "kept once drawn";
        ASSERT_EQ(random.Calls().size(), c.drawRange ? 1u : 0u);
        if (c.drawRange) {
            EXPECT_EQ(random.Calls()[0].min, 0);
            EXPECT_EQ(random.Calls()[0].max, c.drawRange);
        }
    }
}

TEST_F(EnemyGroupTest, SurgePriorityWithoutADrawableKey) {
    TestSupport::ScriptedRandom random{0, 0};
    EXPECT_EQ(MakeGroup(nullptr)->SurgePriorityKey(), "");
    EXPECT_TRUE(random.Calls().empty()) << "no model, no draw";

    content.type.SurgePrioritiesReg = {"", "SURGE_B"};
    KX_EnemyGroup* group = MakeGroup(content.Card(GroupRank::First));
    EXPECT_EQ(group->SurgePriorityKey(), "");
    EXPECT_EQ(group->SurgePriorityKey(), "");
    EXPECT_EQ(random.Calls().size(), 2u) << "an empty key drawn is drawn again on the next read";

    group->SetSurgePriorityKey("SURGE_SET");
    EXPECT_EQ(group->SurgePriorityKey(), "SURGE_SET");
    EXPECT_EQ(random.Calls().size(), 2u);
}

TEST_F(EnemyGroupTest, RevealSoundIsARandomClipOfTheTypeOrTheMarch) {
    KX_EnemyGroup* group = MakeGroup(content.Card(GroupRank::Regular));
    {
        TestSupport::ScriptedRandom random{0};
        EXPECT_EQ(group->GetRandomSound(), nullptr);
        group->PlayRevealSound();
        EXPECT_TRUE(random.Calls().empty());
        EXPECT_EQ(Sounds(), std::vector<std::string>{"Marching01"});
    }
    content.type.RevealSounds = {QRN::Common::RuntimeAudioClip("Sounds/Roar.wav"), QRN::Common::RuntimeAudioClip("Sounds/Growl.wav")};
    {
        TestSupport::ScriptedRandom random{1};
        group->PlayRevealSound();
        ASSERT_EQ(random.Calls().size(), 1u);
        EXPECT_EQ(random.Calls()[0].max, 2);
        EXPECT_EQ(Sounds(), (std::vector<std::string>{"Marching01", "Growl"}));
        EXPECT_TRUE(_audio->HasSoundGroup("Growl")) << "played under the clip's own name";
    }
    content.type.RevealSounds.resize(1);
    {
        TestSupport::ScriptedRandom random{};
        group->PlayRevealSound();
        EXPECT_TRUE(random.Calls().empty()) << "one clip: no draw";
        EXPECT_EQ(Sounds().back(), "Roar");
    }
}

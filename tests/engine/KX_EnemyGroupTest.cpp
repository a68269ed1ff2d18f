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

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class EnemyGroupTest : public GroupsTest {};

} // namespace

// The reads come in a fixed order because the first read of the estimate sets it. Before that, the
// ranked threat is the full group plus the extra, such as 6 + 2 = 8 for First and 9 + 1 = 10 for
// Elite. Unique starts from one elite figure instead, 3 + 4 = 7, although its estimate then reads
// 9.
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
        // One below a single figure, for example 1 for a regular group, must come back as 2. Being
        // under the full 6, the group can then be reinforced.
        group->SetEstimatedThreat(c.unit - 1.0f);
        EXPECT_EQ(group->EstimatedThreat(), c.unit) << "clamped up to one figure";
        EXPECT_TRUE(group->CanBeReinforced());
        group->UpdateEstimatedThreat(100);
        EXPECT_EQ(group->EstimatedThreat(), c.group) << "clamped down to the full group";
        EXPECT_FALSE(group->CanBeReinforced());
    }
}

// The expected value is worked out with the same repeated float subtraction, so exact equality
// holds. A single 6 - 5 * 0.1, or a sum in double, could differ in the last bit.
TEST_F(EnemyGroupTest, AttritionLowersTheEstimateByTheGlobalInSinglePrecision) {
    Platform::FsmVariables::Globals().FindAs<Platform::FsmVarFloat>("Attrition")->Value = 0.1f;
    KX_EnemyGroup* group = MakeGroup(content.Card(GroupRank::Regular));
    float expected = 6.0f;
    for (int i = 0; i < 5; ++i) {
        group->ApplyAttrition();
        expected -= 0.1f;
        EXPECT_EQ(group->EstimatedThreat(), expected) << i;
    }
    // A hundred more steps would take about 5.5 down to -4.5 without the lower limit.
    for (int i = 0; i < 100; ++i) group->ApplyAttrition();
    EXPECT_EQ(group->EstimatedThreat(), 2.0f) << "never below one figure";
}

// Rounding half up would turn 2.5 into 3; here it gives 2, while 3.5 gives 4. The values next to
// 4.5 show that other fractions go to the nearest whole number.
TEST_F(EnemyGroupTest, CurrentThreatRoundsHalvesToEven) {
    const std::pair<float, int> cases[] = {{2.5f, 2}, {3.5f, 4}, {4.49f, 4}, {4.51f, 5}, {5.5f, 6}};
    // Keeps the estimates well inside the limits of 2 and 10, so that rounding alone decides the
    // result.
    content.type.TotalGroupThreatReg = 10.0f;
    for (auto [estimate, ranked] : cases) {
        KX_EnemyGroup* group = MakeGroup(content.Card(GroupRank::Regular));
        group->SetEstimatedThreat(estimate);
        EXPECT_EQ(group->CurrentThreat(), ranked) << estimate;
    }
}

// A fame of zero counts as not given, so the group threat stands in: 6.5 rounds to 6. Once the
// regular fame is 4.4 it wins over the threat and gives 4. The groups share one type, so the order
// of these changes matters.
TEST_F(EnemyGroupTest, GroupFameIsTheSidesFameOrElseItsThreat) {
    content.type.TotalGroupThreatReg = 6.5f; // no regular fame: the threat, rounded to even
    EXPECT_EQ(MakeGroup(content.Card(GroupRank::Second))->GroupFame(), 6);
    EXPECT_EQ(MakeGroup(content.Card(GroupRank::Elite))->GroupFame(), 8) << "7.5 rounds to even";
    content.type.GroupFameReg = 4.4f;
    EXPECT_EQ(MakeGroup(content.Card(GroupRank::Regular))->GroupFame(), 4);
    EXPECT_EQ(MakeGroup(nullptr)->GroupFame(), 0);
}

// The key has to be read before the colour. Reading the colour stores the rank's default, after
// which a First group would answer "UI_GREY" instead of "UI_REGULAR".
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
    // Without a model there is no rank to take a default from, so the colour is white.
    EXPECT_EQ(MakeGroup(nullptr)->GroupColor(), Platform::Color(1, 1, 1, 1));
}

// The word follows the group's colour for First and Second, but the markup code follows the rank
// alone: a purple First group is still written in 808080FF. A Second group with a colour that
// matches none of the named ones gets an empty word.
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
    // The header row names the language that SetLanguage picks. The colour words are stored in
    // lower case, so the capitals expected below come from the naming code; "élite" also checks a
    // letter outside ASCII.
    ASSERT_TRUE(Platform::Localization::LoadCSV("KEY,English\nENEMY_TROOPER,trooper\nENEMY_TROOPERS,troopers\n"
                                                "UI_PURPLE,purple\nUI_REGULAR,regular\nUI_ELITE,élite\nNAMED_BOSS,Grand Warden\n"));
    Platform::Localization::SetLanguage("English");
    // The first argument picks plural or singular, and when left empty the type's figure count
    // decides. The second asks for the colour word, and the third wraps the whole name in the
    // markup colour.
    KX_EnemyGroup* first = MakeGroup(content.Card(GroupRank::First));
    first->SetGroupColor(KX_EnemyGroupModel::ColorPurple);
    EXPECT_EQ(first->GetEnemyName(), "troopers (Purple)") << "plural for a three-figure type";
    EXPECT_EQ(first->GetEnemyName(false), "trooper (Purple)");
    EXPECT_EQ(first->GetEnemyName(std::nullopt, true, true), "[808080FF]troopers (Purple)[-]");
    // With the colour word turned off, the markup goes too, even though it was asked for.
    EXPECT_EQ(first->GetEnemyName(true, false, true), "troopers");
    EXPECT_EQ(MakeGroup(content.Card(GroupRank::Elite))->GetEnemyName(false), "trooper (Élite)");
    // This rank has no colour word, so neither brackets nor markup are added.
    EXPECT_EQ(MakeGroup(content.Card(GroupRank::EliteOnly))->GetEnemyName(true, true, true), "troopers");
    EXPECT_EQ(MakeGroup(content.Card(GroupRank::Unique))->GetEnemyName(false, true, true), "trooper") << "unique: no colour";

    // The unique name replaces the type's name, and the colour and markup requests are ignored.
    KX_EnemyGroup* named = MakeGroup(content.Card(GroupRank::Regular));
    named->SetUniqueNameKey("NAMED_BOSS");
    EXPECT_TRUE(named->IsNamedEnemy());
    EXPECT_EQ(named->GetEnemyName(std::nullopt, true, true), "Grand Warden");
    EXPECT_EQ(MakeGroup(nullptr)->GetEnemyName(), "");
    // Changed last, because the type is shared and the plural names above rely on three figures.
    // With one figure, an empty first argument picks the singular.
    content.type.MaxUnitCount = 1;
    EXPECT_EQ(MakeGroup(content.Card(GroupRank::Regular))->GetEnemyName(std::nullopt, false), "trooper");
}

// Unique counts as elite-or-unique too, but not the other way round. Colours can be changed for
// First and Second, the two ranks that can be told apart by them.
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
    // A group without a model answers no to each query and has no icon, so callers may ask before
    // a model is set.
    KX_EnemyGroup* none = MakeGroup(nullptr);
    EXPECT_FALSE(none->IsUnique() || none->IsEliteOrUnique() || none->CanColorBeChanged());
    EXPECT_EQ(none->Icon(), nullptr);
}

// Either being generated or having a spawn point makes a group open. A named enemy is the spawn
// point's to report, so setting the point is not enough until its flag is on.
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

    // Storing the group also copies its model's id, here 101 for the regular card.
    point->SetRandomSelectedGroup(placed);
    EXPECT_EQ(point->RandomSelectedGroup(), placed);
    EXPECT_EQ(point->RandomSelectedGroupId(), 101);
    // An id that differs from the group's own is planted, so the next line would bring back 101 if
    // setting the same group again did any work.
    point->SetRandomSelectedGroupId(7);
    point->SetRandomSelectedGroup(placed); // the same group: nothing changes
    EXPECT_EQ(point->RandomSelectedGroupId(), 7);
    KX_EnemyGroup* modelless = MakeGroup(nullptr);
    // The group is replaced although there is no id to copy, so the stored group and the stored id
    // can disagree after this.
    point->SetRandomSelectedGroup(modelless);
    EXPECT_EQ(point->RandomSelectedGroup(), modelless);
    EXPECT_EQ(point->RandomSelectedGroupId(), 7) << "a group without a model keeps the id";
}

// A state counts as running while it has a transition out, so Idle does and Done does not. The
// machine is looked up again on each call, which is why adding the spawn point changes the answer
// at once.
TEST_F(EnemyGroupTest, TheGroupMachineIsTheSpawnPointsWhenDeployedThere) {
    const char* machine = R"({"states": [{"name": "Idle", "transitions": [{"event": "GO", "to": "Done"}]}, {"name": "Done"}]})";
    KX_EnemyGroup* group = MakeGroup(content.Card(GroupRank::Regular));
    auto* own = group->Object().AddComponent<Platform::StateMachineComponent>();
    ASSERT_TRUE(own->SetDefinition(Platform::Json::parse(machine), "group"));
    EXPECT_EQ(group->GroupFSM(), own);
    // The machine needs a frame to start before it has an active state to judge.
    Step();
    EXPECT_TRUE(KX_EnemyGroup::IsRunning(own)) << "its state can still leave";
    own->Machine()->SendEvent("GO");
    EXPECT_FALSE(KX_EnemyGroup::IsRunning(own)) << "no transition out of Done";
    EXPECT_FALSE(KX_EnemyGroup::IsRunning(nullptr));

    auto* point = MakeNode<KX_EnemySpawnPoint>("Spawn");
    // The group still has a machine of its own, but a spawn point takes over completely and there
    // is no falling back.
    group->SpawnPoint.Reset(point);
    EXPECT_EQ(group->GroupFSM(), nullptr) << "a spawn point without a machine gives none";
    auto* pointMachine = point->Object().AddComponent<Platform::StateMachineComponent>();
    EXPECT_EQ(group->GroupFSM(), pointMachine);
}

// The second call with true guards against a setter that toggles.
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

// The side's list is used when it holds at least one key, otherwise the regular list. The draw
// then covers the whole chosen list: for {"", "SURGE_X"} the range is 2, and answer 1 picks the
// second key. The Regular row has elite keys filled in to show that they are ignored.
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
        // Made anew for each row, so the recorded calls belong to this group alone.
        TestSupport::ScriptedRandom random{c.answer};
        EXPECT_EQ(group->SurgePriorityKey(), c.drawn);
        EXPECT_EQ(group->SurgePriorityKey(), c.drawn) << "kept once drawn";
        // Counted after two reads, so a second draw would show up as 2.
        ASSERT_EQ(random.Calls().size(), c.drawRange ? 1u : 0u);
        if (c.drawRange) {
            EXPECT_EQ(random.Calls()[0].min, 0);
            EXPECT_EQ(random.Calls()[0].max, c.drawRange);
        }
    }
}

// An empty key doubles as the mark for "not drawn yet". Answer 0 picks the empty first entry, so
// the next read cannot tell that a draw took place and uses the second scripted answer.
TEST_F(EnemyGroupTest, SurgePriorityWithoutADrawableKey) {
    TestSupport::ScriptedRandom random{0, 0};
    EXPECT_EQ(MakeGroup(nullptr)->SurgePriorityKey(), "");
    EXPECT_TRUE(random.Calls().empty()) << "no model, no draw";

    content.type.SurgePrioritiesReg = {"", "SURGE_B"};
    KX_EnemyGroup* group = MakeGroup(content.Card(GroupRank::First));
    EXPECT_EQ(group->SurgePriorityKey(), "");
    EXPECT_EQ(group->SurgePriorityKey(), "");
    EXPECT_EQ(random.Calls().size(), 2u) << "an empty key drawn is drawn again on the next read";

    // A key set from outside is not empty, so reading it costs no draw.
    group->SetSurgePriorityKey("SURGE_SET");
    EXPECT_EQ(group->SurgePriorityKey(), "SURGE_SET");
    EXPECT_EQ(random.Calls().size(), 2u);
}

// Each block has its own scripted generator, so its call count covers that block alone. The list
// of sounds runs on through the whole test.
TEST_F(EnemyGroupTest, RevealSoundIsARandomClipOfTheTypeOrTheMarch) {
    KX_EnemyGroup* group = MakeGroup(content.Card(GroupRank::Regular));
    {
        // With no clips on the type there is nothing to pick from, so the marching cue plays
        // instead and the generator is left alone.
        TestSupport::ScriptedRandom random{0};
        EXPECT_EQ(group->GetRandomSound(), nullptr);
        group->PlayRevealSound();
        EXPECT_TRUE(random.Calls().empty());
        EXPECT_EQ(Sounds(), std::vector<std::string>{"Marching01"});
    }
    content.type.RevealSounds = {QRN::Common::RuntimeAudioClip("Sounds/Roar.wav"), QRN::Common::RuntimeAudioClip("Sounds/Growl.wav")};
    {
        // Answer 1 out of a range of 2 picks the second clip, Growl.
        TestSupport::ScriptedRandom random{1};
        group->PlayRevealSound();
        ASSERT_EQ(random.Calls().size(), 1u);
        EXPECT_EQ(random.Calls()[0].max, 2);
        EXPECT_EQ(Sounds(), (std::vector<std::string>{"Marching01", "Growl"}));
        EXPECT_TRUE(_audio->HasSoundGroup("Growl")) << "played under the clip's own name";
    }
    // Drops Growl and leaves Roar as the single choice.
    content.type.RevealSounds.resize(1);
    {
        TestSupport::ScriptedRandom random{};
        group->PlayRevealSound();
        EXPECT_TRUE(random.Calls().empty()) << "one clip: no draw";
        EXPECT_EQ(Sounds().back(), "Roar");
    }
}

// A colour is taken when another group of the same type in play has it, and asking may give those
// groups their default colour along the way.
TEST_F(EnemyGroupTest, AvailableColoursLeaveOutThoseOfTheTypesGroupsInPlay) {
    using M = KX_EnemyGroupModel;
    // Not in play yet, so it is checked against the others without being one of them.
    KX_EnemyGroup* third = MakeGroup(content.Card(GroupRank::First));
    EXPECT_EQ(third->AvailableColors(), (std::vector<Platform::Color>{M::ColorGray, M::ColorBlack, M::ColorPurple, M::ColorBlue}))
        << "no mission: every colour";
    KX_Mission* mission = MakeMission();
    KX_EnemyGroup* gray = InPlay(mission, content.Card(GroupRank::First)); // unset: takes gray on the way
    InPlay(mission, content.Card(GroupRank::Second));                    // black
    WithId<KX_EnemyTypeModel> otherType(200);
    WithId<KX_EnemyGroupModel> otherCard(201);
    otherCard.EnemyType = &otherType;
    otherCard.Rank = GroupRank::First;
    InPlay(mission, &otherCard)->SetGroupColor(M::ColorPurple); // another type does not count
    // An empty entry among the groups in play has to be skipped.
    mission->EnemiesInPlay.emplace_back(nullptr);
    // Gray and black are taken by the two groups above. Purple stays free because its holder is of
    // another type.
    EXPECT_EQ(third->AvailableColors(), (std::vector<Platform::Color>{M::ColorPurple, M::ColorBlue}));
    EXPECT_EQ(gray->GroupColor(), M::ColorGray);
    // Now the group itself is in play. If it counted against itself, blue would be missing from
    // its own list.
    mission->EnemiesInPlay.emplace_back(third);
    third->SetGroupColor(M::ColorBlue);
    EXPECT_EQ(third->AvailableColors(), (std::vector<Platform::Color>{M::ColorPurple, M::ColorBlue})) << "its own colour stays offered";
    // Seen from the gray group, black and blue are taken by the other two, which leaves its own
    // gray and purple.
    EXPECT_EQ(gray->AvailableColors(), (std::vector<Platform::Color>{M::ColorGray, M::ColorPurple}));
}

// With three players, a figure limited to two stays hidden. The empty third entry checks that a
// missing figure is passed over.
TEST_F(EnemyGroupTest, RevealShowsTheFiguresUsedAtThisPlayerCountAndPutsTheGroupInPlay) {
    SetPlayerCount(3);
    KX_Mission* mission = MakeMission();
    KX_EnemyGroup* group = MakeGroup(content.Card(GroupRank::Regular));
    auto* used = MakeNode<KX_NodeEnemy>("Used");
    auto* unused = MakeNode<KX_NodeEnemy>("TwoPlayersOnly");
    unused->RequiredPlayersMax = 2;
    // Three different angles show which one the reveal touches: the 30 about z goes to 0 while the
    // 10 about x stays.
    used->GetTransform().SetEulerAngles({10, 20, 30});
    group->Enemies = {Platform::Ref<KX_NodeEnemy>(used), Platform::Ref<KX_NodeEnemy>(unused), Platform::Ref<KX_NodeEnemy>()};
    // Without this frame the figures would hide themselves after the reveal and undo it.
    Step(); // the figures' first frame hides them
    group->Reveal(true, false, false);
    EXPECT_TRUE(used->IsVisible());
    EXPECT_FALSE(unused->IsVisible());
    const glm::vec3 angles = used->GetTransform().EulerAngles();
    EXPECT_NEAR(angles.z, 0.0f, 1e-3f) << "a square figure takes the camera's turn (none here)";
    EXPECT_NEAR(angles.x, 10.0f, 1e-3f);
    ASSERT_EQ(mission->EnemiesInPlay.size(), 1u);
    EXPECT_EQ(mission->EnemiesInPlay[0].Get(), group);
    // Callers have to avoid adding a group twice, since each call appends an entry.
    group->AddToTracker(true);
    EXPECT_EQ(mission->EnemiesInPlay.size(), 2u) << "added again, unchecked";
    group->Hide(false);
    EXPECT_FALSE(used->IsVisible());
    EXPECT_EQ(mission->EnemiesInPlay.size(), 2u) << "hidden groups stay in play";
}

namespace {

// Global transitions on the defeat events; "Dying" runs until "DONE".
Platform::Json DefeatMachine(bool tryDefeat, bool defeated) {
    // "Deciding" has no way out, so a machine sent there holds the defeat open. "Dying" leaves
    // when a test sends "DONE", which lets the test choose when the handling ends.
    Platform::Json machine = Platform::Json::parse(R"({"states": [{"name": "Idle"},
        {"name": "Deciding"}, {"name": "Dying", "transitions": [{"event": "DONE", "to": "Gone"}]}, {"name": "Gone"}],
        "events": ["DONE", "TRY_DEFEAT", "DEFEATED"], "globalTransitions": []})");
    // The two flags choose which events the machine answers. The events are declared either way,
    // so an unanswered one is known but unhandled.
    if (tryDefeat) machine["globalTransitions"].push_back({{"event", "TRY_DEFEAT"}, {"to", "Deciding"}});
    if (defeated) machine["globalTransitions"].push_back({{"event", "DEFEATED"}, {"to", "Dying"}});
    return machine;
}

} // namespace

// A defeat that is not forced sends TRY_DEFEAT, and if the machine takes it up the rest is left to
// the script. Even so, the sound plays and the restriction is lifted. Forcing skips the question
// and carries the defeat through.
TEST_F(EnemyGroupTest, DefeatAsksTheScriptFirstUnlessForced) {
    KX_Mission* mission = MakeMission();
    KX_EnemyGroupModel* card = content.Card(GroupRank::Regular);
    KX_EnemyGroup* group = InPlay(mission, card);
    group->WasGenerated = true;
    auto* machine = group->Object().AddComponent<Platform::StateMachineComponent>();
    ASSERT_TRUE(machine->SetDefinition(DefeatMachine(true, false), "group"));
    // Put on the list by hand, so that the defeat has something to lift.
    mission->RestrictedEnemyGroups = {card};
    Step();

    group->DefeatGroup(false);
    EXPECT_EQ(machine->Machine()->ActiveStateName(), "Deciding");
    EXPECT_TRUE(mission->RestrictedEnemyGroups.empty()) << "it may be drawn again";
    EXPECT_EQ(Played("DefeatEnemy"), 1u);
    EXPECT_EQ(mission->EnemiesInPlay.size(), 1u) << "the script decides";
    EXPECT_EQ(Global("Fame"), 1);

    // Tells whether the object still exists; the raw pointer must not be used once the group may
    // be gone.
    Platform::Ref<KX_EnemyGroup> ref(group);
    group->DefeatGroup(true);
    EXPECT_TRUE(mission->EnemiesInPlay.empty());
    // The global starts at 1, and the threat of 6 is added once: 1 + 6 = 7.
    EXPECT_EQ(Global("Fame"), 7) << "the regular side has no fame: its group threat";
    EXPECT_EQ(Global("MissionFame"), 7);
    EXPECT_EQ(Played("DefeatEnemy"), 2u);
    Step();
    EXPECT_FALSE(ref) << "a generated group without a DEFEATED handler goes at once";
}

// This machine does not answer TRY_DEFEAT, so the unforced defeat goes through at once. Fame and
// the list of groups in play change immediately, while the object stays until the machine has
// finished with DEFEATED. The group would otherwise vanish in the middle of its own scripted end.
TEST_F(EnemyGroupTest, DefeatWaitsForTheDefeatedHandlingBeforeAGeneratedGroupGoes) {
    KX_Mission* mission = MakeMission();
    KX_EnemyGroup* generated = InPlay(mission, content.Card(GroupRank::Elite), "Generated");
    generated->WasGenerated = true;
    auto* point = MakeNode<KX_EnemySpawnPoint>("Spawn");
    generated->SpawnPoint.Reset(point);
    auto* machine = point->Object().AddComponent<Platform::StateMachineComponent>(); // the spawn point's machine is the group's
    ASSERT_TRUE(machine->SetDefinition(DefeatMachine(false, true), "spawn"));
    KX_EnemyGroup* placed = InPlay(mission, content.Card(GroupRank::Regular), "Placed");
    Step();

    Platform::Ref<KX_EnemyGroup> ref(generated);
    generated->DefeatGroup(false);
    EXPECT_EQ(machine->Machine()->ActiveStateName(), "Dying");
    EXPECT_EQ(Global("Fame"), 1 + 8) << "elite fame 7.5 rounds to 8";
    ASSERT_EQ(mission->EnemiesInPlay.size(), 1u);
    // Several frames pass to show that the wait depends on the machine's state and not on a delay.
    Step(5);
    EXPECT_TRUE(ref) << "still handling DEFEATED";
    machine->Machine()->SendEvent("DONE");
    Step(2);
    EXPECT_FALSE(ref);

    // A group with no machine has nothing to ask and nothing to wait for, and since it was not
    // generated its object is kept.
    placed->DefeatGroup(false); // no machine at all
    Step(2);
    EXPECT_TRUE(mission->EnemiesInPlay.empty());
    EXPECT_FALSE(placed->Object().IsPendingDestroy()) << "a placed group stays in the scene";
    EXPECT_EQ(Global("Fame"), 1 + 8 + 6);
}

// The restricted list starts with this card and an unrelated one, and both must still be there
// after the defeat. The group itself leaves play as usual, so the blocked award affects the fame
// alone.
TEST_F(EnemyGroupTest, BlacklistedGroupsStayRestrictedAndBlockedMissionsAwardNoFame) {
    KX_Mission* mission = MakeMission();
    KX_EnemyGroupModel* card = content.Card(GroupRank::Second);
    missionModel.BlacklistedEnemyGroups = {card};
    missionModel.BlockEnemyDefeatFameAward = true;
    mission->RestrictedEnemyGroups = {content.Card(GroupRank::First), card};
    KX_EnemyGroup* group = InPlay(mission, card);
    // The hub has to exist, or the missing gain sound would prove nothing.
    MakeTracker();
    group->DefeatGroup(false);
    EXPECT_EQ(mission->RestrictedEnemyGroups.size(), 2u);
    EXPECT_TRUE(mission->EnemiesInPlay.empty());
    EXPECT_EQ(Global("Fame"), 1);
    EXPECT_EQ(Global("MissionFame"), 1);
    EXPECT_EQ(Played("Cell door 5130"), 0u) << "no gain to show";
}

// Follows one group through the tracker: revealed, pushed down by a newer entry, marked, cleared
// and defeated. The checks watch the view's image because its colour is what the tracker changes.
TEST_F(EnemyGroupTest, TheTrackerFollowsTheGroupInPlay) {
    KX_Mission* mission = MakeMission();
    KX_EnemyMenu* tracker = MakeTracker();
    KX_EnemyGroup* group = MakeGroup(content.Card(GroupRank::Regular));
    group->Reveal(false, false, false);
    ASSERT_EQ(tracker->Items->size(), 1u);
    EXPECT_TRUE(tracker->ContainsViewFor(group));
    EXPECT_EQ(ViewOf(tracker, 0)->Image->Alpha(), 1.0f);
    KX_EnemyGroup* hidden = MakeGroup(content.Card(GroupRank::Elite), "Hidden");
    hidden->AddToTracker(true);
    ASSERT_EQ(tracker->Items->size(), 2u);
    EXPECT_EQ(ViewOf(tracker, 0)->Model(), hidden) << "new groups go on top";
    EXPECT_EQ(ViewOf(tracker, 0)->Image->Alpha(), 0.0f) << "created invisible";

    const Platform::Color white(1, 1, 1, 1);
    // The hidden group went in at index 0, so the first group's view has moved to index 1.
    Platform::Widget* image = ViewOf(tracker, 1)->Image.Get();
    group->SetActivated(true);
    EXPECT_NE(image->GetColor(), white) << "marked activated";
    // Painted white by hand, so a repeated notice would show as a colour again although the flag
    // itself did not change.
    image->SetColor(white);
    group->SetActivated(true);
    EXPECT_EQ(image->GetColor(), white) << "the tracker hears only of a change";
    group->SetActivated(false);
    // The flag is already false here, so a refresh that reported changes alone would leave the
    // image red.
    image->SetColor(Platform::Color(1, 0, 0, 1));
    group->Refresh();
    EXPECT_EQ(image->GetColor(), white) << "a new round clears the mark whatever it showed";

    EXPECT_EQ(Played("Cell door 5130"), 0u);
    group->DefeatGroup(true);
    EXPECT_EQ(Played("Cell door 5130"), 1u) << "the hub animates the fame gained";
    // One view and one group in play are left, both belonging to the hidden group.
    ASSERT_EQ(tracker->Items->size(), 1u);
    EXPECT_FALSE(tracker->ContainsViewFor(group));
    EXPECT_EQ(mission->EnemiesInPlay.size(), 1u);
}

// Perils: the level a round draws at the thresholds, the walk from a drawn place with its
// exclusions, the spawning into four slots, and the round-end events of live perils and timers.

#include <gtest/gtest.h>

#include "content/KX_MissionSerializer.h"
#include "engine/KX_EnemyGroup.h"
#include "engine/MissionTestSupport.h"
#include "support/ScriptedRandom.h"

using namespace MissionTests;
using Traits = EnemyTraitsSet1;

namespace {

// A scoped enumeration has no built-in "|", so the masks are joined as integers. The exclusion
// cases need this to ask for two traits at once.
Traits operator|(Traits a, Traits b) { return static_cast<Traits>(static_cast<int>(a) | static_cast<int>(b)); }

class PerilTest : public MissionTest {
protected:
    static KX_EnemyGroupModel* Group(int id) { return KX_UserCollectionManager::GetEnemyGroup(id, false); }
    void PutInPlay(int groupId) { _mission->EnemiesInPlay.emplace_back(KX_Mission::SpawnGroup(Group(groupId))); }
    // The machine must declare the variable, because the result of the lookup is dereferenced
    // directly.
    static int Counter(Platform::StateMachineComponent* fsm, const char* name) { return fsm->Machine()->Variables().FindInt(name)->Value; }

    TestPeril _minor{9001}, _minor2{9002}, _major{9003}, _deadly{9004};
};

} // namespace

// Levels are tried in the order Minor, Major, Deadly, and the first one whose threshold is reached
// and which has not been triggered yet is chosen. At peril 12 both 6 and 10 are reached: Minor
// wins while it is still open, Major once Minor is done. At 9 with Minor done, 10 is not reached
// and nothing is drawn.
TEST_F(PerilTest, TheFirstPassingLevelDecides) {
    _minor.Level = PerilLevel::MINOR;
    _major.Level = PerilLevel::MAJOR;
    _deadly.Level = PerilLevel::DEADLY;
    struct Case {
        int peril;
        bool minorDone, majorDone, deadlyDone;
        KX_PerilModel* expected;
    };
    const Case cases[] = {{5, false, false, false, nullptr},  {6, false, false, false, &_minor}, {8, false, false, false, &_minor},
                          {12, false, false, false, &_minor}, {12, true, false, false, &_major}, {10, true, false, false, &_major},
                          {9, true, false, false, nullptr},   {14, true, true, false, &_deadly}, {30, true, true, true, nullptr}};
    Place(2);
    OwnPerils({&_minor, &_major, &_deadly});
    _mission->CurrentMinorLevel = 6;
    _mission->CurrentMajorLevel = 10;
    _mission->CurrentDeadlyLevel = 14;
    for (const Case& c : cases) {
        Globals().SetPeril(c.peril);
        Globals().SetMinorPerilTriggered(c.minorDone);
        Globals().SetMajorPerilTriggered(c.majorDone);
        Globals().SetDeadlyPerilTriggered(c.deadlyDone);
        // A fresh script for each case starts the call count at zero, so the check below can tell
        // one draw from none. The scripted 0 starts the walk at the first owned peril, which for
        // the Major and Deadly cases is passed over because its level differs.
        TestSupport::ScriptedRandom random({0});
        EXPECT_EQ(KX_GameController::GetRoundPerilEffect(_mission), c.expected) << "peril " << c.peril;
        EXPECT_EQ(random.Calls().size(), c.expected ? 1u : 0u) << "one draw when a level passes";
    }

    // A Minor level that has nothing acceptable gives no peril at all, though a Major one would.
    _minor.ExcludeIfAny1 = Traits::Mercenary;
    // Group 101 is a Mercenary, so its place in the restricted list is enough to exclude the
    // single Minor peril. No draw needs scripting, since the result is the same from any starting
    // place.
    _mission->RestrictedEnemyGroups = {Group(101)};
    Globals().SetPeril(12);
    Globals().SetMinorPerilTriggered(false);
    Globals().SetMajorPerilTriggered(false);
    EXPECT_EQ(KX_GameController::GetRoundPerilEffect(_mission), nullptr);
    EXPECT_TRUE(_log.Contains("Unable to generate a peril with the current game state"));
    EXPECT_EQ(KX_GameController::GetRoundPerilEffect(nullptr), nullptr);
}

TEST_F(PerilTest, TheWalkTakesTheFirstAcceptablePerilFromTheDrawnPlace) {
    _major.Level = PerilLevel::MAJOR;
    _minor.Level = PerilLevel::MINOR;
    _minor.ExcludeIfAny1 = Traits::Creature;
    _minor2.Level = PerilLevel::MINOR;
    _deadly.Level = PerilLevel::MINOR; // a third Minor one
    Place(2);
    // The places matter to the walk: 0 is Major, 1 is the excluded Minor one, 2 and 3 are
    // acceptable Minor ones.
    OwnPerils({&_major, &_minor, &_minor2, &_deadly});
    _mission->RestrictedEnemyGroups = {Group(201)}; // a Creature group: the first Minor one is out
    struct Case {
        int start;
        KX_PerilModel* expected;
    };
    // Starting at 0 the walk passes place 0 for its level and place 1 for its exclusion, and takes
    // place 2. Starting at 3 it takes that place at once.
    for (const Case& c : {Case{0, &_minor2}, Case{1, &_minor2}, Case{2, &_minor2}, Case{3, &_deadly}}) {
        TestSupport::ScriptedRandom random({static_cast<double>(c.start)});
        EXPECT_EQ(KX_GameController::GetRandomPeril(_mission, PerilLevel::MINOR), c.expected) << "from " << c.start;
        ASSERT_EQ(random.Calls().size(), 1u);
        EXPECT_EQ(random.Calls()[0].min, 0);
        // The range covers all four owned perils and not just those of the wanted level, so perils
        // that are passed over make the next acceptable one more likely.
        EXPECT_EQ(random.Calls()[0].max, 4);
    }
    TestSupport::ScriptedRandom random({3});
    // With these two raised to Deadly, the one Minor peril left is the excluded one. From place 3
    // the walk tries 3, 0, 1 and 2, then gives up instead of circling for ever.
    _minor2.Level = PerilLevel::DEADLY;
    _deadly.Level = PerilLevel::DEADLY;
    EXPECT_EQ(KX_GameController::GetRandomPeril(_mission, PerilLevel::MINOR), nullptr) << "the walk wraps round once";
}

// The "any" rules match a group that is either restricted or in play. The "all enemies" rule is
// stricter: with 101 and 201 both in play but just 101 restricted, the peril stays acceptable.
TEST_F(PerilTest, EnemyAndTraitExclusions) {
    struct Case {
        const char* name;
        Traits any1, all1;
        std::vector<int> anyEnemies, allEnemies, restricted, inPlay;
        bool excluded;
    };
    const Traits none = static_cast<Traits>(0);
    // Groups: 101 Mercenary, 201 Creature, 601 Mercenary and Villain.
    const Case cases[] = {
        {"any trait, a restricted creature", Traits::Creature, none, {}, {}, {201}, {}, true},
        {"any trait, a creature in play", Traits::Creature, none, {}, {}, {}, {201}, true},
        {"any trait, only mercenaries", Traits::Creature, none, {}, {}, {101}, {101}, false},
        {"all traits, one of them", none, Traits::Mercenary | Traits::Villain, {}, {}, {101}, {201}, false},
        {"all traits, one group with both", none, Traits::Mercenary | Traits::Villain, {}, {}, {}, {601}, true},
        {"any enemy, reserved", none, none, {601}, {}, {601}, {}, true},
        {"any enemy, in play", none, none, {601}, {}, {}, {601}, true},
        {"any enemy, elsewhere", none, none, {601}, {}, {101}, {201}, false},
        {"all enemies, in play and restricted", none, none, {}, {101, 201}, {101, 201}, {101, 201}, true},
        {"all enemies, one only in play", none, none, {}, {101, 201}, {101}, {101, 201}, false},
    };
    for (const Case& c : cases) {
        // Placing the mission anew for each case clears the groups that the case before put in
        // play.
        Place(2);
        KX_PerilModel peril;
        peril.ExcludeIfAny1 = c.any1;
        peril.ExcludeIfAll1 = c.all1;
        for (int id : c.anyEnemies) peril.ExcludeIfAnyEnemies.push_back(Group(id));
        for (int id : c.allEnemies) peril.ExcludeIfAllEnemies.push_back(Group(id));
        // Each case also carries a null entry, which must match nothing; otherwise the cases that
        // expect the peril back would fail.
        peril.ExcludeIfAnyEnemies.push_back(nullptr);
        OwnPerils({&peril});
        _mission->RestrictedEnemyGroups.clear();
        for (int id : c.restricted) _mission->RestrictedEnemyGroups.push_back(Group(id));
        for (int id : c.inPlay) PutInPlay(id);
        // The peril is the sole one owned, so exclusion shows as null. Its level is left at the
        // default, and the cases that return it show that this default is Minor.
        EXPECT_EQ(KX_GameController::GetRandomPeril(_mission, PerilLevel::MINOR), c.excluded ? nullptr : &peril) << c.name;
    }
}

// Each end of round adds 2 to the peril, so from 0 it reaches the Minor threshold of 2 at the
// first end and the Major one of 4 at the second. The third brings it to 6, far below the Deadly
// threshold of 100.
TEST_F(PerilTest, APerilStartsAtTheEndOfRoundAndHearsTheNextOnes) {
    _minor.Level = PerilLevel::MINOR;
    _major.Level = PerilLevel::MAJOR;
    Begin(2);
    OwnPerils({&_minor, &_major});
    _mission->CurrentMinorLevel = 2;
    _mission->CurrentMajorLevel = 4;
    _mission->CurrentDeadlyLevel = 100;
    Globals().SetPeril(0);
    _controller->EndRound(false, true, false, false, false, false);
    RunSeconds(1.5);
    Platform::StateMachineComponent* first = _controller->CurrentPerils()[0].Get();
    ASSERT_TRUE(first);
    // The peril's object hangs under the mission's object in the scene.
    EXPECT_EQ(first->ObjectPtr()->Parent(), _mission->ObjectPtr());
    EXPECT_EQ(Counter(first, "Started"), 1);
    EXPECT_EQ(Counter(first, "RoundEnds"), 0) << "a new peril hears no end of round in the round it starts";
    EXPECT_TRUE(Globals().MinorPerilTriggered());
    // The peril is already in the saved mission data in the round it starts, under its model's id.
    auto serializers = KX_GameData::Game()->Mission->PerilSerializers();
    ASSERT_EQ(serializers.size(), 1u);
    EXPECT_EQ(serializers[0]->PerilId, _minor.Id());

    _controller->EndRound(false, true, false, false, false, false);
    RunSeconds(1.5);
    Platform::StateMachineComponent* second = _controller->CurrentPerils()[1].Get();
    ASSERT_TRUE(second) << "Peril 4 reaches the Major level once the Minor one was triggered";
    EXPECT_EQ(Counter(first, "RoundEnds"), 1);
    EXPECT_EQ(Counter(second, "RoundEnds"), 0);
    EXPECT_TRUE(Globals().MajorPerilTriggered());

    _controller->EndRound(false, true, false, false, false, false);
    RunSeconds(1.5);
    EXPECT_FALSE(_controller->CurrentPerils()[2]) << "each level once per mission";
    EXPECT_EQ(Counter(first, "RoundEnds"), 2);
    EXPECT_EQ(Counter(second, "RoundEnds"), 1);
}

TEST_F(PerilTest, FourSlotsAtMost) {
    _minor.Level = PerilLevel::MINOR;
    Place(2);
    OwnPerils({&_minor});
    std::vector<Platform::StateMachineComponent*> spawned;
    // The same peril is spawned five times: slots are filled in order without regard to
    // duplicates, and the fifth still gets a machine of its own.
    for (int i = 0; i < 5; ++i) spawned.push_back(_controller->SpawnPeril(&_minor, nullptr));
    EXPECT_TRUE(_log.Contains("Unable to store reference to peril!"));
    EXPECT_TRUE(spawned[4]) << "the fifth runs without a slot";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(_controller->CurrentPerils()[static_cast<size_t>(i)].Get(), spawned[static_cast<size_t>(i)]);
    _controller->DestroyPerilObjects();
    for (const auto& slot : _controller->CurrentPerils()) EXPECT_FALSE(slot);
    // The raw pointer is never followed here. Wrapping it in a Ref tests whether the object still
    // lives.
    EXPECT_FALSE(Platform::Ref<Platform::StateMachineComponent>(spawned[0]));
}

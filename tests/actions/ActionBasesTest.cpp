// The abstract bases of the catalogue, through small members made for the test.

#include <gtest/gtest.h>

#include "actions/board/NodeActionBase.h"
#include "actions/board/TileActionBase.h"
#include "actions/camera/FocusCameraBase.h"
#include "actions/groups/EnemyFixedOrOpenGroupBase.h"
#include "actions/groups/EnemyGroupBaseAction.h"
#include "support/ActionTestSupport.h"

using namespace QRN::KX;
using namespace QRN::KX::Actions;
using Platform::Json;
using Platform::SceneObject;

namespace {

// Records what the base resolved before it called PerformAction, and lets a test decide through
// canFinish whether the action may end.
class FixedOrOpenProbe : public EnemyFixedOrOpenGroupBase {
    PLATFORM_TYPE_NAME("QRN.Tests.FixedOrOpenProbe")
public:
    void PerformAction() override {
        ++performed;
        seen = _group.Get();
    }
    bool CanFinish() override { return canFinish; }
    int performed = 0;
    // Null both before any call and after a call without a group, so it is read together with
    // performed.
    KX_EnemyGroup* seen = nullptr;
    bool canFinish = true;
};

// Differs from the probe above in that the work itself must call Finish; the base does not do it
// after PerformAction.
class GroupProbe : public EnemyGroupBaseAction {
    PLATFORM_TYPE_NAME("QRN.Tests.GroupProbe")
public:
    // Finishes itself, as every member does; counts calls with and without a group.
    void PerformAction() override {
        ++performed;
        seen = _group.Get();
        Finish();
    }
    int performed = 0;
    KX_EnemyGroup* seen = nullptr;
};

// Keeps the node of each call in order, so a test can compare the nodes of successive entries. It
// does not call Finish itself, so reaching the end state is the base's doing.
class NodeProbe : public NodeActionBase {
    PLATFORM_TYPE_NAME("QRN.Tests.NodeProbe")
public:
    void PerformAction() override { seen.push_back(_node.Get()); }
    void OnPerformActionFinished() override {
        ++finishCalls;
        // Forwarded so that counting the hook does not replace what the base does in it.
        NodeActionBase::OnPerformActionFinished();
    }
    std::vector<KX_NodeBase*> seen;
    int finishCalls = 0;
};

class TileProbe : public TileActionBase {
    PLATFORM_TYPE_NAME("QRN.Tests.TileProbe")
public:
    // Records how many sounds had played when the work ran: the tile sound comes after it.
    void PerformAction() override { soundsAtWork = static_cast<int>(played()); }
    // Counts the error path and still runs the base's version, so the state is left as it would be
    // without the probe.
    void ErrorOut() override {
        ++errorOuts;
        TileActionBase::ErrorOut();
    }
    // Must be set before the state is entered with a tile: calling an empty std::function throws.
    std::function<size_t()> played;
    // Stays -1 when PerformAction did not run, which a count of 0 sounds could not tell apart.
    int soundsAtWork = -1;
    int errorOuts = 0;
};

// The base supplies the camera move and its duration; the probe only starts the move towards a
// fixed point on entry.
class FocusProbe : public QRN::Common::Actions::FocusCameraBase {
    PLATFORM_TYPE_NAME("QRN.Tests.FocusProbe")
public:
    void OnEnter() override { FocusCamera(target); }
    // x and y differ from each other and from 0, so a camera left at the origin or with swapped
    // axes does not pass.
    glm::vec3 target{3.0f, 4.0f, 0.0f};
};

class ActionBasesTest : public ActionTests::ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        // The actions are named by these type names in the JSON of each test, so they are
        // registered before any test body runs.
        Platform::RegisterTypes<FixedOrOpenProbe, GroupProbe, NodeProbe, TileProbe, FocusProbe>();
    }
};

} // namespace

// Runs each combination through its own state machine. A null expectation means the work is
// skipped and the state still finishes.
TEST_F(ActionBasesTest, FixedOrOpenGroupResolvesTheFixedGroupElseTheSpawnPointsDraw) {
    struct Case {
        const char* name;
        bool fixedHasGroup;    // A: an object with a group (true), one without (false)
        bool fixedSet;         // A is set at all
        bool openSet;          // B: a spawn point
        bool openHasDraw;      // the spawn point has a drawn group
        bool canFinish;
        const char* expected;  // "fixed", "drawn" or nothing
        bool finished;
    };
    const Case cases[] = {
        {"fixed object without a group, no spawn point", false, true, false, false, true, nullptr, true},
        {"both set: the fixed group wins", true, true, true, true, true, "fixed", true},
        {"fixed object without a group falls back to the draw", false, true, true, true, true, "drawn", true},
        {"spawn point whose draw is none", false, false, true, false, true, nullptr, true},
        {"spawn point with a draw", false, false, true, true, true, "drawn", true},
        {"neither set", false, false, false, false, true, nullptr, true},
        {"a member that may not finish yet", true, true, false, false, false, "fixed", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Both groups are made in every case, also when unused, and as distinct objects, so
        // picking the wrong one shows up in the comparison with want.
        KX_EnemyGroup* fixed = MakeGroup(content.Card(GroupRank::Regular), "Fixed");
        KX_EnemyGroup* drawn = MakeGroup(content.Card(GroupRank::Elite), "Drawn");
        auto* point = MakeNode<KX_EnemySpawnPoint>("Point");
        // Otherwise the spawn point is left without a draw, which must count as no group rather
        // than as an error.
        if (k.openHasDraw) point->SetRandomSelectedGroup(drawn);
        auto* fsm = RunOn(Json::parse(R"({"type": "QRN.Tests.FixedOrOpenProbe", "fields": {"EnemyGroup": {"var": "A"}, "OpenGroup": {"var": "B"}}})"));
        auto* probe = ActionOf<FixedOrOpenProbe>(fsm);
        probe->canFinish = k.canFinish;
        // fixedHasGroup matters only when fixedSet is true; a set object without the component is
        // what makes the fallback to the spawn point observable.
        if (k.fixedSet) SetObject(fsm, "A", k.fixedHasGroup ? &fixed->Object() : SceneObject::Create("Plain"));
        if (k.openSet) SetObject(fsm, "B", &point->Object());
        fsm->Machine()->SendEvent("GO");
        // The table holds names because the groups do not exist until the case runs; the name is
        // turned into the pointer here.
        KX_EnemyGroup* want = !k.expected ? nullptr : std::string(k.expected) == "fixed" ? fixed : drawn;
        EXPECT_EQ(probe->performed, want ? 1 : 0);
        EXPECT_EQ(probe->seen, want);
        // Only the last case stays in Act: its group was found and the work done, but CanFinish
        // returned false.
        EXPECT_EQ(fsm->Machine()->ActiveStateName(), k.finished ? "Done" : "Act");
    }
}

// Walks the four combinations: neither set, A alone, both, B alone. The objects are bare, so
// validation looks at whether a link is set and not at the components behind it. Setting both is
// refused here, although at run time the fixed group simply wins.
TEST_F(ActionBasesTest, FixedOrOpenGroupValidationTexts) {
    auto* fsm = RunOn(Json::parse(R"({"type": "QRN.Tests.FixedOrOpenProbe", "fields": {"EnemyGroup": {"var": "A"}, "OpenGroup": {"var": "B"}}})"));
    auto* probe = ActionOf<FixedOrOpenProbe>(fsm);
    EXPECT_EQ(probe->Validate(), "Fixed/Open Enemy Group required.");
    SetObject(fsm, "A", SceneObject::Create("G"));
    EXPECT_EQ(probe->Validate(), "");
    SetObject(fsm, "B", SceneObject::Create("P"));
    EXPECT_EQ(probe->Validate(), "Cannot have both an enemy group and a spawn point linked.");
    SetObject(fsm, "A", nullptr);
    EXPECT_EQ(probe->Validate(), "");
}

// Enters the same action four times, with no object, two different groups and an object without a
// group. GO leads back into the action from Done, so one machine serves all four entries.
TEST_F(ActionBasesTest, GroupBaseResolvesOnEveryEntryAndFinishesWithoutAnObject) {
    KX_EnemyGroup* first = MakeGroup(content.Card(GroupRank::Regular), "First");
    KX_EnemyGroup* second = MakeGroup(content.Card(GroupRank::Regular), "Second");
    auto* fsm = RunOn(Json::parse(R"({"type": "QRN.Tests.GroupProbe", "fields": {"Group": {"var": "A"}}})"));
    auto* probe = ActionOf<GroupProbe>(fsm);
    Platform::Fsm& m = *fsm->Machine();

    m.SendEvent("GO");
    EXPECT_EQ(probe->performed, 0) << "nothing to perform on";
    EXPECT_EQ(m.ActiveStateName(), "Done") << "an unset group does not hold the script";

    SetObject(fsm, "A", &first->Object());
    m.SendEvent("GO");
    EXPECT_EQ(probe->seen, first);
    // The variable changes between entries while the probe stays the same, so a group kept from
    // the entry before would show as first.
    SetObject(fsm, "A", &second->Object());
    m.SendEvent("GO");
    EXPECT_EQ(probe->seen, second) << "resolved again on each entry";

    SetObject(fsm, "A", SceneObject::Create("NoGroup"));
    m.SendEvent("GO");
    // The count is 3 after four entries because only the first one, with no object at all, skipped
    // the work.
    EXPECT_EQ(probe->performed, 3) << "performed even without a group component";
    EXPECT_EQ(probe->seen, nullptr);
    EXPECT_EQ(m.ActiveStateName(), "Done");
}

// Contrasts with the group base, which looks its component up again on each entry: here the first
// node found is held for later entries.
TEST_F(ActionBasesTest, NodeBaseKeepsTheFirstNodeFound) {
    auto* first = MakeNode<KX_NodeBase>("First");
    auto* second = MakeNode<KX_NodeBase>("Second");
    auto* fsm = RunOn(Json::parse(R"({"type": "QRN.Tests.NodeProbe", "fields": {"Node": {"var": "A"}}})"));
    auto* probe = ActionOf<NodeProbe>(fsm);
    Platform::Fsm& m = *fsm->Machine();

    m.SendEvent("GO");
    EXPECT_EQ(probe->finishCalls, 0) << "no object: finished without the finish hook";
    EXPECT_EQ(m.ActiveStateName(), "Done");

    // An object without a node must not be remembered as a result, or the entry with First below
    // would find nothing.
    SetObject(fsm, "A", SceneObject::Create("Plain"));
    m.SendEvent("GO");
    EXPECT_TRUE(probe->seen.empty()) << "no node on the object: nothing performed";
    EXPECT_EQ(probe->finishCalls, 1) << "but the finish hook still runs";

    SetObject(fsm, "A", &first->Object());
    m.SendEvent("GO");
    SetObject(fsm, "A", &second->Object());
    m.SendEvent("GO");
    // Four entries but two calls: the unset variable and the plain object added nothing to seen.
    // The size is asserted because the indexing below would be invalid on a shorter vector.
    ASSERT_EQ(probe->seen.size(), 2u);
    EXPECT_EQ(probe->seen[0], first);
    EXPECT_EQ(probe->seen[1], first) << "the node of the first entry that found one is kept";
    EXPECT_EQ(m.ActiveStateName(), "Done");
}

// Tells three outcomes apart: no object takes the error path, an object without a tile does
// neither work nor sound, and a tile does the work first and plays the sound next. All three leave
// the state.
TEST_F(ActionBasesTest, TileBasePlaysTheTileSoundAfterTheWork) {
    Platform::SceneObject* tileObject = &MakeTile("Tile", {0, 0}, {2, 2})->Object();
    struct Case {
        const char* name;
        Platform::SceneObject* object;
        int errorOuts;
        size_t sounds;
        int soundsAtWork;
    };
    const Case cases[] = {
        {"no tile object: error out", nullptr, 1, 0, -1},
        {"an object without a tile: no sound", SceneObject::Create("Plain"), 0, 0, -1},
        {"a tile: the work, then the sound", tileObject, 0, 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The play count carries over from case to case, so each case measures against its own
        // starting value.
        const size_t before = Played("TileRezzing");
        auto* fsm = RunOn(Json::parse(R"({"type": "QRN.Tests.TileProbe", "fields": {"Tile": {"var": "A"}}})"));
        auto* probe = ActionOf<TileProbe>(fsm);
        // Set before GO because the work reads it. The lambda asks for the live count when the
        // work runs, not the count at this point.
        probe->played = [this] { return Played("TileRezzing"); };
        SetObject(fsm, "A", k.object);
        fsm->Machine()->SendEvent("GO");
        Step();
        EXPECT_EQ(probe->errorOuts, k.errorOuts);
        EXPECT_EQ(Played("TileRezzing") - before, k.sounds);
        // Makes the recorded count relative to the case while keeping -1 as the mark for work that
        // did not run. With 2 sounds before the case and 2 seen at work, the result is 0: the
        // tile's own sound had not played yet.
        EXPECT_EQ(probe->soundsAtWork < 0 ? -1 : probe->soundsAtWork - static_cast<int>(before), k.soundsAtWork);
        EXPECT_EQ(fsm->Machine()->ActiveStateName(), "Done");
    }
}

// Twenty steps are a third of a second, so one step is a sixtieth. The first check falls at about
// 0.33 of the 0.5 seconds, the second after 50 steps, at about 0.83.
TEST_F(ActionBasesTest, FocusCameraFinishesWhenTheMoveEnds) {
    MakeCameraRig();
    auto* fsm = RunOn(Json::parse(R"({"type": "QRN.Tests.FocusProbe", "fields": {"Duration": 0.5}})"));
    fsm->Machine()->SendEvent("GO");
    EXPECT_EQ(fsm->Machine()->ActiveStateName(), "Act");
    Step(20);
    EXPECT_EQ(fsm->Machine()->ActiveStateName(), "Act") << "still moving after a third of a second";
    Step(30);
    EXPECT_EQ(fsm->Machine()->ActiveStateName(), "Done");
    EXPECT_NEAR(QRN::Common::CameraController::FocalPoint()->Position().x, 3.0f, 1e-3);
}

// No Step follows GO, so both the end of the state and the camera's position must be reached
// within the event itself.
TEST_F(ActionBasesTest, FocusCameraWithoutDurationPlacesTheCameraAtOnce) {
    MakeCameraRig();
    auto* fsm = RunOn(Json::parse(R"({"type": "QRN.Tests.FocusProbe", "fields": {"Duration": 0}})"));
    fsm->Machine()->SendEvent("GO");
    EXPECT_EQ(fsm->Machine()->ActiveStateName(), "Done") << "finished in the enter hook";
    EXPECT_NEAR(QRN::Common::CameraController::FocalPoint()->Position().y, 4.0f, 1e-3);
}

// No camera rig is made here. With a duration of 2 seconds and no Step, reaching Done shows that
// the action does not wait for a move that cannot start.
TEST_F(ActionBasesTest, FocusCameraWithoutACameraFinishesAtOnce) {
    auto* fsm = RunOn(Json::parse(R"({"type": "QRN.Tests.FocusProbe", "fields": {"Duration": 2.0}})"));
    fsm->Machine()->SendEvent("GO");
    EXPECT_EQ(fsm->Machine()->ActiveStateName(), "Done") << "no camera would ever call back";
}

// Two machines share one camera, so starting a move in one ends the move of the other. The first
// part checks that the replaced action is released, the second that a callback from an earlier
// entry is ignored.
TEST_F(ActionBasesTest, AFocusReplacedByAnotherMoveFinishesAndALeftStateIgnoresItsCallback) {
    MakeCameraRig();
    auto* first = RunOn(Json::parse(R"({"type": "QRN.Tests.FocusProbe", "fields": {"Duration": 1.0}})"), "First");
    auto* second = RunOn(Json::parse(R"({"type": "QRN.Tests.FocusProbe", "fields": {"Duration": 1.0}})"), "Second");
    first->Machine()->SendEvent("GO");
    // Five steps leave the one-second move of First well short of its end, so only being replaced
    // can finish it.
    Step(5);
    second->Machine()->SendEvent("GO");
    Step();
    EXPECT_EQ(first->Machine()->ActiveStateName(), "Done") << "the replaced move called back";
    EXPECT_EQ(second->Machine()->ActiveStateName(), "Act");

    // Left and entered again: its new move replaces the move of the earlier entry, whose callback
    // must not finish the new entry.
    second->Machine()->SendEvent("AWAY");
    second->Machine()->SendEvent("GO");
    Step();
    EXPECT_EQ(second->Machine()->ActiveStateName(), "Act");
    // With the step before it this makes 71 steps, about 1.18 seconds, enough for the new
    // one-second move to end by itself.
    Step(70);
    EXPECT_EQ(second->Machine()->ActiveStateName(), "Done");
}

TEST_F(ActionBasesTest, FocusCameraValidationRefusesNegativeDurations) {
    auto* fsm = RunOn(Json::parse(R"({"type": "QRN.Tests.FocusProbe", "fields": {"Duration": -1}})"));
    EXPECT_EQ(ActionOf<FocusProbe>(fsm)->Validate(), "Negative durations are not allowed.");
    // Zero is the boundary: it is accepted and means an immediate placement, while values below it
    // are refused.
    ActionOf<FocusProbe>(fsm)->Duration = 0;
    EXPECT_EQ(ActionOf<FocusProbe>(fsm)->Validate(), "");
}

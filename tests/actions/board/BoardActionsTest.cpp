// The board actions on a headless board: nodes revealed, hidden, moved, asked about, forced and
// faded; tiles revealed, hidden and asked about; the whole board hidden; highlight zones shown and
// recoloured.

#include <gtest/gtest.h>

#include "actions/board/BoardWideActions.h"
#include "actions/board/NodeActions.h"
#include "actions/board/TileActions.h"
#include "actions/support/ActionTestSupport.h"
#include "actions/support/ScriptMachine.h"
#include "engine/KX_NodeEnemy.h"
#include "engine/KX_NodeHighlightZone.h"
#include "engine/KX_Token3DManager.h"
#include "platform/render/Renderer.h"
#include "platform/widgets/Tweens.h"
#include "support/ScriptedRandom.h"

using namespace QRN::KX;
using namespace QRN::KX::Actions;
using ActionTests::Go;
using Platform::Json;
using Platform::SceneObject;
using Platform::StateMachineComponent;
using Types = KX_Token3DManager::TokenTypes;

namespace {

// All three start out empty. Tests fill them with Set, and some leave one empty to see how an
// action treats a reference to nothing.
const Json kVariables = Json::parse(R"([{"name": "A", "type": "object"}, {"name": "B", "type": "object"}, {"name": "C", "type": "object"}])");

class BoardActionsTest : public ActionTests::ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        // The party size decides which nodes are in use: with two players a RequiredPlayersMin of
        // 2 is met and one of 3 is not.
        SetPlayerCount(2);
        MakeHighlightPool(4);
    }
    // Adds a script and lets it start, but does not run its actions yet: the tests bind variables
    // first and then call Go, whose result is the state the machine is in afterwards. A load error
    // fails the test here, before it can look like a wrong action.
    StateMachineComponent* Make(const Json& actions) {
        auto* fsm = ActionTests::AddScript(actions, kVariables);
        Step();
        EXPECT_EQ(_log.Errors(), std::vector<std::string>{});
        return fsm;
    }
    // Builds one action whose target is bound to variable A. On("T", "Node", {{"Animate", false}})
    // gives {"type": "T", "fields": {"Animate": false, "Node": {"var": "A"}}}.
    static Json On(const char* type, const char* targetField, const Json& fields = Json::object()) {
        Json f = fields;
        f[targetField] = {{"var", "A"}};
        return {{"type", type}, {"fields", f}};
    }
    // The name must be one of those in kVariables, because the variable found is used directly.
    // Call it before Go, as the action reads its target when it runs.
    static void Set(StateMachineComponent* fsm, const char* var, SceneObject* value) {
        fsm->Machine()->Variables().FindObject(var)->Value.Reset(value);
    }
    // A game node past its first frame (hidden, as every node starts a mission).
    template <class T = KX_NodeBase>
    T* Node(const char* name, glm::vec3 position = glm::vec3(0.0f)) {
        T* node = MakeNode<T>(name, position);
        Step();
        return node;
    }
    // A node whose machine moves to "Forced" when its interaction is forced.
    KX_NodeBase* ForcedNode(const char* name) {
        SceneObject* o = SceneObject::Create(name);
        // Kept inactive until both components are on it, so the node starts up with its machine
        // already defined.
        o->SetActive(false);
        o->AddComponent<StateMachineComponent>()->SetDefinition(
            Json::parse(R"({"states": [{"name": "Idle", "transitions": [{"event": "QMV/FORCE_INTERACT", "to": "Forced"}]}, {"name": "Forced"}]})"),
            name);
        auto* node = o->AddComponent<KX_NodeBase>();
        o->SetActive(true);
        Step();
        return node;
    }
    static std::string MachineState(KX_NodeBase* node) { return node->Fsm()->Machine()->ActiveStateName(); }
    // Half a second at 1/100 s steps.
    void Seconds(double s) { Step(static_cast<int>(s * 100 + 0.5), 0.01f); }
};

} // namespace

TEST_F(BoardActionsTest, RevealNodeShowsAHiddenNodeUsedAtThisPartySizeAndClearsItsHighlightOnExit) {
    struct Case {
        const char* what;
        bool visibleBefore;
        int minPlayers;
        bool visibleAfter;
    };
    // The last case stays hidden because it needs three players and the party has two.
    for (const Case& c : {Case{"hidden and used", false, 2, true}, Case{"already visible", true, 2, true},
                          Case{"not used with two players", false, 3, false}}) {
        auto* node = Node(c.what);
        node->RequiredPlayersMin = c.minPlayers;
        if (c.visibleBefore) node->Reveal(true, false, true);
        // WaitForFlag with a false flag holds the state after RevealNode has finished. Without it
        // the script would leave at once, and the exit would clear the highlight before the checks
        // could see it.
        auto* fsm = Make(Json::array({On("QRN.KX.Actions.RevealNode", "Node", {{"Highlight", true}, {"Animate", false}}),
                                      {{"type", "QRN.Common.Actions.WaitForFlag"}, {"fields", {{"boolVariable", false}, {"EventToFire", "NEXT"}}}}}));
        Set(fsm, "A", node->ObjectPtr());
        EXPECT_EQ(Go(fsm), "Act");
        EXPECT_EQ(node->IsVisible(), c.visibleAfter) << c.what;
        // One expected value serves both checks: a node that is visible afterwards carries the
        // highlight, even if it was visible before, and a refused node gets none.
        EXPECT_EQ(static_cast<bool>(node->Highlight), c.visibleAfter) << c.what;
        // "NEXT" leaves the state and so runs RevealNode's exit.
        fsm->Machine()->SendEvent("NEXT");
        EXPECT_FALSE(node->Highlight) << c.what << ": the exit clears the highlight";
    }
}

TEST_F(BoardActionsTest, NodeQueriesHidesAndForcedInteractions) {
    auto* node = ForcedNode("Terminal");
    // Nodes start hidden, so the first query needs a reveal to answer yes.
    node->Reveal(true, false, false);
    // This script is kept and run a second time at the end, so the same query is seen to answer
    // both ways.
    auto* visible = Make(On("QRN.KX.Actions.IsNodeVisible", "Node", {{"TrueEvent", "YES"}, {"FalseEvent", "NO"}}));
    Set(visible, "A", node->ObjectPtr());
    EXPECT_EQ(Go(visible), "Yes");

    auto* force = Make(On("QRN.KX.Actions.ForceInteract", "Node"));
    Set(force, "A", node->ObjectPtr());
    EXPECT_EQ(Go(force), "Done");
    // The node's own machine has moved, which shows that the forced interaction reached it as an
    // event.
    EXPECT_EQ(MachineState(node), "Forced");

    auto* hide = Make(On("QRN.KX.Actions.HideNode", "Node", {{"PerformPreHideAnim", false}}));
    Set(hide, "A", node->ObjectPtr());
    EXPECT_EQ(Go(hide), "Done");
    EXPECT_FALSE(node->IsVisible());
    EXPECT_EQ(Go(visible), "No");
}

TEST_F(BoardActionsTest, ForceInteractMultipleDrawsAmongTheEntriesThatHoldANode) {
    KX_NodeBase* first = ForcedNode("First");
    KX_NodeBase* second = ForcedNode("Second");
    // The entries are A, C, B, and C is never set, so the candidates are First and Second in that
    // order.
    auto* fsm = Make(Json{{"type", "QRN.KX.Actions.ForceInteractMultiple"}, {"fields", {{"Nodes", {{{"var", "A"}}, {{"var", "C"}}, {{"var", "B"}}}}}}});
    Set(fsm, "A", first->ObjectPtr());
    Set(fsm, "B", second->ObjectPtr());
    // The draw gives 1. Among the two candidates that is Second; counted over all three entries it
    // would be the empty C. The checks on the two machines below tell these apart.
    TestSupport::ScriptedRandom random({1});
    EXPECT_EQ(Go(fsm), "Done");
    ASSERT_EQ(random.Calls().size(), 1u);
    EXPECT_EQ(random.Calls()[0].max, 2) << "the empty entry is no candidate";
    EXPECT_EQ(MachineState(first), "Idle");
    EXPECT_EQ(MachineState(second), "Forced");

    auto* action = ActionTests::FirstAction<ForceInteractMultiple>(fsm);
    // The reset leaves three entries with no node in them. Validate still complains, so it goes by
    // the nodes held and not by the length of the list.
    action->OnReset();
    EXPECT_EQ(action->Nodes.size(), 3u);
    EXPECT_EQ(action->Validate(), "At least one node is required.");
}

TEST_F(BoardActionsTest, MoveNodeFinishesWhenTheMoveEndsAndAtOnceWithNothingToMoveTo) {
    auto* node = Node("Crate", {1, 1, 0});
    SceneObject* spot = SceneObject::Create("Spot");
    spot->GetTransform().SetPosition({5, 2, 0});
    auto* fsm = Make(On("QRN.KX.Actions.MoveNode", "Node", {{"Position", {{"var", "B"}}}, {"Tween", false}}));
    Set(fsm, "A", node->ObjectPtr());
    Set(fsm, "B", spot);
    // The result is not checked, since the move need not be over in the frame it starts; the two
    // steps let it end and let the action notice.
    Go(fsm);
    Step(2);
    EXPECT_EQ(node->GetTransform().Position(), glm::vec3(5, 2, 0));
    EXPECT_EQ(fsm->Machine()->ActiveStateName(), "Done");

    // No Position object, or an object that is no node: nothing moves and the script goes on.
    auto* nowhere = Make(On("QRN.KX.Actions.MoveNode", "Node"));
    Set(nowhere, "A", node->ObjectPtr());
    EXPECT_EQ(Go(nowhere), "Done");
    // Here the Position is given but A holds a plain object without a node component, so there is
    // nothing the action could move.
    auto* notANode = Make(On("QRN.KX.Actions.MoveNode", "Node", {{"Position", {{"var", "B"}}}}));
    Set(notANode, "A", spot);
    Set(notANode, "B", spot);
    EXPECT_EQ(Go(notANode), "Done");
    // The crate is still where the first script put it.
    EXPECT_EQ(node->GetTransform().Position(), glm::vec3(5, 2, 0));
}

TEST_F(BoardActionsTest, TileActionsPlayTheTileSoundAndRevealTileDoesNotWaitForTheCamera) {
    MakeCameraRig();
    QRN::Common::MapTile* tile = MakeTile("A1", {0, 0}, {4, 2});
    Step();
    // The reveal also starts a camera move of 1.5 s. The script must be done while that move is
    // still running, which the checks below look at without a step in between.
    auto* reveal = Make(On("QRN.KX.Actions.RevealTile", "Tile", {{"FocusCamera", true}}));
    Set(reveal, "A", tile->ObjectPtr());
    EXPECT_EQ(Go(reveal), "Done");
    EXPECT_TRUE(tile->IsVisible());
    EXPECT_TRUE(QRN::Common::CameraController::IsCameraMoving()) << "the 1.5 s move runs on";
    EXPECT_EQ(Played("TileRezzing"), 1u);

    auto* explored = Make(On("QRN.KX.Actions.IsTileExplored", "Tile", {{"TrueEvent", "YES"}, {"FalseEvent", "NO"}}));
    Set(explored, "A", tile->ObjectPtr());
    EXPECT_EQ(Go(explored), "Yes");
    EXPECT_EQ(Played("TileRezzing"), 2u) << "the query plays the tile sound too";

    auto* hide = Make(On("QRN.KX.Actions.HideTile", "Tile"));
    Set(hide, "A", tile->ObjectPtr());
    // The tile takes a while to disappear, so visibility is checked only after the steps that
    // follow, and the kept query script is run again after that.
    Go(hide);
    Step(120);
    EXPECT_FALSE(tile->IsVisible());
    EXPECT_EQ(Go(explored), "No");
}

TEST_F(BoardActionsTest, IsTileExploredWithoutATileAnswersFalseOrWaits) {
    // Variable A is not set in this test, so both scripts ask about no tile at all.
    auto* answers = Make(On("QRN.KX.Actions.IsTileExplored", "Tile", {{"TrueEvent", "YES"}, {"FalseEvent", "NO"}}));
    EXPECT_EQ(Go(answers), "No");
    // With no FalseEvent there is nothing to send for the answer "no", so the action stays
    // unfinished and holds its state.
    auto* hangs = Make(On("QRN.KX.Actions.IsTileExplored", "Tile", {{"TrueEvent", "YES"}}));
    EXPECT_EQ(Go(hangs), "Act");
    // More frames make sure that it stays there and is not merely late.
    Step(10);
    EXPECT_EQ(hangs->Machine()->ActiveStateName(), "Act") << "kept on purpose: the state waits for another event";
    EXPECT_TRUE(_log.Contains("No FalseEvent to default to. Hanging..."));
    // The sound belongs to a tile, so without one neither query plays it.
    EXPECT_EQ(Played("TileRezzing"), 0u);
}

TEST_F(BoardActionsTest, HideAllHidesTheTilesAndNodesItIsToldTo) {
    KX_Mission* mission = MakeMission();
    QRN::Common::MapTile* tile = MakeTile("A1", {0, 0}, {2, 2});
    // What counts as the mission's board is decided by parentage: the tile and one node are put
    // under the mission, the other node is left outside.
    tile->ObjectPtr()->SetParent(mission->ObjectPtr());
    auto* node = Node("Door");
    node->ObjectPtr()->SetParent(mission->ObjectPtr());
    auto* outside = Node("Elsewhere");
    tile->Reveal(false);
    node->Reveal(true, false, false);
    outside->Reveal(true, false, false);
    // Nodes is off, so only the tile may go; the node serves as the control for this half of the
    // test.
    Go(Make(Json{{"type", "QRN.KX.Actions.HideAll"}, {"fields", {{"Nodes", false}, {"Tiles", true}}}}));
    Step(120);
    EXPECT_FALSE(tile->IsVisible());
    EXPECT_TRUE(node->IsVisible());
    // Without fields the defaults apply, and they include the nodes. The node is hidden by the
    // time Go returns, so no further steps are needed.
    Go(Make(Json{{"type", "QRN.KX.Actions.HideAll"}}));
    EXPECT_FALSE(node->IsVisible());
    EXPECT_TRUE(outside->IsVisible()) << "only the mission's own board";
}

TEST_F(BoardActionsTest, HighlightZonesShowHideAndTakeANewColour) {
    SceneObject* area = SceneObject::Create("Area");
    auto* zone = area->AddComponent<KX_HighlightZone>();
    auto* left = Node<KX_NodeHighlightZone>("Left");
    auto* right = Node<KX_NodeHighlightZone>("Right");
    for (KX_NodeHighlightZone* part : {left, right}) {
        part->ObjectPtr()->SetParent(area);
        // The new colour is read back from this tween, so each part needs one before the paint
        // script runs.
        part->ObjectPtr()->AddComponent<Platform::TweenColor>();
    }
    zone->Highlights = {Platform::Ref<KX_NodeHighlightZone>(left), Platform::Ref<KX_NodeHighlightZone>(right)};
    auto* show = Make(Json{{"type", "QRN.KX.Actions.RevealHighlightZone"}, {"fields", {{"Highlight", true}, {"Animate", false}}}});
    // The zone is set on the action itself and not through a variable, so it has to be in place
    // before Go.
    ActionTests::FirstAction<RevealHighlightZone>(show)->HighlightZone.Reset(zone);
    EXPECT_EQ(Go(show), "Done");
    EXPECT_TRUE(left->IsVisible() && right->IsVisible());
    EXPECT_FALSE(left->Highlight) << "zones show without a marker";

    auto* paint = Make(Json{{"type", "QRN.KX.Actions.EditHighlightZoneColor"}, {"fields", {{"NewColor", {{"r", 1.0}, {"g", 0.0}, {"b", 0.0}, {"a", 1.0}}}}}});
    ActionTests::FirstAction<EditHighlightZoneColor>(paint)->HighlightZone.Reset(zone);
    EXPECT_EQ(Go(paint), "Done");
    for (KX_NodeHighlightZone* part : {left, right}) {
        auto* tween = part->GetComponent<Platform::TweenColor>();
        // Only red, green and blue come from NewColor. Its alpha of 1.0 is not used: the tween
        // keeps running between the zone's own two alpha values.
        EXPECT_EQ(tween->from, Platform::Color(1, 0, 0, KX_NodeHighlightZone::kColorAlphaFrom));
        EXPECT_EQ(tween->to, Platform::Color(1, 0, 0, KX_NodeHighlightZone::kColorAlphaTo));
    }

    auto* hide = Make(Json{{"type", "QRN.KX.Actions.RevealHighlightZone"}, {"fields", {{"Highlight", false}, {"Animate", false}}}});
    ActionTests::FirstAction<RevealHighlightZone>(hide)->HighlightZone.Reset(zone);
    Go(hide);
    EXPECT_FALSE(left->IsVisible() || right->IsVisible());
}

// White tokens fade through the pool's one transparent material, so every white token that wears
// it fades with the last one told to: kept as it is, on purpose.
TEST_F(BoardActionsTest, SetNodeTransparencyFadesTheSharedWhiteMaterialAndRestoresTheOpaqueOne) {
    // The materials are told apart by pointer, so two plain ones are enough.
    auto white = std::make_shared<Platform::Material>();
    auto clear = std::make_shared<Platform::Material>();
    SceneObject* managerObject = SceneObject::Create("Tokens3D");
    auto* manager = managerObject->AddComponent<KX_Token3DManager>();
    SceneObject* poolObject = SceneObject::Create("Doors", managerObject);
    // The pool stays inactive until its template, size and materials are set, so it starts up with
    // all of them in place.
    poolObject->SetActive(false);
    auto* copies = poolObject->AddComponent<QRN::Common::TemplatePool>();
    copies->Template = Rt().GetResources().TryLoad<Platform::TemplateAsset>("Tokens/Door");
    // One copy for each of the two doors.
    copies->Size = 2;
    auto* pool = poolObject->AddComponent<KX_Token3DPool>();
    pool->Pool.Reset(copies);
    pool->WhiteMaterial = white;
    pool->WhiteMaterialsTrans = clear;
    poolObject->SetActive(true);
    manager->PoolDoors.Reset(pool);
    // The tokens reach the pool through the controller, so this comes before any door is revealed.
    Controller()->Tokens3DManager.Reset(manager);

    std::vector<KX_NodeToken*> doors;
    for (const char* name : {"DoorA", "DoorB"}) {
        auto* door = Node<KX_NodeToken>(name);
        door->Use3DToken = true;
        door->Token3DType = Types::Door_White;
        // Scripts the random draw of the reveal as 0. It lives only for this pass of the loop, so
        // each door gets a fresh one.
        TestSupport::ScriptedRandom noDelay{0.0};
        door->Reveal(true);
        doors.push_back(door);
    }
    // Gives the tokens time to appear; material() below uses Token3D without a check of its own.
    Seconds(0.7);
    ASSERT_TRUE(doors[0]->Token3D() && doors[1]->Token3D());
    auto material = [](KX_NodeToken* door) { return door->Token3D()->GetComponent<Platform::MeshRenderer>()->SharedMaterial(); };
    // Runs the action in a new script each time and returns as soon as it is done. The fade goes
    // on afterwards, so the callers step the time themselves.
    auto fade = [&](KX_NodeToken* door, bool transparent) {
        auto* fsm = Make(On("QRN.KX.Actions.SetNodeTransparency", "Node", {{"IsTransparent", transparent}}));
        Set(fsm, "A", door->ObjectPtr());
        EXPECT_EQ(Go(fsm), "Done") << "the fade runs on after the action";
    };

    fade(doors[0], true);
    EXPECT_EQ(material(doors[0]), clear);
    // The other door keeps the opaque material: the swap is made per token, only the material
    // swapped in is shared.
    EXPECT_EQ(material(doors[1]), white);
    EXPECT_FLOAT_EQ(clear->GetFloat("_AlphaSlider"), 1.0f) << "the first frame starts from full";
    Seconds(0.25);
    // Half of a fade of 0.5 s from 1 to 0.1: 1 - 0.9 * 0.5 = 0.55. The tolerance covers about one
    // frame either way.
    EXPECT_NEAR(clear->GetFloat("_AlphaSlider"), 0.55f, 0.03f);
    Seconds(0.3);
    // 0.55 s have passed, more than the fade takes, so the value must stop at 0.1 and not run on.
    EXPECT_FLOAT_EQ(clear->GetFloat("_AlphaSlider"), 0.1f);

    // Both doors now wear the same material. Fading the first one in raises that material from 0.1
    // to 1, so the second door looks opaque again although nobody told it to.
    fade(doors[1], true);
    Seconds(0.6);
    fade(doors[0], false);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(clear->GetFloat("_AlphaSlider"), 1.0f);
    EXPECT_EQ(material(doors[0]), white) << "faded in, the opaque material returns";
    EXPECT_EQ(material(doors[1]), clear) << "still on the shared material, which is at full alpha again";
}

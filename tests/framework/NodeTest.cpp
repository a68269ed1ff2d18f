/*
 * Covers the life of a board node: hidden at first, popped in by a scale tween on Reveal, shrunk
 * on Hide, and moved by shrinking, changing place and popping in again. Sprite, collider, pooled
 * highlight, 3D token and child state machine follow these calls. Tests that need time to pass
 * step frames, mostly of 0.025 s, and then read the node's state. A recording subclass counts the
 * hooks, while the shared fixture supplies the nodes, the highlight pool and the boot object that
 * holds the input delay.
 */
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "platform/fsm/Fsm.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/system/Json.h"
#include "platform/widgets/Tweens.h"

using namespace QRN::Common;
using Platform::SceneObject;

namespace {

// Records the hooks a game node fills in.
class RecordingNode : public Node {
    PLATFORM_TYPE_NAME("QRN.Tests.RecordingNode")
public:
    int reveals = 0;
    int hides = 0;
    int tokenHides = 0;
    std::vector<bool> dropIns;
    // The answer Reveal3DToken gives; set to false, it makes the node fall back on its sprite.
    bool showsToken = true;
    void OnReveal() override { ++reveals; }
    void OnHide() override { ++hides; }
    // Logs each call's dropIn before anything else, then creates a token only when none is held,
    // so repeated calls do not pile up tokens under the node. The returned value tells the node
    // whether a token stands in for its sprite.
    bool Reveal3DToken(bool dropIn) override {
        dropIns.push_back(dropIn);
        if (showsToken && !_token3D.Get()) _token3D.Reset(SceneObject::Create("Token", ObjectPtr()));
        return showsToken;
    }
    // Opens the node's list of additional renderers to the tests, so that a second sprite can be
    // switched along with the main one.
    void AddExtra(Platform::SpriteRenderer* r) { _additionalRenderers.emplace_back(r); }
    void Hide3DToken() override {
        ++tokenHides;
        // With the reference emptied, the next reveal creates a new token instead of reusing this
        // one.
        _token3D.Reset();
    }
};

class NodeTest : public BoardTests::BoardTest {};

} // namespace

TEST_F(NodeTest, StartsHiddenWithRendererAndColliderOff) {
    Node* node = MakeNode("Door");
    EXPECT_FALSE(node->IsVisible());
    EXPECT_FALSE(node->HasBeenRevealed());
    EXPECT_FALSE(node->Renderer()->Enabled());
    EXPECT_FALSE(node->GetComponent<Platform::BoxCollider>()->Enabled());
}

TEST_F(NodeTest, ShowCurveOvershootsAndSettles) {
    const auto& curve = Node::ShowCurve();
    // The curve is -3t^3 + 3t^2 + t. It starts at 0 and ends at 1, but at 0.8 it gives -1.536 +
    // 1.92 + 0.8 = 1.184, which is the overshoot.
    for (float t : {0.0f, 0.3f, 0.8f, 1.0f}) EXPECT_NEAR(curve.Evaluate(t), -3 * t * t * t + 3 * t * t + t, 1e-4f) << t;
    EXPECT_NEAR(curve.Evaluate(0.8f), 1.384f - 0.2f, 1e-3f);
}

TEST_F(NodeTest, RevealTwicePopsOnceAndEndsAtFullScale) {
    auto* node = MakeNode<RecordingNode>("Crate");
    node->Reveal(true);
    EXPECT_TRUE(node->IsTweening());
    // 0.25 s in, the pop is under way but not finished, which the ignored reveal below depends on.
    Step(10, 0.025f);
    const float factor = node->ShowTween()->Factor();
    EXPECT_GT(factor, 0.0f);
    node->Reveal(true); // ignored while popping in
    EXPECT_EQ(node->ShowTween()->Factor(), factor);
    float largest = 0.0f;
    // Watches the scale frame by frame for one second, because the overshoot is gone again by the
    // time the tween ends. The curve peaks at about 1.18, so 1.1 leaves room for frames that miss
    // the peak.
    for (int i = 0; i < 40; ++i) {
        Step(1, 0.025f);
        largest = std::max(largest, node->GetTransform().LocalScale().x);
    }
    EXPECT_GT(largest, 1.1f); // it overshot
    EXPECT_FALSE(node->IsTweening());
    // On a node that is already shown, a reveal starts no new pop and does not call OnReveal
    // again, so the count stays at 1.
    node->Reveal(true);
    EXPECT_FALSE(node->IsTweening());
    EXPECT_EQ(node->reveals, 1);
    EXPECT_EQ(node->GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_TRUE(node->Renderer()->Enabled());
    EXPECT_TRUE(node->GetComponent<Platform::BoxCollider>()->Enabled());
}

TEST_F(NodeTest, UnanimatedRevealWithoutHighlightNotifiesOnlyWhenAsked) {
    TemplatePool* pool = MakeHighlightPool(2);
    for (bool notify : {false, true}) {
        auto* node = MakeNode<RecordingNode>(notify ? "Loud" : "Quiet");
        // The first argument decides whether OnReveal is called. The node is at full scale with
        // sprite and collider on before any frame is stepped.
        node->Reveal(notify, false, false);
        EXPECT_EQ(node->reveals, notify ? 1 : 0);
        EXPECT_FALSE(node->IsTweening());
        EXPECT_EQ(node->GetTransform().LocalScale(), glm::vec3(1.0f));
        EXPECT_TRUE(node->Renderer()->Enabled());
        EXPECT_TRUE(node->GetComponent<Platform::BoxCollider>()->Enabled());
        EXPECT_EQ(node->Highlight.Get(), nullptr);
    }
    // Count tells how many markers are handed out, not how many are free: the pool was made for 2
    // and none was taken.
    EXPECT_EQ(pool->Count(), 0);
}

TEST_F(NodeTest, HighlightComesFromThePoolAndGoesBackOnHide) {
    // Room for a single marker, so the second node's reveal finds the pool empty.
    TemplatePool* pool = MakeHighlightPool(1);
    Node* first = MakeNode("First", {3, 4, 0});
    Node* second = MakeNode("Second");
    first->Reveal(true);
    GameViewHighlight* marker = first->Highlight.Get();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->GetTransform().Position(), glm::vec3(3, 4, 0));
    EXPECT_TRUE(marker->MainHighlight->ActiveSelf());
    EXPECT_FALSE(marker->Circle->ActiveSelf());
    second->Reveal(true); // the pool ran dry: no marker, still shown
    EXPECT_EQ(second->Highlight.Get(), nullptr);
    EXPECT_TRUE(second->IsVisible());
    // Hiding both clears the node's reference and returns the marker, which takes the pool's count
    // back to 0.
    first->Hide(false);
    EXPECT_EQ(first->Highlight.Get(), nullptr);
    EXPECT_EQ(pool->Count(), 0);
}

TEST_F(NodeTest, TokenDropsInOnlyOnTheFirstReveal) {
    auto* node = MakeNode<RecordingNode>("Figure");
    node->Use3DToken = true;
    node->Reveal(true);
    EXPECT_FALSE(node->Renderer()->Enabled()); // the token shows instead of the sprite
    node->Hide(false);
    EXPECT_EQ(node->tokenHides, 1);
    node->Reveal(true);
    // dropIn is true for the first reveal only; coming back after a hide, the token is simply
    // shown.
    EXPECT_EQ(node->dropIns, (std::vector<bool>{true, false}));
    // Changed before the hide and reveal that follow, since the node learns from Reveal3DToken's
    // answer whether it has to show its sprite.
    node->showsToken = false;
    node->Hide(false);
    node->Reveal(true);
    EXPECT_TRUE(node->Renderer()->Enabled()); // no token shown: the sprite stands in
}

TEST_F(NodeTest, UnanimatedHideSwitchesEverySpriteOffAtOnce) {
    SceneObject* extra = SceneObject::Create("Glow");
    auto* glow = extra->AddComponent<Platform::SpriteRenderer>();
    auto* node = MakeNode<RecordingNode>("Terminal");
    extra->SetParent(node->ObjectPtr());
    node->AddExtra(glow);
    node->Reveal(true);
    // One second lets the pop finish, so the hide below acts on a node at rest.
    Step(40, 0.025f);
    EXPECT_TRUE(glow->Enabled());
    // No frame follows, so both sprites and the collider have to be off when the call returns.
    node->Hide(false);
    EXPECT_FALSE(node->Renderer()->Enabled());
    EXPECT_FALSE(glow->Enabled());
    EXPECT_FALSE(node->GetComponent<Platform::BoxCollider>()->Enabled());
    EXPECT_EQ(node->hides, 1);
}

TEST_F(NodeTest, RevealDuringHideRestartsForwardFromTheStart) {
    Node* node = MakeNode("Zone");
    node->Reveal(true);
    Step(40, 0.025f);
    node->Hide(true);
    // 0.1 s into the shrinking, with the tween still running in reverse.
    Step(4, 0.025f);
    EXPECT_EQ(node->ShowTween()->Direction(), Platform::TweenDirection::Reverse);
    // The tween does not turn round from its current scale: it jumps back to factor 0 and plays
    // forward from there.
    node->Reveal(true);
    EXPECT_EQ(node->ShowTween()->Direction(), Platform::TweenDirection::Forward);
    EXPECT_LT(node->ShowTween()->Factor(), 0.01f);
    EXPECT_TRUE(node->IsVisible());
}

TEST_F(NodeTest, RaiseEventNeedsAMachine) {
    Node* node = MakeNode("Plain");
    // Without a state machine the event goes nowhere, and the node must not start waiting for an
    // answer that cannot come.
    node->RaiseEvent("OPEN");
    EXPECT_FALSE(node->IsProcessing());
    EXPECT_EQ(node->ProcessingState(), 0);
}

TEST_F(NodeTest, RaisedEventsReachTheChildMachineAndAreAwaited) {
    SceneObject* o = SceneObject::Create("Door");
    // The parent stays off until the child, its machine and the node are all in place; once it is
    // switched on, the node has the child's machine as its Fsm.
    o->SetActive(false);
    SceneObject* logic = SceneObject::Create("Logic", o);
    logic->SetActive(false); // the machine's object wakes with the node's reveal
    auto* machine = logic->AddComponent<Platform::StateMachineComponent>();
    machine->SetDefinition(Platform::Json::parse(R"({"states": [{"name": "Closed", "transitions": [{"event": "OPEN", "to": "Open"}]},
        {"name": "Open"}]})"), "door");
    auto* node = o->AddComponent<Node>();
    o->SetActive(true);
    EXPECT_EQ(node->Fsm(), machine);
    // Revealing the node also switches the child object on, and with it the machine.
    node->Reveal(false, false, false);
    EXPECT_TRUE(logic->ActiveSelf());
    Step();
    // The event takes the machine from Closed to Open and marks the node as processing. The node
    // stays so until the state is set back to 0, even though the transition itself is already
    // over.
    node->RaiseEvent("OPEN");
    EXPECT_EQ(machine->Machine()->ActiveStateName(), "Open");
    EXPECT_TRUE(node->IsProcessing());
    node->SetProcessingState(0); // the script reports it is done
    EXPECT_FALSE(node->IsProcessing());
}

TEST_F(NodeTest, AnimatedMoveRaisesTheInputDelayAndCallsBackAfterBothHalves) {
    Node* node = MakeNode("Token");
    node->Reveal(false, false, false);
    int calls = 0;
    node->MoveTo({5, 6, 0}, true, [&] { ++calls; });
    // The delay is raised as soon as the move starts, before any frame is stepped.
    EXPECT_FLOAT_EQ(boot->InputDelay(), 0.5f);
    Step(30, 0.025f); // 0.75 s: shrunk away, moved, popping in again
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(node->GetTransform().Position(), glm::vec3(5, 6, 0));
    EXPECT_TRUE(node->IsTweening());
    // 50 frames, or 1.25 s in all, cover both halves. The callback waits for the second pop to
    // end, not for the change of position.
    Step(20, 0.025f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_TRUE(node->IsVisible());
}

TEST_F(NodeTest, UnanimatedMoveHappensAtOnce) {
    Node* node = MakeNode("Token");
    int calls = 0;
    // Position and callback are both dealt with inside the call, so code after it may rely on
    // either, and the input delay stays at 0.
    node->MoveTo({1, 2, 0}, false, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->GetTransform().Position(), glm::vec3(1, 2, 0));
    EXPECT_EQ(boot->InputDelay(), 0.0f);
}

TEST_F(NodeTest, TweenColorKeepsEachEndsAlpha) {
    Node* node = MakeNode("Tinted");
    auto* tint = node->ObjectPtr()->AddComponent<Platform::TweenColor>();
    tint->from = Platform::Color(1, 1, 1, 0.4f);
    tint->to = Platform::Color(1, 1, 1, 1);
    // Only red, green and blue are taken from the new colour. The start keeps its alpha of 0.4 and
    // the end its 1, so a tween that also fades still does.
    node->SetTweenColor(Platform::Color(1, 0, 0, 1));
    EXPECT_EQ(tint->from, Platform::Color(1, 0, 0, 0.4f));
    EXPECT_EQ(tint->to, Platform::Color(1, 0, 0, 1));
}

TEST_F(NodeTest, ColliderFitsTheSprite) {
    Node* node = MakeNode("Sized");
    node->Renderer()->SetSprite(SpriteOfSize(2.0f));
    // The collider is fitted to the sprite by this call: a sprite 2 units wide and high gives a
    // box of 2 by 2 centred on the node.
    node->ResizeCollider();
    auto* box = node->GetComponent<Platform::BoxCollider>();
    EXPECT_EQ(box->Center(), glm::vec3(0.0f));
    EXPECT_NEAR(box->Size().x, 2.0f, 1e-5f);
    EXPECT_NEAR(box->Size().y, 2.0f, 1e-5f);
}

// A callback must come exactly once even when no frames are left to drive the move, or a caller
// waiting for it would wait forever. Both cases also have to leave the node at its target.
TEST_F(NodeTest, AMoveCutOrAskedForWhileTheNodeIsOffCallsBackOnceWithTheNodeInPlace) {
    struct Case {
        const char* name;
        bool offBeforeTheMove;
    };
    for (const Case c : {Case{"switched off mid-move", false}, Case{"asked for while off", true}}) {
        Node* node = MakeNode(c.name);
        node->Reveal(false, false, false);
        int calls = 0;
        if (c.offBeforeTheMove) node->Object().SetActive(false);
        node->MoveTo({5, 6, 0}, true, [&] { ++calls; });
        Step(4, 0.025f);
        // In the first case this cuts the move off after 0.1 s. In the second the node is already
        // off and the call changes nothing.
        node->Object().SetActive(false);
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_FALSE(node->IsMoving()) << c.name;
        EXPECT_EQ(node->GetTransform().Position(), glm::vec3(5, 6, 0)) << c.name;
        node->Object().SetActive(true);
        // 1.5 s is longer than a whole move takes, so a leftover of the old one would show up as a
        // second call.
        Step(60, 0.025f);
        EXPECT_EQ(calls, 1) << c.name << ": answered once";
    }

    // A move that replaces a running one answers the first at once.
    Node* node = MakeNode("Replaced");
    node->Reveal(false, false, false);
    std::vector<std::string> calls;
    node->MoveTo({1, 0, 0}, true, [&] { calls.push_back("first"); });
    Step(4, 0.025f);
    // The first callback runs inside this call, before the second move has got anywhere; the
    // second one comes only when its own move ends.
    node->MoveTo({2, 0, 0}, true, [&] { calls.push_back("second"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    Step(60, 0.025f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(node->GetTransform().Position(), glm::vec3(2, 0, 0));
}

/*
 * Checks how touches and the mouse become node clicks, pans, flings, zooms and orbits of the board
 * camera, and how the pulling spring moves and stops. The touch fixture builds a camera rig, a
 * crate that counts its clicks and a menu page whose reset button counts resets. Tests either
 * inject input and step frames, so that it travels the whole way from the input layer, or call
 * Press, Drag and OnScroll directly to leave that layer out. Results are read from the focus
 * transform, the zoom percentage and the counters. The mouse fixture reuses this setup with a
 * revealed tile.
 */
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "ingame/KX_UI_Game.h"
#include "framework/SpringPositionNew.h"
#include "platform/input/Input.h"
#include "platform/system/Application.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/WidgetCollider.h"

using namespace QRN::Common;
using Platform::Input;

namespace {

// Counts the hidings of the reset-camera button.
class ResetLog : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Tests.ResetLog")
public:
    // Null until SetUp assigns it, which can only happen once AddComponent has returned the log;
    // OnDisable checks for that.
    int* resets = nullptr;
    void OnDisable() override {
        if (resets) ++*resets;
    }
};

// The override takes the place of Node's own reaction to a click, so a tap that arrives does
// nothing but raise the count.
class ClickCounter : public Node {
    PLATFORM_TYPE_NAME("QRN.Tests.ClickCounter")
public:
    int clicks = 0;
    void OnNodeClicked() override { ++clicks; }
};

// A portrait phone: 1080 pixels wide, so a tap may move less than 21.6 pixels.
class BoardTouchTest : public BoardTests::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        Platform::Device::SetScreenSize(1080, 1920);
        camera = MakeCameraRig(true);
        // MakeNode puts the crate at the origin, where the focus also stands, so a tap at the
        // screen's centre hits it unless a test hides it, covers it or blocks input.
        node = MakeNode<ClickCounter>("Crate");
        node->Reveal(false, false, false);
        // The menu page's reset-camera button shows; each hiding is a reset.
        auto* hub = Platform::SceneObject::Create("KX_UI_Game")->AddComponent<QRN::KX::KX_UI_Game>();
        auto* page = Platform::SceneObject::Create("MenuPage", &hub->Object())->AddComponent<QRN::KX::KX_MenuPageController>();
        hub->MenuPage.Reset(page);
        page->ButtonResetCamera.Reset(Platform::SceneObject::Create("ButtonResetCamera", &page->Object()));
        page->ButtonResetCamera->AddComponent<ResetLog>()->resets = &resets;
        Step(1);
    }
    // A one-finger touch from `from` to `to`, began and ended on consecutive frames.
    void Touch(glm::vec2 from, glm::vec2 to) {
        // Both events are injected before any frame runs. The three frames take in the began
        // frame, the ended frame and one to spare, so callers can check the clicks straight away.
        Input::InjectTouchBegan(0, from);
        Input::InjectTouchEnded(0, to);
        Step(3);
    }
    Platform::Transform& Focus() { return *CameraController::FocalPoint(); }
    // Four quick drags over a large tile, then the finger lifts: the view keeps its momentum.
    void Fling() {
        // One finger pans only over a revealed tile. This one reaches 50 units from the origin
        // each way, which leaves the glide room.
        MakeTile("A", {-50, -50}, {50, 50})->Reveal(true);
        Focus().SetLocalEulerAngles({-30, 0, 0});
        touch->Press(true);
        // The first drag of a press is swallowed, so three of these four move the view. No frame
        // runs between press and lift; the glide plays out in the frames the caller steps
        // afterwards.
        for (int i = 0; i < 4; ++i) touch->Drag({0, 200});
        touch->Press(false);
    }

    static constexpr glm::vec2 kCentre{540.0f, 960.0f};
    CameraController* camera = nullptr;
    ClickCounter* node = nullptr;
    int resets = 0;
};

} // namespace

TEST_F(BoardTouchTest, ATapMovesLessThanAFiftiethOfTheScreenWidth) {
    // 1080 / 50 = 21.6 pixels. The first touch moves 10 + 11 = 21 pixels and clicks; the second
    // moves 22 and must leave the count at 1. Both straddle the centre, so only the distance
    // decides.
    EXPECT_FLOAT_EQ(touch->ClickThreshold(), 21.6f);
    Touch(kCentre - glm::vec2(10, 0), kCentre + glm::vec2(11, 0));
    EXPECT_EQ(node->clicks, 1);
    Touch(kCentre - glm::vec2(11, 0), kCentre + glm::vec2(11, 0));
    EXPECT_EQ(node->clicks, 1);
}

// The tap ray reaches 50 units from the camera (10 in front of the focus) and sees only the node layer.
TEST_F(BoardTouchTest, TheTapRayIsShortAndSeesOnlyTheNodeLayer) {
    struct Case {
        float depth;
        int layer;
        bool clicked;
    };
    // The crate at the origin would stop the ray before it reached the nodes placed behind it.
    node->Hide(false);
    // The camera stands at z -10, so depth 35 is 45 units away and within reach, while 45 is 55
    // units away and beyond it. The last case is near enough but on the wrong layer.
    for (Case c : {Case{35, 8, true}, Case{45, 8, false}, Case{35, 0, false}}) {
        ClickCounter* behind = MakeNode<ClickCounter>("Behind", {0, 0, c.depth});
        behind->Object().SetLayer(c.layer);
        behind->Reveal(false, false, false);
        Touch(kCentre, kCentre);
        EXPECT_EQ(behind->clicks, c.clicked ? 1 : 0) << c.depth << " " << c.layer;
        // Takes this node out of the ray's way, since the nodes of earlier cases stay in the
        // scene.
        behind->Hide(false);
    }
}

// Pausing the game (time scale 0) must not freeze the fling: the momentum runs on real time.
TEST_F(BoardTouchTest, AFlingGlidesOnRealTimeWhileTheGameIsPaused) {
    Fling();
    Platform::Time::SetTimeScale(0.0f);
    // Taken after the lift and before any frame, so whatever is gained beyond it comes from
    // momentum and not from the drags.
    const float released = Focus().Position().y;
    Step(5);
    EXPECT_GT(Focus().Position().y, released);
    Platform::Time::SetTimeScale(1.0f);
}

TEST_F(BoardTouchTest, TapsMissHiddenNodesAndNeedInput) {
    touch->InputEnabled = false;
    Touch(kCentre, kCentre);
    EXPECT_EQ(node->clicks, 0);
    // With input back on, the hidden crate is the only reason left for the second tap to miss.
    touch->InputEnabled = true;
    node->Hide(false); // its collider is off
    Touch(kCentre, kCentre);
    EXPECT_EQ(node->clicks, 0);
}

TEST_F(BoardTouchTest, ATapWhileTheCameraMovesClicksNothing) {
    // Moving to where the focus already stands keeps the crate under the finger, so the running
    // move alone must be what blocks the tap.
    CameraController::MoveCameraTo(Focus().Position(), 1.0f);
    ASSERT_TRUE(CameraController::IsCameraMoving());
    Touch(kCentre, kCentre);
    EXPECT_EQ(node->clicks, 0);
    Step(30);
    Touch(kCentre, kCentre);
    EXPECT_EQ(node->clicks, 1);
}

TEST_F(BoardTouchTest, ATapOnAWidgetClicksNoNode) {
    Platform::SceneObject* button = Platform::SceneObject::Create("Button", root);
    button->AddComponent<Platform::Widget>()->SetDimensions(300, 300);
    button->AddComponent<Platform::WidgetCollider>();
    Touch(kCentre, kCentre);
    EXPECT_EQ(node->clicks, 0);
}

TEST_F(BoardTouchTest, TwoFingersHeldStillResetTheOrbitOnce) {
    // A quarter turn away from the default, so that the reset has something to undo.
    Focus().SetLocalEulerAngles({0, 0, 90});
    Input::InjectTouchBegan(0, {300, 900});
    Input::InjectTouchBegan(1, {700, 900});
    Step(1);
    EXPECT_TRUE(touch->IsHoldingTwoFingers());
    // Three seconds cover the hold and the turn back. The fingers stay down throughout, so a count
    // of 1 also shows that holding on does not start a second reset.
    Step(300, 0.01f); // three seconds
    EXPECT_EQ(resets, 1);
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
    // of 0.99999 allows about half a degree of difference.
    EXPECT_GT(std::fabs(glm::dot(Focus().LocalRotation(), camera->RotationDefault())), 0.99999f);
}

TEST_F(BoardTouchTest, MovingAFingerTwoPixelsCancelsTheHold) {
    Focus().SetLocalEulerAngles({0, 0, 90});
    Input::InjectTouchBegan(0, {300, 900});
    Input::InjectTouchBegan(1, {700, 900});
    // Half a second of holding, not yet enough for a reset; the two-pixel move has to come before
    // the hold completes.
    Step(50, 0.01f);
    Input::InjectTouchMoved(1, {702, 900});
    Step(1, 0.01f);
    EXPECT_FALSE(touch->IsHoldingTwoFingers());
    Step(90, 0.01f); // past where the first hold would have reset
    EXPECT_EQ(resets, 0);
}

TEST_F(BoardTouchTest, DragsNeedARevealedTileAndSkipTheFirstEvent) {
    Focus().SetLocalEulerAngles({-30, 0, 0});
    touch->Press(true);
    touch->Drag({0, 100});
    touch->Drag({0, 100});
    EXPECT_EQ(Focus().Position(), glm::vec3(0.0f)); // no tile: the board ignores one finger
    MakeTile("A", {-20, -20}, {20, 20})->Reveal(true);
    // A new press starts the count of drags again, so the next event is swallowed even though two
    // drags came before it.
    touch->Press(true);
    touch->Drag({0, 100});
    EXPECT_EQ(Focus().Position(), glm::vec3(0.0f)); // the first drag of a press is swallowed
    touch->Drag({0, 100});
    EXPECT_GT(Focus().Position().y, 0.0f);
}

TEST_F(BoardTouchTest, AFlingGlidesUntilAFingerPresses) {
    Fling();
    const float released = Focus().Position().y;
    Step(5);
    const float glided = Focus().Position().y;
    EXPECT_GT(glided, released);
    touch->Press(true);
    Step(5);
    // Exact equality on purpose: the press must stop the glide at once, without one more frame of
    // movement.
    EXPECT_EQ(Focus().Position().y, glided);
}

TEST_F(BoardTouchTest, SpreadingTwoFingersZoomsIn) {
    Input::InjectTouchBegan(0, {400, 960});
    Input::InjectTouchBegan(1, {680, 960});
    Step(2);
    // The fingers start 280 pixels apart and each round moves them 40 further apart across the
    // screen, to 480. The frames after the loop let the zoom follow.
    for (int i = 1; i <= 5; ++i) {
        Input::InjectTouchMoved(0, {400.0f - 20.0f * i, 960.0f - 5.0f * i});
        Input::InjectTouchMoved(1, {680.0f + 20.0f * i, 960.0f + 5.0f * i});
        Step(1);
    }
    Step(20);
    EXPECT_GT(CameraController::GetZoomPercentage(), 0.0f);
}

// Two fingers on a line through the centre, turned by `degrees` in one frame.
TEST_F(BoardTouchTest, ATwistOrbitsOnlyBeyondTheThreshold) {
    struct Case {
        float degrees;
        bool orbits;
    };
    // Each case uses a fresh pair of finger ids, 0 and 1 and then 2 and 3, and lifts them before
    // the next begins.
    int finger = 0;
    for (Case c : {Case{1.5f, false}, Case{3.0f, true}}) {
        Focus().SetLocalRotation(glm::quat(1, 0, 0, 0));
        const glm::vec2 arm(200.0f, 0.0f);
        Input::InjectTouchBegan(finger, kCentre - arm);
        Input::InjectTouchBegan(finger + 1, kCentre + arm);
        Step(2);
        const float r = glm::radians(c.degrees);
        // Both fingers stay 200 pixels from the centre, so their distance does not change and the
        // gesture is a pure twist.
        const glm::vec2 turned = 200.0f * glm::vec2(std::cos(r), std::sin(r));
        Input::InjectTouchMoved(finger, kCentre - turned);
        Input::InjectTouchMoved(finger + 1, kCentre + turned);
        Step(1);
        const float z = Focus().LocalEulerAngles().z;
        // Folds the angle to its size: 359.95 becomes 0.05. The direction of the turn is therefore
        // not checked. For a 3 degree twist the expected size is 3 / 60 = 0.05 degrees.
        const float turnedBy = z > 180.0f ? 360.0f - z : z;
        if (c.orbits)
            EXPECT_NEAR(turnedBy, c.degrees / 60.0f, 1e-3f); // scaled by the frame's game time
        else
            EXPECT_LT(turnedBy, 1e-4f);
        Input::InjectTouchEnded(finger, kCentre - turned);
        Input::InjectTouchEnded(finger + 1, kCentre + turned);
        Step(2);
        finger += 2;
    }
}

TEST_F(BoardTouchTest, TheWheelZooms) {
    drag->OnScroll(1.0f);
    Step(30);
    EXPECT_GT(CameraController::GetZoomPercentage(), 0.0f);
}

using SpringPositionNewTest = BoardTests::BoardTest;

TEST_F(SpringPositionNewTest, StopsCloseToTheTargetWithoutSnapping) {
    Platform::SceneObject* o = Platform::SceneObject::Create("Pulled");
    SpringPositionNew* spring = SpringPositionNew::Begin(o, {10, 0, 0}, 4.0f);
    spring->worldSpace = true;
    int finished = 0;
    spring->onFinished = [&] {
        // The spring is published as current only while its callback runs; afterwards it is null
        // again.
        EXPECT_EQ(SpringPositionNew::current, spring);
        ++finished;
    };
    int frames = 0;
    while (spring->Enabled() && frames++ < 2000) Step(1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(SpringPositionNew::current, nullptr);
    const float left = 10.0f - o->GetTransform().Position().x;
    EXPECT_GT(left, 0.0f);                      // not snapped onto the target
    // The limit is on the squared distance, a thousandth of the starting 100, so the spring may
    // rest up to about 0.316 units short.
    EXPECT_LE(left, std::sqrt(0.001f) * 10.0f); // within its stopping distance
}

TEST_F(SpringPositionNewTest, FollowsTheTimeBaseItIsGiven) {
    struct Case {
        bool ignoreTimeScale;
        bool moves;
    };
    // At time scale 0 game time stands still, so only the spring told to ignore the scale can
    // move.
    Platform::Time::SetTimeScale(0.0f);
    for (Case c : {Case{true, true}, Case{false, false}}) {
        Platform::SceneObject* o = Platform::SceneObject::Create("Pulled");
        SpringPositionNew* spring = SpringPositionNew::Begin(o, {10, 0, 0}, 4.0f);
        spring->worldSpace = true;
        spring->ignoreTimeScale = c.ignoreTimeScale;
        Step(5);
        EXPECT_EQ(o->GetTransform().Position().x > 0.0f, c.moves) << c.ignoreTimeScale;
    }
    Platform::Time::SetTimeScale(1.0f);
}

TEST_F(SpringPositionNewTest, ARunningSpringKeepsItsStoppingDistance) {
    Platform::SceneObject* o = Platform::SceneObject::Create("Pulled");
    SpringPositionNew* spring = SpringPositionNew::Begin(o, {10, 0, 0}, 4.0f);
    spring->worldSpace = true;
    Step(1);
    const float threshold = spring->Threshold();
    EXPECT_FLOAT_EQ(threshold, 100.0f * 0.001f);
    // Begin on an object that already has a spring returns that one with a new target. Working the
    // threshold out afresh would give at least 1600 * 0.001 = 1.6, so the unchanged 0.1 shows it
    // was kept.
    EXPECT_EQ(SpringPositionNew::Begin(o, {0, 40, 0}, 4.0f), spring);
    Step(1);
    EXPECT_EQ(spring->Threshold(), threshold);
}

// The desktop path: the window feeds the mouse as finger 0 and the wheel as scroll; the
// interface camera hands what hits no widget to the board's drag receiver.
class BoardMouseTest : public BoardTouchTest {
protected:
    void SetUp() override {
        BoardTouchTest::SetUp();
        // A static switch that outlives the fixture, which is why TearDown turns it off again.
        Input::SetMouseAsFinger(true);
        MakeTile("A", {-50, -50}, {50, 50})->Reveal(true);
        Focus().SetLocalEulerAngles({-30, 0, 0});
    }
    void TearDown() override {
        Input::SetMouseAsFinger(false);
        BoardTouchTest::TearDown();
    }
};

TEST_F(BoardMouseTest, TheMousePansTheBoardAndTheWheelZoomsIt) {
    Input::InjectMousePosition(kCentre);
    Input::InjectMouseButton(Platform::MouseButton::Left, true);
    Step(1);
    // Ten moves of 30 pixels make 300, far beyond the 21.6 a tap may move, so the release over the
    // board must not click. Screen y grows upwards, so subtracting moves the pointer down.
    for (int i = 1; i <= 10; ++i) {
        Input::InjectMousePosition(kCentre - glm::vec2(0, 30.0f * static_cast<float>(i)));
        Step(1);
    }
    Input::InjectMouseButton(Platform::MouseButton::Left, false);
    Step(1);
    // Dragging the pointer down pulls the board down: the focus moves up the board.
    EXPECT_GT(Focus().Position().y, 0.1f);
    EXPECT_EQ(node->clicks, 0); // a drag is no tap
    // Gives the glide, and any pull back to the tiles, a second to settle before the focus is
    // checked against them.
    Step(60);
    EXPECT_TRUE(tiles->Contains(Focus().Position()));

    Input::InjectScroll(1.0f);
    Step(30);
    EXPECT_GT(CameraController::GetZoomPercentage(), 0.0f);
}

TEST_F(BoardMouseTest, AClickOnTheBoardTapsTheNode) {
    Input::InjectMousePosition(kCentre);
    Input::InjectMouseButton(Platform::MouseButton::Left, true);
    // The press gets a frame of its own before the release, and the pointer stays put, so this
    // counts as a tap.
    Step(1);
    Input::InjectMouseButton(Platform::MouseButton::Left, false);
    Step(2);
    EXPECT_EQ(node->clicks, 1);
}

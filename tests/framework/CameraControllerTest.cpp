/*
 * Checks the board camera's moves, snaps, zoom, orbits, pans and return to the tiles, and the
 * globe's rotator. The camera is driven mostly through static calls on its controller, with the
 * rig, tiles and boot object coming from the shared board fixture. Tests step frames of 0.01 game
 * seconds, so durations can be measured by counting frames, and read the outcome from the focus
 * transform, the callbacks and the logged changes of the reset button. Moves and orbits need
 * stepped frames to progress, while snaps, forced zooms and pans take effect within the call.
 */
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "ingame/KX_UI_Game.h"
#include "framework/CameraRotator.h"
#include "framework/SpringPositionNew.h"
#include "platform/input/Input.h"
#include "ui/BoardCameraLink.h"

using namespace QRN::Common;

namespace {

// The in-game menu page's reset-camera button, whose showing and hiding the camera drives; it
// notes each change.
class VisibilityLog : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Tests.VisibilityLog")
public:
    // Owned by the fixture and null until MakeResetCameraButton assigns it, so a change before
    // that is not noted.
    std::vector<bool>* changes = nullptr;
    void OnEnable() override {
        if (changes) changes->push_back(true);
    }
    void OnDisable() override {
        if (changes) changes->push_back(false);
    }
};

// A hub with a menu page whose reset-camera button logs into `changes`; `shown` is its start.
inline Platform::SceneObject* MakeResetCameraButton(std::vector<bool>* changes, bool shown) {
    auto* hub = Platform::SceneObject::Create("KX_UI_Game")->AddComponent<QRN::KX::KX_UI_Game>();
    auto* page = Platform::SceneObject::Create("MenuPage", &hub->Object())->AddComponent<QRN::KX::KX_MenuPageController>();
    hub->MenuPage.Reset(page);
    Platform::SceneObject* button = Platform::SceneObject::Create("ButtonResetCamera", &page->Object());
    // The starting state is set before the log is attached, so setting it adds no entry.
    button->SetActive(shown);
    button->AddComponent<VisibilityLog>()->changes = changes;
    page->ButtonResetCamera.Reset(button);
    return button;
}

class CameraControllerTest : public BoardTests::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        camera = MakeCameraRig();
        // Starts hidden, so the first time the camera shows the button is a real change and gets
        // logged.
        resetButton = MakeResetCameraButton(&buttonShown, false);
    }
    Platform::Transform& Focus() { return *CameraController::FocalPoint(); }
    // Game seconds until `running` turns false, in frames of 0.01 s.
    float SecondsWhile(const std::function<bool()>& running) {
        int frames = 0;
        while (running() && frames < 1000) {
            Step(1, 0.01f);
            ++frames;
        }
        return frames * 0.01f;
    }

    CameraController* camera = nullptr;
    std::vector<bool> buttonShown;
    Platform::SceneObject* resetButton = nullptr;
};

} // namespace

TEST_F(CameraControllerTest, ForceZoomClampsAndPlacesTheCameraParent) {
    // Requests are limited to 0..1: 1.7 becomes 1, with the parent 2 units out, and -1 becomes 0,
    // with it 10 units out.
    CameraController::ForceZoom(1.7f);
    EXPECT_EQ(CameraController::GetZoomPercentage(), 1.0f);
    EXPECT_NEAR(camera->_cameraParent->GetTransform().Position().z, -2.0f, 1e-5f);
    CameraController::ForceZoom(-1.0f);
    EXPECT_EQ(CameraController::GetZoomPercentage(), 0.0f);
    EXPECT_NEAR(camera->_cameraParent->GetTransform().Position().z, -10.0f, 1e-5f);
    // The same value again changes nothing, even where the parent was moved by hand.
    camera->_cameraParent->GetTransform().SetPosition({0, 0, -4});
    CameraController::ForceZoom(0.0f);
    EXPECT_EQ(camera->_cameraParent->GetTransform().Position().z, -4.0f);
}

TEST_F(CameraControllerTest, MoveDuringAMoveCallsTheOldCallbackAtOnce) {
    std::vector<std::string> calls;
    CameraController::MoveCameraTo({4, 0, 0}, 1.0f, [&] { calls.push_back("first"); });
    // Cuts the first move after 0.2 of its 1 second.
    Step(20, 0.01f);
    EXPECT_TRUE(CameraController::IsCameraMoving());
    CameraController::MoveCameraTo({0, 6, 0}, 1.0f, [&] { calls.push_back("second"); });
    // No frame has run since the second call, so the first callback must have come from inside it.
    // A caller waiting on a move that gets replaced is thus still answered.
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_FLOAT_EQ(boot->InputDelay(), 2.0f);
    const float took = SecondsWhile([] { return CameraController::IsCameraMoving(); });
    // The new move takes its own full second, not the 0.8 that was left of the old one. The
    // tolerance is three frames.
    EXPECT_NEAR(took, 1.0f, 0.03f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(Focus().Position(), glm::vec3(0, 6, 0));
}

// Animated moves and orbit resets run on game time: a paused game holds them where they are.
TEST_F(CameraControllerTest, MovesAndResetsWaitWhileTheGameIsPaused) {
    Focus().SetLocalEulerAngles({0, 0, 90});
    CameraController::MoveCameraTo({4, 0, 0}, 0.5f);
    Platform::RoutineHandle reset = camera->ResetOrbit(0.0f);
    Platform::Time::SetTimeScale(0.0f);
    // Two seconds of frames, four times what the move needs, yet no game time passes.
    Step(200, 0.01f);
    EXPECT_TRUE(CameraController::IsCameraMoving());
    EXPECT_TRUE(reset.IsRunning());
    EXPECT_NEAR(Focus().LocalEulerAngles().z, 90.0f, 1e-3f);
    Platform::Time::SetTimeScale(1.0f);
    // The pause came before the first frame, so the whole half second is still to run. The reset
    // from 90 degrees takes equally long and ends with it.
    EXPECT_NEAR(SecondsWhile([] { return CameraController::IsCameraMoving(); }), 0.5f, 0.03f);
    EXPECT_FALSE(reset.IsRunning());
}

TEST_F(CameraControllerTest, MoveToWhereItStandsWaitsBrieflyAndCallsBack) {
    // One target is exactly where the focus stands, the other 0.05 units away. Both count as
    // already there: the wait is 0.2 seconds, not the 1 second asked for, and the focus still ends
    // exactly on the target.
    for (glm::vec3 target : {glm::vec3(0.0f), glm::vec3(0.05f, 0, 0)}) {
        int calls = 0;
        CameraController::MoveCameraTo(target, 1.0f, CameraController::GetZoomPercentage(), [&] { ++calls; });
        EXPECT_NEAR(SecondsWhile([&] { return calls == 0; }), 0.2f, 0.02f);
        EXPECT_EQ(Focus().Position(), target);
        // Puts the focus back so that the next target is measured from the origin again.
        Focus().SetPosition(glm::vec3(0.0f));
    }
}

TEST_F(CameraControllerTest, AnimatedZoomEndsNearTheRequestedValue) {
    CameraController::ForceZoom(0.8f);
    CameraController::MoveCameraTo(glm::vec3(0.0f), 1.0f, 0.3f);
    Step(50, 0.01f);
    // Halfway through the second, the zoom is halfway from 0.8 to 0.3, which is 0.55.
    EXPECT_NEAR(CameraController::GetZoomPercentage(), 0.55f, 0.02f);
    SecondsWhile([] { return CameraController::IsCameraMoving(); });
    // Within one frame's share of the requested zoom, on purpose not exactly on it.
    EXPECT_NEAR(CameraController::GetZoomPercentage(), 0.3f, 0.01f);
}

TEST_F(CameraControllerTest, RefusedMoveCallsBackAtOnceAndSnapsFollowTheirRule) {
    camera->CanMove = false;
    int calls = 0;
    CameraController::MoveCameraTo({3, 0, 0}, 1.0f, [&] { ++calls; });
    // A refused move still answers its callback, inside the call, so code that waits for it can go
    // on.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(CameraController::IsCameraMoving());
    // The snap that also sets a zoom obeys CanMove, unlike the plain one below.
    CameraController::SnapCameraTo({1, 2, 0}, 1.0f);
    EXPECT_EQ(Focus().Position(), glm::vec3(0.0f));
    CameraController::SnapCameraTo({1, 2, 0}); // the plain snap acts even then
    EXPECT_EQ(Focus().Position(), glm::vec3(1, 2, 0));
}

TEST_F(CameraControllerTest, ManualOrbitIsClampedAndShowsTheResetButton) {
    camera->OrbitCamera(50.0f);
    // From 0, a request for 50 degrees in one call gives a turn of 10.
    EXPECT_NEAR(Focus().LocalEulerAngles().z, 10.0f, 1e-3f);
    EXPECT_EQ(buttonShown, (std::vector<bool>{true}));
}

TEST_F(CameraControllerTest, ResetOrbitDurationComesFromTheAngle) {
    struct Case {
        float angle;
        float seconds;
    };
    // 350 takes as long as 10 because it is 10 degrees away the short way round. Time does not
    // simply grow with the angle: at the rate of the 90 degree case, 10 degrees would take about
    // 0.06 seconds and 180 a full second.
    for (Case c : {Case{90, 0.5f}, Case{10, 0.3f}, Case{350, 0.3f}, Case{180, 0.9f}}) {
        Focus().SetLocalEulerAngles({0, 0, c.angle});
        // The button must be showing for the reset to hide it. Showing it logs an entry, so the
        // log is cleared afterwards.
        resetButton->SetActive(true);
        buttonShown.clear();
        Platform::RoutineHandle reset = camera->ResetOrbit(0.0f);
        // Checked before any frame runs: the button hides as the reset starts, not when it ends.
        EXPECT_EQ(buttonShown, (std::vector<bool>{false})) << c.angle;
        EXPECT_NEAR(SecondsWhile([&] { return reset.IsRunning(); }), c.seconds, 0.025f) << c.angle;
        EXPECT_GT(std::fabs(glm::dot(Focus().LocalRotation(), camera->RotationDefault())), 0.99999f) << c.angle;
    }
}

TEST_F(CameraControllerTest, ScriptedOrbitTiltsAwayAndEndsExactly) {
    Platform::RoutineHandle orbit = camera->StartCoroutine(camera->CoroutineOrbitCamera(90.0f, 0.5f));
    EXPECT_NEAR(SecondsWhile([&] { return orbit.IsRunning(); }), 0.5f, 0.025f);
    // The finished orbit holds the requested 90 degrees about z together with a tilt of -30 about
    // y.
    glm::quat end = Platform::Transform::EulerDegreesToQuat({0.0f, -30.0f, 90.0f});
    EXPECT_GT(std::fabs(glm::dot(Focus().LocalRotation(), end)), 0.99999f);
    EXPECT_EQ(buttonShown.back(), true);
}

// A pan moves the focus over the board whichever way the view looks: straight down (the missions'
// own rig), straight down turned a quarter, or tilted; the screen's up is the pan's up.
TEST_F(CameraControllerTest, APanMovesTheFocusAlongTheScreensAxes) {
    struct Case {
        const char* view;
        glm::vec3 euler;
        glm::vec3 panUp, panRight; // where a pan of +1 up and +1 right takes the focus
    };
    // The view's forward, about (0, 0.5, 0.87). The pan uses only its part in the board plane
    // without stretching it to full length, so a drag of 2 moves the tilted view by 1 unit.
    const glm::vec3 tilted = Platform::Transform::EulerDegreesToQuat({-30.0f, 0, 0}) * glm::vec3(0, 0, 1);
    const Case cases[] = {
        {"straight down", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}},
        {"straight down, turned", {0, 0, 90}, {-1, 0, 0}, {0, 1, 0}},
        {"tilted", {-30, 0, 0}, {tilted.x, tilted.y, 0}, {tilted.y, -tilted.x, 0}},
    };
    MakeTile("A", {0, 0}, {20, 20})->Reveal(true);
    // With the spring off and the focus starting at the tile's centre, drags of 2 stay inside and
    // nothing but the pan moves the focus.
    camera->SpringConstrain = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        Focus().SetLocalEulerAngles(c.euler);
        Focus().SetPosition({10, 10, 0});
        CameraController::Drag({0.0f, 2.0f});
        const glm::vec3 up = Focus().Position() - glm::vec3(10, 10, 0);
        CameraController::Drag({2.0f, 0.0f});
        // The second drag starts where the first ended, so the first one's shift is subtracted as
        // well.
        const glm::vec3 right = Focus().Position() - glm::vec3(10, 10, 0) - up;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(up[i], 2.0f * c.panUp[i], 1e-4f) << i;
            EXPECT_NEAR(right[i], 2.0f * c.panRight[i], 1e-4f) << i;
        }
    }
}

TEST_F(CameraControllerTest, PanOutsideTheTilesSpringsBackToTheNearestTile) {
    MapTile* tile = MakeTile("A", {0, 0}, {10, 10});
    tile->Reveal(true);
    Focus().SetPosition({5, 5, 0});
    // The focus looks along world -z... a flat forward would not pan; tilt it like a board view.
    Focus().SetLocalEulerAngles({-30.0f, 0, 0});
    const glm::vec3 f = Focus().Forward();
    // Chosen to land at y 11.3, past the tile's edge at 10. Forward y is 0.5 at this tilt, so the
    // drag is 6.3 / 0.5 = 12.6.
    const float outward = (10.3f + 1.0f - 5.0f) / f.y;
    CameraController::Drag({0.0f, outward});
    ASSERT_NE(camera->Spring(), nullptr);
    EXPECT_TRUE(camera->Spring()->Enabled());
    // The pull goes to the middle of the nearest tile, not to the closest point on its edge.
    EXPECT_EQ(camera->Spring()->target, glm::vec3(5, 5, 0));
    // The pan itself is not shortened; the focus really goes outside, and the spring brings it
    // back over the following frames.
    EXPECT_NEAR(Focus().Position().y, 11.3f, 1e-3f);
    // While it springs back, a further pan is not constrained again.
    const glm::vec3 target = camera->Spring()->target;
    CameraController::Drag({0.0f, 1.0f});
    EXPECT_EQ(camera->Spring()->target, target);
    SecondsWhile([&] { return camera->Spring()->Enabled(); });
    // The spring stops a little short of its target, so the test asks only that the focus is over
    // the tile.
    EXPECT_TRUE(tiles->Contains(Focus().Position()));
}

TEST_F(CameraControllerTest, ImmediateConstrainJumpsBack) {
    camera->SpringConstrain = false;
    MakeTile("A", {0, 0}, {10, 10})->Reveal(true);
    Focus().SetPosition({30, 5, 0});
    // Returns true when it had to move the focus. The jump happens within the call, so the second
    // call finds the focus inside and returns false.
    EXPECT_TRUE(CameraController::ConstrainToBounds(true));
    EXPECT_EQ(Focus().Position(), glm::vec3(5, 5, 0));
    EXPECT_FALSE(CameraController::ConstrainToBounds(true));
}

TEST_F(CameraControllerTest, TokensFaceTheViewer) {
    Platform::SceneObject* token = Platform::SceneObject::Create("Token");
    struct Case {
        float focusZ;
        float tokenZ;
    };
    // Without following the view exactly, a token at 20 is turned half round to 200 when the view
    // is upside down and stays at 20 when the view is turned a quarter either way.
    for (Case c : {Case{180, 200}, Case{90, 20}, Case{270, 20}}) {
        Focus().SetLocalEulerAngles({0, 0, c.focusZ});
        token->GetTransform().SetEulerAngles({0, 0, 20});
        EXPECT_NEAR(CameraController::TokenFaceCamera(&token->GetTransform(), false).z, c.tokenZ, 1e-3f) << c.focusZ;
    }
    Focus().SetLocalEulerAngles({0, 0, 45});
    // With true, the token takes the view's own angle, whatever its own was.
    EXPECT_NEAR(CameraController::TokenFaceCamera(&token->GetTransform(), true).z, 45.0f, 1e-3f);
}

TEST_F(CameraControllerTest, PopupsReachTheBoardCameraThroughTheLink) {
    IBoardCamera* link = BoardCameraLink::Current();
    ASSERT_NE(link, nullptr);
    link->SnapCameraTo({2, 3, 0}, 0.5f);
    EXPECT_EQ(link->FocalPointPosition(), glm::vec3(2, 3, 0));
    EXPECT_EQ(link->ZoomPercentage(), 0.5f);
    Platform::DestroyImmediate(camera->ObjectPtr());
    // The link must be empty as soon as the camera is destroyed, with no frame in between, so that
    // popups never reach a dead camera.
    EXPECT_EQ(BoardCameraLink::Current(), nullptr);
}

namespace {
using CameraRotatorTest = BoardTests::BoardTest;
}

TEST_F(CameraRotatorTest, OneFingerSpinsTheGlobeWhichGlidesToRest) {
    auto* globe = Platform::SceneObject::Create("Globe")->AddComponent<CameraRotator>();
    Step(1);
    // Width and height add up to 3000, so the power is 1.002 to the -2360, about 0.009, and the
    // sum about 0.069.
    EXPECT_NEAR(globe->Sensitivity(), std::pow(1.002f, 640.0f - 3000.0f) + 0.06f, 1e-6f); // 1920 x 1080
    EXPECT_NEAR(globe->Sensitivity(), 0.069f, 0.001f);
    Platform::Input::InjectTouchBegan(0, {100, 500});
    Step(1);
    for (int i = 1; i <= 5; ++i) {
        Platform::Input::InjectTouchMoved(0, {100.0f + 40.0f * i, 500});
        Step(1);
    }
    // Lifts where the last move left the finger, 200 pixels right of its start, so the lift adds
    // no movement.
    Platform::Input::InjectTouchEnded(0, {300, 500});
    Step(2);
    const float spinning = globe->RotationStep().y;
    EXPECT_GT(spinning, 0.0f);
    Step(10);
    EXPECT_GT(globe->RotationStep().y, 0.0f);
    EXPECT_LT(globe->RotationStep().y, spinning); // slowing down after the lift
}

TEST_F(CameraControllerTest, AMoveCutOrAskedForWhileTheCameraIsOffCallsBackOnceAndEnds) {
    struct Case {
        const char* name;
        bool offBeforeTheMove;
    };
    for (const Case c : {Case{"switched off mid-move", false}, Case{"asked for while off", true}}) {
        int calls = 0;
        if (c.offBeforeTheMove) camera->Object().SetActive(false);
        // In the second case the camera is already off, so the callback has to be answered without
        // the move ever running.
        CameraController::MoveCameraTo({4, 0, 0}, 1.0f, [&] { ++calls; });
        Step(10, 0.01f);
        camera->Object().SetActive(false);
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_FALSE(CameraController::IsCameraMoving()) << c.name << ": the board takes taps again";
        camera->Object().SetActive(true);
        // One and a half seconds exceed the move's 1 second, so a move that had survived being
        // switched off would finish here and call back a second time.
        Step(150, 0.01f);
        EXPECT_EQ(calls, 1) << c.name << ": answered once";
        EXPECT_FALSE(CameraController::IsCameraMoving()) << c.name;

        // The camera moves again once it is back.
        CameraController::MoveCameraTo({0, 3, 0}, 0.5f, [&] { ++calls; });
        EXPECT_TRUE(CameraController::IsCameraMoving()) << c.name;
        // The callback holds a reference to this round's `calls`, so the move has to finish before
        // the round ends.
        SecondsWhile([] { return CameraController::IsCameraMoving(); });
        EXPECT_EQ(calls, 2) << c.name;
        EXPECT_EQ(Focus().Position(), glm::vec3(0, 3, 0)) << c.name;
    }
}

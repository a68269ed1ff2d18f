/*
 * Injects touches, mouse buttons and wheel movement into the static Input state and checks what
 * can be read after each frame. Injected input waits until a step's input phase applies it, and
 * changes that would hide each other within one frame are spread over several, so a press and its
 * release both become visible. Another group of tests covers the option that lets the left mouse
 * button act as a finger as well.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "support/TestRuntime.h"

using namespace Platform;

namespace {

class InputTest : public TestSupport::RuntimeTest {};

TEST_F(InputTest, TapBeginsOnOneFrameAndEndsOnTheNext) {
    Input::Tap(100, 200);
    EXPECT_EQ(Input::TouchCount(), 0) << "nothing is applied before the input phase";
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, 200));
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch stays readable for one frame; this step removes it and leaves nothing
    // waiting.
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::HasPendingInput());
}

TEST_F(InputTest, DragReportsMovementPerFrameAndStationaryWhenIdle) {
    Input::InjectTouchBegan(3, {0, 0});
    Input::InjectTouchMoved(3, {10, 0});
    // The press and the move of one finger take a frame each, so the move is seen only after the
    // second step.
    Step(2);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(10, 0));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));
    // The release brings its own position, so the last frame still reports a movement: from (10,
    // 0) to (15, 5) is (5, 5).
    Input::InjectTouchEnded(3, {15, 5});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(5, 5));
}

TEST_F(InputTest, TwoFingersAreTrackedApart) {
    Input::InjectTouchBegan(0, {0, 0});
    Input::InjectTouchBegan(1, {50, 50});
    Step();
    EXPECT_EQ(Input::TouchCount(), 2);
    Input::InjectTouchEnded(0, {0, 0});
    Input::InjectTouchMoved(1, {60, 50});
    Step();
    // The first step shows finger 0 ended and finger 1 moved; this one drops finger 0. Finger 1
    // then sits at index 0, so an index must not be taken for a finger id.
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, OutOfRangeTouchIndexGivesAnEndedDummy) {
    // No touch exists here, so both an index past the end and a negative one give the dummy, whose
    // finger id is -1.
    EXPECT_EQ(Input::GetTouch(5).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(-1).fingerId, -1);
}

TEST_F(InputTest, MouseButtonsAndWheelLastOneFrame) {
    Input::InjectMousePosition({30, 40});
    Input::InjectMouseButton(MouseButton::Left, true);
    // Released before any frame has run, yet the release is held back to the second step;
    // otherwise the click would never be seen as down.
    Input::InjectMouseButton(MouseButton::Left, false);
    Input::InjectScroll(1.5f);
    Step();
    EXPECT_EQ(Input::MousePosition(), glm::vec2(30, 40));
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Left));
    EXPECT_TRUE(Input::GetMouseButton(MouseButton::Left));
    EXPECT_FLOAT_EQ(Input::ScrollDelta(), 1.5f);
    Step();
    EXPECT_FALSE(Input::GetMouseButton(MouseButton::Left));
    EXPECT_TRUE(Input::GetMouseButtonUp(MouseButton::Left));
    EXPECT_FLOAT_EQ(Input::ScrollDelta(), 0.0f);
    EXPECT_FALSE(Input::GetMouseButtonDown(MouseButton::Right));
}

class MouseAsFingerTest : public InputTest {
protected:
    // The option survives Input::Clear, so it is switched off by hand; left on, it would turn the
    // mouse input of later tests into touches.
    void TearDown() override {
        Input::SetMouseAsFinger(false);
        InputTest::TearDown();
    }
};

TEST_F(MouseAsFingerTest, OffByDefaultTheMouseMakesNoTouch) {
    EXPECT_FALSE(Input::MouseAsFinger());
    Input::InjectMousePosition({30, 40});
    Input::InjectMouseButton(MouseButton::Left, true);
    Step();
    EXPECT_TRUE(Input::GetMouseButton(MouseButton::Left));
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(MouseAsFingerTest, TheLeftButtonPressesDragsAndReleasesFingerZero) {
    Input::SetMouseAsFinger(true);
    Input::InjectMousePosition({10, 10}); // not held: no touch
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);

    Input::InjectMouseButton(MouseButton::Left, true);
    Input::InjectMousePosition({20, 10}); // the moves of one frame arrive as one
    Input::InjectMousePosition({30, 15});
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, Input::kMouseFingerId);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The finger goes down where the mouse was when the button was pressed, before the two later
    // moves.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(10, 10));
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Left)); // still a mouse button too
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(30, 15));
    // Both moves are merged into one, from (10, 10) to (30, 15), which gives (20, 5).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(20, 5));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // Other buttons and the wheel stay mouse input.
    Input::InjectMouseButton(MouseButton::Right, true);
    Input::InjectScroll(2.0f);
    Input::InjectMousePosition({35, 15});
    // Queued together with the move, but applied one frame later, so the finger reaches (35, 15)
    // before it ends there.
    Input::InjectMouseButton(MouseButton::Left, false);
    Step(); // the move
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_FLOAT_EQ(Input::ScrollDelta(), 2.0f);
    EXPECT_TRUE(Input::GetMouseButton(MouseButton::Right));
    Step(); // the release
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(35, 15));
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::HasPendingInput());
}

TEST_F(MouseAsFingerTest, TheOptionOutlivesAClearAndTurningItOffEndsAHeldFinger) {
    Input::SetMouseAsFinger(true);
    Input::Clear();
    EXPECT_TRUE(Input::MouseAsFinger());
    Input::InjectMousePosition({5, 5});
    Input::InjectMouseButton(MouseButton::Left, true);
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    // The button is still down, so no release would come to end the touch. Switching the option
    // off has to end it.
    Input::SetMouseAsFinger(false);
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::InjectMousePosition({9, 9}); // the button is still held, but no longer a finger
    Step(2);
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, ANewRuntimeStartsWithNoInput) {
    Input::InjectTouchBegan(0, {1, 1});
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    // The touch is still held at this point, so an empty list afterwards shows that it was not
    // carried over.
    Restart();
    EXPECT_EQ(Input::TouchCount(), 0);
    Input::Tap(5, 5);
    Step();
    EXPECT_EQ(Input::TouchCount(), 1) << "the new runtime's input phase applies injected taps";
}

} // namespace

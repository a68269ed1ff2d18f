#pragma once
// Touches, mouse and typed text for the frame, fed by the window backend or injected by tests and
// the headless script. Injected events are queued and applied in the runtime's input phase, one
// step per finger (or mouse button) per frame, so a began and an ended never land in one frame.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Platform {

class Runtime;

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f}; // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

class Input {
public:
    // Hooks the input phase of `runtime` and clears all state. Every other call attaches to the
    // current runtime by itself when needed, so calling this is optional.
    static void Install(Runtime& runtime);

    // ---- what the frame sees ----
    static int TouchCount();
    static const Touch& GetTouch(int index); // index checked: an out-of-range index gives an ended dummy
    static std::vector<Touch> Touches();

    static glm::vec2 MousePosition();
    static bool GetMouseButton(MouseButton button);     // held
    static bool GetMouseButtonDown(MouseButton button); // went down this frame
    static bool GetMouseButtonUp(MouseButton button);   // went up this frame
    static float ScrollDelta();                          // wheel movement this frame
    // The first touch's position while a finger is down, else the mouse position.
    static glm::vec2 PointerPosition();
    // Text typed this frame.
    static const std::string& InputString();

    // Screen size in pixels (the device's).
    static int ScreenWidth();
    static int ScreenHeight();

    // ---- injection ----
    static void InjectTouch(int fingerId, TouchPhase phase, glm::vec2 position);
    static void InjectTouchBegan(int fingerId, glm::vec2 position) { InjectTouch(fingerId, TouchPhase::Began, position); }
    static void InjectTouchMoved(int fingerId, glm::vec2 position) { InjectTouch(fingerId, TouchPhase::Moved, position); }
    static void InjectTouchEnded(int fingerId, glm::vec2 position) { InjectTouch(fingerId, TouchPhase::Ended, position); }
    // Began on the next frame, ended on the one after, at the same point.
    static void Tap(float x, float y, int fingerId = 0);
    // Began at `from`, `steps` moves in equal parts (one per frame) to `to`, then ended there.
    static void Drag(glm::vec2 from, glm::vec2 to, int steps, int fingerId = 0);

    static void InjectMousePosition(glm::vec2 position);
    static void InjectMouseButton(MouseButton button, bool down);
    static void InjectScroll(float delta);
    static void InjectText(const std::string& text);

    // The mouse as a finger: while on, the left mouse button is also finger 0 of the touch list
    // (pressed: began at the mouse position; moved while held, the moves of one frame as one;
    // released: ended). The other buttons and the wheel stay mouse input. Off unless asked for
    // (the window turns it on); it outlives a runtime and survives Clear.
    static void SetMouseAsFinger(bool on);
    static bool MouseAsFinger();
    static constexpr int kMouseFingerId = 0;

    // True while queued events wait to be applied.
    static bool HasPendingInput();
    // Drops every touch, queued event and button state.
    static void Clear();

private:
    struct State;
    static State& Raw(); // no attaching
    static State& S();   // attached to the current runtime
    static void ProcessFrame();
};

} // namespace Platform

/*
 * Turns injected touches, buttons, scroll and text into input that stays steady for a whole frame.
 * The Inject methods append to queues, and ProcessFrame, attached to the runtime's input phase,
 * applies a limited share of them per frame for the query methods to read. Mouse position is the
 * exception and changes at once. All of it lives in one static State: S() first makes sure it is
 * attached to the current runtime, while Raw() reaches it without that step.
 */
#include "platform/input/Input.h"

#include <algorithm>

#include "platform/input/RuntimeAttachment.h"
#include "platform/system/Application.h"
#include "platform/world/Runtime.h"

namespace Platform {

// The queues hold what was injected but not yet applied; touches, held, down, up, scroll and text
// hold what the current frame shows.
struct Input::State {
    struct QueuedTouch {
        TouchPhase phase;
        glm::vec2 position;
    };
    struct QueuedButton {
        MouseButton button;
        bool down;
    };
    std::vector<Touch> touches;
    // Each finger has its own queue, so fingers advance side by side while the events of one
    // finger keep their order.
    std::map<int, std::deque<QueuedTouch>> touchQueue;
    std::deque<QueuedButton> buttonQueue;
    std::deque<float> scrollQueue;
    std::deque<std::string> textQueue;
    glm::vec2 mousePosition{0.0f};
    bool held[3] = {false, false, false};
    bool down[3] = {false, false, false};
    bool up[3] = {false, false, false};
    float scroll = 0;
    std::string text;
    RuntimeAttachment attachment;
    bool mouseAsFinger = false;
    bool mouseFingerDown = false; // as injected, ahead of what the frames have applied

    // Drops queued and applied input alike but keeps the attachment and the mouse-as-finger
    // option. Install calls this right after Attach, so clearing the attachment would undo what
    // was just set up.
    void Reset() {
        RuntimeAttachment keep = attachment;
        const bool asFinger = mouseAsFinger;
        *this = State{};
        attachment = keep;
        mouseAsFinger = asFinger;
    }
};

Input::State& Input::Raw() {
    static State s_state;
    return s_state;
}

// Attaches on first use and again when the current runtime has changed. With no current runtime
// the state is returned as it is, so calls still work on it.
Input::State& Input::S() {
    State& s = Raw();
    if (!s.attachment.IsAttachedToCurrent())
        if (Runtime* current = Runtime::Current()) Install(*current);
    return s;
}

void Input::Install(Runtime& runtime) {
    State& s = Raw();
    // The reset happens only when Attach returns true, and it discards events queued before that
    // point.
    if (s.attachment.Attach(runtime, FramePhase::Input, [] { Input::ProcessFrame(); })) s.Reset();
}

void Input::ProcessFrame() {
    // Ended touches are removed before new events are applied, so a finger that ended last frame
    // and begins again becomes a new touch instead of continuing the old one.
    State& s = Raw();
    // Touches that ended last frame are gone; the others stand still until an event moves them.
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(), [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
                    s.touches.end());
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    // At most one event per finger is applied each frame. A began and an end queued together thus
    // show on two successive frames; applied at once, the began would never be seen.
    for (auto it = s.touchQueue.begin(); it != s.touchQueue.end();) {
        auto& queue = it->second;
        if (queue.empty()) {
            it = s.touchQueue.erase(it);
            continue;
        }
        auto event = queue.front();
        queue.pop_front();
        int finger = it->first;
        auto found = std::find_if(s.touches.begin(), s.touches.end(), [finger](const Touch& t) { return t.fingerId == finger; });
        if (found == s.touches.end()) {
            // A move or end without a began starts the touch where it is.
            Touch t;
            t.fingerId = finger;
            t.position = event.position;
            // A lone end is listed for one frame as Ended, then removed by the next pass.
            t.phase = event.phase == TouchPhase::Ended ? TouchPhase::Ended : TouchPhase::Began;
            s.touches.push_back(t);
        } else {
            // The delta needs the old position, so it is taken before the overwrite: from (10, 10)
            // to (15, 10) it is (5, 0).
            found->deltaPosition = event.position - found->position;
            found->position = event.position;
            // A began for a touch that is already down does not restart it; it counts as a move,
            // or as standing still when the position is unchanged. Moved and Ended are taken over
            // directly.
            if (event.phase == TouchPhase::Began || event.phase == TouchPhase::Stationary)
                found->phase = found->deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
            else
                found->phase = event.phase;
        }
        ++it;
    }

    // Down and up last a single frame, while `held` carries over.
    for (int b = 0; b < 3; ++b) s.down[b] = s.up[b] = false;
    bool seen[3] = {false, false, false};
    // One event per button is applied each frame, and later ones for that button wait in order.
    // Given left down, left up, right down, this frame applies both downs and the left up stays
    // for the next.
    for (auto it = s.buttonQueue.begin(); it != s.buttonQueue.end();) {
        int b = static_cast<int>(it->button);
        // Values outside the three buttons are discarded, since they would index past the arrays.
        if (b < 0 || b > 2) {
            it = s.buttonQueue.erase(it);
            continue;
        }
        if (seen[b]) {
            ++it;
            continue;
        }
        seen[b] = true;
        // An edge needs a real change: a second down while held sets no flag, though it still uses
        // up this button's turn for the frame.
        if (it->down && !s.held[b]) s.down[b] = true;
        if (!it->down && s.held[b]) s.up[b] = true;
        s.held[b] = it->down;
        it = s.buttonQueue.erase(it);
    }

    // Scroll and text also advance one entry per frame and are not summed or joined; with an empty
    // queue they read as 0 and an empty string.
    s.scroll = 0;
    if (!s.scrollQueue.empty()) {
        s.scroll = s.scrollQueue.front();
        s.scrollQueue.pop_front();
    }
    s.text.clear();
    if (!s.textQueue.empty()) {
        s.text = s.textQueue.front();
        s.textQueue.pop_front();
    }
}

int Input::TouchCount() { return static_cast<int>(S().touches.size()); }

// An index out of range gives a placeholder with finger -1 and phase Ended. A valid result refers
// into the live list, so it must not be kept across ProcessFrame, which can erase or move entries.
const Touch& Input::GetTouch(int index) {
    static const Touch s_none{-1, glm::vec2(0.0f), glm::vec2(0.0f), TouchPhase::Ended};
    auto& touches = S().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) return s_none;
    return touches[static_cast<size_t>(index)];
}

// Returns a copy, which stays valid while later frames change the list.
std::vector<Touch> Input::Touches() { return S().touches; }

glm::vec2 Input::MousePosition() { return S().mousePosition; }
bool Input::GetMouseButton(MouseButton b) { int i = static_cast<int>(b); return i >= 0 && i < 3 && S().held[i]; }
bool Input::GetMouseButtonDown(MouseButton b) { int i = static_cast<int>(b); return i >= 0 && i < 3 && S().down[i]; }
bool Input::GetMouseButtonUp(MouseButton b) { int i = static_cast<int>(b); return i >= 0 && i < 3 && S().up[i]; }
float Input::ScrollDelta() { return S().scroll; }
const std::string& Input::InputString() { return S().text; }

// The first listed touch takes precedence over the mouse.
glm::vec2 Input::PointerPosition() {
    State& s = S();
    return s.touches.empty() ? s.mousePosition : s.touches.front().position;
}

int Input::ScreenWidth() { return Device::ScreenWidth(); }
int Input::ScreenHeight() { return Device::ScreenHeight(); }

void Input::InjectTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
    S().touchQueue[fingerId].push_back({phase, position});
}

// On an otherwise empty queue this takes two frames, one for each event.
void Input::Tap(float x, float y, int fingerId) {
    InjectTouchBegan(fingerId, {x, y});
    InjectTouchEnded(fingerId, {x, y});
}

// From (0, 0) to (10, 0) in 2 steps, this queues a began at 0, moves to 5 and 10, and an end at
// 10: steps + 2 frames on an empty queue. A step count below 1 is raised to 1, so there is at
// least one move.
void Input::Drag(glm::vec2 from, glm::vec2 to, int steps, int fingerId) {
    InjectTouchBegan(fingerId, from);
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) InjectTouchMoved(fingerId, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    InjectTouchEnded(fingerId, to);
}

void Input::InjectMousePosition(glm::vec2 position) {
    State& s = S();
    s.mousePosition = position;
    if (!s.mouseAsFinger || !s.mouseFingerDown) return;
    // Moves within one frame make one move: replace a move still waiting behind the others.
    auto& queue = s.touchQueue[kMouseFingerId];
    // Only the last entry may be rewritten, and only if it is a move; a began or an end keeps the
    // position it was queued with.
    if (!queue.empty() && queue.back().phase == TouchPhase::Moved) queue.back().position = position;
    else queue.push_back({TouchPhase::Moved, position});
}

void Input::InjectMouseButton(MouseButton button, bool down) {
    State& s = S();
    s.buttonQueue.push_back({button, down});
    // The button event is queued in any case, but the finger follows only the left button and only
    // on a change, so repeated downs do not begin it twice.
    if (!s.mouseAsFinger || button != MouseButton::Left || down == s.mouseFingerDown) return;
    s.mouseFingerDown = down;
    // The finger event takes the latest mouse position, so a new position must be injected before
    // the button.
    s.touchQueue[kMouseFingerId].push_back({down ? TouchPhase::Began : TouchPhase::Ended, s.mousePosition});
}

void Input::SetMouseAsFinger(bool on) {
    State& s = Raw();
    if (s.mouseAsFinger == on) return;
    // A finger held by the mouse ends with the option.
    if (!on && s.mouseFingerDown) s.touchQueue[kMouseFingerId].push_back({TouchPhase::Ended, s.mousePosition});
    s.mouseAsFinger = on;
    s.mouseFingerDown = false;
}

bool Input::MouseAsFinger() { return Raw().mouseAsFinger; }
void Input::InjectScroll(float delta) { S().scrollQueue.push_back(delta); }
void Input::InjectText(const std::string& text) { S().textQueue.push_back(text); }

bool Input::HasPendingInput() {
    State& s = S();
    // A drained finger queue stays in the map until the next ProcessFrame, so each queue is
    // checked rather than the map's size. Held buttons and resting touches do not count as
    // pending.
    for (auto& [id, q] : s.touchQueue)
        if (!q.empty()) return true;
    return !s.buttonQueue.empty() || !s.scrollQueue.empty() || !s.textQueue.empty();
}

// Held buttons and live touches vanish without an up or Ended being reported.
void Input::Clear() { Raw().Reset(); }

} // namespace Platform

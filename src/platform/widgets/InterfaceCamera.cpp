/*
 * Maps between screen pixels and interface world units, finds the object under a point, and turns
 * each frame's touches and mouse state into pointer events. One event state is shared by all
 * cameras and is set up again when it attaches to a runtime. Each frame DispatchEvents picks the
 * front-most camera, whose switches and thresholds then apply to the input. Fingers and mouse
 * buttons become PointerTouch records, a raycast sets what lies under each, and ProcessTouch runs
 * them through press, drag and release. State is mostly written before the matching event is sent,
 * because receivers can call back into this class.
 */
#include "platform/widgets/InterfaceCamera.h"

#include <algorithm>
#include <tuple>

#include "platform/input/Input.h"
#include "platform/input/RuntimeAttachment.h"
#include "platform/object/SceneObject.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/PointerEvents.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/WidgetCollider.h"
#include "platform/world/Runtime.h"

namespace Platform {

namespace {

struct EventState {
    RuntimeAttachment attachment;
    // A map keeps references to its records valid while others are added, which the currentTouch
    // pointer and the callers of ProcessTouch rely on.
    std::map<int, PointerTouch> touches; // fingers by id, mouse buttons by negative id
    Ref<SceneObject> fallThrough;
    Ref<SceneObject> selected;
    Ref<SceneObject> hovered;
    Ref<SceneObject> lastClicked;
    // Far enough in the past that no click time measured from startup falls within the
    // double-click time of it.
    double lastClickTime = -1000.0;
    PointerTouch* currentTouch = nullptr;
    int currentTouchId = 0;
    glm::vec2 lastEventPosition{0.0f};
};

EventState& State() {
    static EventState s_state;
    return s_state;
}

// Hooks event dispatch into the current runtime once. Most accessors call this first, because
// attaching resets the state: a value stored before it would be lost.
void EnsureAttached() {
    EventState& s = State();
    if (s.attachment.IsAttachedToCurrent()) return;
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    // Input applies its queue first: its hook must be installed before ours.
    Input::Install(*rt);
    if (s.attachment.Attach(*rt, FramePhase::Input, [] { InterfaceCamera::DispatchEvents(); })) {
        // Objects remembered from an earlier runtime are dropped, while the new attachment is
        // carried over the reset so that the next call still finds it.
        RuntimeAttachment keep = s.attachment;
        s = EventState{};
        s.attachment = keep;
    }
}

void Notify(SceneObject* object, PointerEvent event, const PointerEventArgs& args = {}) {
    if (object) SendPointerEvent(object, event, args);
}

// Depth of the widget an object's collider belongs to: its own widget, else the front-most below it.
int RaycastDepth(const SceneObject& object) {
    if (auto* w = object.GetComponent<Widget>()) return w->Depth();
    // Depths can be negative, so the first widget found must replace the initial 0: depths -5 and
    // -3 give -3. With no widget at all the depth is 0.
    bool any = false;
    int best = 0;
    for (Widget* w : object.GetComponentsInChildren<Widget>()) {
        best = any ? std::max(best, w->Depth()) : w->Depth();
        any = true;
    }
    return best;
}

bool InsidePanelClip(const SceneObject& object, const glm::vec3& world) {
    Panel* panel = object.GetComponentInParent<Panel>();
    // The panel tests four corners, so the point is passed as a quad of no size. An object outside
    // any panel is not clipped.
    return !panel || panel->IsVisible(std::array<glm::vec3, 4>{world, world, world, world});
}

} // namespace

// ---- view ----

glm::vec3 InterfaceCamera::ScreenToWorld(glm::vec2 screen) const {
    float w = static_cast<float>(Input::ScreenWidth()), h = static_cast<float>(Input::ScreenHeight());
    // The orthographic size is half the visible height in world units. With size 1 and a screen
    // 800 pixels high, a pixel is 0.0025 units, so the top edge lies 400 * 0.0025 = 1 unit above
    // the camera.
    float unitsPerPixel = 2.0f * _orthographicSize / h;
    glm::vec3 p = GetTransform().Position();
    return {p.x + (screen.x - w * 0.5f) * unitsPerPixel, p.y + (screen.y - h * 0.5f) * unitsPerPixel, p.z};
}

glm::vec2 InterfaceCamera::WorldToScreen(const glm::vec3& world) const { return ScreenProjection().WorldToScreen(world); }

InterfaceCamera::Projection InterfaceCamera::ScreenProjection() const {
    float w = static_cast<float>(Input::ScreenWidth()), h = static_cast<float>(Input::ScreenHeight());
    // The inverse scale of ScreenToWorld: size 1 on 800 pixels gives 400 pixels per unit.
    return {w, h, h / (2.0f * _orthographicSize), GetTransform().Position()};
}

glm::vec3 InterfaceCamera::ViewportToWorld(const glm::vec3& viewport) const {
    glm::vec3 world = ScreenToWorld({viewport.x * static_cast<float>(Input::ScreenWidth()), viewport.y * static_cast<float>(Input::ScreenHeight())});
    // Viewport z is an offset from the camera's z, as WorldToViewport returns it.
    world.z = GetTransform().Position().z + viewport.z;
    return world;
}

glm::vec3 InterfaceCamera::WorldToViewport(const glm::vec3& world) const {
    glm::vec2 s = WorldToScreen(world);
    return {s.x / static_cast<float>(Input::ScreenWidth()), s.y / static_cast<float>(Input::ScreenHeight()), world.z - GetTransform().Position().z};
}

std::array<glm::vec3, 4> InterfaceCamera::ScreenWorldCorners() const {
    float w = static_cast<float>(Input::ScreenWidth()), h = static_cast<float>(Input::ScreenHeight());
    return {ScreenToWorld({0, 0}), ScreenToWorld({0, h}), ScreenToWorld({w, h}), ScreenToWorld({w, 0})};
}

std::vector<InterfaceCamera*> InterfaceCamera::Cameras() {
    std::vector<InterfaceCamera*> out;
    Runtime* rt = Runtime::Current();
    if (!rt) return out;
    for (auto* c : rt->FindObjectsOfType<InterfaceCamera>())
        if (c->IsActiveAndEnabled()) out.push_back(c);
    // Highest depth first; cameras of equal depth keep the order in which the runtime lists them.
    std::stable_sort(out.begin(), out.end(), [](InterfaceCamera* a, InterfaceCamera* b) { return a->_depth > b->_depth; });
    return out;
}

InterfaceCamera* InterfaceCamera::FindCameraForLayer(int layer) {
    for (auto* c : Cameras())
        if (c->SeesLayer(layer)) return c;
    return nullptr;
}

// ---- hit tests ----

SceneObject* InterfaceCamera::Raycast(glm::vec2 screen) {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    auto colliders = rt->FindObjectsOfType<WidgetCollider>();
    auto blockers = rt->FindObjectsOfType<InputBlocker>();
    // The first camera with a hit decides. A camera behind it is asked only when nothing was
    // found, whatever the panel and widget depths there.
    for (InterfaceCamera* cam : Cameras()) {
        glm::vec3 world = cam->ScreenToWorld(screen);
        SceneObject* best = nullptr;
        std::tuple<int, int, int> bestKey{0, 0, 0};
        int order = 0;
        auto consider = [&](SceneObject& o, int depth) {
            ++order;
            Panel* panel = o.GetComponentInParent<Panel>();
            // Panel depth counts first, then widget depth, then the running order, so on equal
            // depths the later candidate wins. Blockers are considered after the colliders and
            // therefore win a tie with them.
            std::tuple<int, int, int> key{panel ? panel->Depth() : 0, depth, order};
            // The test for no best yet is needed because a first candidate with a negative depth
            // would lose against the initial zero key.
            if (!best || key > bestKey) {
                best = &o;
                bestKey = key;
            }
        };
        for (WidgetCollider* c : colliders) {
            SceneObject& o = c->Object();
            if (!c->IsActiveAndEnabled() || !cam->SeesLayer(o.Layer())) continue;
            if (!c->ContainsWorldPoint(world) || !InsidePanelClip(o, world)) continue;
            consider(o, RaycastDepth(o));
        }
        // A blocker has no point test: while enabled it is a candidate at every screen position
        // for cameras that see its layer.
        for (InputBlocker* b : blockers) {
            if (!b->IsActiveAndEnabled() || !cam->SeesLayer(b->Object().Layer())) continue;
            consider(b->Object(), b->Depth());
        }
        if (best) return best;
    }
    return nullptr;
}

bool InterfaceCamera::IsPointerOverInterface() {
    int count = Input::TouchCount();
    // While any finger is reported, the mouse position is left out of the answer.
    if (count > 0) {
        for (int i = 0; i < count; ++i)
            if (Raycast(Input::GetTouch(i).position)) return true;
        return false;
    }
    return Raycast(Input::MousePosition()) != nullptr;
}

bool InterfaceCamera::ScreenPointOf(const SceneObject& object, glm::vec2& screen) {
    InterfaceCamera* cam = FindCameraForLayer(object.Layer());
    if (!cam) return false;
    auto* w = object.GetComponent<Widget>();
    screen = cam->WorldToScreen(w ? w->WorldCenter() : object.GetTransform().Position());
    return true;
}

// ---- event state ----

SceneObject* InterfaceCamera::FallThrough() { EnsureAttached(); return State().fallThrough.Get(); }
void InterfaceCamera::SetFallThrough(SceneObject* receiver) { EnsureAttached(); State().fallThrough.Reset(receiver); }
SceneObject* InterfaceCamera::SelectedObject() { EnsureAttached(); return State().selected.Get(); }
SceneObject* InterfaceCamera::HoveredObject() { EnsureAttached(); return State().hovered.Get(); }
PointerTouch* InterfaceCamera::CurrentTouch() { return State().currentTouch; }
int InterfaceCamera::CurrentTouchId() { return State().currentTouchId; }
glm::vec2 InterfaceCamera::LastEventPosition() { return State().lastEventPosition; }

void InterfaceCamera::SetSelectedObject(SceneObject* object) {
    EnsureAttached();
    EventState& s = State();
    SceneObject* old = s.selected.Get();
    if (old == object) return;
    // Stored before the old object is told, so its handler already sees the new selection. That
    // handler may select something else, which is why the new object is notified only if it is
    // still the selected one.
    s.selected.Reset(object);
    Notify(old, PointerEvent::Select, {.on = false});
    if (object && s.selected.Get() == object) Notify(object, PointerEvent::Select);
}

std::vector<const PointerTouch*> InterfaceCamera::ActiveTouches() {
    EnsureAttached();
    std::vector<const PointerTouch*> out;
    // Negative ids are mouse buttons, whose records stay in the map even when no button is down.
    for (auto& [id, t] : State().touches)
        if (id >= 0) out.push_back(&t);
    return out;
}

int InterfaceCamera::ActiveTouchCount() { return static_cast<int>(ActiveTouches().size()); }

// ---- event processing ----

void InterfaceCamera::OnEnable() { EnsureAttached(); }

void InterfaceCamera::DispatchEvents() {
    auto cameras = Cameras();
    if (cameras.empty()) return;
    // The front-most camera dispatches for all of them; the hit test looks through every camera.
    InterfaceCamera* handler = cameras.front();
    if (handler->_useTouch) handler->ProcessTouches();
    if (!handler->_useMouse) return;
    // The wheel is no finger: it scrolls even while a finger (or the mouse as one) is down.
    if (Input::TouchCount() == 0)
        handler->ProcessMouse();
    else
        ProcessScroll(Input::MousePosition(), Raycast(Input::MousePosition()));
}

void InterfaceCamera::ProcessTouches() {
    EventState& s = State();
    std::vector<int> seen;
    for (const Touch& t : Input::Touches()) {
        seen.push_back(t.fingerId);
        // A finger without a record counts as begun whatever its phase. If it is first seen as
        // ended, ProcessTouch gets both flags and delivers press and release in one call.
        bool began = t.phase == TouchPhase::Began || !s.touches.count(t.fingerId);
        bool ended = t.phase == TouchPhase::Ended;
        PointerTouch& pt = s.touches[t.fingerId];
        if (began) {
            // Clears whatever an earlier touch with the same id left behind.
            pt = PointerTouch{};
            pt.id = t.fingerId;
            pt.position = pt.lastPosition = t.position;
            pt.touchBegan = true;
        } else {
            pt.lastPosition = pt.position;
            pt.position = t.position;
            pt.delta = t.deltaPosition;
            pt.touchBegan = false;
        }
        SceneObject* hit = Raycast(pt.position);
        pt.current.Reset(hit ? hit : s.fallThrough.Get());
        ProcessTouch(pt, began, ended);
    }
    // Records are erased after all fingers were processed, so the release above still had its
    // record. Mouse records have negative ids and are exempt from the stale test.
    for (auto it = s.touches.begin(); it != s.touches.end();) {
        bool stale = it->first >= 0 && std::find(seen.begin(), seen.end(), it->first) == seen.end();
        bool ended = false;
        for (const Touch& t : Input::Touches())
            if (t.fingerId == it->first && t.phase == TouchPhase::Ended) ended = true;
        if (stale || ended) it = s.touches.erase(it);
        else ++it;
    }
}

void InterfaceCamera::ProcessMouse() {
    EventState& s = State();
    glm::vec2 pos = Input::MousePosition();
    // One hit test serves the three buttons, the hover change and the wheel.
    SceneObject* hit = Raycast(pos);
    bool anyHeld = false;
    for (int b = 0; b < 3; ++b) {
        auto button = static_cast<MouseButton>(b);
        bool pressed = Input::GetMouseButtonDown(button);
        bool released = Input::GetMouseButtonUp(button);
        bool held = Input::GetMouseButton(button);
        // The release frame still counts as held, so hover can change from the next frame on.
        anyHeld = anyHeld || held || released;
        PointerTouch& pt = s.touches[-(b + 1)];
        pt.id = -(b + 1);
        pt.lastPosition = pt.position;
        // Must be computed before the position is overwritten. The position is followed even with
        // the button up, so a delta covers one frame's movement, and a press starts from zero.
        pt.delta = pressed ? glm::vec2(0.0f) : pos - pt.position;
        pt.position = pos;
        pt.touchBegan = pressed;
        if (!pressed && !held && !released) continue;
        pt.current.Reset(hit ? hit : s.fallThrough.Get());
        ProcessTouch(pt, pressed, released);
    }
    // Hover stays frozen while a button is held, so dragging across other widgets does not hover
    // them. It compares the plain hit, so the fall-through receiver gets no hover for empty space.
    if (!anyHeld && s.hovered.Get() != hit) {
        SceneObject* old = s.hovered.Get();
        s.hovered.Reset(hit);
        Notify(old, PointerEvent::Hover, {.on = false});
        if (hit) Notify(hit, PointerEvent::Hover);
    }
    ProcessScroll(pos, hit);
}

void InterfaceCamera::ProcessScroll(glm::vec2 pos, SceneObject* hit) {
    float scroll = Input::ScrollDelta();
    if (scroll == 0.0f) return;
    EventState& s = State();
    s.lastEventPosition = pos;
    Notify(hit ? hit : s.fallThrough.Get(), PointerEvent::Scroll, {.scroll = scroll});
}

// Advances one touch by a frame. A press stores its target, later movement goes to that target
// even after the pointer has left it, and a release ends the drag before it decides on a click.
void InterfaceCamera::ProcessTouch(PointerTouch& touch, bool pressed, bool released) {
    EventState& s = State();
    // Lets receivers reach the record through CurrentTouch during the events below, for instance
    // to change its clickNotification.
    s.currentTouch = &touch;
    s.currentTouchId = touch.id;
    s.lastEventPosition = touch.position;
    float dragThreshold = touch.IsMouse() ? _mouseDragThreshold : _touchDragThreshold;
    float clickThreshold = touch.IsMouse() ? _mouseClickThreshold : _touchClickThreshold;

    if (pressed) {
        touch.pressed = touch.current;
        touch.dragged = touch.current;
        // Set before the press event, so a choice made by the press handler is not overwritten.
        touch.clickNotification = ClickNotification::Always;
        touch.totalDelta = glm::vec2(0.0f);
        touch.dragStarted = false;
        SceneObject* target = touch.pressed.Get();
        Notify(target, PointerEvent::Press);
        // Pressing the fall-through receiver, or nothing, clears the selection.
        SetSelectedObject(target == s.fallThrough.Get() ? nullptr : target);
    } else if (touch.pressed && touch.delta != glm::vec2(0.0f)) {
        touch.totalDelta += touch.delta;
        glm::vec2 step = touch.delta;
        // With a threshold of 4, moves of 3 and 3 pixels in one direction total 6 on the second
        // frame: the drag starts there and its first event carries 6, not 3.
        if (!touch.dragStarted && glm::length(touch.totalDelta) > dragThreshold) {
            // A drag is not a click unless its receiver asks for the distance test.
            touch.dragStarted = true;
            // BasedOnDelta and None are left as they are. Since this comes before DragStart, that
            // handler can still set another mode.
            if (touch.clickNotification == ClickNotification::Always) touch.clickNotification = ClickNotification::None;
            Notify(touch.dragged.Get(), PointerEvent::DragStart);
            step = touch.totalDelta; // the first drag event carries the movement so far
        }
        if (touch.dragStarted) Notify(touch.dragged.Get(), PointerEvent::Drag, {.delta = step});
    }

    if (released) {
        // Taken before the notifications, whose handlers may change the record.
        SceneObject* target = touch.pressed.Get();
        if (touch.dragStarted) Notify(touch.dragged.Get(), PointerEvent::DragEnd);
        if (target) {
            Notify(target, PointerEvent::Press, {.on = false});
            bool click = false;
            if (touch.clickNotification == ClickNotification::Always) click = touch.current.Get() == target;
            else if (touch.clickNotification == ClickNotification::BasedOnDelta) click = glm::length(touch.totalDelta) < clickThreshold;
            // The release handler may have replaced or cleared the pressed object; then no click
            // follows.
            if (click && touch.pressed.Get() == target) {
                double now = Time::RealtimeSinceStartup();
                bool isDouble = s.lastClicked.Get() == target && now - s.lastClickTime < _doubleClickTime;
                s.lastClicked.Reset(target);
                // A double click uses up the stored time, so a third click starts a new pair. With
                // 0.35 seconds, clicks at 1.0, 1.2 and 1.4 give a click, a click with a double
                // click, and a plain click.
                s.lastClickTime = isDouble ? -1000.0 : now;
                Notify(target, PointerEvent::Click);
                if (isDouble) Notify(target, PointerEvent::DoubleClick);
            }
        }
        // Mouse records outlive the release, so without this reset movement with the button up
        // would go on dragging.
        touch.pressed.Reset();
        touch.dragged.Reset();
        touch.dragStarted = false;
    }
    // The touch id and the last event position keep their values after delivery; the pointer does
    // not, as a finger's record may be erased next.
    s.currentTouch = nullptr;
}

} // namespace Platform

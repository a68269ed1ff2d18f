#pragma once
// The interface camera: an orthographic view of the interface, and the event system that turns
// touches and the mouse into hover, press, click, double-click, drag and scroll events on the
// front-most widget with an enabled collider. Input that hits no widget goes to the fall-through
// receiver. Events are dispatched in the input phase, before any component's Update.

#include <array>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"

namespace Platform {

// Whether the release of a touch counts as a click.
enum class ClickNotification {
    None = 0,        // never
    Always = 1,      // when released over the pressed object (a drag start turns this into None)
    BasedOnDelta = 2 // when the touch moved less than the click distance in all
};

// One finger or mouse button as the event system follows it. Mouse buttons are ids -1 (left),
// -2 (right) and -3 (middle).
struct PointerTouch {
    int id = 0;
    glm::vec2 position{0.0f};
    glm::vec2 lastPosition{0.0f};
    glm::vec2 delta{0.0f};      // movement this frame
    glm::vec2 totalDelta{0.0f}; // movement since the press
    bool touchBegan = false;    // began in this frame
    bool dragStarted = false;
    ClickNotification clickNotification = ClickNotification::Always;
    Ref<SceneObject> current; // under the pointer now (a widget or the fall-through receiver)
    Ref<SceneObject> pressed;
    Ref<SceneObject> dragged;
    Ref<SceneObject> lastClicked;
    double clickTime = -1000.0;
    bool IsMouse() const { return id < 0; }
};

class InterfaceCamera : public Component {
    PLATFORM_TYPE_NAME("Platform.Widgets.InterfaceCamera")
public:
    static auto Fields() {
        return std::make_tuple(
            Field("orthographicSize", &InterfaceCamera::_orthographicSize), Field("depth", &InterfaceCamera::_depth),
            Field("eventReceiverMask", &InterfaceCamera::_eventReceiverMask), Field("useTouch", &InterfaceCamera::_useTouch),
            Field("useMouse", &InterfaceCamera::_useMouse), Field("mouseClickThreshold", &InterfaceCamera::_mouseClickThreshold),
            Field("touchClickThreshold", &InterfaceCamera::_touchClickThreshold),
            Field("mouseDragThreshold", &InterfaceCamera::_mouseDragThreshold),
            Field("touchDragThreshold", &InterfaceCamera::_touchDragThreshold),
            Field("doubleClickTime", &InterfaceCamera::_doubleClickTime));
    }
    // ---- view ----
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size > 0 ? size : 1.0f; }
    int EventMask() const { return _eventReceiverMask; }
    void SetEventMask(int mask) { _eventReceiverMask = mask; }
    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (_eventReceiverMask & (1 << layer)) != 0; }

    // Screen pixels (origin bottom left) <-> world; z of world results is the camera's z.
    glm::vec3 ScreenToWorld(glm::vec2 screen) const;
    glm::vec2 WorldToScreen(const glm::vec3& world) const;
    // WorldToScreen with the screen and the camera's place read once, for many points.
    struct Projection {
        float width, height, pixelsPerUnit;
        glm::vec3 position;
        glm::vec2 WorldToScreen(const glm::vec3& world) const {
            return {(world.x - position.x) * pixelsPerUnit + width * 0.5f, (world.y - position.y) * pixelsPerUnit + height * 0.5f};
        }
    };
    Projection ScreenProjection() const;
    glm::vec3 ViewportToWorld(const glm::vec3& viewport) const;
    glm::vec3 WorldToViewport(const glm::vec3& world) const;
    std::array<glm::vec3, 4> ScreenWorldCorners() const;

    // The camera that sees a layer (highest camera depth first); null when none.
    static InterfaceCamera* FindCameraForLayer(int layer);
    // All enabled interface cameras, front-most first.
    static std::vector<InterfaceCamera*> Cameras();

    // ---- hit tests ----
    // The front-most object with an enabled collider (or an input blocker) at a screen point.
    static SceneObject* Raycast(glm::vec2 screen);
    // Whether a finger or the mouse is over a widget now.
    static bool IsPointerOverInterface();
    // Screen point of an object's widget centre (or its position), for taps on objects by path.
    static bool ScreenPointOf(const SceneObject& object, glm::vec2& screen);

    // ---- event state ----
    static SceneObject* FallThrough();
    static void SetFallThrough(SceneObject* receiver);
    static SceneObject* SelectedObject();
    // Moves the input focus: OnSelect(false) to the old object, OnSelect(true) to the new one.
    static void SetSelectedObject(SceneObject* object);
    static SceneObject* HoveredObject();
    // The touch whose event is being delivered (null outside event delivery).
    static PointerTouch* CurrentTouch();
    static int CurrentTouchId();
    // Where the last event happened (screen pixels).
    static glm::vec2 LastEventPosition();
    // Fingers down in this frame (mouse buttons are not in it).
    static std::vector<const PointerTouch*> ActiveTouches();
    static int ActiveTouchCount();

    float MouseClickThreshold() const { return _mouseClickThreshold; }
    float TouchClickThreshold() const { return _touchClickThreshold; }

    // Dispatches this frame's input; runs in the input phase (installed by the first camera).
    static void DispatchEvents();

protected:
    void OnEnable() override;

private:
    void ProcessTouches();
    void ProcessMouse();
    static void ProcessScroll(glm::vec2 pos, SceneObject* hit);
    void ProcessTouch(PointerTouch& touch, bool pressed, bool released);

    float _orthographicSize = 1.0f;
    int _depth = 0;
    int _eventReceiverMask = -1;
    bool _useTouch = true;
    bool _useMouse = true;
    float _mouseClickThreshold = 10.0f;
    float _touchClickThreshold = 40.0f;
    float _mouseDragThreshold = 4.0f;
    float _touchDragThreshold = 40.0f;
    float _doubleClickTime = 0.35f;
};

} // namespace Platform

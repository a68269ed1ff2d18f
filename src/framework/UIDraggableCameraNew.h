/*
 * Splits the work between two components. UIDragCameraNew receives pointer events and keeps
 * nothing but a reference to its target, while UIDraggableCameraNew holds the settings and the
 * whole gesture state. Several handlers can therefore share one camera target, and they then also
 * share its momentum.
 */
#pragma once
// Turns fingers on the mission board into camera motion and node taps: a short one-finger touch
// is a tap ray-cast into the board, one finger drags with momentum, two fingers pinch to zoom and
// twist to orbit, and two fingers held still reset the orbit. UIDragCameraNew forwards the
// toolkit's press, drag and scroll events of empty screen space (the mouse among them).

#include <array>

#include <glm/glm.hpp>

#include "platform/base/Ref.h"
#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/physics/Physics.h"
#include "platform/routine/Routine.h"
#include "platform/system/EnumNames.h"
#include "platform/widgets/PointerEvents.h"

namespace Platform {
class InterfaceRoot;
}

namespace QRN::Common {

// MomentumAndSpring checks the bounds on release; with the other two values Drag checks them at
// each step and drops the momentum when they are hit.
enum class DragEffect : int { None = 0, Momentum = 1, MomentumAndSpring = 2 };
PLATFORM_ENUM_NAMES(DragEffect, {DragEffect::None, "None"}, {DragEffect::Momentum, "Momentum"},
                    {DragEffect::MomentumAndSpring, "MomentumAndSpring"})

class UIDraggableCameraNew : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.UIDraggableCameraNew")
public:
    // A layer index, not a mask; RaycastScreen converts it with LayerBit.
    static constexpr int kBoardLayer = 8;
    // Nodes farther along the ray than this cannot be tapped.
    static constexpr float kTapRayLength = 50.0f;
    static constexpr int kRaycastBufferSize = 4;

    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    bool smoothDragStart = true;
    // A percentage of each drag step; 0 gives a drag without a throw.
    float momentumAmount = 35.0f;
    // Degrees the line between the fingers must turn from one frame to the next, so a slower twist
    // does not orbit.
    float OrbitThreshold = 2.0f;
    // Movement per frame below which a finger still counts as held.
    float _fingerHoldSensitivity = 2.0f;
    float _fingerHoldTimeToReset = 1.25f;
    // Off by default, so it must be set before any gesture works.
    bool InputEnabled = false;

    glm::vec2 currentMomentum() const { return mMomentum; }
    void setCurrentMomentum(glm::vec2 m) { mMomentum = m; }
    float ClickThreshold() const { return _clickThreshold; }
    bool IsHoldingTwoFingers() const { return _isHoldingTwoFingers; }

    void Press(bool isPressed);
    void Drag(glm::vec2 delta);
    void Scroll(float delta);
    bool ConstrainToPoint(bool immediate);
    // Update calls this once a frame. A second call in the same frame would add the pinch to the
    // scroll again.
    bool ProcessPinch();
    void ProcessTouches();
    void RaycastScreen(glm::vec2 positionScreenCoords);
    Platform::Routine CoroutineHoldingTwoFingers();

    static auto Fields() {
        return std::make_tuple(Platform::Field("dragEffect", &UIDraggableCameraNew::dragEffect),
                               Platform::Field("smoothDragStart", &UIDraggableCameraNew::smoothDragStart),
                               Platform::Field("momentumAmount", &UIDraggableCameraNew::momentumAmount),
                               Platform::Field("OrbitThreshold", &UIDraggableCameraNew::OrbitThreshold),
                               Platform::Field("_fingerHoldSensitivity", &UIDraggableCameraNew::_fingerHoldSensitivity),
                               Platform::Field("_fingerHoldTimeToReset", &UIDraggableCameraNew::_fingerHoldTimeToReset),
                               Platform::Field("InputEnabled", &UIDraggableCameraNew::InputEnabled));
    }

protected:
    void Start() override;
    void Update() override;

private:
    void Decay(float realDelta);

    bool mPressed = false;
    bool mPinching = false;
    glm::vec2 mMomentum{0.0f};
    // Fresh scroll input; Update adds it to mScrollMomentum, and that sum is what moves the
    // camera.
    float mScroll = 0.0f;
    float mScrollMomentum = 0.0f;
    Platform::Ref<Platform::InterfaceRoot> mRoot;
    // Cleared by each press and used only with smoothDragStart.
    bool mDragStarted = false;
    glm::vec2 _touchStartPosition{0.0f};
    // Negative until Start has run; no distance is below it, so no touch passes as a tap before
    // then.
    float _clickThreshold = -1.0f;
    // In degrees, from the last frame that had exactly two active touches.
    float _prevOrbitAngle = 0.0f;
    bool _isHoldingTwoFingers = false;
    // Reused for each tap; entries beyond the hit count of the latest cast are left over from
    // earlier ones.
    std::array<Platform::RaycastHit, kRaycastBufferSize> s_raycastResults{};
};

class UIDragCameraNew : public Platform::Component, public Platform::PointerHandler {
    PLATFORM_TYPE_NAME("QRN.Common.UIDragCameraNew")
public:
    Platform::Ref<UIDraggableCameraNew> draggableCamera;

    void OnPress(bool isPressed) override;
    void OnDrag(glm::vec2 delta) override;
    void OnScroll(float delta) override;

    static auto Fields() {
        return std::make_tuple(Platform::Field("draggableCamera", &UIDragCameraNew::draggableCamera));
    }

protected:
    void Awake() override;

private:
    // Null while this component is inactive or no camera was found, which makes the three handlers
    // do nothing.
    UIDraggableCameraNew* Target() const;
};

} // namespace QRN::Common


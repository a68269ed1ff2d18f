/*
 * Gathers gesture state and passes it on as calls to CameraController. Press, Drag and Scroll come
 * in as events: Drag moves the camera at once and stores momentum, Scroll only stores its amount.
 * Update then polls the touches, plays out the stored scroll and momentum, and lets both fade. It
 * runs ProcessPinch first, because mPinching decides whether a press holds the camera and whether
 * Drag is ignored.
 */
#include "framework/UIDraggableCameraNew.h"

#include <cmath>

#include "framework/CameraController.h"
#include "framework/MapTileManager.h"
#include "framework/Node.h"
#include "platform/input/Input.h"
#include "platform/object/RefCodec.h"
#include "platform/object/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "platform/widgets/InterfaceCamera.h"
#include "platform/widgets/InterfaceRoot.h"
#include "platform/widgets/SpringMath.h"

namespace QRN::Common {

using Platform::Input;
using Platform::Time;
namespace Spring = Platform::SpringMath;

namespace {
// A missing manager counts as no tile, so Press and Drag do nothing until a board is there.
bool NoTileRevealed() {
    return !MapTileManager::IsInitialized() || MapTileManager::Instance()->GetVisibleTileCount(false) == 0;
}

// Zero counts as positive, so a resting finger and one moving by a positive amount have the same
// sign.
bool SameSign(float a, float b) { return (a >= 0.0f) == (b >= 0.0f); }

bool HeldStill(const Platform::Touch& t, float sensitivity) {
    return t.phase == Platform::TouchPhase::Stationary || glm::length(t.deltaPosition) < sensitivity;
}
} // namespace

void UIDraggableCameraNew::Start() {
    mRoot.Reset(GetComponentInParent<Platform::InterfaceRoot>());
    // A fiftieth of the screen width, so a tap tolerates the same share of any screen: 20 pixels
    // on a width of 1000.
    _clickThreshold = static_cast<float>(Input::ScreenWidth()) / 50.0f;
    Platform::InterfaceCamera::SetFallThrough(ObjectPtr());
}

void UIDraggableCameraNew::Update() {
    const float r = Time::UnscaledDeltaTime();
    // Stored motion fades here without reaching the camera, so nothing old plays out when input is
    // switched on again later.
    if (!InputEnabled) {
        mScroll = 0.0f;
        Decay(r);
        return;
    }
    mPinching = ProcessPinch();
    ProcessTouches();

    mScrollMomentum += mScroll;
    // mScroll fades rather than being cleared, so one Scroll call feeds the momentum over several
    // frames.
    mScroll = Spring::Lerp(mScroll, 0.0f, 20.0f, r);
    if (std::fabs(mScrollMomentum) > 0.01f)
        CameraController::Scroll(Spring::Lerp(mScrollMomentum, 0.0f, 20.0f, r) * Time::DeltaTime());
    else
        mScrollMomentum = 0.0f;

    if (mPressed && !mPinching) {
        CameraController::SetSpringEnable(false);
    } else if (glm::length(mMomentum) > 0.01f) {
        // Dampen gives the step for this frame and also shrinks mMomentum, so the return keeps
        // Decay from shrinking it a second time.
        CameraController::Drag(Spring::Dampen(mMomentum, 9.0f, r));
        return;
    }
    // Reached while a finger is down too, so holding still before letting go weakens the throw.
    Decay(r);
}

void UIDraggableCameraNew::Decay(float realDelta) {
    // Called for its effect on mMomentum; the step it returns is dropped.
    Spring::Dampen(mMomentum, 9.0f, realDelta);
    mScrollMomentum = Spring::Lerp(mScrollMomentum, 0.0f, 20.0f, realDelta);
}

void UIDraggableCameraNew::Press(bool isPressed) {
    if (!InputEnabled || NoTileRevealed()) return;
    if (isPressed) {
        mDragStarted = false;
        mPressed = true;
        mMomentum = glm::vec2(0.0f);
        mScroll = 0.0f;
        CameraController::SetSpringEnable(false);
    } else {
        mPressed = false;
        // Only this mode leaves the bounds to the release; the others check them during each drag
        // step.
        if (dragEffect == DragEffect::MomentumAndSpring) CameraController::ConstrainToBounds(false);
    }
}

void UIDraggableCameraNew::Drag(glm::vec2 delta) {
    if (mPinching || !InputEnabled || NoTileRevealed()) return;
    // The first drag event after a press is used up without moving the camera.
    if (smoothDragStart && !mDragStarted) {
        mDragStarted = true;
        return;
    }
    if (Platform::PointerTouch* touch = Platform::InterfaceCamera::CurrentTouch()) touch->clickNotification = Platform::ClickNotification::BasedOnDelta;
    glm::vec2 d = delta;
    if (auto* root = mRoot.Get()) d *= root->PixelSizeAdjustment();
    d *= Time::DeltaTime();
    CameraController::Drag(d);
    // The two mMomentum terms in the brackets cancel, leaving d * momentumAmount * 0.01 * 0.67 to
    // add. With the default 35, a step of 2 adds 0.469.
    mMomentum = mMomentum + (mMomentum + d * (momentumAmount * 0.01f) - mMomentum) * 0.67f;
    if (dragEffect != DragEffect::MomentumAndSpring && CameraController::ConstrainToBounds(true)) {
        mMomentum = glm::vec2(0.0f);
        mScroll = 0.0f;
    }
}

void UIDraggableCameraNew::Scroll(float delta) {
    if (!IsActiveAndEnabled()) return;
    // A turn in direction drops what is left instead of working against it: with 3 stored, a delta
    // of 2 gives 5, but -1 gives -1.
    if (SameSign(delta, mScroll))
        mScroll += delta;
    else
        mScroll = delta;
}

bool UIDraggableCameraNew::ConstrainToPoint(bool immediate) { return CameraController::ConstrainToBounds(immediate); }

bool UIDraggableCameraNew::ProcessPinch() {
    auto touches = Platform::InterfaceCamera::ActiveTouches();
    if (touches.size() != 2) return false;
    const glm::vec2 a = touches[0]->position, b = touches[1]->position;
    const glm::vec2 da = touches[0]->delta, db = touches[1]->delta;
    // Both axes must move in opposite directions. Taking the deltas off gives the previous
    // positions, so the difference is the change in finger distance: from 100 to 110 gives 10,
    // positive when the fingers spread.
    if (!SameSign(da.x, db.x) && !SameSign(da.y, db.y))
        Scroll((glm::length(b - a) - glm::length((b - db) - (a - da))) * Time::DeltaTime());
    const glm::vec2 line = b - a;
    const float angle = glm::degrees(std::atan2(line.y, line.x));
    // When a touch has just begun, the stored angle belongs to an earlier pair of fingers and
    // would cause a jump. That frame only stores the new angle.
    if (!touches[0]->touchBegan && !touches[1]->touchBegan && std::fabs(angle - _prevOrbitAngle) > OrbitThreshold) {
        if (CameraController* camera = CameraController::IsInitialized() ? CameraController::Instance() : nullptr)
            camera->OrbitCamera(-(angle - _prevOrbitAngle) * Time::DeltaTime());
    }
    _prevOrbitAngle = angle;
    return true;
}

void UIDraggableCameraNew::ProcessTouches() {
    const int count = Input::TouchCount();
    if (count != 2) _isHoldingTwoFingers = false; // a lifted finger ends the hold
    if (count == 1) {
        const Platform::Touch& touch = Input::GetTouch(0);
        if (touch.phase == Platform::TouchPhase::Began) _touchStartPosition = touch.position;
        // Only the start and end points are compared, so the path between them does not matter.
        if (touch.phase == Platform::TouchPhase::Ended && glm::distance(touch.position, _touchStartPosition) < _clickThreshold)
            RaycastScreen(touch.position);
    } else if (count == 2) {
        const Platform::Touch& first = Input::GetTouch(0);
        const Platform::Touch& second = Input::GetTouch(1);
        const bool still = HeldStill(first, _fingerHoldSensitivity) && HeldStill(second, _fingerHoldSensitivity);
        if (!_isHoldingTwoFingers) {
            // The coroutine sets the flag before its first wait; while it is set, no further hold
            // is started.
            if (still) StartCoroutine(CoroutineHoldingTwoFingers());
        } else if (!still) {
            _isHoldingTwoFingers = false;
        }
    }
}

Platform::Routine UIDraggableCameraNew::CoroutineHoldingTwoFingers() {
    _isHoldingTwoFingers = true;
    float held = 0.0f;
    while (true) {
        co_await Platform::WaitNextFrame{};
        // ProcessTouches clears the flag when a finger moves or the touch count changes, which
        // ends this wait without a reset.
        if (!_isHoldingTwoFingers) co_return;
        held += Time::DeltaTime();
        if (held >= _fingerHoldTimeToReset) break;
    }
    // The hold stays marked until a finger moves or lifts, so one hold resets once.
    if (CameraController::IsInitialized()) CameraController::Instance()->ResetOrbit(0.0f);
}

void UIDraggableCameraNew::RaycastScreen(glm::vec2 positionScreenCoords) {
    if (Platform::InterfaceCamera::IsPointerOverInterface() || CameraController::IsCameraMoving()) return;
    // The check above concerns the pointer; this one tests the tap's own position, so a widget
    // there keeps the tap from the board.
    if (Platform::InterfaceCamera::Raycast(positionScreenCoords)) return;
    Platform::Camera* main = Platform::Camera::Main();
    if (!main) return;
    const Platform::Ray ray = main->ScreenPointToRay(positionScreenCoords);
    const int hits = Platform::Physics::RaycastNonAlloc(ray, s_raycastResults, kTapRayLength, Platform::Physics::LayerBit(kBoardLayer));
    if (hits <= 0) return;
    Platform::SceneObject* hit = s_raycastResults[0].Object();
    if (Node* node = hit ? hit->GetComponent<Node>() : nullptr) node->Click();
}

void UIDragCameraNew::Awake() {
    // A camera assigned beforehand wins; the parents are searched only when there is none.
    if (!draggableCamera.Get()) draggableCamera.Reset(GetComponentInParent<UIDraggableCameraNew>());
}

UIDraggableCameraNew* UIDragCameraNew::Target() const { return IsActiveAndEnabled() ? draggableCamera.Get() : nullptr; }

void UIDragCameraNew::OnPress(bool isPressed) {
    if (auto* target = Target()) target->Press(isPressed);
}

void UIDragCameraNew::OnDrag(glm::vec2 delta) {
    // Negated because Drag takes camera motion, not finger motion; code calling Drag directly must
    // turn the sign itself.
    if (auto* target = Target()) target->Drag(-delta);
}

void UIDragCameraNew::OnScroll(float delta) {
    if (auto* target = Target()) target->Scroll(delta);
}

} // namespace QRN::Common

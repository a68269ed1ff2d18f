/*
 * Moves the board camera by changing two things: the focus point, which is panned and turned, and
 * the camera parent, which is placed by a zoom value from 0 to 1. The static calls find the
 * instance and pass on to its methods, and the interface reaches the same calls through the
 * installed link. An animated move runs as a coroutine, one at a time, with _isMoving and
 * _callbackFinished describing the one in progress. Dragging ends in a bounds check that pulls the
 * focus back to the nearest tile, and orbiting ends by updating the reset button.
 */
#include "framework/CameraController.h"

#include <algorithm>
#include <cmath>

#include "ingame/KX_UI_Game.h"
#include "framework/MapTile.h"
#include "framework/MapTileManager.h"
#include "framework/PersistentSceneObject.h"
#include "framework/SpringPositionNew.h"
#include "framework/UIDraggableCameraNew.h"
#include "platform/object/RefCodec.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"

namespace QRN::Common {

using Platform::Time;

namespace {
// Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with no slope at either end, so a turn starts and stops
// gently; 0.25 gives about 0.10.
float Smootherstep(float t) { return t * t * t * (t * (6.0f * t - 15.0f) + 10.0f); }

// Component-wise interpolation, normalized, along the shorter way.
glm::quat Nlerp(const glm::quat& a, glm::quat b, float t) {
    // A quaternion and its negative are the same rotation. A negative dot product means the blend
    // would go the long way round, so one end is negated.
    if (glm::dot(a, b) < 0.0f) b = -b;
    glm::quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    return glm::normalize(q);
}

// The absolute value makes q and -q equal. The dot product is the cosine of half the angle between
// them, so this tolerance is about 0.16 degrees.
bool SameRotation(const glm::quat& a, const glm::quat& b) { return std::fabs(glm::dot(a, b)) > 1.0f - 1e-6f; }

// Adds to the delay already pending instead of replacing it: 0.5 pending and a move of 1.5 give
// 2.0.
void AddInputDelay(float seconds) {
    if (!PersistentSceneObject::IsInitialized()) return;
    PersistentSceneObject* boot = PersistentSceneObject::Instance();
    boot->SetInputDelay(boot->InputDelay() + seconds);
}
} // namespace

void CameraController::Initialize() {
    // The scene's own rotation becomes the rest pose that ResetOrbit returns to and the reset
    // button compares with, so it must be read before anything orbits the focus.
    if (auto* focus = _focusPoint.Get()) _rotationDefault = focus->GetTransform().LocalRotation();
    BoardCameraLink::Install(&_link);
}

// The link is a member of this controller, so it must be withdrawn before the controller is
// destroyed.
void CameraController::Shutdown() { BoardCameraLink::Uninstall(&_link); }

glm::vec3 CameraController::Link::FocalPointPosition() const {
    Platform::Transform* focus = CameraController::FocalPoint();
    return focus ? focus->Position() : glm::vec3(0.0f);
}

Platform::Transform* CameraController::FocalPoint() {
    CameraController* self = Self();
    return self && self->_focusPoint.Get() ? &self->_focusPoint->GetTransform() : nullptr;
}

float CameraController::GetZoomPercentage() {
    CameraController* self = Self();
    return self ? self->_curZoom : 0.0f;
}

bool CameraController::IsCameraMoving() {
    CameraController* self = Self();
    return self && self->_isMoving;
}

bool CameraController::IsActive() {
    CameraController* self = Self();
    return self && self->Object().ActiveInHierarchy();
}

void CameraController::SetActive(bool active) {
    if (CameraController* self = Self()) self->Object().SetActive(active);
}

bool CameraController::InputEnabled() {
    CameraController* self = Self();
    auto* input = self ? self->GetComponent<UIDraggableCameraNew>() : nullptr;
    return input && input->InputEnabled;
}

void CameraController::SetInputEnabled(bool enabled) {
    CameraController* self = Self();
    if (auto* input = self ? self->GetComponent<UIDraggableCameraNew>() : nullptr) input->InputEnabled = enabled;
}

void CameraController::Drag(glm::vec2 delta) {
    CameraController* self = Self();
    if (!self || !self->_focusPoint.Get()) return;
    Platform::Transform& focus = self->_focusPoint->GetTransform();
    glm::vec3 forward = focus.Forward();
    glm::vec3 f(forward.x, forward.y, 0.0f); // not normalized: a tilted focus pans more slowly along it
    // A focus looking straight down on the board has no forward on it: the screen's up pans instead.
    if (glm::length(f) < 1e-4f) {
        const glm::vec3 up = focus.Up();
        f = glm::vec3(up.x, up.y, 0.0f);
    }
    // The cross product gives (f.y, -f.x, 0), which is f turned a quarter to the right and equally
    // long. With f = (0, 1, 0), a delta of (2, 3) moves the focus by (2, 3, 0); a shorter f slows
    // both directions alike.
    glm::vec3 r = glm::cross(f, glm::vec3(0, 0, 1));
    focus.SetLocalPosition(focus.LocalPosition() + delta.y * f + delta.x * r);
    // With SpringConstrain set the focus is eased back over the tiles, otherwise it is put there
    // at once.
    ConstrainToBounds(!self->SpringConstrain);
}

void CameraController::Scroll(float delta) {
    if (CameraController* self = Self()) self->ImplForceZoom(self->_curZoom + self->ZoomScale * delta);
}

void CameraController::ForceZoom(float percentage) {
    if (CameraController* self = Self()) self->ImplForceZoom(percentage);
}

// Zoom 0 is the zoomed-out pose and 1 the zoomed-in one. With the poses at z -20 and -10, a zoom
// of 0.25 puts the parent at -17.5. Values outside the range are clamped, so scrolling can add
// freely. If either pose is not set, only the number changes.
void CameraController::ImplForceZoom(float percentage) {
    Platform::SceneObject* parent = _cameraParent.Get();
    if (!parent) return;
    percentage = std::clamp(percentage, 0.0f, 1.0f);
    if (percentage == _curZoom) return;
    Platform::SceneObject* in = _zoomInMax.Get();
    Platform::SceneObject* out = _zoomOutMax.Get();
    if (in && out) {
        Platform::Transform& t = parent->GetTransform();
        t.SetPosition(glm::mix(out->GetTransform().Position(), in->GetTransform().Position(), percentage));
        t.SetRotation(Nlerp(out->GetTransform().Rotation(), in->GetTransform().Rotation(), percentage));
    }
    _curZoom = percentage;
}

// This form ignores CanMove; the one that also takes a zoom obeys it.
void CameraController::SnapCameraTo(glm::vec3 worldPos) {
    if (Platform::Transform* focus = FocalPoint()) focus->SetPosition(worldPos);
}

void CameraController::SnapCameraTo(glm::vec3 worldPos, float zoomPercentage) {
    CameraController* self = Self();
    if (!self || !self->CanMove) return;
    SnapCameraTo(worldPos);
    self->ImplForceZoom(zoomPercentage);
}

void CameraController::MoveCameraTo(glm::vec3 worldPos, float duration) { MoveCameraTo(worldPos, duration, GetZoomPercentage(), nullptr); }

void CameraController::MoveCameraTo(glm::vec3 worldPos, float duration, float zoomPercentage) {
    MoveCameraTo(worldPos, duration, zoomPercentage, nullptr);
}

void CameraController::MoveCameraTo(glm::vec3 worldPos, float duration, CameraMoveFinishedDelegate callbackFinished) {
    MoveCameraTo(worldPos, duration, GetZoomPercentage(), std::move(callbackFinished));
}

void CameraController::MoveCameraTo(glm::vec3 worldPos, float duration, float zoomPercentage, CameraMoveFinishedDelegate callbackFinished) {
    if (CameraController* self = Self())
        self->ImplMoveCameraTo(worldPos, duration, zoomPercentage, std::move(callbackFinished));
    else if (callbackFinished)
        callbackFinished(); // no camera: the move cannot run, and its waiter must not wait forever
}

// The moving mark and the stored callback are cleared before the callback runs, because it may
// start another move, whose state would otherwise be wiped. The explicit nullptr is needed since a
// moved-from std::function has no defined content.
void CameraController::CutMove() {
    if (!_isMoving) return;
    StopCoroutine(_movingCoroutine);
    _isMoving = false;
    CameraMoveFinishedDelegate cut = std::move(_callbackFinished);
    _callbackFinished = nullptr;
    if (cut) cut();
}

void CameraController::OnDisable() {
    // Switched off mid-move, the sequence stops with the object: its waiter is answered now, and
    // the board's taps are not dropped for a move that will never end.
    CutMove();
}

void CameraController::ImplMoveCameraTo(glm::vec3 worldPos, float duration, float zoomPercentage, CameraMoveFinishedDelegate callbackFinished) {
    // The earlier move is cut first, so its waiter is answered before the new callback takes its
    // place.
    CutMove();
    // A move that may not run still answers its callback, so a caller waiting for the end carries
    // on.
    if (!CanMove || !Object().ActiveInHierarchy() || !Enabled()) {
        if (callbackFinished) callbackFinished();
        return;
    }
    _callbackFinished = std::move(callbackFinished);
    _isMoving = true;
    _movingCoroutine = StartCoroutine(CoroutineMoveCameraTo(worldPos, duration, zoomPercentage));
}

Platform::Routine CameraController::CoroutineMoveCameraTo(glm::vec3 worldPos, float duration, float zoomPercentage) {
    AddInputDelay(duration);
    Platform::SceneObject* focusObject = _focusPoint.Get();
    const glm::vec3 start = focusObject ? focusObject->GetTransform().Position() : worldPos;
    const float startZoom = _curZoom;
    const float zoomChange = zoomPercentage - startZoom;
    const glm::vec3 offset = worldPos - start;
    // The squared length is compared, so 0.01 means a distance of 0.1. For such a small change a
    // short wait replaces the animation, and the callback still comes later rather than at once.
    if (std::fabs(zoomChange) < 0.01f && glm::dot(offset, offset) < 0.01f) {
        co_await Platform::WaitSeconds{0.2f};
    } else {
        float p = 0.0f;
        float elapsed = 0.0f;
        // Each pass draws p and then advances it for the next frame. With duration 1 and frames of
        // 0.4 seconds it draws 0, 0.4 and 0.8, and leaves at 1.2. A duration of 0 avoids the
        // division and leaves after one pass.
        while (p <= 1.0f) {
            // The curve shapes only the pan, while the zoom follows p evenly. Clamping keeps a
            // curve that overshoots from carrying the focus past its target.
            float shaped = _animationCurve.Empty() ? p : std::clamp(_animationCurve.Evaluate(p), 0.0f, 1.0f);
            // The focus is fetched again on each pass because it may have been destroyed during
            // the wait.
            if (auto* focus = _focusPoint.Get()) focus->GetTransform().SetPosition(start + offset * shaped);
            ImplForceZoom(startZoom + p * zoomChange);
            elapsed += Time::DeltaTime();
            p = duration > 0.0f ? elapsed / duration : 2.0f;
            co_await Platform::WaitNextFrame{};
        }
    }
    // The last pass can fall short of p = 1, so the focus is set to the exact target.
    if (auto* focus = _focusPoint.Get()) focus->GetTransform().SetPosition(worldPos);
    // As in CutMove, the state is cleared before the callback, which may begin the next move.
    _isMoving = false;
    CameraMoveFinishedDelegate finished = std::move(_callbackFinished);
    _callbackFinished = nullptr;
    if (finished) finished();
}

bool CameraController::ConstrainToBounds(bool immediate) {
    CameraController* self = Self();
    return self && self->ImplConstrainToPoint(immediate);
}

// Returns true only when the focus was off the tiles and a correction was made or begun. The focus
// goes to the closest tile's own position, not to the nearest point on its edge.
bool CameraController::ImplConstrainToPoint(bool immediate) {
    Platform::SceneObject* focus = _focusPoint.Get();
    if (!focus) return false;
    // An enabled spring is still pulling the focus back, so a second one is not begun on top of
    // it.
    if (SpringPositionNew* spring = _spring.Get(); spring && spring->Enabled()) return false;
    MapTileManager* tiles = MapTileManager::IsInitialized() ? MapTileManager::Instance() : nullptr;
    // With no tile visible there is nowhere to return to, and the focus stays where it is.
    if (!tiles || tiles->GetVisibleTileCount(false) == 0) return false;
    if (tiles->Contains(focus->GetTransform().Position())) return false;
    MapTile* closest = tiles->GetClosestTile(focus->GetTransform().Position());
    if (!closest) return false;
    const glm::vec3 target = closest->GetTransform().Position();
    if (immediate) {
        focus->GetTransform().SetPosition(target);
    } else {
        SpringPositionNew* spring = SpringPositionNew::Begin(focus, target, kSpringStrength);
        // The target is a world position, so the spring must not read it as local. Ignoring the
        // time scale lets the pull finish while game time is slowed or stopped.
        spring->worldSpace = true;
        spring->ignoreTimeScale = true;
        _spring.Reset(spring);
    }
    return true;
}

void CameraController::SetSpringEnable(bool isEnabled) {
    CameraController* self = Self();
    if (SpringPositionNew* spring = self ? self->_spring.Get() : nullptr) spring->SetEnabled(isEnabled);
}

void CameraController::ClampToBounds(glm::vec3 translationWorldSpace) {
    Platform::SceneObject* focus = _focusPoint.Get();
    MapTileManager* tiles = MapTileManager::IsInitialized() ? MapTileManager::Instance() : nullptr;
    if (!focus || !tiles) return;
    glm::vec3 moved = focus->GetTransform().Position() + translationWorldSpace;
    // The step is taken whole or not at all: one that would leave the tiles is dropped, not
    // shortened to the edge.
    if (tiles->Contains(moved)) focus->GetTransform().SetPosition(moved);
}

// A square token takes the focus's z angle and so turns with the view. Others keep their own angle
// and are only flipped when the view is upside down: a token at 30 stays at 30 with the focus at
// 45, and becomes 210 with the focus at 200.
glm::vec3 CameraController::TokenFaceCamera(const Platform::Transform* t, bool isSquare) {
    if (!t) return glm::vec3(0.0f);
    glm::vec3 angles = t->EulerAngles();
    Platform::Transform* focus = FocalPoint();
    const float focusZ = focus ? focus->EulerAngles().z : 0.0f;
    if (isSquare) return glm::vec3(angles.x, angles.y, focusZ);
    const bool upsideDown = (focusZ > 90.0f && focusZ < 270.0f) || (focusZ > -270.0f && focusZ < -90.0f);
    if (upsideDown) angles.z += 180.0f;
    return angles;
}

void CameraController::ShowResetCameraButton(bool visible) {
    if (KX::KX_UI_Game* hub = KX::KX_UI_Game::Existing(); hub && hub->MenuPage) hub->MenuPage->ResetCameraButtonVisibility(visible);
}

void CameraController::UpdateResetButton() {
    if (auto* focus = _focusPoint.Get()) ShowResetCameraButton(!SameRotation(focus->GetTransform().LocalRotation(), _rotationDefault));
}

void CameraController::OrbitCamera(float deltaAngle) {
    Platform::SceneObject* focus = _focusPoint.Get();
    if (!focus) return;
    // Limits the turn made by one call: at OrbitSpeed 1, a delta of 25 turns by 10.
    const float step = std::clamp(OrbitSpeed * deltaAngle, -kMaxOrbitStep, kMaxOrbitStep);
    focus->GetTransform().RotateAround(glm::vec3(0, 0, 1), step, true);
    UpdateResetButton();
}

Platform::Routine CameraController::CoroutineOrbitCamera(float targetAngle, float rotationTime) {
    const float a = glm::radians(targetAngle);
    // The 30-degree tilt is shared between x and y according to the target angle: 0 gives (-30, 0,
    // 0) and 90 gives (0, -30, 90).
    const glm::quat end = Platform::Transform::EulerDegreesToQuat(glm::vec3(std::cos(a) * -30.0f, std::sin(a) * -30.0f, targetAngle));
    Platform::SceneObject* focusObject = _focusPoint.Get();
    const glm::quat start = focusObject ? focusObject->GetTransform().LocalRotation() : end;
    float elapsed = 0.0f;
    // A rotationTime of 0 skips the loop, and with it the division, and goes straight to the end
    // rotation.
    while (elapsed <= rotationTime && rotationTime > 0.0f) {
        if (auto* focus = _focusPoint.Get()) focus->GetTransform().SetLocalRotation(glm::slerp(start, end, Smootherstep(elapsed / rotationTime)));
        elapsed += Time::DeltaTime();
        co_await Platform::WaitNextFrame{};
    }
    if (auto* focus = _focusPoint.Get()) focus->GetTransform().SetLocalRotation(end);
    UpdateResetButton();
}

Platform::RoutineHandle CameraController::ResetOrbit(float duration) { return StartCoroutine(CoroutineResetOrbit(duration)); }

Platform::Routine CameraController::CoroutineResetOrbit(float duration) {
    ShowResetCameraButton(false);
    Platform::SceneObject* focusObject = _focusPoint.Get();
    if (!focusObject) co_return;
    const glm::quat start = focusObject->GetTransform().LocalRotation();
    if (duration == 0.0f) {
        // A duration of 0 asks for one that suits the angle left to turn. The angle is brought
        // into 0 to 360 and the shorter way is taken at 180 degrees a second: 270 leaves 90 and
        // takes 0.5 seconds, while 20 is raised to 0.3 and 180 is cut to 0.9.
        float a = std::fmod(focusObject->GetTransform().LocalEulerAngles().z + 360.0f, 360.0f);
        duration = std::clamp((a > 180.0f ? 360.0f - a : a) / 180.0f, 0.3f, 0.9f);
    }
    float elapsed = 0.0f;
    while (elapsed <= duration) {
        if (auto* focus = _focusPoint.Get()) focus->GetTransform().SetLocalRotation(Nlerp(start, _rotationDefault, Smootherstep(elapsed / duration)));
        elapsed += Time::DeltaTime();
        co_await Platform::WaitNextFrame{};
    }
    // The loop may end just short of the rest pose; setting it exactly also lets SameRotation
    // recognise it later.
    if (auto* focus = _focusPoint.Get()) focus->GetTransform().SetLocalRotation(_rotationDefault);
}

void CameraAlignment::AlignToViewPlane(Platform::Transform* transformToAlign, bool localRotation) {
    Platform::Transform* focus = CameraController::FocalPoint();
    if (!transformToAlign || !focus) return;
    // The tilt is the focus's local x angle in both modes; localRotation only chooses which angles
    // of the target are read and written. Its y and z are kept.
    const float tilt = focus->LocalEulerAngles().x;
    glm::vec3 angles = localRotation ? transformToAlign->LocalEulerAngles() : transformToAlign->EulerAngles();
    angles.x = tilt;
    if (localRotation)
        transformToAlign->SetLocalEulerAngles(angles);
    else
        transformToAlign->SetEulerAngles(angles);
}

// The mask is passed on once, at Awake; changing Mask afterwards does not reach the camera through
// this component.
void CameraEventMask::Awake() {
    if (auto* camera = GetComponent<Platform::Camera>()) camera->SetEventMask(Mask);
}

} // namespace QRN::Common

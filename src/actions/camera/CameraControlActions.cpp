/*
 * Turns the board camera and switches its input. RotateCamera can involve two routines: the orbit,
 * run by the camera, and, when asked to wait, one on the action that awaits the orbit's handle and
 * then finishes.
 */
#include "actions/camera/CameraControlActions.h"

#include "framework/CameraController.h"

namespace QRN::Common::Actions {

void RotateCamera::OnReset() { TargetAngle.SetConstant(0.0f); }

void RotateCamera::OnEnter() {
    CameraController* camera = CameraController::IsInitialized() ? CameraController::Instance() : nullptr;
    if (!camera) return Finish();
    // The orbit runs on the camera itself, so it ends with the camera it turns.
    Platform::RoutineHandle orbit = camera->StartCoroutine(camera->CoroutineOrbitCamera(TargetAngle.Value(), RotationTime.Value()));
    // An orbit that is already over when StartCoroutine returns needs no waiting routine.
    if (WaitForRotationToEnd.IsNone() || !WaitForRotationToEnd.Value() || !orbit.IsRunning()) return Finish();
    StartCoroutine(CoroutineWaitForOrbit(orbit, _guard.Guard([this] { Finish(); })));
}

Platform::Routine RotateCamera::CoroutineWaitForOrbit(Platform::RoutineHandle orbit, std::function<void()> finish) {
    co_await orbit;
    finish();
}

// Zero passes; only a time below it is reported.
std::string RotateCamera::Validate() { return RotationTime.Value() < 0.0f ? kNegativeTime : std::string(); }

void SetCameraInputEnabled::OnEnter() {
    // A flag that is none leaves the input setting as it was.
    if (!IsEnabled.IsNone()) CameraController::SetInputEnabled(IsEnabled.Value());
    Finish();
}

} // namespace QRN::Common::Actions

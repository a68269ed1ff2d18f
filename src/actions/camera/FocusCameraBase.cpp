/*
 * Turns a focus request into a timed move or a snap and finishes the action when the camera is
 * there. Both FocusCamera overloads end in Focus, where a null zoom pointer means that no zoom is
 * passed on to the controller.
 */
#include "actions/camera/FocusCameraBase.h"

#include "framework/CameraController.h"

namespace QRN::Common::Actions {

FocusCameraBase::~FocusCameraBase() = default;

std::string FocusCameraBase::Validate() { return Duration < 0 ? std::string(kNegativeDuration) : std::string(); }

void FocusCameraBase::FocusCamera(glm::vec3 worldPosition) { Focus(worldPosition, nullptr); }

void FocusCameraBase::FocusCamera(glm::vec3 worldPosition, float zoomPercentage) { Focus(worldPosition, &zoomPercentage); }

void FocusCameraBase::Focus(glm::vec3 worldPosition, const float* zoomPercentage) {
    // Without a camera controller no move would ever call back.
    if (!CameraController::IsInitialized()) {
        Finish();
        return;
    }
    if (Duration > 0) {
        // Finish waits for this callback; called right after MoveCameraTo it would let the script
        // go on while the camera still travels. The default Duration of 0.5 takes this path, a
        // Duration of 0 the snap below.
        auto done = _guard.Guard([this] { OnCameraMoveFinish(); });
        if (zoomPercentage) {
            CameraController::MoveCameraTo(worldPosition, Duration, *zoomPercentage, done);
        } else {
            CameraController::MoveCameraTo(worldPosition, Duration, done);
        }
        return;
    }
    if (zoomPercentage) {
        CameraController::SnapCameraTo(worldPosition, *zoomPercentage);
    } else {
        CameraController::SnapCameraTo(worldPosition);
    }
    Finish();
}

} // namespace QRN::Common::Actions

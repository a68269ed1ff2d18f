/*
 * Turns the movement of a single touch into an eased turn about the y axis. Each frame adds the
 * pointer's x and y movement, scales the sum by a screen-dependent sensitivity and closes a
 * twenty-fifth of the gap to it.
 */
#include "framework/CameraRotator.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/object/Transform.h"
#include "platform/widgets/InterfaceCamera.h"

namespace QRN::Common {

using Platform::Input;

void CameraRotator::Start() {
    _rotation = DEFAULT_VECTOR;
    // The factor shrinks as the screen grows, because a swipe covers more pixels there. A 1080 by
    // 1920 screen gives 1.002 to the power of -2360, about 0.009, plus the floor of 0.06.
    _sensitivity = std::pow(SENSITIVITY_1, SENSITIVITY_2 - static_cast<float>(Input::ScreenWidth() + Input::ScreenHeight())) + LOWEST_SENSITIVITY;
}

void CameraRotator::Update() {
    const glm::vec3 pointer(Input::PointerPosition(), 0.0f);
    _inputOffset = DEFAULT_VECTOR;
    if (Input::TouchCount() == 1) {
        if (!_isHoldingCursor) {
            // The frame that takes hold leaves the offset at zero and only records the pointer
            // below, so the first movement is not measured from an old touch.
            if (!Platform::InterfaceCamera::IsPointerOverInterface()) _isHoldingCursor = true;
        } else {
            _inputOffset = pointer - _inputStartPosition;
        }
    } else {
        _isHoldingCursor = false;
    }
    _target = (_inputOffset.x + _inputOffset.y) * _sensitivity;
    if (std::fabs(_rotation.y - _target) >= 0.0001f) {
        _rotation.y += (_target - _rotation.y) / 25.0f;
        GetTransform().Rotate(_rotation, false);
    }
    if (_isHoldingCursor) _inputStartPosition = pointer;
}

} // namespace QRN::Common

#pragma once
// Spins the world map's globe with one finger and lets it glide to rest after the finger lifts.

#include <glm/glm.hpp>

#include "platform/object/Component.h"
#include "platform/object/Reflection.h"

namespace QRN::Common {

class CameraRotator : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.CameraRotator")
public:
    static constexpr float SENSITIVITY_1 = 1.002f;
    static constexpr float SENSITIVITY_2 = 640.0f;
    static constexpr float LOWEST_SENSITIVITY = 0.06f;
    static inline const glm::vec3 DEFAULT_VECTOR{0.0f};

    float Sensitivity() const { return _sensitivity; }
    glm::vec3 RotationStep() const { return _rotation; }

protected:
    void Start() override;
    void Update() override;

private:
    float _sensitivity = 0.0f;
    float _target = 0.0f;
    glm::vec3 _inputStartPosition{0.0f};
    glm::vec3 _inputOffset{0.0f};
    glm::vec3 _rotation{0.0f};
    bool _isHoldingCursor = false;
};

} // namespace QRN::Common

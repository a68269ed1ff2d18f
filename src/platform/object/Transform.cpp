/*
 * Converts between local and world placement and between quaternions and Euler angles. Only local
 * values are stored: world getters work them out by climbing the parents on each call, so a moved
 * parent shows at once and the cost grows with depth. World setters go the other way, turning the
 * value into the parent's space before storing it.
 */
#include "platform/object/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/object/SceneObject.h"

namespace Platform {
namespace {
// Within the rounding of a quaternion normalized in float.
constexpr double kUnitTolerance = 1e-6;

// fmod keeps the sign, so -90 stays -90 and becomes 270, while 370 gives 10.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative such as -0.000001 rounds to exactly 360 when 360 is added; this brings it to
    // 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
} // namespace

void Transform::SetLocalRotation(const glm::quat& q) {
    // In double: components near the float limit must not overflow the length to infinity.
    const glm::dquat d(q);
    const double length = std::sqrt(glm::dot(d, d));
    // Written as a negation so that a NaN length, which fails every comparison, also ends as no
    // rotation.
    if (!(length > 0) || !std::isfinite(length)) {
        _localRotation = glm::quat(1, 0, 0, 0);
    } else if (std::fabs(length - 1.0) > kUnitTolerance) {
        _localRotation = glm::quat(d / length);
    } else {
        _localRotation = q;
    }
}

Transform* Transform::Parent() const {
    SceneObject* p = _owner.Parent();
    return p ? &p->GetTransform() : nullptr;
}

// Euler order: z, then x, then y (q = qy * qx * qz), angles in degrees.
glm::quat Transform::EulerDegreesToQuat(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::QuatToEulerDegrees(const glm::quat& qIn) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m = Ry * Rx * Rz; m[col][row]
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin gives NaN.
    sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
    float x = std::asin(sx);
    float y, z;
    // The limit is reached about 0.8 degrees from straight up or down, where the cosine of x is
    // too small to divide out of the other terms.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put all of the remaining turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        // Here y and z turn about the same line, so only their combination is known: (90, 50, 20)
        // comes back as (90, 30, 0), the same rotation.
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::vec3 Transform::LocalEulerAngles() const { return QuatToEulerDegrees(_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { _localRotation = EulerDegreesToQuat(degrees); }

// Scale acts first, then rotation, then translation. With scale 2, a quarter turn about z and
// position (5, 0, 0), the point (1, 0, 0) goes to (2, 0, 0), (0, 2, 0), then (5, 2, 0).
glm::mat4 Transform::LocalMatrix() const {
    return glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) * glm::scale(glm::mat4(1.0f), _localScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    if (Transform* p = Parent()) return p->LocalToWorldMatrix() * LocalMatrix();
    return LocalMatrix();
}

glm::vec3 Transform::Position() const {
    if (Transform* p = Parent()) return p->TransformPoint(_localPosition);
    return _localPosition;
}

// Needs a parent matrix that can be inverted, so no zero scale above. Under a parent at x = 10
// with scale 2, world x = 14 is stored as 2.
void Transform::SetPosition(const glm::vec3& world) {
    if (Transform* p = Parent()) {
        _localPosition = p->InverseTransformPoint(world);
    } else {
        _localPosition = world;
    }
}

glm::quat Transform::Rotation() const {
    if (Transform* p = Parent()) return glm::normalize(p->Rotation() * _localRotation);
    return _localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    if (Transform* p = Parent()) {
        // Takes the parent's turn off from the left: parent 90 and world 120 degrees about y leave
        // 30.
        _localRotation = glm::normalize(glm::inverse(p->Rotation()) * world);
    } else {
        _localRotation = glm::normalize(world);
    }
}

glm::vec3 Transform::EulerAngles() const { return QuatToEulerDegrees(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerDegreesToQuat(degrees)); }

// Multiplies axis by axis and ignores rotations, so it is exact only while the axes of the levels
// line up.
glm::vec3 Transform::LossyScale() const {
    if (Transform* p = Parent()) return p->LossyScale() * _localScale;
    return _localScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

// The w of 0 drops the translation, where TransformPoint's 1 keeps it; scale still applies.
glm::vec3 Transform::TransformVector(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 0.0f));
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 0.0f));
}

// The side of the product picks the space: `delta` on the left turns about world axes, on the
// right about the object's own.
void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    glm::quat delta = EulerDegreesToQuat(eulerDegrees);
    if (worldSpace) {
        SetRotation(delta * Rotation());
    } else {
        _localRotation = glm::normalize(_localRotation * delta);
    }
}

// Turns in place: the position does not change. The axis needs a length above zero to be
// normalized.
void Transform::RotateAround(const glm::vec3& axis, float degrees, bool worldSpace) {
    glm::quat delta = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (worldSpace) {
        SetRotation(delta * Rotation());
    } else {
        _localRotation = glm::normalize(_localRotation * delta);
    }
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    glm::vec3 forward = worldTarget - Position();
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (glm::length(forward) < 1e-6f) return;
    forward = glm::normalize(forward);
    glm::vec3 up = worldUp;
    // An up vector along `forward` leaves the roll undefined. Looking straight up with the default
    // up, z takes its place.
    if (std::fabs(glm::dot(forward, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    // quatLookAtLH makes +z look along `forward`.
    SetRotation(glm::quatLookAtLH(forward, up));
}

} // namespace Platform

#pragma once
// Placement of a scene object: local position, rotation and scale under its parent.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Platform {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(owner) {}

    SceneObject& Object() const { return _owner; }
    Transform* Parent() const;

    glm::vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& p) { _localPosition = p; }
    glm::quat LocalRotation() const { return _localRotation; }
    // Normalized, unless already of unit length within float precision: normalizing a unit
    // quaternion again may move its last bit, and a written rotation must read back the same.
    // A zero quaternion is no rotation.
    void SetLocalRotation(const glm::quat& q);
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& s) { _localScale = s; }
    // Euler angles in degrees, each in [0, 360).
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }

    glm::mat4 LocalToWorldMatrix() const;
    // Own space to the parent's (LocalToWorldMatrix is the parent's times this).
    glm::mat4 LocalMatrix() const;
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformVector(const glm::vec3& local) const;
    glm::vec3 InverseTransformVector(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

    // Rotates by Euler degrees in own space (self) or world space.
    void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
    void RotateAround(const glm::vec3& axis, float degrees, bool worldSpace = true);
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    static glm::vec3 QuatToEulerDegrees(const glm::quat& q);
    static glm::quat EulerDegreesToQuat(const glm::vec3& degrees);

private:
    SceneObject& _owner;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
};

} // namespace Platform

/*
 * Keeps enabled colliders in the Physics registry and finds where a ray enters a box. OnEnable and
 * OnDisable add and remove the collider, with _registered guarding against a double entry; Physics
 * then calls IsCastable, Layer and IntersectRay on what is registered. The ray test runs in the
 * box's local space and brings only the normal back to world space.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/object/Reflection.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/Physics.h"

namespace Platform {

Collider::~Collider() {
    // The registry holds raw pointers, so an entry left behind here would dangle.
    if (_registered) Physics::Unregister(this);
}

int Collider::Layer() const { return ObjectPtr() ? Object().Layer() : 0; }

bool Collider::IsCastable() const { return IsAlive() && ObjectPtr() && IsActiveAndEnabled() && !Object().IsPendingDestroy(); }

void Collider::OnEnable() {
    if (!_registered) Physics::Register(this);
    _registered = true;
}

void Collider::OnDisable() {
    if (_registered) Physics::Unregister(this);
    _registered = false;
}

Bounds BoxCollider::WorldBounds() const { return Bounds(center, size).Transformed(GetTransform().LocalToWorldMatrix()); }

std::optional<float> BoxCollider::IntersectRay(const Ray& ray, float maxDistance, glm::vec3& normal) const {
    if (glm::length(ray.direction) == 0.0f) return std::nullopt;
    glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
    if (std::abs(glm::determinant(glm::mat3(toWorld))) < 1e-12f) return std::nullopt; // squashed to nothing
    glm::mat4 toLocal = glm::inverse(toWorld);
    // An affine map keeps the ray parameter, so t found in local space is the world distance.
    glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
    glm::vec3 d = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
    glm::vec3 lo = center - glm::abs(size) * 0.5f;
    glm::vec3 hi = center + glm::abs(size) * 0.5f;

    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    int nearAxis = -1;
    float nearSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces would divide by zero; it either runs between them
        // or misses.
        if (std::abs(d[axis]) < 1e-12f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float t1 = (lo[axis] - o[axis]) / d[axis];
        float t2 = (hi[axis] - o[axis]) / d[axis];
        float sign = -1.0f; // entering through the low face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        // Entry is the latest crossing into a slab, exit the earliest crossing out. For an
        // untransformed default box and a ray from (0, 0, -5) along +z, z gives 4.5 and 5.5, so
        // the hit is at 4.5 with normal (0, 0, -1).
        if (t1 > tNear) {
            tNear = t1;
            nearAxis = axis;
            nearSign = sign;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return std::nullopt;
    }
    if (nearAxis < 0 || tNear < 0.0f || tNear > maxDistance) return std::nullopt;
    glm::vec3 localNormal(0.0f);
    localNormal[nearAxis] = nearSign;
    // Normals need the inverse transpose, or a non-uniform scale would tilt them off the surface.
    glm::vec3 n = glm::transpose(glm::mat3(toLocal)) * localNormal;
    normal = glm::length(n) > 0.0f ? glm::normalize(n) : n;
    return tNear;
}

void RegisterPhysicsTypes() {
    RegisterTypes<BoxCollider>();
}

} // namespace Platform

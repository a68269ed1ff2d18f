#pragma once
// Colliders: the shapes that ray casts test. Only enabled colliders on objects active in the
// hierarchy take part; the layer is the object's.

#include <optional>

#include "platform/object/Component.h"
#include "platform/object/Reflection.h"
#include "platform/physics/Geometry.h"

namespace Platform {

enum class ColliderShape { Box };

class Collider : public Component {
    PLATFORM_TYPE_NAME("Platform.Collider")
public:
    ~Collider() override;

    virtual ColliderShape Shape() const = 0;
    // World-space box around the shape.
    virtual Bounds WorldBounds() const = 0;
    // Distance along the ray to the first surface hit, within maxDistance; a ray that starts
    // inside the shape does not hit it. `normal` receives the world surface normal.
    virtual std::optional<float> IntersectRay(const Ray& ray, float maxDistance, glm::vec3& normal) const = 0;

    int Layer() const;
    // Takes part in ray casts now (alive, enabled, object active in the hierarchy).
    bool IsCastable() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    bool _registered = false;
};

class BoxCollider : public Collider {
    PLATFORM_TYPE_NAME("Platform.BoxCollider")
public:
    ColliderShape Shape() const override { return ColliderShape::Box; }
    Bounds WorldBounds() const override;
    std::optional<float> IntersectRay(const Ray& ray, float maxDistance, glm::vec3& normal) const override;

    glm::vec3 Center() const { return center; }
    void SetCenter(const glm::vec3& c) { center = c; }
    glm::vec3 Size() const { return size; }
    void SetSize(const glm::vec3& s) { size = s; }

    // In the object's local space.
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    static auto Fields() { return std::make_tuple(Field("center", &BoxCollider::center), Field("size", &BoxCollider::size)); }
};

void RegisterPhysicsTypes();

} // namespace Platform

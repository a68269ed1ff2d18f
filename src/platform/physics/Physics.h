#pragma once
// Ray casts against the castable colliders of the loaded scenes.

#include <cstddef>
#include <span>
#include <vector>

#include "platform/physics/Collider.h"

namespace Platform {

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;

    SceneObject* Object() const { return collider ? collider->ObjectPtr() : nullptr; }
    Transform* GetTransform() const { return collider ? &collider->GetTransform() : nullptr; }
};

class Physics {
public:
    static constexpr int kAllLayers = ~0;
    static constexpr float kInfinity = 3.4028235e38f;

    static int LayerBit(int layer) { return (layer >= 0 && layer < 32) ? (1 << layer) : 0; }

    // The nearest hit.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, int layerMask = kAllLayers);
    // Fills `hits` with at most maxHits hits (the nearest ones, sorted by distance) and returns
    // how many; allocates nothing. maxHits is capped by the buffer size.
    static int RaycastNonAlloc(const Ray& ray, RaycastHit* hits, int maxHits, float maxDistance = kInfinity, int layerMask = kAllLayers);
    static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> hits, float maxDistance = kInfinity, int layerMask = kAllLayers) {
        return RaycastNonAlloc(ray, hits.data(), static_cast<int>(hits.size()), maxDistance, layerMask);
    }
    // Every hit, sorted by distance.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity, int layerMask = kAllLayers);

    // The colliders currently enabled on active objects (registration order).
    static size_t CastableCount();

private:
    friend class Collider;
    static void Register(Collider* c);
    static void Unregister(Collider* c);
};

} // namespace Platform

/*
 * Holds the list of enabled colliders and casts rays against it by testing them one after another.
 * ForEachHit does the filtering, and the queries differ in what they keep: Raycast is a one-slot
 * RaycastNonAlloc, which keeps the nearest few, while RaycastAll collects everything and then
 * sorts.
 */
#include "platform/physics/Physics.h"

#include <algorithm>

namespace Platform {

namespace {
std::vector<Collider*>& Registry() {
    static std::vector<Collider*> colliders;
    return colliders;
}

// Visits every hit of the ray in registration order.
template <class Fn>
void ForEachHit(const Ray& ray, float maxDistance, int layerMask, Fn&& fn) {
    for (Collider* c : Registry()) {
        if (!c->IsCastable()) continue;
        // LayerBit gives 0 outside layers 0 to 31, so such a collider is skipped even with
        // kAllLayers.
        if ((Physics::LayerBit(c->Layer()) & layerMask) == 0) continue;
        glm::vec3 normal(0.0f);
        auto t = c->IntersectRay(ray, maxDistance, normal);
        if (!t) continue;
        RaycastHit hit;
        hit.distance = *t;
        hit.point = ray.GetPoint(*t);
        hit.normal = normal;
        hit.collider = c;
        fn(hit);
    }
}
} // namespace

void Physics::Register(Collider* c) { Registry().push_back(c); }

void Physics::Unregister(Collider* c) {
    auto& r = Registry();
    // std::remove keeps the order of the rest, which ties between equal distances rely on.
    r.erase(std::remove(r.begin(), r.end(), c), r.end());
}

size_t Physics::CastableCount() {
    size_t n = 0;
    for (Collider* c : Registry())
        if (c->IsCastable()) ++n;
    return n;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    // On a miss, hit is left as it was.
    return RaycastNonAlloc(ray, &hit, 1, maxDistance, layerMask) == 1;
}

int Physics::RaycastNonAlloc(const Ray& ray, RaycastHit* hits, int maxHits, float maxDistance, int layerMask) {
    if (!hits || maxHits <= 0) return 0;
    int count = 0;
    // Keeps the nearest maxHits in place by insertion; equal distances keep registration order.
    ForEachHit(ray, maxDistance, layerMask, [&](const RaycastHit& hit) {
        int pos = count;
        while (pos > 0 && hits[pos - 1].distance > hit.distance) --pos;
        // With room for 2 and hits at 3 and 7 held, a hit at 5 gets pos 1 and overwrites the 7; a
        // hit at 9 gets pos 2 and is dropped.
        if (pos >= maxHits) return;
        int last = std::min(count, maxHits - 1);
        for (int i = last; i > pos; --i) hits[i] = hits[i - 1];
        hits[pos] = hit;
        if (count < maxHits) ++count;
    });
    return count;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> out;
    ForEachHit(ray, maxDistance, layerMask, [&](const RaycastHit& hit) { out.push_back(hit); });
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

} // namespace Platform

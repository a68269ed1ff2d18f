/*
 * Builds unit-length rays and does the arithmetic for axis-aligned boxes, which are stored as
 * centre and half size and go through their min and max corners to be tested or grown.
 */
#include "platform/physics/Geometry.h"

#include <algorithm>

namespace Platform {

Ray::Ray(const glm::vec3& o, const glm::vec3& d) : origin(o) {
    float len = glm::length(d);
    direction = len > 0.0f ? d / len : glm::vec3(0.0f);
}

bool Bounds::Contains(const glm::vec3& p) const {
    glm::vec3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// A default Bounds is the point at the origin, not an empty box, so growing one keeps the origin
// inside.
void Bounds::Encapsulate(const glm::vec3& p) { *this = FromMinMax(glm::min(Min(), p), glm::max(Max(), p)); }

void Bounds::Encapsulate(const Bounds& b) { *this = FromMinMax(glm::min(Min(), b.Min()), glm::max(Max(), b.Max())); }

Bounds Bounds::Transformed(const glm::mat4& m) const {
    // Centre moves as a point; each extent axis contributes its absolute projection.
    glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
    glm::mat3 r(m);
    glm::vec3 e(0.0f);
    // Half sizes of 1 turned 45 degrees about z give 0.707 + 0.707, about 1.41, in x and y.
    for (int axis = 0; axis < 3; ++axis) e += glm::abs(r[axis] * extents[axis]);
    Bounds out;
    out.center = c;
    out.extents = e;
    return out;
}

} // namespace Platform

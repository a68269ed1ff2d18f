#pragma once
// Rays and axis-aligned boxes in world space, shared by physics and rendering.

#include <glm/glm.hpp>

namespace Platform {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f}; // unit length

    Ray() = default;
    // The direction is normalised; a zero direction stays zero (such a ray hits nothing).
    Ray(const glm::vec3& o, const glm::vec3& d);
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// An axis-aligned box by centre and half size (extents).
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    Bounds() = default;
    Bounds(const glm::vec3& c, const glm::vec3& size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) { return Bounds((min + max) * 0.5f, max - min); }

    glm::vec3 Size() const { return extents * 2.0f; }
    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    bool Contains(const glm::vec3& p) const;
    void Encapsulate(const glm::vec3& p);
    void Encapsulate(const Bounds& b);
    // The box around this box (given in the space of `matrix`) carried into the matrix's target space.
    Bounds Transformed(const glm::mat4& matrix) const;
    bool operator==(const Bounds&) const = default;
};

} // namespace Platform

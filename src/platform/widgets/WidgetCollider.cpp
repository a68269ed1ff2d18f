/*
 * Tests a world point against a flat box in the object's local space, ignoring local z and
 * counting the edges as inside. The stored centre and size apply when auto-resize is off or no
 * widget is found.
 */
#include "platform/widgets/WidgetCollider.h"

#include <cmath>

#include "platform/object/SceneObject.h"
#include "platform/widgets/Widget.h"

namespace Platform {

bool WidgetCollider::ContainsWorldPoint(const glm::vec3& world) const {
    glm::vec3 local = GetTransform().InverseTransformPoint(world);
    glm::vec2 center(_center), size(_size);
    if (_autoResize) {
        if (auto* w = GetComponent<Widget>()) {
            auto c = w->LocalCorners();
            center = (glm::vec2(c[0]) + glm::vec2(c[2])) * 0.5f;
            size = glm::vec2(c[2]) - glm::vec2(c[0]);
        }
    }
    return std::abs(local.x - center.x) <= size.x * 0.5f && std::abs(local.y - center.y) <= size.y * 0.5f;
}

} // namespace Platform

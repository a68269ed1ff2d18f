/*
 * Turns a panel's clip settings into rectangles. The base region plus the clip offset gives the
 * final region in own space, and corners, size, visibility and constraint moves are worked out
 * from it; with Clipping::None the screen's size stands in. ConstrainButDontClip keeps the region
 * for measuring but hides nothing. No result is cached, so a call reads the transform, offset and
 * settings as they are at that moment.
 */
#include "platform/widgets/Panel.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/object/SceneObject.h"
#include "platform/widgets/InterfaceCamera.h"
#include "platform/widgets/Widget.h"
#include "platform/world/Runtime.h"

namespace Platform {

// The walk starts at the parent, so the own alpha is not multiplied in twice: 0.5 under a
// container alpha of 0.5 gives 0.25.
float Panel::FinalAlpha() const { return _alpha * ContainerAlpha(Object().Parent()); }

glm::vec4 Panel::FinalClipRegion() const {
    return {_baseClipRegion.x + _clipOffset.x, _baseClipRegion.y + _clipOffset.y, _baseClipRegion.z, _baseClipRegion.w};
}

std::array<glm::vec3, 4> Panel::WorldCorners() const {
    const auto& t = GetTransform();
    if (_clipping != Clipping::None) {
        glm::vec4 r = FinalClipRegion();
        float x0 = r.x - r.z * 0.5f, x1 = r.x + r.z * 0.5f, y0 = r.y - r.w * 0.5f, y1 = r.y + r.w * 0.5f;
        const glm::mat4 m = t.LocalToWorldMatrix();
        auto point = [&m](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
        return {point(x0, y0), point(x0, y1), point(x1, y1), point(x1, y0)};
    }
    // Unclipped: the whole screen as the camera that draws this layer sees it.
    if (InterfaceCamera* cam = InterfaceCamera::FindCameraForLayer(Object().Layer())) return cam->ScreenWorldCorners();
    // With no camera for the layer, one unit counts as one pixel around the world origin: a width
    // of 1920 runs from -960 to 960.
    float w = static_cast<float>(Input::ScreenWidth()), h = static_cast<float>(Input::ScreenHeight());
    return {glm::vec3(-w / 2, -h / 2, 0), glm::vec3(-w / 2, h / 2, 0), glm::vec3(w / 2, h / 2, 0), glm::vec3(w / 2, -h / 2, 0)};
}

float Panel::Width() const {
    if (_clipping != Clipping::None) return _baseClipRegion.z;
    auto c = WorldCorners();
    const auto& t = GetTransform();
    // Going back through the transform undoes the panel's scale: 1000 world units measure 500 on a
    // panel scaled by 2.
    return std::abs(t.InverseTransformPoint(c[3]).x - t.InverseTransformPoint(c[0]).x);
}

float Panel::Height() const {
    if (_clipping != Clipping::None) return _baseClipRegion.w;
    auto c = WorldCorners();
    const auto& t = GetTransform();
    return std::abs(t.InverseTransformPoint(c[1]).y - t.InverseTransformPoint(c[0]).y);
}

bool Panel::IsVisible(const Widget& widget) const { return IsVisible(widget.WorldCorners()); }

// Compares the box around the corners in own space, so a rotated widget may count as visible when
// only its box overlaps. Softness is not subtracted, and a box that merely touches the edge is
// outside.
bool Panel::IsVisible(const std::array<glm::vec3, 4>& worldCorners) const {
    if (!Clips()) return true;
    const glm::mat4 toLocal = GetTransform().WorldToLocalMatrix();
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const auto& c : worldCorners) {
        glm::vec3 p(toLocal * glm::vec4(c, 1.0f));
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    glm::vec4 r = FinalClipRegion();
    glm::vec2 rmin(r.x - r.z * 0.5f, r.y - r.w * 0.5f), rmax(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
    return hi.x > rmin.x && lo.x < rmax.x && hi.y > rmin.y && lo.y < rmax.y;
}

glm::vec2 Panel::CalculateConstrainOffset(glm::vec2 min, glm::vec2 max) const {
    glm::vec4 r = FinalClipRegion();
    if (_clipping == Clipping::None) {
        r.z = Width();
        r.w = Height();
    }
    glm::vec2 soft = _clipping == Clipping::SoftClip ? _clipSoftness : glm::vec2(0.0f);
    glm::vec2 amin(r.x - r.z * 0.5f + soft.x, r.y - r.w * 0.5f + soft.y);
    glm::vec2 amax(r.x + r.z * 0.5f - soft.x, r.y + r.w * 0.5f - soft.y);
    glm::vec2 offset(0.0f);
    // Each axis is solved alone. For an area of -100 to 100, content from -150 to -20 fits and
    // moves +50, while content from -50 to 300 is too large and moves -50 to close the gap.
    for (int axis = 0; axis < 2; ++axis) {
        float size = max[axis] - min[axis];
        float area = amax[axis] - amin[axis];
        if (size <= area) {
            // Content fits: keep it inside the area.
            if (min[axis] < amin[axis]) offset[axis] = amin[axis] - min[axis];
            else if (max[axis] > amax[axis]) offset[axis] = amax[axis] - max[axis];
        } else {
            // Content is larger: it must cover the area, no gap at either edge.
            if (min[axis] > amin[axis]) offset[axis] = amin[axis] - min[axis];
            else if (max[axis] < amax[axis]) offset[axis] = amax[axis] - max[axis];
        }
    }
    return offset;
}

int Panel::NextUnusedDepth() {
    Runtime* rt = Runtime::Current();
    if (!rt) return 0;
    int highest = -1;
    bool any = false;
    for (Panel* p : rt->FindObjectsOfType<Panel>(true)) {
        // The first panel replaces the -1 outright, so depths -5 and -3 give -2 and not 0.
        highest = any ? std::max(highest, p->_depth) : p->_depth;
        any = true;
    }
    return any ? highest + 1 : 0;
}

} // namespace Platform

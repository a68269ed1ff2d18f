#pragma once
// Hit areas of the interface: a 2D box on a widget's object, and a full-screen input blocker.

#include <glm/glm.hpp>

#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"

namespace Platform {

class WidgetCollider : public Component {
    PLATFORM_TYPE_NAME("Platform.Widgets.WidgetCollider")
public:
    static auto Fields() {
        return std::make_tuple(Field("center", &WidgetCollider::_center), Field("size", &WidgetCollider::_size),
                               Field("autoResize", &WidgetCollider::_autoResize));
    }
    glm::vec3 Center() const { return _center; }
    void SetCenter(glm::vec3 c) { _center = c; }
    glm::vec3 Size() const { return _size; }
    void SetSize(glm::vec3 s) { _size = s; }
    // With auto-resize and a widget on the object, the box is the widget's rectangle.
    bool AutoResize() const { return _autoResize; }
    void SetAutoResize(bool v) { _autoResize = v; }
    // Whether a world point (projected on the object's plane) lies inside the box.
    bool ContainsWorldPoint(const glm::vec3& world) const;

private:
    glm::vec3 _center{0.0f};
    glm::vec3 _size{0.0f};
    bool _autoResize = true;
};

// While active and enabled, takes every touch that no widget in front of it takes.
class InputBlocker : public Component {
    PLATFORM_TYPE_NAME("Platform.Widgets.InputBlocker")
public:
    static auto Fields() {
        return std::make_tuple(Field("depth", &InputBlocker::_depth));
    }
    int Depth() const { return _depth; }
    void SetDepth(int depth) { _depth = depth; }
private:
    int _depth = 0;
};

} // namespace Platform

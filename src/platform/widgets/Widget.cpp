/*
 * Works out where a widget's rectangle lies, how opaque it is and whether it shows. Corners are
 * not cached: each query derives them from width, height, pivot and transform, so a change to any
 * of these takes effect at once. Anchors go the other way, turning points on target objects into a
 * new local position and size, at the moment _updateAnchors selects. Alpha and panel come from the
 * objects above, and MeasureParent gathers that shared part once so that siblings need not repeat
 * the walk.
 */
#include "platform/widgets/Widget.h"

#include <algorithm>
#include <cmath>

#include "platform/object/SceneObject.h"
#include "platform/widgets/DrawList.h"
#include "platform/widgets/Panel.h"

namespace Platform {

glm::vec2 PivotOffset(Pivot pivot) {
    switch (pivot) {
    case Pivot::TopLeft: return {0.0f, 1.0f};
    case Pivot::Top: return {0.5f, 1.0f};
    case Pivot::TopRight: return {1.0f, 1.0f};
    case Pivot::Left: return {0.0f, 0.5f};
    case Pivot::Center: return {0.5f, 0.5f};
    case Pivot::Right: return {1.0f, 0.5f};
    case Pivot::BottomLeft: return {0.0f, 0.0f};
    case Pivot::Bottom: return {0.5f, 0.0f};
    case Pivot::BottomRight: return {1.0f, 0.0f};
    }
    // Reached only by a value outside the enum, such as a bad number cast to Pivot; it is treated
    // as Center.
    return {0.5f, 0.5f};
}

// Stops at the first object that has a panel or widget, because a widget's FinalAlpha calls back
// here for its own parent and so multiplies in the rest. Two nested widgets at 0.5 with nothing
// above them give 0.5 * 0.5 = 0.25. Where an object has both, the panel is asked and that widget's
// own colour alpha does not reach the children.
float ContainerAlpha(const SceneObject* object) {
    for (const SceneObject* o = object; o; o = o->Parent()) {
        if (auto* p = o->GetComponent<Panel>()) return p->FinalAlpha();
        if (auto* w = o->GetComponent<Widget>()) return w->FinalAlpha();
    }
    return 1.0f;
}

float Widget::FinalAlpha() const {
    if (auto* p = Object().GetComponent<Panel>()) return _color.a * p->FinalAlpha();
    return _color.a * ContainerAlpha(Object().Parent());
}

void Widget::SetWidth(int width) {
    // Clamping comes before the comparison, so a request below the minimum on a widget already at
    // its minimum counts as no change and does not call OnSizeChanged.
    width = std::max(width, MinWidth());
    if (width == _width) return;
    _width = width;
    OnSizeChanged();
}

void Widget::SetHeight(int height) {
    height = std::max(height, MinHeight());
    if (height == _height) return;
    _height = height;
    OnSizeChanged();
}

void Widget::SetDimensions(int width, int height) {
    width = std::max(width, MinWidth());
    height = std::max(height, MinHeight());
    // UpdateAnchors ends here, every frame by default, so this return keeps a steady layout from
    // calling OnSizeChanged each time. When something did change, both fields are stored first and
    // the callback runs once, seeing the final size.
    if (width == _width && height == _height) return;
    _width = width;
    _height = height;
    OnSizeChanged();
}

void Widget::SetPivot(Pivot pivot) {
    if (pivot == _pivot) return;
    // The bottom left corner is measured in world space before and after, and the position is
    // moved by the difference. With no scale or rotation, a 100 wide widget going from Left to
    // Center has its corner slip 50 to the left, so the position moves 50 to the right.
    glm::vec3 before = WorldCorners()[0];
    _pivot = pivot;
    glm::vec3 after = WorldCorners()[0];
    auto& t = GetTransform();
    t.SetPosition(t.Position() + (before - after));
}

std::array<glm::vec3, 4> Widget::LocalCorners() const {
    glm::vec2 p = PivotOffset(_pivot);
    float x0 = -p.x * static_cast<float>(_width);
    float y0 = -p.y * static_cast<float>(_height);
    float x1 = x0 + static_cast<float>(_width);
    float y1 = y0 + static_cast<float>(_height);
    // The order matters to callers: 0 and 2 are opposite corners, 0 to 3 runs along the width and
    // 0 to 1 along the height. A centred 100 by 40 widget spans (-50, -20) to (50, 20).
    return {glm::vec3(x0, y0, 0), glm::vec3(x0, y1, 0), glm::vec3(x1, y1, 0), glm::vec3(x1, y0, 0)};
}

std::array<glm::vec3, 4> Widget::WorldCorners() const { return WorldCorners(GetTransform().LocalToWorldMatrix()); }

std::array<glm::vec3, 4> Widget::WorldCorners(const glm::mat4& localToWorld) const {
    // One matrix for the four corners: the same product TransformPoint makes for each.
    auto corners = LocalCorners();
    for (auto& c : corners) c = glm::vec3(localToWorld * glm::vec4(c, 1.0f));
    return corners;
}

glm::vec3 Widget::WorldCenter() const {
    auto c = WorldCorners();
    return (c[0] + c[2]) * 0.5f;
}

bool Widget::IsAnchored() const {
    return _leftAnchor.IsSet() || _rightAnchor.IsSet() || _bottomAnchor.IsSet() || _topAnchor.IsSet();
}

void Widget::SetAnchor(SceneObject* target, int left, int bottom, int right, int top) {
    // Left and bottom are measured from the target's left and bottom edges, right and top from its
    // right and top ones, so an inset of 10 on every side is (10, 10, -10, -10).
    SetAnchor(target, glm::vec4(0, 0, 1, 1), glm::ivec4(left, bottom, right, top));
}

void Widget::SetAnchor(SceneObject* target, glm::vec4 rel, glm::ivec4 abs) {
    _leftAnchor = {Ref<SceneObject>(target), rel.x, abs.x};
    _bottomAnchor = {Ref<SceneObject>(target), rel.y, abs.y};
    _rightAnchor = {Ref<SceneObject>(target), rel.z, abs.z};
    _topAnchor = {Ref<SceneObject>(target), rel.w, abs.w};
    UpdateAnchors();
}

// A widget takes precedence over a panel on the same object. When neither is there, `corners` is
// left untouched.
bool RectCornersOf(const SceneObject& object, std::array<glm::vec3, 4>& corners) {
    if (auto* w = object.GetComponent<Widget>()) {
        corners = w->WorldCorners();
        return true;
    }
    if (auto* p = object.GetComponent<Panel>()) {
        corners = p->WorldCorners();
        return true;
    }
    return false;
}

namespace {

// A side of the target, as a point in world space, then in the widget's parent space.
glm::vec3 AnchorSidePoint(const AnchorPoint& a, bool horizontal) {
    // The target is dereferenced directly, so callers test IsSet first.
    SceneObject* target = a.target.Get();
    std::array<glm::vec3, 4> c;
    if (!RectCornersOf(*target, c)) {
        glm::vec3 p = target->GetTransform().Position();
        // A target without a rectangle shrinks to a single point, which makes `relative`
        // irrelevant and leaves only the pixel offset.
        c = {p, p, p, p};
    }
    if (horizontal) return c[0] + (c[3] - c[0]) * a.relative;
    return c[0] + (c[1] - c[0]) * a.relative;
}

glm::vec3 ToParent(const Widget& w, const glm::vec3& world) {
    const Transform* parent = w.GetTransform().Parent();
    return parent ? parent->InverseTransformPoint(world) : world;
}

} // namespace

void Widget::ResetAnchors() {
    // The current sides in parent space, so the offsets reproduce the present rectangle.
    auto corners = LocalCorners();
    const auto& t = GetTransform();
    glm::vec3 pos = t.LocalPosition();
    float left = pos.x + corners[0].x, right = pos.x + corners[2].x;
    float bottom = pos.y + corners[0].y, top = pos.y + corners[2].y;
    // The inverse of the sum in UpdateAnchors, with `relative` kept as it is. Offsets are whole
    // numbers, so a side 12.4 from its anchor point is stored as 12 and the next update may shift
    // it by up to half a unit.
    if (_leftAnchor.IsSet()) _leftAnchor.absolute = static_cast<int>(std::lround(left - ToParent(*this, AnchorSidePoint(_leftAnchor, true)).x));
    if (_rightAnchor.IsSet()) _rightAnchor.absolute = static_cast<int>(std::lround(right - ToParent(*this, AnchorSidePoint(_rightAnchor, true)).x));
    if (_bottomAnchor.IsSet()) _bottomAnchor.absolute = static_cast<int>(std::lround(bottom - ToParent(*this, AnchorSidePoint(_bottomAnchor, false)).y));
    if (_topAnchor.IsSet()) _topAnchor.absolute = static_cast<int>(std::lround(top - ToParent(*this, AnchorSidePoint(_topAnchor, false)).y));
}

void Widget::UpdateAnchors() {
    if (!IsAnchored()) return;
    auto corners = LocalCorners();
    auto& t = GetTransform();
    glm::vec3 pos = t.LocalPosition();
    // Own scale and rotation are taken as identity: interface widgets are laid out unrotated.
    float left = pos.x + corners[0].x, right = pos.x + corners[2].x;
    float bottom = pos.y + corners[0].y, top = pos.y + corners[2].y;
    if (_leftAnchor.IsSet()) left = ToParent(*this, AnchorSidePoint(_leftAnchor, true)).x + static_cast<float>(_leftAnchor.absolute);
    if (_rightAnchor.IsSet()) right = ToParent(*this, AnchorSidePoint(_rightAnchor, true)).x + static_cast<float>(_rightAnchor.absolute);
    if (_bottomAnchor.IsSet()) bottom = ToParent(*this, AnchorSidePoint(_bottomAnchor, false)).y + static_cast<float>(_bottomAnchor.absolute);
    if (_topAnchor.IsSet()) top = ToParent(*this, AnchorSidePoint(_topAnchor, false)).y + static_cast<float>(_topAnchor.absolute);
    // If the anchors cross or come too close, the minimum size wins and the rectangle grows from
    // its left and bottom sides: left 30 and right 20 with a minimum of 2 give 30 to 32.
    int w = std::max(static_cast<int>(std::lround(right - left)), MinWidth());
    int h = std::max(static_cast<int>(std::lround(top - bottom)), MinHeight());
    glm::vec2 p = PivotOffset(_pivot);
    t.SetLocalPosition(glm::vec3(left + p.x * static_cast<float>(w), bottom + p.y * static_cast<float>(h), pos.z));
    SetDimensions(w, h);
}

Panel* Widget::GetPanel() const { return Object().GetComponentInParent<Panel>(); }

bool Widget::IsVisible() const {
    DrawState state;
    return IsVisible(state);
}

bool Widget::IsVisible(DrawState& state) const { return IsVisible(state, MeasureParent(Object().Parent())); }

// The result is a snapshot, to be measured again once the parent moves, fades or changes panel. A
// null parent leaves the defaults, which are right for a widget at the root: identity matrix,
// alpha 1 and no panel.
Widget::ParentState Widget::MeasureParent(const SceneObject* parent) {
    ParentState s;
    s.parent = parent;
    if (!parent) return s;
    s.world = parent->GetTransform().LocalToWorldMatrix();
    s.alpha = ContainerAlpha(parent);
    s.panel = parent->GetComponentInParent<Panel>();
    return s;
}

// The same answers as FinalAlpha, GetPanel and WorldCorners, with the parent's part given.
bool Widget::IsVisible(DrawState& state, const ParentState& parent) const {
    // The cheap tests come first, so hidden widgets cost no matrix work. `state` is filled along
    // the way and is complete only when the result is true or the panel's test was the one that
    // failed.
    if (!IsActiveAndEnabled()) return false;
    Panel* own = Object().GetComponent<Panel>();
    state.alpha = _color.a * (own ? own->FinalAlpha() : parent.alpha);
    if (state.alpha <= 0.001f) return false;
    if (_width <= 0 || _height <= 0) return false;
    state.panel = own ? own : parent.panel;
    const glm::mat4 local = GetTransform().LocalMatrix();
    state.corners = WorldCorners(parent.parent ? parent.world * local : local);
    return !state.panel || state.panel->IsVisible(state.corners);
}

void Widget::FillDrawItem(DrawItem&) const {}

// Fields hands out the size members directly, bypassing the setters, so sizes filled in that way
// are raised to the minimum here.
void Widget::Awake() { _width = std::max(_width, MinWidth()), _height = std::max(_height, MinHeight()); }

void Widget::OnEnable() {
    if (_updateAnchors == AnchorUpdate::OnEnable) UpdateAnchors();
}

void Widget::Start() {
    if (_updateAnchors == AnchorUpdate::OnStart) UpdateAnchors();
}

void Widget::Update() {
    if (_updateAnchors == AnchorUpdate::OnUpdate) UpdateAnchors();
}

WidgetBounds CalculateRelativeBounds(const Transform& relativeTo, const SceneObject& content, bool includeInactive) {
    WidgetBounds b;
    for (Widget* w : content.GetComponentsInChildren<Widget>(includeInactive)) {
        if (!includeInactive && !w->IsActiveAndEnabled()) continue;
        for (const auto& c : w->WorldCorners()) {
            glm::vec3 p = relativeTo.InverseTransformPoint(c);
            // The first point sets both ends. Growing from the zero defaults would pull the origin
            // in, turning points between 5 and 9 into a range of 0 to 9.
            if (b.empty) {
                b.min = b.max = p;
                b.empty = false;
            } else {
                b.min = glm::min(b.min, p);
                b.max = glm::max(b.max, p);
            }
        }
    }
    return b;
}

} // namespace Platform

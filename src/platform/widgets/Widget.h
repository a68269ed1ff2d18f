#pragma once
// The base of everything the interface draws: colour and alpha, size, depth, pivot and anchors.
// Sizes are in the interface's virtual pixels (the units under the interface root).

#include <array>
#include <string>

#include <glm/glm.hpp>

#include "platform/base/Delegate.h"
#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/system/Color.h"

namespace Platform {

class Panel;
struct DrawItem;

enum class Pivot { TopLeft = 0, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
// Where the pivot sits inside the rectangle: (0, 0) bottom left to (1, 1) top right.
glm::vec2 PivotOffset(Pivot pivot);

// One side of a widget tied to a target: `relative` 0..1 across the target's matching axis
// (0 left or bottom edge, 1 right or top edge), plus `absolute` pixels.
struct AnchorPoint {
    Ref<SceneObject> target;
    float relative = 0;
    int absolute = 0;
    bool IsSet() const { return static_cast<bool>(target); }
};

PLATFORM_JSON_RECORD(AnchorPoint, target, relative, absolute)

enum class AnchorUpdate { OnEnable = 0, OnUpdate = 1, OnStart = 2 };

class Widget : public Component {
    PLATFORM_TYPE_NAME("Platform.Widgets.Widget")
public:
    static auto Fields() {
        return std::make_tuple(
            Field("color", &Widget::_color), Field("width", &Widget::_width), Field("height", &Widget::_height),
            Field("depth", &Widget::_depth), Field("pivot", &Widget::_pivot), Field("material", &Widget::_material),
            Field("leftAnchor", &Widget::_leftAnchor), Field("rightAnchor", &Widget::_rightAnchor),
            Field("bottomAnchor", &Widget::_bottomAnchor), Field("topAnchor", &Widget::_topAnchor),
            Field("updateAnchors", &Widget::_updateAnchors));
    }
    // ---- colour ----
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }
    // Own alpha times the alpha of every panel and widget above it.
    float FinalAlpha() const;

    // ---- size and placement ----
    int Width() const { return _width; }
    int Height() const { return _height; }
    virtual void SetWidth(int width);
    virtual void SetHeight(int height);
    void SetDimensions(int width, int height);
    virtual int MinWidth() const { return 2; }
    virtual int MinHeight() const { return 2; }
    int Depth() const { return _depth; }
    void SetDepth(int depth) { _depth = depth; }
    Pivot GetPivot() const { return _pivot; }
    // Changes the pivot keeping the rectangle where it is on screen.
    void SetPivot(Pivot pivot);
    // Changes the pivot only (the rectangle moves around the unchanged position).
    void SetRawPivot(Pivot pivot) { _pivot = pivot; }
    const std::string& Material() const { return _material; }
    void SetMaterial(std::string material) { _material = std::move(material); }

    // Rectangle corners in own space and in world space: bottom left, top left, top right, bottom right.
    std::array<glm::vec3, 4> LocalCorners() const;
    std::array<glm::vec3, 4> WorldCorners() const;
    // The corners under a given local to world matrix.
    std::array<glm::vec3, 4> WorldCorners(const glm::mat4& localToWorld) const;
    // Centre of the rectangle in world space.
    glm::vec3 WorldCenter() const;

    // Makes the widget its natural size (a sprite's picture size, a label's printed size).
    virtual void MakePixelPerfect() {}

    // ---- anchors ----
    AnchorPoint& LeftAnchor() { return _leftAnchor; }
    AnchorPoint& RightAnchor() { return _rightAnchor; }
    AnchorPoint& BottomAnchor() { return _bottomAnchor; }
    AnchorPoint& TopAnchor() { return _topAnchor; }
    bool IsAnchored() const;
    // Ties all four sides to `target` with these pixel offsets from its edges.
    void SetAnchor(SceneObject* target, int left, int bottom, int right, int top);
    // Ties the sides to fractions of the target's rectangle plus pixel offsets.
    void SetAnchor(SceneObject* target, glm::vec4 relativeLeftBottomRightTop, glm::ivec4 absoluteLeftBottomRightTop);
    // Reads the anchors' offsets again from where the sides are now.
    void ResetAnchors();
    // Moves the anchored sides onto their targets now.
    void UpdateAnchors();
    void ResetAndUpdateAnchors() {
        ResetAnchors();
        UpdateAnchors();
    }
    AnchorUpdate GetAnchorUpdate() const { return _updateAnchors; }
    void SetAnchorUpdate(AnchorUpdate when) { _updateAnchors = when; }

    // ---- drawing ----
    // The nearest panel on this object or above it (null when there is none).
    Panel* GetPanel() const;
    // Active, enabled, not fully transparent and not clipped away by its panel.
    bool IsVisible() const;
    // IsVisible, keeping what it measured on the way for a draw.
    struct DrawState {
        float alpha = 0.0f;
        Panel* panel = nullptr;
        std::array<glm::vec3, 4> corners;
    };
    bool IsVisible(DrawState& state) const;
    // What the widgets under one parent share in IsVisible, measured once for all of them.
    struct ParentState {
        const SceneObject* parent = nullptr;
        glm::mat4 world{1.0f};    // the parent's local to world matrix
        float alpha = 1.0f;       // the alpha of the panel or widget above
        Panel* panel = nullptr;   // the nearest panel from the parent up
    };
    static ParentState MeasureParent(const SceneObject* parent);
    bool IsVisible(DrawState& state, const ParentState& parent) const;
    // What a renderer draws for this widget; the base widget draws a plain coloured rectangle.
    virtual void FillDrawItem(DrawItem& item) const;
    virtual const char* DrawKind() const { return "rect"; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    // Called after the size changed (labels re-measure).
    virtual void OnSizeChanged() {}

    Color _color{};
    int _width = 100;
    int _height = 100;
    int _depth = 0;
    Pivot _pivot = Pivot::Center;
    std::string _material;
    AnchorPoint _leftAnchor{{}, 0.0f, 0};
    AnchorPoint _rightAnchor{{}, 1.0f, 0};
    AnchorPoint _bottomAnchor{{}, 0.0f, 0};
    AnchorPoint _topAnchor{{}, 1.0f, 0};
    AnchorUpdate _updateAnchors = AnchorUpdate::OnUpdate;
};

// Rectangle of any interface element that can be a layout target (widgets, panels): world corners.
bool RectCornersOf(const SceneObject& object, std::array<glm::vec3, 4>& corners);
// Alpha of the nearest panel or widget on `object` or above it (1 when none); for nested fades.
float ContainerAlpha(const SceneObject* object);

// Bounds of every visible widget under `content` (itself included) in the local space of `relativeTo`.
struct WidgetBounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    bool empty = true;
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
};
WidgetBounds CalculateRelativeBounds(const Transform& relativeTo, const SceneObject& content, bool includeInactive = false);

} // namespace Platform

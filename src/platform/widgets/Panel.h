#pragma once
// A container of widgets: an alpha that multiplies down the tree, a draw depth, and an optional
// soft clip region that moves with the clip offset (scroll views move content and offset together).

#include <array>

#include <glm/glm.hpp>

#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"

namespace Platform {

class Widget;

enum class Clipping { None = 0, SoftClip = 1, ConstrainButDontClip = 2 };

class Panel : public Component {
    PLATFORM_TYPE_NAME("Platform.Widgets.Panel")
public:
    static auto Fields() {
        return std::make_tuple(
            Field("alpha", &Panel::_alpha), Field("depth", &Panel::_depth), Field("sortingOrder", &Panel::_sortingOrder),
            Field("clipping", &Panel::_clipping), Field("baseClipRegion", &Panel::_baseClipRegion),
            Field("clipOffset", &Panel::_clipOffset), Field("clipSoftness", &Panel::_clipSoftness));
    }
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha); }
    // Own alpha times the alpha of every panel and widget above it.
    float FinalAlpha() const;
    int Depth() const { return _depth; }
    void SetDepth(int depth) { _depth = depth; }
    int SortingOrder() const { return _sortingOrder; }

    Clipping GetClipping() const { return _clipping; }
    void SetClipping(Clipping clipping) { _clipping = clipping; }
    bool Clips() const { return _clipping == Clipping::SoftClip; }
    // Centre x, y and size w, h in own space, before the clip offset.
    glm::vec4 BaseClipRegion() const { return _baseClipRegion; }
    void SetBaseClipRegion(glm::vec4 region) { _baseClipRegion = region; }
    glm::vec2 ClipOffset() const { return _clipOffset; }
    void SetClipOffset(glm::vec2 offset) { _clipOffset = offset; }
    glm::vec2 ClipSoftness() const { return _clipSoftness; }
    void SetClipSoftness(glm::vec2 softness) { _clipSoftness = softness; }
    // The clip region with the offset applied (own space).
    glm::vec4 FinalClipRegion() const;
    // Clip region size when clipping, else the size of the screen in own units.
    float Width() const;
    float Height() const;
    // The visible area's corners in world space: bottom left, top left, top right, bottom right.
    std::array<glm::vec3, 4> WorldCorners() const;

    // False when the panel clips and the widget lies wholly outside its region.
    bool IsVisible(const Widget& widget) const;
    bool IsVisible(const std::array<glm::vec3, 4>& worldCorners) const;
    // The move (own space) that brings a rectangle [min, max] (own space) inside the clip region
    // less its softness; a rectangle larger than the region is moved to cover it instead.
    glm::vec2 CalculateConstrainOffset(glm::vec2 min, glm::vec2 max) const;

    // One more than the highest depth of any panel in the loaded scenes.
    static int NextUnusedDepth();

private:
    float _alpha = 1.0f;
    int _depth = 0;
    int _sortingOrder = 0;
    Clipping _clipping = Clipping::None;
    glm::vec4 _baseClipRegion{0.0f, 0.0f, 300.0f, 200.0f};
    glm::vec2 _clipOffset{0.0f};
    glm::vec2 _clipSoftness{0.0f};
};

} // namespace Platform

#pragma once
// What a renderer draws of the interface: every visible widget in draw order (panel depth, then
// widget depth, then tree order), with its rectangle, final colour and what fills it.
// The toolkit itself never draws.

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/base/Ref.h"
#include "platform/system/Color.h"
#include "platform/widgets/Label.h"

namespace Platform {

class Widget;

struct DrawItem {
    DrawItem() = default;
    DrawItem(const DrawItem&) = default;
    // glm's vectors declare copies that may throw, so a vector of items would copy on growth.
    DrawItem(DrawItem&&) noexcept = default;
    DrawItem& operator=(const DrawItem&) = default;
    DrawItem& operator=(DrawItem&&) noexcept = default;

    Ref<Widget> widget;
    std::string kind;                 // "rect", "sprite", "texture", "label"
    std::string path;                 // the object's hierarchy path
    int panelDepth = 0;
    int depth = 0;
    std::array<glm::vec3, 4> corners; // world: bottom left, top left, top right, bottom right
    glm::vec4 screenRect{0.0f};       // x, y, width, height in screen pixels (origin bottom left)
    bool hasScreenRect = false;
    Color color;                      // tint with the final alpha
    std::string material;
    // sprites
    std::string atlas;
    std::string spriteName;
    glm::vec4 border{0.0f};           // left, bottom, right, top
    bool gradient = false;            // top to bottom, colours final (the tint applied)
    Color gradientTop;
    Color gradientBottom;
    // textures
    std::string texture;
    glm::vec4 uvRect{0, 0, 1, 1};
    // labels
    std::vector<PrintedLine> lines;   // run colours already final (alpha included)
    int fontSize = 0;
    std::string font;
    int alignment = 0;
    glm::vec4 clip{0.0f};             // panel clip region in screen pixels when `clipped`
    bool clipped = false;
    glm::vec2 clipSoftness{0.0f};

    std::string Text() const;
};

class DrawList {
public:
    // The visible widgets of the loaded scenes, in draw order.
    static std::vector<DrawItem> Build();
    // The same into `items`, keeping its storage: a caller that builds every frame keeps one.
    static void Build(std::vector<DrawItem>& items);
    // The printed text of every visible label, in draw order.
    static std::vector<std::string> VisibleTexts();
};

} // namespace Platform

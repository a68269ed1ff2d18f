/*
 * Checks widget layout, the list of items built for drawing, and the reading of sprite atlases.
 * Layout tests set anchors or a pivot and compare the resulting size, position and corners. The
 * draw list test changes a small scene step by step and rebuilds into one reused vector, comparing
 * it with a freshly built list and with the answers of the widgets themselves. Atlas tests feed
 * JSON straight to the parser and need no scene.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/widgets/DrawList.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/SpriteWidget.h"
#include "platform/widgets/Widget.h"
#include "WidgetTestSupport.h"

using namespace Platform;

namespace {

class WidgetBaseTest : public WidgetTests::WidgetTest {};

// Sides are given as left, bottom, right, top. In a 400x200 frame the bar spans y 150 to 200, so
// it is 50 high and its centre lies 175 - 100 = 75 above the frame's centre; the width is 400 - 10
// - 10 = 380.
TEST_F(WidgetBaseTest, AnchorsFollowRelativeSidesAndOffsets) {
    SceneObject* frame = SceneObject::Create("Frame", root);
    frame->AddComponent<Widget>()->SetDimensions(400, 200);
    auto* bar = SceneObject::Create("Bar", frame)->AddComponent<Widget>();
    // The top quarter of the frame, inset by 10 pixels left and right.
    bar->SetAnchor(frame, glm::vec4(0, 0.75f, 1, 1), glm::ivec4(10, 0, -10, 0));
    EXPECT_EQ(bar->Width(), 380);
    EXPECT_EQ(bar->Height(), 50);
    EXPECT_EQ(bar->GetTransform().LocalPosition(), glm::vec3(0, 75, 0));
    frame->GetComponent<Widget>()->SetDimensions(800, 400);
    // Resizing the frame does not need to reach the bar at once; the anchors are applied again
    // during this frame. SetAnchor, in contrast, took effect without a step.
    Step();
    EXPECT_EQ(bar->Width(), 780) << "anchors update every frame by default";
    EXPECT_EQ(bar->Height(), 100);
}

// Moving the pivot from the centre to the top left shifts the local position by half the size,
// (-50, +20) for 100x40, which is what keeps the corners in place.
TEST_F(WidgetBaseTest, PivotChangeKeepsTheRectangle) {
    auto* w = SceneObject::Create("W", root)->AddComponent<Widget>();
    w->SetDimensions(100, 40);
    auto before = w->WorldCorners();
    w->SetPivot(Pivot::TopLeft);
    auto after = w->WorldCorners();
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(glm::distance(before[static_cast<size_t>(i)], after[static_cast<size_t>(i)]), 0.0f, 1e-6f);
    EXPECT_NEAR(w->GetTransform().LocalPosition().x, -50.0f, 1e-3f);
    EXPECT_NEAR(w->GetTransform().LocalPosition().y, 20.0f, 1e-3f);
}

// Every field a renderer reads, compared with what the widget answers on its own.
void ExpectDrawnAsItsWidget(const DrawItem& item) {
    SCOPED_TRACE(item.path);
    Widget* w = item.widget.Get();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(item.path, w->Object().FullPath());
    EXPECT_EQ(item.kind, w->DrawKind());
    EXPECT_EQ(item.corners, w->WorldCorners());
    EXPECT_EQ(item.color.a, w->FinalAlpha());
    Panel* panel = w->GetPanel();
    // A widget without a panel is expected at depth 0 and unclipped.
    EXPECT_EQ(item.panelDepth, panel ? panel->Depth() : 0);
    EXPECT_EQ(item.clipped, panel && panel->Clips());
    const InterfaceCamera* camera = InterfaceCamera::FindCameraForLayer(w->Object().Layer());
    ASSERT_NE(camera, nullptr);
    // Corners 0 and 2 are opposite each other. Minimum and absolute difference keep the
    // rectangle's size positive even when a turned parent swaps their order on screen.
    const glm::vec2 a = camera->WorldToScreen(w->WorldCorners()[0]), b = camera->WorldToScreen(w->WorldCorners()[2]);
    EXPECT_EQ(item.screenRect, glm::vec4(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)));
    if (auto* label = dynamic_cast<Label*>(w)) {
        EXPECT_EQ(item.Text(), label->ProcessedText());
        EXPECT_EQ(item.fontSize, label->FinalFontSize());
    } else {
        // Items in a reused list may have held a label in the previous build, so their lines have
        // to be emptied for other widgets.
        EXPECT_TRUE(item.lines.empty()) << "no text left from an earlier item";
    }
}

void ExpectSameItems(const std::vector<DrawItem>& kept, const std::vector<DrawItem>& fresh) {
    // Has to stop the helper on a mismatch, since the loop indexes both lists by the same
    // position.
    ASSERT_EQ(kept.size(), fresh.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(fresh[i].path);
        EXPECT_EQ(kept[i].path, fresh[i].path);
        EXPECT_EQ(kept[i].corners, fresh[i].corners);
        EXPECT_EQ(kept[i].screenRect, fresh[i].screenRect);
        EXPECT_EQ(kept[i].color, fresh[i].color);
        EXPECT_EQ(kept[i].clip, fresh[i].clip);
        EXPECT_EQ(kept[i].Text(), fresh[i].Text());
        ExpectDrawnAsItsWidget(kept[i]);
    }
}

// Siblings share what is measured of their parent, and a window keeps one list between frames:
// neither may show anything but what each widget answers now.
TEST_F(WidgetBaseTest, TheDrawListShowsEachWidgetAsItIsNow) {
    SceneObject* box = SceneObject::Create("Box", root);
    // Position, rotation and scale all differ from the defaults, so a parent transform that is
    // skipped or outdated changes the children's corners.
    box->GetTransform().SetLocalPosition({100, 50, 0});
    box->GetTransform().SetLocalEulerAngles({0, 0, 30});
    box->GetTransform().SetLocalScale({2, 2, 1});
    auto* frame = box->AddComponent<Widget>();
    frame->SetDimensions(300, 200);
    frame->SetAlpha(0.5f);
    SceneObject* clipped = SceneObject::Create("Clipped", root);
    auto* panel = clipped->AddComponent<Panel>();
    panel->SetDepth(2);
    panel->SetClipping(Clipping::SoftClip);
    panel->SetBaseClipRegion({0, 0, 400, 400});
    std::vector<Label*> labels;
    // Two labels per parent make siblings share a parent, both under the transformed box and
    // inside the clipping panel. The label count supplies the name, text and offset, so they read
    // Text0 to Text3.
    for (SceneObject* parent : {box, box, clipped, clipped}) {
        auto* label = SceneObject::Create("Text" + std::to_string(labels.size()), parent)->AddComponent<Label>();
        label->SetDimensions(120, 30);
        label->SetText("[ff0000]Line[-] " + std::to_string(labels.size()));
        label->GetTransform().SetLocalPosition({static_cast<float>(labels.size()) * 40.0f, 10, 0});
        labels.push_back(label);
    }
    auto* plain = SceneObject::Create("Plain", labels[0]->Object().Parent())->AddComponent<Widget>();
    plain->SetDimensions(20, 20);
    Step();

    std::vector<DrawItem> kept;
    DrawList::Build(kept);
    // Six items: the frame, four labels and the plain widget, which shares the box with the first
    // two labels.
    ASSERT_EQ(kept.size(), 6u);
    for (const DrawItem& item : kept) ExpectDrawnAsItsWidget(item);
    EXPECT_EQ(kept.back().path, "UI Root/Clipped/Text3") << "the panel's depth draws it last";

    using Change = std::function<void()>;
    // The changes build on each other, so their order matters. Each touches one kind of input to
    // an item: transform, alpha of a parent or panel, text, active state, parent, clipping and
    // lifetime.
    const std::vector<std::pair<const char*, Change>> changes = {
        {"the shared parent moves and turns", [&] {
             box->GetTransform().SetLocalPosition({-200, 0, 0});
             box->GetTransform().SetLocalEulerAngles({0, 0, -45});
         }},
        {"the shared parent fades", [&] { frame->SetAlpha(0.25f); }},
        {"the panel fades", [&] { panel->SetAlpha(0.5f); }},
        {"a text changes", [&] { labels[1]->SetText("A longer text than before"); }},
        {"a label is hidden, a rectangle takes its place", [&] { labels[0]->Object().SetActive(false); }},
        {"a label moves under the other parent", [&] { labels[2]->Object().SetParent(box); }},
        {"a label scrolls out of its panel", [&] { labels[3]->GetTransform().SetLocalPosition({0, 2000, 0}); }},
        {"a widget is destroyed", [&] { Destroy(&plain->Object()); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        Step();
        // Refills the same vector on purpose, while the comparison builds a new one; anything left
        // over from the previous frame then shows up as a difference.
        DrawList::Build(kept);
        ExpectSameItems(kept, DrawList::Build());
    }
    // Of the six, the hidden label, the one scrolled out of its panel and the destroyed widget are
    // gone. The label moved under the box remains.
    EXPECT_EQ(kept.size(), 3u) << "after the last changes: the frame and two labels of the box";
}

TEST(AtlasTest, ReadsSpritesAndRefusesMalformedEntries) {
    std::string error;
    auto atlas = Atlas::FromJson(Json::parse(R"({"sprites": [{"name": "Border_box_9", "width": 64, "height": 32, "border": [4, 5, 6, 7]}]})"), error);
    ASSERT_NE(atlas, nullptr) << error;
    const AtlasSprite* s = atlas->Find("Border_box_9");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 64);
    EXPECT_EQ(s->border, glm::vec4(4, 5, 6, 7));
    EXPECT_EQ(atlas->Find("Missing"), nullptr);
    EXPECT_EQ(atlas->texture, "") << "an atlas of sizes only";
    // With its picture: where each sprite is cut from it.
    atlas = Atlas::FromJson(Json::parse(R"({"texture": "Textures/UI/Sheet", "sprites": [{"name": "B", "x": 64, "y": 16, "width": 8, "height": 4}]})"), error);
    ASSERT_NE(atlas, nullptr) << error;
    EXPECT_EQ(atlas->texture, "Textures/UI/Sheet");
    ASSERT_NE(atlas->Find("B"), nullptr);
    EXPECT_EQ(glm::ivec4(atlas->Find("B")->x, atlas->Find("B")->y, atlas->Find("B")->width, atlas->Find("B")->height), glm::ivec4(64, 16, 8, 4));
    // Covers a missing sprite list, a sprite without a name, a border with two numbers instead of
    // four, a texture that is not a string and a negative position. Each must give null and a
    // message.
    for (const char* bad : {R"({})", R"({"sprites": [{"width": 3}]})", R"({"sprites": [{"name": "a", "border": [1, 2]}]})",
                            R"({"texture": 5, "sprites": []})", R"({"sprites": [{"name": "a", "x": -1, "width": 3}]})"}) {
        // Cleared for every input so that a message left from the previous one cannot satisfy the
        // check.
        error.clear();
        EXPECT_EQ(Atlas::FromJson(Json::parse(bad), error), nullptr) << bad;
        EXPECT_FALSE(error.empty());
    }
}

} // namespace

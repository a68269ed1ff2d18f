#include <gtest/gtest.h>

#include "platform/widgets/SpriteWidget.h"
#include "platform/widgets/Widget.h"
#include "WidgetTestSupport.h"

using namespace Platform;

namespace {

class WidgetBaseTest : public WidgetTests::WidgetTest {};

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
    Step();
    EXPECT_EQ(bar->Width(), 780) << "anchors update every frame by default";
    EXPECT_EQ(bar->Height(), 100);
}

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
    for (const char* bad : {R"({})", R"({"sprites": [{"width": 3}]})", R"({"sprites": [{"name": "a", "border": [1, 2]}]})",
                            R"({"texture": 5, "sprites": []})", R"({"sprites": [{"name": "a", "x": -1, "width": 3}]})"}) {
        error.clear();
        EXPECT_EQ(Atlas::FromJson(Json::parse(bad), error), nullptr) << bad;
        EXPECT_FALSE(error.empty());
    }
}

} // namespace

/*
 * Tests how panels, grids, tables and scroll views place, clip and fade their children, with
 * expected positions worked out by hand. Plain layout is checked right after a direct call, while
 * springs, drags and deferred repositioning need the runtime to be stepped. The scroll tests share
 * one rule: scrolling moves the view's transform and shifts the panel's clip offset by the
 * opposite amount, so the window stays put while the content moves. The spring formulas are also
 * checked alone against their step-by-step definition.
 */
#include <gtest/gtest.h>

#include "platform/widgets/Layout.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/SpringMath.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/WidgetCollider.h"
#include "WidgetTestSupport.h"

using namespace Platform;

namespace {

class LayoutTest : public WidgetTests::WidgetTest {
protected:
    // Makes a child with a bare Widget, which gives the layout code a size to measure. The object
    // sits at its parent's origin until a test or a layout moves it.
    SceneObject* Cell(SceneObject* parent, const std::string& name, int w = 50, int h = 50) {
        SceneObject* o = SceneObject::Create(name, parent);
        o->AddComponent<Widget>()->SetDimensions(w, h);
        return o;
    }
};

struct PanelAlphaCase {
    float outer, inner, widget, expected;
};
// Lets the test framework print a case in readable form when it fails.
void PrintTo(const PanelAlphaCase& c, std::ostream* os) {
    *os << "outer " << c.outer << ", inner " << c.inner << ", widget " << c.widget << " -> " << c.expected;
}

class PanelAlphaTest : public LayoutTest, public ::testing::WithParamInterface<PanelAlphaCase> {};

TEST_P(PanelAlphaTest, AlphaMultipliesDownTheTree) {
    const auto& c = GetParam();
    SceneObject* outer = SceneObject::Create("Outer", root);
    outer->AddComponent<Panel>()->SetAlpha(c.outer);
    SceneObject* inner = SceneObject::Create("Inner", outer);
    inner->AddComponent<Panel>()->SetAlpha(c.inner);
    SceneObject* holder = SceneObject::Create("Holder", inner); // no widget: passes alpha through
    auto* w = Cell(holder, "W")->GetComponent<Widget>();
    w->SetAlpha(c.widget);
    // The final alpha is the product of the chain. With 0.5 on both panels and on the widget it is
    // 0.5 * 0.5 * 0.5 = 0.125, and one zero anywhere makes the whole product 0.
    EXPECT_FLOAT_EQ(w->FinalAlpha(), c.expected);
    EXPECT_FLOAT_EQ(inner->GetComponent<Panel>()->FinalAlpha(), c.outer * c.inner);
}

INSTANTIATE_TEST_SUITE_P(Cases, PanelAlphaTest,
                         ::testing::Values(PanelAlphaCase{1, 1, 1, 1}, PanelAlphaCase{0.5f, 1, 1, 0.5f}, PanelAlphaCase{0.5f, 0.5f, 0.5f, 0.125f},
                                           PanelAlphaCase{0, 1, 1, 0}, PanelAlphaCase{1, 0.25f, 0.5f, 0.125f}));

TEST_F(LayoutTest, WidgetAlphaPassesToChildWidgetsAndTransparentOnesAreNotDrawn) {
    SceneObject* parent = Cell(root, "Parent");
    parent->GetComponent<Widget>()->SetAlpha(0.5f);
    auto* child = Cell(parent, "Child")->GetComponent<Widget>();
    EXPECT_FLOAT_EQ(child->FinalAlpha(), 0.5f);
    // The child's own alpha is untouched; the parent's zero alone makes it invisible.
    parent->GetComponent<Widget>()->SetAlpha(0);
    EXPECT_FALSE(child->IsVisible());
}

TEST_F(LayoutTest, SoftClipHidesWidgetsOutsideAndFollowsTheOffset) {
    SceneObject* p = SceneObject::Create("Clip", root);
    auto* panel = p->AddComponent<Panel>();
    panel->SetClipping(Clipping::SoftClip);
    // The region is a centre followed by a size, so this one spans -100 to 100 on both axes. The
    // far cell covers 375 to 425 in x and lies outside.
    panel->SetBaseClipRegion({0, 0, 200, 200});
    auto* inside = Cell(p, "In")->GetComponent<Widget>();
    SceneObject* far = Cell(p, "Far");
    far->GetTransform().SetLocalPosition({400, 0, 0});
    EXPECT_TRUE(inside->IsVisible());
    EXPECT_FALSE(far->GetComponent<Widget>()->IsVisible());
    // The offset moves the window to 300 to 500 in x. That takes in the far cell and leaves out
    // the near one, which covers -25 to 25.
    panel->SetClipOffset({400, 0});
    EXPECT_TRUE(far->GetComponent<Widget>()->IsVisible());
    EXPECT_FALSE(inside->IsVisible());
}

TEST_F(LayoutTest, ConstrainOffsetKeepsSmallContentInsideAndLargeContentCovering) {
    SceneObject* p = SceneObject::Create("Clip", root);
    auto* panel = p->AddComponent<Panel>();
    panel->SetClipping(Clipping::SoftClip);
    panel->SetBaseClipRegion({0, 0, 200, 100});
    panel->SetClipSoftness({10, 0});
    // The arguments are the content's minimum and maximum corners, and the result is the move that
    // brings it within bounds. This content already fits, so no move is needed.
    EXPECT_EQ(panel->CalculateConstrainOffset({-50, -20}, {50, 20}), glm::vec2(0, 0));
    // The region reaches x = 100, but a softness of 10 pulls the limit in to 90. Content ending at
    // 160 must therefore move by 90 - 160 = -70.
    EXPECT_EQ(panel->CalculateConstrainOffset({60, -20}, {160, 20}), glm::vec2(-70, 0)) << "softness narrows the area";
    // Content 310 tall cannot fit in a window of 100, so the rule turns round: it must cover the
    // window. Its top at 10 is 40 short of the window's top at 50, hence a move of +40. The bottom
    // then lies at -260, still below the window.
    EXPECT_EQ(panel->CalculateConstrainOffset({-20, -300}, {20, 10}), glm::vec2(0, 40)) << "no gap at the top";
}

TEST_F(LayoutTest, GridRepositionNowAndOnTheNextUpdate) {
    SceneObject* g = SceneObject::Create("Grid", root);
    auto* grid = g->AddComponent<Grid>();
    grid->SetCellSize(100, 40);
    grid->SetMaxPerLine(2);
    std::vector<SceneObject*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Cell(g, "C" + std::to_string(i)));
    // An inactive cell takes no slot, so the cells after it move up by one.
    cells[1]->SetActive(false);
    grid->Reposition();
    // Slot k lies at x = 100 * (k % 2) and y = -40 * (k / 2), as rows grow downwards. Cell 4 is
    // the fourth active cell, k = 3, and so lands at (100, -40).
    const glm::vec3 expected[] = {{0, 0, 0}, {100, 0, 0}, {0, -40, 0}, {100, -40, 0}};
    const int active[] = {0, 2, 3, 4};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(cells[static_cast<size_t>(active[k])]->GetTransform().LocalPosition(), expected[k]) << k;

    cells[1]->SetActive(true);
    // Setting the flag only asks for a layout. The next update carries it out and clears the flag,
    // while Reposition acts at once.
    grid->repositionNow = true;
    EXPECT_EQ(cells[2]->GetTransform().LocalPosition(), glm::vec3(100, 0, 0)) << "not before the update";
    Step();
    EXPECT_FALSE(grid->repositionNow);
    EXPECT_EQ(cells[1]->GetTransform().LocalPosition(), glm::vec3(100, 0, 0));
    EXPECT_EQ(cells[2]->GetTransform().LocalPosition(), glm::vec3(0, -40, 0));
    // With all five cells active, cell 4 is in slot 4: third row, first column.
    EXPECT_EQ(cells[4]->GetTransform().LocalPosition(), glm::vec3(0, -80, 0));
}

TEST_F(LayoutTest, TableStacksRowsByTheirHeightWithPadding) {
    SceneObject* t = SceneObject::Create("Table", root);
    auto* table = t->AddComponent<Table>();
    table->SetColumns(1);
    // The padding applies on both sides of a row, so a row takes its own height plus 10. The rows
    // here use 40, 70 and 20.
    table->SetPadding({0, 5});
    SceneObject* a = Cell(t, "A", 100, 30);
    SceneObject* b = Cell(t, "B", 100, 60);
    SceneObject* c = Cell(t, "C", 100, 10);
    table->Reposition();
    // Centred pivots: a row's top edge is half its height above its position.
    EXPECT_FLOAT_EQ(a->GetTransform().LocalPosition().y, -5 - 15);
    EXPECT_FLOAT_EQ(b->GetTransform().LocalPosition().y, -(30 + 10 + 5) - 30);
    // Rows A and B take 40 + 70 = 110. Adding 5 of padding and half of C's height puts its centre
    // at -120.
    EXPECT_FLOAT_EQ(c->GetTransform().LocalPosition().y, -(30 + 10 + 60 + 10 + 5) - 5);
    // The column's left edge is at 0 and there is no horizontal padding, so a cell 100 wide has
    // its centre at 50.
    EXPECT_FLOAT_EQ(a->GetTransform().LocalPosition().x, 50);
}

TEST(SpringMathTest, MatchesTheStepwiseDefinition) {
    // 16 ms at strength 10: 1 - 0.99^16 of the way.
    EXPECT_NEAR(SpringMath::Factor(10, 0.016f), 1.0f - std::pow(0.99f, 16.0f), 1e-5f);
    EXPECT_FLOAT_EQ(SpringMath::Lerp(5.0f, 5.0f, 20, 0.5f), 5.0f);
    EXPECT_FLOAT_EQ(SpringMath::Factor(10, 5.0f), SpringMath::Factor(10, 1.0f)) << "at most one second a step";
    glm::vec2 v(100, 0);
    // Dampen changes the velocity passed in and returns the distance covered meanwhile. Here v.x
    // falls from 100 to about 86.5.
    glm::vec2 moved = SpringMath::Dampen(v, 9, 0.016f);
    float f = 1.0f - 0.009f;
    EXPECT_NEAR(v.x, 100 * std::pow(f, 16.0f), 1e-3f);
    // The distance is the decaying velocity summed continuously over 16 ms, which gives the
    // division by log(f). The factor 0.06 scales the result, about 89.4 here.
    EXPECT_NEAR(moved.x, 100 * (std::pow(f, 16.0f) - 1) / std::log(f) * 0.06f, 1e-3f);
}

// Provides a vertical scroll view whose content is three times as tall as its window and starts
// aligned with the top. A local y of 0 on the view is therefore the rest position at the top, and
// positive values scroll towards the bottom.
class ScrollViewTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        view = SceneObject::Create("View", root);
        panel = view->AddComponent<Panel>();
        panel->SetClipping(Clipping::SoftClip);
        panel->SetBaseClipRegion({0, 0, 400, 300});
        view->AddComponent<WidgetCollider>()->SetSize({400, 300, 0});
        scroll = view->AddComponent<ScrollView>();
        // Configured as a template would: a vertical view.
        FieldContext ctx;
        EXPECT_TRUE(TypeRegistry::Instance().ReadFields(*scroll, Json{{"movement", 1}}, ctx));
        // Content: 400 wide, 900 tall, its top at the view's top edge.
        SceneObject* content = Cell(view, "Content", 400, 900);
        // The window's top is at 150, and half the content's height is 450. A centre at -300 puts
        // the content's top at 150 and its bottom at -750.
        content->GetTransform().SetLocalPosition({0, 150 - 450, 0});
    }
    SceneObject* view = nullptr;
    Panel* panel = nullptr;
    ScrollView* scroll = nullptr;
};

TEST_F(ScrollViewTest, OverDragSpringsBackWithinBounds) {
    // Drag the content down past its top.
    EXPECT_EQ(scroll->Movement(), ScrollMovement::Vertical);

    Input::Drag(Screen(0, 0), Screen(0, -200), 5);
    // Six steps carry out the drag but leave the finger down, so the pull can be measured before
    // the release starts the spring.
    Step(6);
    EXPECT_TRUE(scroll->IsDragging());
    float pulled = view->GetTransform().LocalPosition().y;
    EXPECT_LT(pulled, -50.0f) << "the content followed the finger down";
    EXPECT_GT(pulled, -200.0f) << "past the bounds it follows at half speed";
    EXPECT_NEAR(panel->ClipOffset().y, -pulled, 1e-3f) << "the window stays where it is";
    Step(1); // the finger lifts
    EXPECT_FALSE(scroll->IsDragging());
    auto* spring = view->GetComponent<SpringPanel>();
    // The view gets its SpringPanel from the scroll view, as the fixture adds none.
    ASSERT_NE(spring, nullptr);
    EXPECT_TRUE(spring->Enabled());
    Step(120);
    EXPECT_FALSE(spring->Enabled()) << "the spring switches itself off when it arrives";
    EXPECT_NEAR(view->GetTransform().LocalPosition().y, 0.0f, 1e-3f);
    EXPECT_NEAR(panel->ClipOffset().y, 0.0f, 1e-3f);
}

TEST_F(ScrollViewTest, DragAmountPlacesTheContent) {
    // The amounts run from 0 to 1 per axis, and 1 means the far end. The content exceeds the
    // window by 900 - 300 = 600, so the view moves up by 600.
    scroll->SetDragAmount(0, 1, false);
    EXPECT_NEAR(view->GetTransform().LocalPosition().y, 600.0f, 1e-3f) << "the bottom of the content at the view's bottom";
    scroll->ResetPosition();
    EXPECT_NEAR(view->GetTransform().LocalPosition().y, 0.0f, 1e-3f);
    EXPECT_TRUE(scroll->ShouldMoveVertically());
    // The content is exactly as wide as the window, so there is nothing to scroll sideways.
    EXPECT_FALSE(scroll->ShouldMoveHorizontally());
}

struct GlideCase {
    int dragEffect;
    bool glides;
};
void PrintTo(const GlideCase& c, std::ostream* os) { *os << "drag effect " << c.dragEffect << (c.glides ? " glides" : " stops"); }

class ScrollGlideTest : public ScrollViewTest, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(ScrollGlideTest, ContentGlidesAfterTheReleaseOnlyWithMomentum) {
    FieldContext ctx;
    ASSERT_TRUE(TypeRegistry::Instance().ReadFields(*scroll, Json{{"dragEffect", GetParam().dragEffect}}, ctx));
    // A fling upwards that stays inside the content's range.
    Input::Drag(Screen(0, 0), Screen(0, 250), 5);
    // These steps include the one in which the finger lifts, so the position read next is where
    // the release left the content.
    Step(7);
    float released = view->GetTransform().LocalPosition().y;
    EXPECT_GT(released, 50.0f);
    Step(30);
    float later = view->GetTransform().LocalPosition().y;
    if (GetParam().glides) EXPECT_GT(later, released + 1.0f);
    else EXPECT_FLOAT_EQ(later, released);
    EXPECT_NEAR(panel->ClipOffset().y, -later, 1e-3f);
}

// Effect 0 stops dead at the release, while 1 and 2 both carry on.
INSTANTIATE_TEST_SUITE_P(Effects, ScrollGlideTest, ::testing::Values(GlideCase{0, false}, GlideCase{1, true}, GlideCase{2, true}));

TEST_F(LayoutTest, CenterOnChildSpringsTheCellToTheViewCentre) {
    SceneObject* view = SceneObject::Create("Heroes", root);
    view->GetTransform().SetLocalPosition({100, 0, 0});
    auto* panel = view->AddComponent<Panel>();
    panel->SetClipping(Clipping::SoftClip);
    panel->SetBaseClipRegion({0, 0, 300, 100});
    view->AddComponent<ScrollView>(); // horizontal by default
    SceneObject* grid = SceneObject::Create("Grid", view);
    std::vector<SceneObject*> cells;
    for (int i = 0; i < 4; ++i) {
        cells.push_back(Cell(grid, "Cell" + std::to_string(i), 100, 100));
        // The cells stand 200 apart in a window 300 wide, so reaching one really takes scrolling.
        cells.back()->GetTransform().SetLocalPosition({200.0f * static_cast<float>(i), 0, 0});
    }
    auto* center = grid->AddComponent<CenterOnChild>();
    std::vector<SceneObject*> centred;
    // The callback writes to a local vector by reference, so it may only run during this test
    // body.
    center->onCenter.Add([&](SceneObject* c) { centred.push_back(c); });
    auto start = panel->WorldCorners();
    // Corners 0 and 2 are opposite ones, so their average is the window's middle. It is taken
    // before any movement and serves as the fixed mark for each round.
    const float window = (start[0].x + start[2].x) * 0.5f;
    // The targets cover a jump forwards, a single step and a long way back to the first cell.
    for (int target : {2, 3, 0}) {
        center->CenterOn(cells[static_cast<size_t>(target)]);
        Step(200);
        auto corners = panel->WorldCorners();
        float mid = (corners[0].x + corners[2].x) * 0.5f;
        EXPECT_NEAR(cells[static_cast<size_t>(target)]->GetTransform().Position().x, mid, 1e-3f) << target;
        EXPECT_NEAR(mid, window, 1e-4f) << "the window stays where it is";
        EXPECT_EQ(center->CenteredObject(), cells[static_cast<size_t>(target)]);
        EXPECT_FALSE(view->GetComponent<SpringPanel>()->Enabled());
    }
    // The callback runs once per request and in the order of the requests.
    EXPECT_EQ(centred, (std::vector<SceneObject*>{cells[2], cells[3], cells[0]}));
}

TEST_F(ScrollViewTest, DisablingStopsTheDrag) {
    Input::InjectTouchBegan(0, Screen(0, 0));
    Input::InjectTouchMoved(0, Screen(0, 100));
    Input::InjectTouchMoved(0, Screen(0, 200));
    Step(3);
    EXPECT_TRUE(scroll->IsDragging());
    scroll->SetEnabled(false);
    // The drag ends inside SetEnabled itself, with no step in between.
    EXPECT_FALSE(scroll->IsDragging());
    float y = view->GetTransform().LocalPosition().y;
    // The finger is still down and keeps moving, so this shows that a disabled view ignores a
    // touch it had already been following.
    Input::InjectTouchMoved(0, Screen(0, 300));
    Step();
    EXPECT_FLOAT_EQ(view->GetTransform().LocalPosition().y, y);
}

} // namespace

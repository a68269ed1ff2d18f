/*
 * Checks a set of small interface helpers: aspect ratio reduction, page pips, a scroll view that
 * snaps to cells, gated buttons, shrinking labels and a version label. The ratio tests are plain
 * function calls, while the others build widgets under a test root after the types are registered.
 * Objects whose components need settings are mostly kept inactive until these are in place. The
 * scroll tests add a fixture with a fixed grid, so their expected positions can be worked out from
 * cell height and count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/Version.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/WidgetTestSupport.h"
#include "ui/AspectRatio.h"
#include "ingame/KX_UI_Game.h"
#include "ui/PageIndicator.h"
#include "ui/QRN_UIScrollView.h"
#include "ui/SmallWidgets.h"
#include "ui/UiTypes.h"

using namespace Platform;
using namespace QRN::Common;
using QRN::KX::UI_Element;

namespace {

class SmallWidgetTest : public WidgetTests::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        QRN::KX::RegisterUiTypes();
    }
};

struct RatioCase {
    int x, y;
    glm::vec2 expected;
};

TEST(AspectRatioTest, ReducesResolutionsAndLeavesNonPositiveSizesAlone) {
    // Sizes are divided by their greatest common divisor: 1280x800 shares 160 and gives 8:5,
    // 2560x1080 shares 40 and gives 64:27. If either side is zero or negative, both come back
    // unchanged.
    const std::vector<RatioCase> cases = {
        {1920, 1080, {16, 9}}, {1024, 768, {4, 3}}, {1280, 800, {8, 5}}, {1000, 1000, {1, 1}}, {2560, 1080, {64, 27}},
        {0, 1080, {0, 1080}},  {1920, 0, {1920, 0}}, {-4, 3, {-4, 3}},   {0, 0, {0, 0}},       {3, 1, {3, 1}},
    };
    for (const RatioCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "x" + std::to_string(c.y));
        glm::vec2 r = AspectRatio::GetAspectRatio(c.x, c.y);
        // The width may carry a small rounding error, so it gets a wider tolerance than the
        // height.
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_EQ(AspectRatio::GetAspectRatio(glm::vec2(c.x, c.y)), r);
    }
}

TEST(AspectRatioTest, DebugLogsTheResult) {
    TestSupport::LogCapture log;
    // The third argument turns on logging; the message holds both the reduced ratio and the
    // original size.
    AspectRatio::GetAspectRatio(1920, 1080, true);
    EXPECT_TRUE(log.Contains("Aspect ratio is 16:9 (Resolution: 1920x1080)"));
}

TEST_F(SmallWidgetTest, PageIndicatorBuildsPipsOnlyForANewCount) {
    SceneObject* holder = SceneObject::Create("Pages", root);
    holder->SetActive(false);
    auto* indicator = holder->AddComponent<PageIndicator>();
    SceneObject* templ = SceneObject::Create("Pip", holder);
    templ->AddComponent<SpriteWidget>()->SetDimensions(20, 20);
    // The template is only a source for copies. It sits beside the table rather than in it, so it
    // does not count among the table's children.
    templ->SetActive(false);
    auto* table = SceneObject::Create("Table", holder)->AddComponent<Table>();
    auto* highlight = SceneObject::Create("Highlight", holder)->AddComponent<SpriteWidget>();
    std::vector<Button*> arrows;
    for (const char* n : {"Prev", "Next"}) {
        arrows.push_back(SceneObject::Create(n, holder)->AddComponent<Button>());
        indicator->PageArrows.emplace_back(arrows.back());
    }
    // An empty entry among the arrows must be skipped when they are shown or hidden.
    indicator->PageArrows.emplace_back(nullptr);
    indicator->SpriteEmptyTemplate.Reset(templ);
    indicator->IndicatorTable.Reset(table);
    indicator->SpriteHighlight.Reset(highlight);
    holder->SetActive(true);

    // Three pages give three pips under the table, visible arrows and the highlight on the first
    // pip.
    indicator->Initialize(3);
    ASSERT_EQ(indicator->EmptyPageSprites.size(), 3u);
    EXPECT_EQ(table->Object().ChildCount(), 3u);
    EXPECT_EQ(indicator->GetPageAmount(), 3);
    EXPECT_FLOAT_EQ(highlight->Alpha(), 1.0f);
    for (Button* a : arrows) EXPECT_TRUE(a->Object().ActiveSelf());
    SceneObject* pip0 = indicator->EmptyPageSprites[0].Get();
    SceneObject* pip2 = indicator->EmptyPageSprites[2].Get();
    EXPECT_EQ(highlight->GetTransform().Position(), pip0->GetTransform().Position());
    // Pages count from zero here, so 2 is the last of three. The out-of-range 7 further down
    // leaves the highlight where it was.
    indicator->UpdatePageHighlight(2);
    EXPECT_EQ(highlight->GetTransform().Position(), pip2->GetTransform().Position());
    EXPECT_NE(pip0->GetTransform().Position(), pip2->GetTransform().Position()) << "the table lays the pips out";
    indicator->UpdatePageHighlight(7);
    EXPECT_EQ(highlight->GetTransform().Position(), pip2->GetTransform().Position()) << "no such pip";

    // An unchanged count keeps the same pip objects but still moves the highlight back to the
    // first.
    indicator->Initialize(3);
    EXPECT_EQ(indicator->EmptyPageSprites[0].Get(), pip0) << "the same count keeps the pips";
    EXPECT_EQ(highlight->GetTransform().Position(), pip0->GetTransform().Position()) << "back to page 1";

    // A single page needs no indicator, so pips, arrows and highlight all disappear, though the
    // page amount is still reported as 1.
    indicator->Initialize(1);
    for (auto& pip : indicator->EmptyPageSprites) EXPECT_FALSE(pip);
    for (Button* a : arrows) EXPECT_FALSE(a->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(highlight->Alpha(), 0.0f);
    EXPECT_EQ(indicator->GetPageAmount(), 1);

    // Going from one page back to three must rebuild the pips and show the arrows and highlight
    // again.
    indicator->Initialize(3);
    EXPECT_EQ(indicator->EmptyPageSprites.size(), 3u);
    for (auto& pip : indicator->EmptyPageSprites) EXPECT_TRUE(pip);
    for (Button* a : arrows) EXPECT_TRUE(a->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(highlight->Alpha(), 1.0f);
}

// Sets up twelve cells, each 100 high, with five shown at once. That leaves seven cells of travel,
// so positions run from the base of 207 to 207 + 7 x 100 = 907.
class SnapTest : public SmallWidgetTest {
protected:
    void SetUp() override {
        SmallWidgetTest::SetUp();
        SceneObject* o = SceneObject::Create("EnemyList", root);
        o->SetActive(false);
        o->AddComponent<Panel>()->SetClipping(Clipping::SoftClip);
        view = o->AddComponent<QRN_UIScrollView>();
        Grid* grid = SceneObject::Create("Grid", o)->AddComponent<Grid>();
        grid->SetCellSize(300, 100);
        for (int i = 0; i < 12; ++i) SceneObject::Create("Cell" + std::to_string(i), &grid->Object());
        view->RelatedGrid.Reset(grid);
        view->ElementShownCount = 5;
        o->SetActive(true);
    }
    // Places the view at y, makes the request and returns the spring's target, read before any
    // frame runs. It then steps until the movement ends, so the next call starts at rest. The
    // request is a plain function pointer, so lambdas passed here cannot capture; arg carries the
    // element index instead.
    float TargetAfter(float y, void (*ask)(QRN_UIScrollView&, int), int arg = 0) {
        view->GetTransform().SetLocalPosition({0, y, 0});
        ask(*view, arg);
        auto* spring = view->GetComponent<SpringPanel>();
        // NAN equals nothing, so a missing spring fails the caller's comparison instead of looking
        // like a real position.
        float target = spring ? spring->target.y : NAN;
        EXPECT_TRUE(view->IsMoving());
        // The frame limit keeps a spring that never arrives from hanging the test.
        for (int i = 0; i < 2000 && view->IsMoving(); ++i) Step(1, 0.05f);
        EXPECT_FALSE(view->IsMoving()) << "the flag clears when the spring arrives";
        return target;
    }
    QRN_UIScrollView* view = nullptr;
};

TEST_F(SnapTest, DragsAndFocusSpringToWholeCells) {
    EXPECT_FLOAT_EQ(view->BaseValue(), 207.0f);
    auto snap = [](QRN_UIScrollView& v, int) { v.SnapGridCell(); };
    auto focus = [](QRN_UIScrollView& v, int i) { v.FocusOnElement(i); };
    EXPECT_FLOAT_EQ(TargetAfter(150, snap), 207.0f);
    // Inside the range the target is a whole multiple of the cell height, not counted from the
    // base: 449 goes to 400, not 407. The positions 150 and 1000 lie outside and go to the nearer
    // end.
    EXPECT_FLOAT_EQ(TargetAfter(449, snap), 400.0f);
    EXPECT_FLOAT_EQ(TargetAfter(1000, snap), 907.0f);
    EXPECT_FLOAT_EQ(TargetAfter(500, focus, 1), 207.0f);
    // Focus puts the element in the middle of the five shown, two cells above it: 207 + (6 - 2) x
    // 100 = 607. Elements 1 and 11 would pass the ends, so they stop at 207 and 907.
    EXPECT_FLOAT_EQ(TargetAfter(207, focus, 6), 607.0f);
    EXPECT_FLOAT_EQ(TargetAfter(207, focus, 11), 907.0f);
    EXPECT_FLOAT_EQ(TargetAfter(600, [](QRN_UIScrollView& v, int) { v.ResetToTop(); }), 207.0f);

    view->GetTransform().SetLocalPosition({0, 449, 0});
    view->onDragFinished.Invoke();
    EXPECT_TRUE(view->IsMoving()) << "a drag's end snaps";
    EXPECT_FLOAT_EQ(view->GetComponent<SpringPanel>()->target.y, 400.0f);
    // A request made while a spring is running is dropped, not queued, so the target stays at 400.
    view->FocusOnElement(11);
    EXPECT_FLOAT_EQ(view->GetComponent<SpringPanel>()->target.y, 400.0f) << "nothing while a spring runs";
}

TEST_F(SnapTest, ASpringCutOffByHidingTheListStillEnds) {
    view->GetTransform().SetLocalPosition({0, 449, 0});
    view->SnapGridCell();
    Step(1, 0.05f);
    // Hiding the list cuts the spring off after one frame. If the moving flag stayed set, every
    // later request would be dropped.
    view->Object().SetActive(false);
    view->Object().SetActive(true);
    for (int i = 0; i < 2000 && view->IsMoving(); ++i) Step(1, 0.05f);
    EXPECT_FALSE(view->IsMoving()) << "the list is not left springing for ever";
    EXPECT_FLOAT_EQ(TargetAfter(1000, [](QRN_UIScrollView& v, int) { v.SnapGridCell(); }), 907.0f) << "and snaps again";
}

TEST_F(SmallWidgetTest, AGatedButtonShowsNoHoverOrPressedLook) {
    auto* hub = SceneObject::Create("Hub")->AddComponent<QRN::KX::KX_UI_Game>();
    // The lock is held by the hub and matched through the button's Id, so the button itself has no
    // locked state to reset.
    hub->AddLockedElement(UI_Element::ActivationFinish);
    auto* gated = SceneObject::Create("Finish", root)->AddComponent<QRN_UIButton>();
    gated->Id = UI_Element::ActivationFinish;
    auto* free = SceneObject::Create("Other", root)->AddComponent<QRN_UIButton>();
    gated->OnHover(true);
    EXPECT_EQ(gated->State(), ButtonState::Normal);
    gated->OnPress(true);
    EXPECT_EQ(gated->State(), ButtonState::Normal);
    // Only the hover and pressed looks are held back; a gated button can still be disabled and
    // returned to normal.
    gated->SetState(ButtonState::Disabled, true);
    EXPECT_EQ(gated->State(), ButtonState::Disabled) << "other changes pass";
    gated->SetState(ButtonState::Normal, true);
    EXPECT_EQ(gated->State(), ButtonState::Normal);
    free->OnHover(true);
    EXPECT_EQ(free->State(), ButtonState::Hover) << "an Invalid id is never gated";
    // The gate is checked at each change, so clearing the locks takes effect on the next hover.
    hub->ClearLockedElements();
    gated->OnHover(true);
    EXPECT_EQ(gated->State(), ButtonState::Hover);
}

TEST_F(SmallWidgetTest, ClampedLabelsShrinkAtMostTenPoints) {
    SceneObject* o = SceneObject::Create("Action", root);
    o->SetActive(false);
    auto* label = o->AddComponent<QRN_UILabel>();
    // The width is fixed and the height follows the wrapped text, so a smaller font gives a lower
    // label. That is what the clamp relies on.
    label->SetOverflow(LabelOverflow::ResizeHeight);
    label->SetWidth(100);
    label->SetFontSize(20);
    label->SetText("Every enemy within range attacks the nearest hero twice");
    auto* clamp = o->AddComponent<LabelClampHeight>();
    o->SetActive(true);
    label->SetMinHeight(30);
    EXPECT_EQ(label->MinHeight(), 30);

    clamp->SetClampHeight(1000);
    clamp->ResizeHeight();
    EXPECT_EQ(label->FontSize(), 20) << "fits at its starting size";
    int tall = label->Height();

    // Three quarters of the full height forces some shrinking but can be met before the ten steps
    // run out, so the size ends strictly between 10 and 20.
    clamp->SetClampHeight(static_cast<float>(tall) * 0.75f);
    clamp->ResizeHeight();
    EXPECT_LT(label->FontSize(), 20);
    EXPECT_GT(label->FontSize(), 10);
    EXPECT_FALSE(clamp->NeedsResizing());

    // A height of 1 cannot be met, so shrinking stops at 20 - 10 = 10 and NeedsResizing stays
    // true.
    clamp->SetClampHeight(1);
    clamp->ResizeHeight();
    EXPECT_EQ(label->FontSize(), 10) << "at most ten steps even if it still does not fit";
    EXPECT_TRUE(clamp->NeedsResizing());

    // Each run begins at 20 again, so a label can grow back when it is given more room.
    clamp->SetClampHeight(1000);
    clamp->ResizeHeight();
    EXPECT_EQ(label->FontSize(), 20) << "starts again from the starting size";
}

} // namespace


namespace {

TEST_F(SmallWidgetTest, TheVersionLabelShowsTheVersionOrTheUpdateText) {
    Localization::LoadCSV("KEY,English\nUI_UPDATE_VERSION,Update to {0} now\n");
    Localization::SetLanguage("English");
    const std::string& version = QRN::Common::Version::AppVersion();
    // An empty version would let two blank texts compare equal and prove nothing.
    ASSERT_FALSE(version.empty());
    SceneObject* plain = SceneObject::Create("Version", root);
    auto* plainLabel = plain->AddComponent<Label>();
    plain->AddComponent<UIVersion>();
    SceneObject* update = SceneObject::Create("Update", root);
    // The flag that selects the update text is set while the object is inactive, so it is in place
    // before the component first runs.
    update->SetActive(false);
    auto* updateLabel = update->AddComponent<Label>();
    update->AddComponent<UIVersion>()->isUpdateLabel = true;
    update->SetActive(true);
    Step();
    EXPECT_EQ(plainLabel->Text(), version);
    // The version takes the place of {0} in the localized text.
    EXPECT_EQ(updateLabel->Text(), "Update to " + version + " now");
}

} // namespace

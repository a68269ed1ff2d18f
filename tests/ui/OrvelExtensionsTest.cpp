/*
 * Runs the fade and wipe coroutines in fixed frames of 0.1 s and checks the target at the start,
 * midway and at the end. A separate host component starts each routine, and the returned handle
 * tells whether it is still running. Because a routine runs up to its first wait when started,
 * start values can be checked before any Step.
 */
#include <gtest/gtest.h>

#include "platform/object/SceneObject.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/Widget.h"
#include "support/TestRuntime.h"
#include "ui/OrvelExtensions.h"

using Platform::Panel;
using Platform::RoutineHandle;
using Platform::SceneObject;
using QRN::Common::OrvelExtensions;

namespace {

// Carries the coroutines on an object of its own, so that switching the panel off leaves the
// object that started the routine active.
class Host : public Platform::Component {};

class OrvelExtensionsTest : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        host = SceneObject::Create("Transition")->AddComponent<Host>();
        panel = SceneObject::Create("Page")->AddComponent<Panel>();
    }
    RoutineHandle Run(Platform::Routine routine) { return host->StartCoroutine(std::move(routine)); }
    static constexpr float kFrame = 0.1f;
    Host* host = nullptr;
    Panel* panel = nullptr;
};

TEST_F(OrvelExtensionsTest, AWaitedFadeOutEndsOnTheFirstFrameAfterItsDuration) {
    for (bool keepActive : {false, true}) {
        SCOPED_TRACE(keepActive);
        // The first pass, with keepActive false, ends with the panel switched off, so the second
        // needs it active again.
        panel->Object().SetActive(true);
        panel->SetAlpha(0.4f);
        RoutineHandle fade = Run(OrvelExtensions::FadeOut(panel, 0.25f, keepActive));
        EXPECT_FLOAT_EQ(panel->Alpha(), 1.0f) << "a fade out starts from 1 whatever the alpha was";
        // Two frames are 0.2 s of 0.25 s, or 0.8 of the way, which leaves an alpha of 0.2. The
        // third frame passes the duration and the value is held at 0.
        Step(2, kFrame);
        EXPECT_NEAR(panel->Alpha(), 0.2f, 1e-4f);
        EXPECT_TRUE(fade.IsRunning());
        Step(1, kFrame);
        EXPECT_FALSE(fade.IsRunning()) << "the waiting sequence goes on in the frame the fade ends";
        EXPECT_FLOAT_EQ(panel->Alpha(), 0.0f);
        EXPECT_EQ(panel->Object().ActiveSelf(), keepActive);
    }
}

TEST_F(OrvelExtensionsTest, FadeInActivatesAndRisesFromZero) {
    auto* widget = SceneObject::Create("Icon")->AddComponent<Platform::Widget>();
    widget->Object().SetActive(false);
    RoutineHandle fade = Run(OrvelExtensions::FadeIn(widget, 0.25f));
    EXPECT_TRUE(widget->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(widget->Alpha(), 0.0f);
    // One frame of 0.1 s out of 0.25 s gives 0.4.
    Step(1, kFrame);
    EXPECT_NEAR(widget->Alpha(), 0.4f, 1e-4f);
    Step(2, kFrame);
    EXPECT_FALSE(fade.IsRunning());
    EXPECT_FLOAT_EQ(widget->Alpha(), 1.0f);

    // The cast gives the null a target type. The routine has already ended when StartCoroutine
    // returns, without a frame.
    RoutineHandle none = Run(OrvelExtensions::FadeIn(static_cast<Panel*>(nullptr), 1.0f));
    EXPECT_FALSE(none.IsRunning()) << "a missing target ends at once";
}

// With a duration of 0 the start value is still visible until the next frame; only then is the end
// value set.
TEST_F(OrvelExtensionsTest, AZeroFadeSetsItsEndOnItsSecondStep) {
    RoutineHandle fade = host->StartCoroutine(OrvelExtensions::CoroutineFade(panel, 0.3f, 0.7f, 0.0f));
    EXPECT_FLOAT_EQ(panel->Alpha(), 0.3f);
    Step(1, kFrame);
    EXPECT_FLOAT_EQ(panel->Alpha(), 0.7f);
    EXPECT_FALSE(fade.IsRunning());
}

TEST_F(OrvelExtensionsTest, AFadeStopsWithItsTargetAndTheWaitGoesOn) {
    RoutineHandle fade = Run(OrvelExtensions::FadeOut(panel, 1.0f, true));
    Step(2, kFrame);
    // Read before the panel is switched off, to show that the alpha freezes where it was, partway
    // through the one-second fade, instead of jumping to 0.
    float reached = panel->Alpha();
    panel->Object().SetActive(false);
    Step(1, kFrame);
    EXPECT_FALSE(fade.IsRunning());
    EXPECT_FLOAT_EQ(panel->Alpha(), reached);
    EXPECT_TRUE(panel->Object().ActiveSelf()) << "the outer step still runs: keepActive";
}

TEST_F(OrvelExtensionsTest, WipesSlideTheClipAndLeaveThePanelUnclipped) {
    panel->SetBaseClipRegion({0, 0, 800, 600});
    RoutineHandle hide = Run(OrvelExtensions::CoroutineWipeHide(panel, false));
    EXPECT_EQ(panel->GetClipping(), Platform::Clipping::SoftClip);
    EXPECT_EQ(panel->ClipSoftness(), glm::vec2(60, 0));
    // The wipe moves the clip by the region's width of 800 over 0.75 s. After 0.3 s the offset is
    // -800 * 0.4 = -320; eight frames in total make 0.8 s and pass the end.
    Step(3, kFrame);
    EXPECT_NEAR(panel->ClipOffset().x, -800.0f * 0.3f / 0.75f, 0.01f);
    EXPECT_FLOAT_EQ(panel->ClipOffset().y, 0.0f);
    Step(5, kFrame);
    EXPECT_FALSE(hide.IsRunning());
    EXPECT_FALSE(panel->Object().ActiveSelf());
    EXPECT_EQ(panel->ClipOffset(), glm::vec2(0, 0)) << "the offset it had comes back";
    EXPECT_EQ(panel->ClipSoftness(), glm::vec2(0, 0));
    EXPECT_EQ(panel->GetClipping(), Platform::Clipping::None);

    // Starts from the inactive panel that the hide left behind, so the show must activate it as
    // well as slide the clip back to 0.
    RoutineHandle show = Run(OrvelExtensions::CoroutineWipeShow(panel, true));
    EXPECT_TRUE(panel->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(panel->ClipOffset().x, -800.0f) << "reverse comes from the negative side";
    Step(8, kFrame);
    EXPECT_FALSE(show.IsRunning());
    EXPECT_EQ(panel->ClipOffset(), glm::vec2(0, 0));
    EXPECT_EQ(panel->GetClipping(), Platform::Clipping::None);
}

} // namespace

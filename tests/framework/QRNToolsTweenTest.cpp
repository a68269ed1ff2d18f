/*
 * Drives the tween helpers of QRNTools as coroutines on a host component and steps the runtime by
 * hand to see when their waits end. The fixture builds the host and a separate panel carrying a
 * disabled position tween, and each test starts the tween through a helper. Time passes just
 * through the stepping calls, mostly in frames of 0.05 seconds, so the number of frames follows
 * from the tween's duration. Null, inactive and destroyed tweens are covered too, because a wait
 * that missed them would hang or skip the steps after it.
 */
#include <gtest/gtest.h>

#include "FrameworkTestSupport.h"
#include "framework/QRNTools.h"
#include "platform/object/SceneObject.h"
#include "platform/widgets/Tweens.h"

using QRN::Common::QRNTools;
using Platform::SceneObject;

namespace {
// Has no behaviour of its own; coroutines need a component to run on, and it must live apart from
// the tweened object.
class Host : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Tests.TweenHost")
};

class QRNToolsTweenTest : public FrameworkTests::FixtureRuntimeTest {
protected:
    void SetUp() override {
        FixtureRuntimeTest::SetUp();
        host = SceneObject::Create("Host")->AddComponent<Host>();
        panel = SceneObject::Create("Panel");
        mover = panel->AddComponent<Platform::TweenPosition>();
        // Kept disabled so that the tween stands still until a helper starts it.
        mover->SetEnabled(false);
        mover->SetDuration(0.5f);
    }
    Host* host = nullptr;
    SceneObject* panel = nullptr;
    Platform::TweenPosition* mover = nullptr;
};
} // namespace

TEST_F(QRNToolsTweenTest, StartTweenPlaysAndTheWaitEndsWithThePlay) {
    auto wait = host->StartCoroutine(QRNTools::CoroutineStartTween(mover, {0, 0, 0}, {4, 0, 0}, 0.25f));
    EXPECT_TRUE(wait.IsRunning());
    // The duration passed to the helper replaces the 0.5 set by the fixture.
    EXPECT_EQ(mover->Duration(), 0.25f);
    int frames = 0;
    // At 0.05 per frame a play of 0.25 seconds takes about five frames; the limit of 100 keeps a
    // stuck tween from looping forever.
    while (mover->IsRunning() && frames < 100) {
        EXPECT_TRUE(wait.IsRunning());
        Step(1, 0.05f);
        ++frames;
    }
    EXPECT_GT(frames, 3);
    // No step has run since the tween stopped, so the wait must have ended in that same frame.
    EXPECT_FALSE(wait.IsRunning());
    EXPECT_EQ(panel->GetTransform().LocalPosition(), glm::vec3(4, 0, 0));
}

TEST_F(QRNToolsTweenTest, PlayReverseWithResetJumpsToTheEndFirst) {
    mover->from = {0, 0, 0};
    mover->to = {0, 2, 0};
    // Puts the tween at the opposite end first; without the reset asked for below, a reverse play
    // would have nowhere to go.
    mover->ResetToBeginning();
    auto wait = host->StartCoroutine(QRNTools::CoroutinePlayReverse(mover, true));
    EXPECT_EQ(mover->Direction(), Platform::TweenDirection::Reverse);
    // One frame is a tenth of the 0.5 second duration, so a play begun at y = 2 is still in the
    // upper half.
    Step(1, 0.05f);
    // It moved down from the end, not stayed at the beginning.
    EXPECT_GT(panel->GetTransform().LocalPosition().y, 1.0f);
    EXPECT_TRUE(Rt().StepUntil([&] { return !wait.IsRunning(); }, 100, 0.05f));
    EXPECT_EQ(mover->Factor(), 0.0f);
    EXPECT_EQ(panel->GetTransform().LocalPosition(), glm::vec3(0, 0, 0));
}

TEST_F(QRNToolsTweenTest, NullTweenEndsOnTheFirstStep) {
    auto a = host->StartCoroutine(QRNTools::CoroutinePlayForward(nullptr));
    auto b = host->StartCoroutine(QRNTools::CoroutinePlay(nullptr, false));
    // Both coroutines run to their end inside StartCoroutine, before a single frame is stepped.
    EXPECT_FALSE(a.IsRunning());
    EXPECT_FALSE(b.IsRunning());
    // Passing means returning without touching the null tween. The cast tells the compiler which
    // tween type is meant.
    QRNTools::StartTween(static_cast<Platform::TweenAlpha*>(nullptr), 0.0f, 1.0f);
}

TEST_F(QRNToolsTweenTest, TweenOnAnInactiveObjectHoldsTheWait) {
    panel->SetActive(false);
    auto wait = host->StartCoroutine(QRNTools::CoroutinePlayForward(mover, true));
    // Two seconds are four times the duration, so the wait would be over by now if the tween
    // advanced while inactive.
    Rt().StepSeconds(2.0, 0.05f);
    EXPECT_TRUE(wait.IsRunning());
    panel->SetActive(true);
    EXPECT_TRUE(Rt().StepUntil([&] { return !wait.IsRunning(); }, 100, 0.05f));
}

TEST_F(QRNToolsTweenTest, DisableAfterCompletionDeactivatesTheObject) {
    auto* other = SceneObject::Create("Other");
    // The helper below waits but does not start the tween, so it has to be playing beforehand.
    QRNTools::ResetPlayForward(mover);
    auto wait = host->StartCoroutine(QRNTools::CoroutineDisableObjectAfterTweenCompletion(other, mover));
    Step(1, 0.05f);
    EXPECT_TRUE(other->ActiveSelf());
    EXPECT_TRUE(Rt().StepUntil([&] { return !wait.IsRunning(); }, 100, 0.05f));
    EXPECT_FALSE(other->ActiveSelf());
    auto* third = SceneObject::Create("Third");
    // With no tween to wait for, the object is deactivated at once, without a frame.
    host->StartCoroutine(QRNTools::CoroutineDisableObjectAfterTweenCompletion(third, nullptr));
    EXPECT_FALSE(third->ActiveSelf());
}

TEST_F(QRNToolsTweenTest, ATweenDestroyedDuringTheWaitEndsItCleanly) {
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "destroyed at once" : "destroyed");
        auto* tweened = SceneObject::Create("Tweened");
        auto* tween = tweened->AddComponent<Platform::TweenPosition>();
        // Far longer than the three frames stepped here, so the waits can end through the
        // destruction alone.
        tween->SetDuration(10.0f);
        auto* other = SceneObject::Create("Other");
        auto play = host->StartCoroutine(QRNTools::CoroutinePlayForward(tween, true));
        auto disable = host->StartCoroutine(QRNTools::CoroutineDisableObjectAfterTweenCompletion(other, tween));
        Step(2, 0.05f);
        EXPECT_TRUE(play.IsRunning());
        if (immediate) {
            DestroyImmediate(tweened);
        } else {
            Destroy(tweened);
        }
        Step(1, 0.05f);
        EXPECT_FALSE(play.IsRunning());
        // A coroutine that was stopped would skip whatever follows its wait, and the other object
        // would stay active. This tells the two endings apart.
        EXPECT_FALSE(play.WasStopped()) << "it ended by itself";
        EXPECT_FALSE(disable.IsRunning());
        EXPECT_FALSE(other->ActiveSelf()) << "the steps after the wait still ran";
    }
}

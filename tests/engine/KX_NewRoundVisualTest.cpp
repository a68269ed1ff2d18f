// The new-round banner: its title, its timing, its sound and how it closes; the HUD flags.

#include <gtest/gtest.h>

#include "GroupsTestSupport.h"
#include "engine/KX_NewRoundVisual.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Tweens.h"

using namespace GroupsTests;

namespace {

// Exercises the new-round banner against a hand-built scene, with time advanced in fixed 0.01 s
// steps. The fixture wires a label, three tweens and an input blocker into the banner and leaves
// them in a used, hidden state, so a test can tell what DisplayNewRound itself resets and shows.
// The timing checks then follow one display from the silent delay through sound and tweens to
// closing. A last test, which needs no scene, covers the HUD lock flags.
class NewRoundVisualTest : public GroupsTest {
protected:
    void SetUp() override {
        GroupsTest::SetUp();
        // The title lookup needs this table and the language set below it. A failed load is fatal,
        // so the test body is skipped instead of running with a null banner.
        ASSERT_TRUE(Platform::Localization::LoadCSV("KEY,English\nUI_ROUND_X,Round {0}\n"));
        Platform::Localization::SetLanguage("English");
        Platform::SceneObject* o = Platform::SceneObject::Create("RoundVisual", root);
        banner = o->AddComponent<KX_NewRoundVisual>();
        banner->RoundCount.Reset(Platform::SceneObject::Create("Title", o)->AddComponent<Platform::Label>());
        banner->TweenDarkeningAlpha.Reset(Tween<Platform::TweenAlpha>(o, "Darkening", 0.25f));
        banner->TweenMenuScale.Reset(Tween<Platform::TweenScale>(o, "Scale", 3.0f)); // outlasts the banner
        banner->TweenMenuAlpha.Reset(Tween<Platform::TweenAlpha>(o, "Fade", 1.0f));
        blocker = Platform::SceneObject::Create("Blocker", root);
        blocker->SetActive(false);
        banner->InputBlocker.Reset(blocker);
        // Hidden last, so the later ActiveSelf check can only pass if DisplayNewRound activates
        // the object.
        o->SetActive(false);
    }
    template <class T>
    static T* Tween(Platform::SceneObject* parent, const char* name, float duration) {
        T* tween = Platform::SceneObject::Create(name, parent)->AddComponent<T>();
        tween->SetDuration(duration);
        tween->SetFactor(0.7f); // left mid-way by an earlier round
        tween->SetEnabled(false);
        return tween;
    }

    KX_NewRoundVisual* banner = nullptr;
    Platform::SceneObject* blocker = nullptr;
};

} // namespace

TEST_F(NewRoundVisualTest, TheRoundTitleIsTheLocalizedKeyWithTheNumber) {
    EXPECT_EQ(KX_NewRoundVisual::GetRoundCounterText(3), "Round 3");
    // A negative number goes into the {0} slot as it is, with no clamping.
    EXPECT_EQ(KX_NewRoundVisual::GetRoundCounterText(-1), "Round -1");
}

TEST_F(NewRoundVisualTest, TheBannerSoundsAfterHalfASecondAndClosesWithTheTitlesFade) {
    banner->DisplayNewRound(4);
    EXPECT_TRUE(banner->Object().ActiveSelf());
    EXPECT_TRUE(blocker->ActiveSelf());
    EXPECT_EQ(banner->RoundCount->Text(), "Round 4");
    // The casts give the list one element type; the three tween classes differ, so deduction would
    // fail without them.
    for (auto* t : {static_cast<Platform::Tween*>(banner->TweenDarkeningAlpha.Get()), static_cast<Platform::Tween*>(banner->TweenMenuScale.Get()),
                    static_cast<Platform::Tween*>(banner->TweenMenuAlpha.Get())}) {
        EXPECT_EQ(t->Factor(), 0.0f) << "back at its start";
        EXPECT_FALSE(t->IsRunning());
    }
    // Samples sit 0.05 s either side of each expected moment, so step rounding cannot flip a
    // result.
    Step(45, 0.01f); // 0.45 s
    EXPECT_EQ(Played("NewRound02"), 0u);
    EXPECT_FALSE(banner->TweenMenuAlpha->IsRunning());
    Step(10, 0.01f); // 0.55 s
    EXPECT_EQ(Played("NewRound02"), 1u);
    EXPECT_TRUE(banner->TweenDarkeningAlpha->IsRunning() && banner->TweenMenuScale->IsRunning() && banner->TweenMenuAlpha->IsRunning());
    Step(90, 0.01f); // 1.45 s: the title still fades in
    EXPECT_TRUE(banner->Object().ActiveSelf());
    EXPECT_TRUE(blocker->ActiveSelf());
    // The 0.5 s delay plus the 1.0 s fade gives 1.5 s; waiting for the 3.0 s scale would keep the
    // banner open until 3.5 s.
    Step(10, 0.01f); // 1.55 s: the fade has ended, the scale has not
    EXPECT_FALSE(banner->Object().ActiveSelf());
    EXPECT_FALSE(blocker->ActiveSelf());
    EXPECT_EQ(Played("NewRound02"), 1u);
}

TEST_F(NewRoundVisualTest, ABannerWithoutItsPartsStillClosesAfterTheSound) {
    Platform::SceneObject* o = Platform::SceneObject::Create("Bare", root);
    auto* bare = o->AddComponent<KX_NewRoundVisual>();
    bare->DisplayNewRound(1);
    // With no fade to wait for, 0.6 s covers both the sound at 0.5 s and the closing.
    Step(60, 0.01f);
    EXPECT_EQ(Played("NewRound02"), 1u);
    EXPECT_FALSE(o->ActiveSelf());
}

TEST(HUDLockFlagsTest, ConstructorsSetAllFive) {
    for (bool value : {false, true}) {
        const HUDLockFlags flags(value);
        // The AND catches a flag left false when value is true; the OR below catches one left true
        // when value is false.
        EXPECT_EQ(flags.Training && flags.Inventory && flags.Log && flags.MainMenu && flags.TrainingInventoryLogFullscreen, value);
        EXPECT_EQ(flags.Training || flags.Inventory || flags.Log || flags.MainMenu || flags.TrainingInventoryLogFullscreen, value);
    }
    const HUDLockFlags defaults;
    EXPECT_TRUE(defaults.Training && defaults.Inventory && defaults.Log && defaults.MainMenu && defaults.TrainingInventoryLogFullscreen);
}

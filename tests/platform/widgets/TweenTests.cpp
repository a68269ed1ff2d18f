/*
 * Checks how tweens carry a value between two ends as frames pass, when their finish callbacks
 * run, and how the result reaches widgets, transforms and sprite renderers. Most tests build a
 * tween on a scene object, start it with a play call, with Begin or by leaving it enabled, and
 * then advance time through Step. Factor, running flag, target property and callback count are
 * read after chosen frames, so each expectation depends on exactly how many steps ran before it.
 * Parameterized suites cover reverse play and easing shapes, while the curve test needs no scene.
 */
#include <gtest/gtest.h>

#include "platform/object/Template.h"
#include "platform/render/Renderer.h"
#include "platform/widgets/Tweens.h"
#include "platform/widgets/Widget.h"
#include "WidgetTestSupport.h"

using namespace Platform;

namespace {

// Frame time and durations are binary fractions so the steps land exactly.
constexpr float kDt = 0.125f;

class TweenTest : public WidgetTests::WidgetTest {
protected:
    // Builds a fresh object whose widget alpha runs from 0 to 1, so with linear shaping the alpha
    // equals the factor. The tween is disabled because an enabled one would start by itself in its
    // next frame; here a play call decides the start.
    TweenAlpha* MakeAlphaTween(float duration) {
        SceneObject* o = SceneObject::Create("Faded", root);
        widget = o->AddComponent<Widget>();
        TweenAlpha* t = o->AddComponent<TweenAlpha>();
        t->SetEnabled(false);
        t->from = 0.0f;
        t->to = 1.0f;
        t->SetDuration(duration);
        return t;
    }
    // Belongs to the object made by the latest MakeAlphaTween call and stays null in tests that
    // build their own objects.
    Widget* widget = nullptr;
};

// The start factor must be a whole number of frame steps away from 0: framesToEnd = startFactor *
// duration / kDt, for example 0.25 * 2.0 / 0.125 = 4.
struct ReverseCase {
    float duration;
    float startFactor;
    int framesToEnd;
};
// GoogleTest finds this overload through the argument's namespace and uses it to describe the
// parameter in test output, so it has to stay in the same namespace as the struct.
void PrintTo(const ReverseCase& c, std::ostream* os) {
    *os << c.duration << " s from factor " << c.startFactor << ", ends after " << c.framesToEnd << " frames";
}

class TweenReverseTest : public TweenTest, public ::testing::WithParamInterface<ReverseCase> {};

// Stops one frame short of the end to prove the tween is still running, then takes the last frame
// alone. Factor, alpha, flag and callback must all settle in that single step.
TEST_P(TweenReverseTest, BackwardsFromMidwayEndsAtStartAndClearsRunningInThatFrame) {
    const ReverseCase& c = GetParam();
    TweenAlpha* t = MakeAlphaTween(c.duration);
    t->SetFactor(c.startFactor);
    int finished = 0;
    t->AddOnFinished([&] { ++finished; });
    t->PlayReverse();
    EXPECT_TRUE(t->IsRunning());
    EXPECT_EQ(t->Direction(), TweenDirection::Reverse);
    EXPECT_FLOAT_EQ(widget->Alpha(), c.startFactor) << "a play applies where the tween stands at once";
    // Starts at 1 to leave the final frame for the step below. With framesToEnd of 1 the body is
    // skipped and the first step already finishes the play.
    for (int frame = 1; frame < c.framesToEnd; ++frame) {
        Step(1, kDt);
        EXPECT_TRUE(t->IsRunning()) << "frame " << frame;
        EXPECT_EQ(finished, 0);
    }
    Step(1, kDt);
    EXPECT_FALSE(t->IsRunning());
    EXPECT_FLOAT_EQ(t->Factor(), 0.0f);
    EXPECT_FLOAT_EQ(widget->Alpha(), 0.0f);
    EXPECT_EQ(finished, 1);
    // Extra frames after the end would raise the count if the tween kept reporting its finish.
    Step(3, kDt);
    EXPECT_EQ(finished, 1) << "a finished tween stays put";
}

// A frame moves the factor by kDt / duration: 0.125, 0.25 and 0.0625 in the first three cases,
// each four steps from 0. The last case is a single step away.
INSTANTIATE_TEST_SUITE_P(Cases, TweenReverseTest,
                         ::testing::Values(ReverseCase{1.0f, 0.5f, 4}, ReverseCase{0.5f, 1.0f, 4}, ReverseCase{2.0f, 0.25f, 4},
                                           ReverseCase{1.0f, 0.125f, 1}));

// No Step follows the play call, so both the end value and the cleared flag have to come from
// PlayForward itself.
TEST_F(TweenTest, ZeroDurationPlayEndsInsideThePlayCall) {
    TweenAlpha* t = MakeAlphaTween(0.0f);
    t->PlayForward();
    EXPECT_FALSE(t->IsRunning());
    EXPECT_FLOAT_EQ(widget->Alpha(), 1.0f);
}

TEST_F(TweenTest, SampleAppliesWithoutPlaying) {
    TweenAlpha* t = MakeAlphaTween(1.0f);
    // A factor different from the sampled one lets the later check tell whether Sample overwrote
    // it.
    t->SetFactor(0.25f);
    t->Sample(1.0f, true);
    EXPECT_FLOAT_EQ(widget->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(t->Factor(), 0.25f) << "sampling leaves the factor";
    EXPECT_FALSE(t->IsRunning());
    Step(4, kDt);
    EXPECT_FLOAT_EQ(widget->Alpha(), 1.0f) << "a disabled tween does not advance";
    // Unlike Sample, the two resets move the factor as well: the alpha returns to the from value,
    // then the factor jumps to 1.
    t->ResetToBeginning();
    EXPECT_FLOAT_EQ(widget->Alpha(), 0.0f);
    t->ResetToEnd();
    EXPECT_FLOAT_EQ(t->Factor(), 1.0f);
}

// Here the tween stays enabled and no play call is made. The first frame only sets the start time,
// so 0.5 s takes five steps: factors 0, 0.25, 0.5, 0.75 and 1.
TEST_F(TweenTest, ATweenAddedEnabledPlaysForwardFromItsFirstFrame) {
    SceneObject* o = SceneObject::Create("Fresh", root);
    auto* w = o->AddComponent<Widget>();
    auto* t = o->AddComponent<TweenAlpha>();
    t->from = 0.0f;
    t->to = 1.0f;
    t->SetDuration(0.5f);
    EXPECT_TRUE(t->IsRunning());
    Step(1, kDt);
    EXPECT_FLOAT_EQ(w->Alpha(), 0.0f) << "the first frame applies factor 0";
    Step(1, kDt);
    EXPECT_FLOAT_EQ(w->Alpha(), 0.25f);
    Step(3, kDt);
    EXPECT_FALSE(t->IsRunning());
    EXPECT_FLOAT_EQ(w->Alpha(), 1.0f);
}

// The delay of 0.25 s uses up two frames, at the end of which the factor is still 0. The third
// frame is the first to count: 0.125 / 0.5 = 0.25.
TEST_F(TweenTest, StartDelayHoldsTheFactor) {
    TweenAlpha* t = MakeAlphaTween(0.5f);
    t->SetStartDelay(0.25f);
    t->PlayForward();
    Step(2, kDt);
    EXPECT_FLOAT_EQ(t->Factor(), 0.0f);
    Step(1, kDt);
    EXPECT_FLOAT_EQ(t->Factor(), 0.25f);
}

TEST_F(TweenTest, AdvancesOnlyWhileItsObjectIsActive) {
    TweenAlpha* t = MakeAlphaTween(0.5f);
    t->PlayForward();
    Step(1, kDt);
    t->Object().SetActive(false);
    // Eight frames equal twice the duration, so a tween that still counted this time would be
    // finished when its object returns.
    Step(8, kDt);
    EXPECT_TRUE(t->IsRunning()) << "the flag stays on while the object is inactive";
    EXPECT_FLOAT_EQ(t->Factor(), 0.25f);
    t->Object().SetActive(true);
    Step(1, kDt); // the resumed play restarts its clock
    // The factor resumes at 0.25, and three frames of 0.25 bring it to exactly 1. The time spent
    // inactive adds nothing.
    Step(3, kDt);
    EXPECT_FALSE(t->IsRunning());
}

// Runs with a zero and a normal duration because a zero-length play otherwise ends inside the play
// call; on an inactive object it has to wait too.
TEST_F(TweenTest, APlayOnAnInactiveObjectWaitsForTheObject) {
    for (float duration : {0.0f, 0.5f}) {
        SCOPED_TRACE(duration);
        TweenAlpha* t = MakeAlphaTween(duration);
        t->SetStartDelay(0.125f);
        // The value 0.5 is neither end of the tween, so applying either from or to too early would
        // show.
        widget->SetAlpha(0.5f);
        int finished = 0;
        t->AddOnFinished([&] { ++finished; });
        t->Object().SetActive(false);
        t->PlayForward();
        EXPECT_TRUE(t->IsRunning());
        Step(4, kDt);
        EXPECT_TRUE(t->IsRunning()) << "armed, not played";
        EXPECT_FLOAT_EQ(widget->Alpha(), 0.5f) << "nothing applied while inactive";
        EXPECT_EQ(finished, 0);
        t->Object().SetActive(true);
        Step(1, kDt); // the delay counts from here
        EXPECT_TRUE(t->IsRunning());
        EXPECT_EQ(finished, 0);
        Step(1, kDt); // the delay is over: a zero-length play ends, a longer one stands at 0
        if (duration > 0.0f) {
            EXPECT_FLOAT_EQ(widget->Alpha(), 0.0f);
            // Four frames of 0.125 s cover the 0.5 s duration that starts once the delay has run
            // out.
            Step(4, kDt);
        }
        EXPECT_FALSE(t->IsRunning());
        EXPECT_FLOAT_EQ(widget->Alpha(), 1.0f);
        EXPECT_EQ(finished, 1);
    }
}

// Runs two one-second tweens side by side under a halved time scale: the one from the template
// ignores the scale, the one from the helper keeps the default and follows it.
TEST_F(TweenTest, TweensFollowGameTimeUnlessTheirTemplateSaysRealTime) {
    Json tree = Json::parse(R"({"name": "Real", "components": [
        {"type": "Platform.Widgets.Widget", "fields": {}},
        {"type": "Platform.Widgets.TweenAlpha", "fields": {"from": 0, "to": 1, "duration": 1, "ignoreTimeScale": true}}]})");
    SceneObject* realObject = Templates::Instantiate(tree, {root});
    ASSERT_NE(realObject, nullptr);
    auto* real = realObject->GetComponent<TweenAlpha>();
    ASSERT_TRUE(real && real->IgnoreTimeScale());
    TweenAlpha* game = MakeAlphaTween(1.0f);
    EXPECT_FALSE(game->IgnoreTimeScale());
    game->PlayForward(); // takes its start now; the template's tween in its first frame
    Time::SetTimeScale(0.5f);
    Step(5, kDt);
    // Restored before the checks; no further frame runs, so the factors read below still come from
    // the five slowed steps.
    Time::SetTimeScale(1.0f);
    EXPECT_FLOAT_EQ(game->Factor(), 5 * kDt / 2) << "five frames at half speed";
    EXPECT_FLOAT_EQ(real->Factor(), 4 * kDt) << "four frames after its start, unscaled";
}

// With zero duration each play finishes inside its call, so the recorded names can be checked
// directly afterwards. Callbacks run in the order they were added.
TEST_F(TweenTest, FinishedCallbacksAddSetAndRemove) {
    TweenAlpha* t = MakeAlphaTween(0.0f);
    std::vector<std::string> calls;
    DelegateId a = t->AddOnFinished([&] { calls.push_back("a"); });
    t->AddOnFinished([&] { calls.push_back("b"); });
    t->PlayForward();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    calls.clear();
    t->RemoveOnFinished(a);
    t->PlayReverse();
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
    calls.clear();
    // SetOnFinished replaces the whole list: "b" is still registered at this point and must not be
    // called again.
    t->SetOnFinished([&] {
        calls.push_back("only");
        EXPECT_EQ(Tween::Current(), t);
        EXPECT_FALSE(t->IsRunning()) << "callbacks see the tween already stopped";
    });
    t->PlayForward();
    EXPECT_EQ(calls, (std::vector<std::string>{"only"}));
    // The current tween is set just for the time of the callbacks and is null again after the play
    // call returns.
    EXPECT_EQ(Tween::Current(), nullptr);
}

// A callback that starts a new play must win over the end being processed. If the tween cleared
// its running flag after the callbacks, the reverse play would be lost.
TEST_F(TweenTest, CallbackMayReplayTheTween) {
    TweenAlpha* t = MakeAlphaTween(0.25f);
    int ends = 0;
    t->AddOnFinished([&] {
        // Replays on the first end alone; without the counter the tween would restart at every
        // finish.
        if (++ends == 1) t->PlayReverse();
    });
    t->PlayForward();
    Step(2, kDt);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(t->IsRunning());
    Step(2, kDt);
    EXPECT_EQ(ends, 2);
    EXPECT_FLOAT_EQ(widget->Alpha(), 0.0f);
}

struct ShapeCase {
    TweenMethod method;
    float factor;
    float expected;
};
void PrintTo(const ShapeCase& c, std::ostream* os) {
    // Indexed by the enumerator's value, so the table must keep the order of the enum. Values
    // outside it print a fallback instead of reading past the array.
    static const char* const names[] = {"Linear", "EaseIn", "EaseOut", "EaseInOut"};
    const int m = static_cast<int>(c.method);
    *os << (m >= 0 && m < 4 ? names[m] : "method?") << " at " << c.factor << " -> " << c.expected;
}

class TweenShapeTest : public TweenTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(TweenShapeTest, MethodShapesTheFactor) {
    TweenAlpha* t = MakeAlphaTween(1.0f);
    t->SetMethod(GetParam().method);
    EXPECT_NEAR(t->Shape(GetParam().factor), GetParam().expected, 1e-5f);
}

// EaseIn and EaseOut mirror each other: about 0.293 and 0.707 at the middle. The EaseInOut values
// fit t - sin(2*pi*t) / (2*pi), which gives 0.5 at one half and about 0.091 at one quarter.
INSTANTIATE_TEST_SUITE_P(Methods, TweenShapeTest,
                         ::testing::Values(ShapeCase{TweenMethod::Linear, 0.3f, 0.3f}, ShapeCase{TweenMethod::EaseIn, 0.5f, 1.0f - std::sqrt(0.5f)},
                                           ShapeCase{TweenMethod::EaseOut, 0.5f, std::sqrt(0.5f)}, ShapeCase{TweenMethod::EaseInOut, 0.5f, 0.5f},
                                           ShapeCase{TweenMethod::EaseInOut, 0.25f, 0.25f - 1.0f / (2.0f * 3.14159265f)},
                                           ShapeCase{TweenMethod::EaseIn, 1.0f, 1.0f}, ShapeCase{TweenMethod::EaseOut, 0.0f, 0.0f}));

TEST(AnimationCurveTest, HermiteWithKeyTangents) {
    // Overshooting pop-in: -3t^3 + 3t^2 + t.
    AnimationCurve c({{0, 0, 0, 1}, {1, 1, -2, 0}});
    // The key tangents are the slopes of the cubic at its ends, 1 at t = 0 and -2 at t = 1. At 0.8
    // the curve reaches 1.184, so values above 1 must not be clamped.
    for (float t : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f}) EXPECT_NEAR(c.Evaluate(t), -3 * t * t * t + 3 * t * t + t, 1e-5f) << t;
    // Outside the keys the curve holds its end values, and a curve without keys returns its input.
    // The built-in ease is 3t^2 - 2t^3, giving 0.1875 - 0.03125 at one quarter.
    EXPECT_FLOAT_EQ(c.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(2.0f), 1.0f);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.4f), 0.4f);
    EXPECT_NEAR(AnimationCurve::EaseInOut().Evaluate(0.25f), 0.15625f, 1e-6f);
}

// A second Begin redirects the existing component rather than adding another, since two position
// tweens on one object would both write its position. The new duration and target replace the old
// ones.
TEST_F(TweenTest, BeginReusesTheTweenOfThatKind) {
    SceneObject* o = SceneObject::Create("Mover", root);
    o->GetTransform().SetLocalPosition({10, 0, 0});
    TweenPosition* first = TweenPosition::Begin(o, 0.5f, {20, 0, 0});
    TweenPosition* second = TweenPosition::Begin(o, 0.25f, {30, 0, 0});
    EXPECT_EQ(first, second);
    EXPECT_EQ(o->GetComponents<TweenPosition>().size(), 1u);
    EXPECT_FLOAT_EQ(second->Duration(), 0.25f);
    Step(3, kDt);
    EXPECT_FALSE(second->IsRunning());
    EXPECT_EQ(o->GetTransform().LocalPosition(), glm::vec3(30, 0, 0));
}

// Applies each kind through Sample with no frame in between, so the tweens sharing this object
// never advance by themselves.
TEST_F(TweenTest, KindsApplyTheirProperty) {
    SceneObject* o = SceneObject::Create("All", root);
    auto* w = o->AddComponent<Widget>();
    SceneObject* a = SceneObject::Create("A", root);
    SceneObject* b = SceneObject::Create("B", root);
    b->GetTransform().SetLocalPosition({100, 0, 0});
    auto* color = o->AddComponent<TweenColor>();
    color->from = Color(1, 0, 0, 0.5f);
    color->to = Color(0, 0, 1, 1);
    color->Sample(0.5f);
    EXPECT_EQ(w->GetColor(), Color(0.5f, 0, 0.5f, 0.75f));
    auto* width = o->AddComponent<TweenWidth>();
    width->from = 100;
    width->to = 200;
    width->Sample(0.25f);
    EXPECT_EQ(w->Width(), 125);
    auto* height = o->AddComponent<TweenHeight>();
    height->from = 50;
    height->to = 10;
    height->Sample(1.0f);
    EXPECT_EQ(w->Height(), 10);
    auto* scale = o->AddComponent<TweenScale>();
    // Leaves the to value at its default; the expected 0.5 relies on that default being a scale of
    // 1. The rotation below likewise relies on a from value of zero.
    scale->from = glm::vec3(0.0f);
    scale->Sample(0.5f);
    EXPECT_EQ(o->GetTransform().LocalScale(), glm::vec3(0.5f));
    auto* rot = o->AddComponent<TweenRotation>();
    rot->to = glm::vec3(0, 0, 90);
    rot->Sample(0.5f);
    EXPECT_NEAR(o->GetTransform().LocalEulerAngles().z, 45.0f, 1e-3f);
    SceneObject* mover = SceneObject::Create("Mover", root);
    auto* between = mover->AddComponent<TweenTransform>();
    between->from.Reset(a);
    between->to.Reset(b);
    between->Sample(0.25f);
    EXPECT_NEAR(mover->GetTransform().LocalPosition().x, 25.0f, 1e-3f);
    std::vector<float> steps;
    auto* custom = o->AddComponent<TweenCustom>();
    // The callback receives the factor, 0.5, while Value() gives the interpolated number, 10 + 0.5
    // * 10 = 15.
    custom->onStep = [&](float f) { steps.push_back(f); };
    custom->from = 10;
    custom->to = 20;
    custom->Sample(0.5f);
    EXPECT_EQ(steps, std::vector<float>{0.5f});
    EXPECT_FLOAT_EQ(custom->Value(), 15.0f);
}

// The token has no widget, so both tween kinds must fall back to the sprite renderer's colour for
// reading and writing.
TEST_F(TweenTest, AlphaAndColourDriveABoardSpriteWithoutAWidget) {
    SceneObject* token = SceneObject::Create("Token");
    auto* sprite = token->AddComponent<SpriteRenderer>();
    sprite->SetColor(Color(1, 1, 1, 1));
    auto* alpha = token->AddComponent<TweenAlpha>();
    alpha->SetEnabled(false);
    alpha->from = 0.375f;
    alpha->to = 0.625f;
    alpha->SetDuration(1.0f);
    alpha->PlayForward();
    EXPECT_FLOAT_EQ(sprite->GetColor().a, 0.375f);
    Step(4, kDt); // half way
    EXPECT_FLOAT_EQ(sprite->GetColor().a, 0.5f);
    EXPECT_FLOAT_EQ(alpha->Value(), 0.5f);
    EXPECT_EQ(sprite->GetColor().r, 1.0f); // alpha alone
    Step(4, kDt);
    EXPECT_FLOAT_EQ(sprite->GetColor().a, 0.625f);
    EXPECT_FALSE(alpha->IsRunning());

    TweenColor* colour = TweenColor::Begin(token, 1.0f, Color(0, 0, 1, 1));
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->from, Color(1, 1, 1, 0.625f)); // begun from the renderer's colour
    // Halfway between the two colours: red and green fall to 0.5, blue stays 1, and alpha is
    // (0.625 + 1) / 2 = 0.8125.
    colour->Sample(0.5f);
    EXPECT_EQ(sprite->GetColor(), Color(0.5f, 0.5f, 1, 0.8125f));

    // A widget on the object wins over its renderer.
    SceneObject* both = SceneObject::Create("Both", root);
    auto* w = both->AddComponent<Widget>();
    auto* r = both->AddComponent<SpriteRenderer>();
    auto* onBoth = both->AddComponent<TweenAlpha>();
    onBoth->from = 0.0f;
    onBoth->Sample(0.0f);
    EXPECT_FLOAT_EQ(w->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(r->GetColor().a, 1.0f);
}

// The configured values must be in place before the tween's first frame, because it starts by
// itself. The curve's overshooting keys make a scale that ignored them visible.
TEST_F(TweenTest, TemplateTweenPlaysWithItsConfiguredFields) {
    Json tree = Json::parse(R"({"name": "Pop", "components": [
        {"type": "Platform.Widgets.Widget", "fields": {"width": 10, "height": 10}},
        {"type": "Platform.Widgets.TweenScale", "fields": {"from": [0,0,0], "to": [2,2,2], "duration": 0.25,
          "animationCurve": {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 1},
                                      {"time": 1, "value": 1, "inTangent": -2, "outTangent": 0}]}}}]})");
    std::vector<std::string> errors;
    SceneObject* o = Templates::Instantiate(tree, {root}, &errors);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
    auto* t = o->GetComponent<TweenScale>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Curve().keys.size(), 2u);
    // The first step starts the play at factor 0 and the second adds 0.125 / 0.25 = 0.5. One more
    // step finishes it.
    Step(2, kDt);
    // Factor 0.5 on the curve is 0.875 of the way.
    EXPECT_NEAR(o->GetTransform().LocalScale().x, 2 * 0.875f, 1e-4f);
    Step(1, kDt);
    EXPECT_FALSE(t->IsRunning());
}

} // namespace

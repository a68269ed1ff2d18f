/*
 * Tests the timing of animator states and of particle systems. Time moves only through explicit
 * Step calls of 1/60 s, so the expected values follow from the step counts. The animator tests
 * share DoorAnimator and watch the result through the animator's queries and its StateFinished and
 * Sampled events; the particle tests set up their systems directly in code.
 */
#include <gtest/gtest.h>

#include "platform/assets/resources/Resources.h"
#include "platform/object/SceneObject.h"
#include "platform/object/Template.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTestSupport.h"

using namespace Platform;

namespace {

class AnimationTest : public RenderAssetsTest {
protected:
    // The controller file is written before the object is built, because the component names it
    // and starts its default state when enabled. Three states come from that file and FallingNode
    // from the component's own field. The result is null if no object was built.
    Animator* DoorAnimator() {
        WriteResource("Animations/Door.anim", R"({"default": "Closed", "states": [
            {"name": "Closed", "length": 0, "loop": false},
            {"name": "OpeningDoors", "length": 0.5},
            {"name": "Idle", "length": 1, "loop": true}]})");
        Json tree = Json::parse(R"({"name": "Door", "components": [{"type": "Platform.Animator",
            "fields": {"controller": "Animations/Door", "states": [{"name": "FallingNode", "length": 2}]}}]})");
        std::vector<std::string> errors;
        SceneObject* o = Templates::Instantiate(tree, {}, &errors);
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
        return o ? o->GetComponent<Animator>() : nullptr;
    }
};

TEST_F(AnimationTest, StateLengthsComeFromContent) {
    Animator* a = DoorAnimator();
    ASSERT_NE(a, nullptr);
    struct Case {
        const char* state;
        bool exists;
        float length;
    } cases[] = {{"OpeningDoors", true, 0.5f}, {"Idle", true, 1.0f}, {"FallingNode", true, 2.0f}, {"Closed", true, 0.0f}, {"Missing", false, 0.0f}};
    for (const auto& c : cases) {
        // A missing state has length 0, just like the real state Closed, so only HasState tells
        // them apart.
        EXPECT_EQ(a->HasState(c.state), c.exists) << c.state;
        EXPECT_FLOAT_EQ(a->StateLength(c.state), c.length) << c.state;
    }
    EXPECT_EQ(a->CurrentState(), "Closed") << "the default state plays on enable";
}

TEST_F(AnimationTest, PlayAdvancesToTheEndOnce) {
    Animator* a = DoorAnimator();
    int finished = 0;
    a->StateFinished.Add([&](const std::string& s) {
        EXPECT_EQ(s, "OpeningDoors");
        ++finished;
    });
    ASSERT_TRUE(a->Play("OpeningDoors"));
    Step(15, 1.0f / 60); // 0.25 s
    EXPECT_NEAR(a->NormalizedTime(), 0.5f, 1e-4f);
    EXPECT_TRUE(a->IsPlaying("OpeningDoors"));
    EXPECT_FALSE(a->IsFinished());
    // Together that is 35 steps, about 0.58 s, which is past the end at 0.5 s. The time must stop
    // at 1, and the event must come once, not again on the steps after the end.
    Step(20, 1.0f / 60);
    EXPECT_TRUE(a->IsFinished());
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 1.0f);
    EXPECT_EQ(finished, 1);

    a->Rewind();
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.0f);
    // Starts at a value no sample gives, so the check for 0 also proves that the handler ran.
    float sampledAt = -1;
    a->Sampled.Add([&](const std::string&, float t) { sampledAt = t; });
    a->Sample();
    EXPECT_FLOAT_EQ(sampledAt, 0.0f);
}

TEST_F(AnimationTest, NormalizedTimeLoopingAndDisabling) {
    Animator* a = DoorAnimator();
    // The second argument is the normalized start time. Starting at 1 leaves nothing to play, so
    // the state is finished without a step.
    ASSERT_TRUE(a->Play("FallingNode", 1.0f));
    EXPECT_TRUE(a->IsFinished()) << "played from its end";
    ASSERT_TRUE(a->Play("FallingNode", 0.0f));
    EXPECT_FALSE(a->IsFinished());

    ASSERT_TRUE(a->Play("Idle"));
    Step(90, 1.0f / 60); // 1.5 s of a 1 s loop
    // The time of a looping state is not wrapped: 1.5 means halfway through the second pass.
    EXPECT_NEAR(a->NormalizedTime(), 1.5f, 1e-3f);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_FALSE(a->IsFinished());

    a->SetEnabled(false);
    float kept = a->NormalizedTime();
    Step(30, 1.0f / 60);
    EXPECT_FLOAT_EQ(a->NormalizedTime(), kept) << "a disabled animator holds its last frame";

    _log.Clear();
    // A failed Play is logged and leaves the current state as it was.
    EXPECT_FALSE(a->Play("Missing"));
    EXPECT_EQ(a->CurrentState(), "Idle");
    EXPECT_TRUE(_log.Contains("no state Missing"));
}

TEST_F(AnimationTest, SamplingANamedStateShowsItsPoseWithoutPlaying) {
    Animator* a = DoorAnimator();
    ASSERT_TRUE(a->Play("FallingNode", 1.0f));
    std::vector<std::pair<std::string, float>> sampled;
    a->Sampled.Add([&](const std::string& s, float t) { sampled.emplace_back(s, t); });
    a->Rewind();
    ASSERT_TRUE(a->Sample("OpeningDoors", 0.0f));
    // Exactly one event is expected, so the Rewind before it must not raise Sampled itself.
    ASSERT_EQ(sampled.size(), 1u);
    EXPECT_EQ(sampled[0].first, "OpeningDoors");
    EXPECT_FLOAT_EQ(sampled[0].second, 0.0f);
    EXPECT_EQ(a->CurrentState(), "OpeningDoors");
    EXPECT_FALSE(a->IsPlaying());
    // Sampling has made OpeningDoors the current state without playing it, so half a second of
    // steps, the state's full length, must not move its time.
    Step(30, 1.0f / 60);
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.0f) << "the doors stay closed";
    EXPECT_FALSE(a->Sample("Missing", 0.0f));
    EXPECT_EQ(sampled.size(), 1u);
}

TEST_F(AnimationTest, ParticleSystemsPlayStopAndClearWithChildren) {
    SceneObject* root = SceneObject::Create("WarRoomFX");
    root->SetActive(false); // configured before it wakes
    auto* main = root->AddComponent<ParticleSystem>();
    main->playOnAwake = false;
    main->emissionRate = 10;
    main->lifetime = 1;
    SceneObject* child = SceneObject::Create("Sparks", root);
    auto* sparks = child->AddComponent<ParticleSystem>();
    root->SetActive(true);
    EXPECT_TRUE(sparks->IsPlaying()) << "plays on awake";
    sparks->Stop(false, true);
    EXPECT_FALSE(main->IsPlaying());

    main->Play();
    EXPECT_TRUE(main->IsPlaying());
    EXPECT_TRUE(sparks->IsPlaying()) << "children play too";
    Step(30, 1.0f / 60); // 0.5 s
    // Ten particles a second for 0.5 s gives 5, and with a lifetime of 1 s none has died yet.
    EXPECT_EQ(main->ParticleCount(), 5);

    // The first argument says whether the children stop too: false leaves sparks playing here, and
    // true at the end of the test stops it.
    main->Stop(false);
    EXPECT_FALSE(main->IsPlaying());
    EXPECT_TRUE(sparks->IsPlaying());
    // This brings the time to 0.7 s, so even the oldest particle is still within its lifetime of 1
    // s.
    Step(12, 1.0f / 60);
    EXPECT_EQ(main->ParticleCount(), 5) << "stopped: particles live on";
    // Clear reaches the children without being told to.
    main->Clear();
    EXPECT_EQ(main->ParticleCount(), 0);
    EXPECT_EQ(sparks->ParticleCount(), 0);

    main->Stop(true, true);
    EXPECT_FALSE(sparks->IsPlaying());
}

TEST_F(AnimationTest, NonLoopingParticleCycleEndsWhenItsParticlesDie) {
    auto* p = SceneObject::Create("Burst")->AddComponent<ParticleSystem>();
    p->loop = false;
    p->duration = 0.5f;
    p->emissionRate = 20;
    p->lifetime = 0.25f;
    // The component was added to an active object and so woke with its default values; Play comes
    // after the fields are set.
    p->Play();
    // Emission lasts 0.5 s and the last particle 0.25 s more, so all is over by about 0.75 s,
    // within the 1 s stepped here.
    Step(60, 1.0f / 60);
    EXPECT_FALSE(p->IsEmitting());
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_EQ(p->ParticleCount(), 0);
}

} // namespace

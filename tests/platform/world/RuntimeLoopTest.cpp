#include <gtest/gtest.h>

#include "platform/object/SceneObject.h"
#include "platform/system/PlayerPrefs.h"
#include "platform/system/Random.h"
#include "support/TestRuntime.h"

using namespace Platform;

namespace {

class RuntimeLoopTest : public TestSupport::RuntimeTest {};

// Records the phase order of one frame through a component and the phase hooks.
class PhaseProbe : public Component {
    PLATFORM_TYPE_NAME("Test.PhaseProbe")
public:
    std::vector<std::string>* out = nullptr;
    Routine CoroutineProbe() {
        while (true) {
            co_await WaitNextFrame{};
            out->push_back("sequence");
            co_await WaitEndOfFrame{};
            out->push_back("end-of-frame");
        }
    }

protected:
    void Start() override {
        out->push_back("start");
        (void)StartCoroutine(CoroutineProbe());
    }
    void Update() override { out->push_back("update"); }
    void LateUpdate() override { out->push_back("late"); }
};

TEST_F(RuntimeLoopTest, FramePhasesRunInTheirFixedOrder) {
    std::vector<std::string> order;
    Rt().AddPhaseHook(FramePhase::Input, [&] { order.push_back("input"); });
    Rt().AddPhaseHook(FramePhase::Render, [&] { order.push_back("render"); });
    auto* probe = SceneObject::Create("Probe")->AddComponent<PhaseProbe>();
    probe->out = &order;
    Step();
    order.clear();
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"input", "update", "sequence", "late", "render", "end-of-frame"}));
}

TEST_F(RuntimeLoopTest, PreferencesSurviveARestart) {
    PlayerPrefs::SetInt("PREF_TEST_INT", 7);
    PlayerPrefs::SetString("PREF_TEST_STRING", "de");
    Step();
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("PREF_TEST_INT", 0), 7);
    EXPECT_EQ(PlayerPrefs::GetString("PREF_TEST_STRING", "en"), "de");
}

TEST_F(RuntimeLoopTest, SameSeedGivesTheSameSequenceAcrossRuntimes) {
    std::vector<int> first;
    for (int i = 0; i < 8; ++i) first.push_back(Random::Range(0, 1000));
    Restart();
    std::vector<int> second;
    for (int i = 0; i < 8; ++i) second.push_back(Random::Range(0, 1000));
    EXPECT_EQ(first, second);
    EXPECT_EQ(Random::Seed(), 12345u);
}

TEST_F(RuntimeLoopTest, GameTimeScalesAndRealTimeDoesNot) {
    Time::SetTimeScale(2.0f);
    Step(10, 0.1f);
    EXPECT_NEAR(Time::TimeSinceStart(), 2.0, 1e-6);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 1.0, 1e-6);
    EXPECT_EQ(Time::FrameCount(), 10);
    Time::SetTimeScale(1.0f);
}

} // namespace

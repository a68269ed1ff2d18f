/*
 * Drives a test runtime frame by frame and checks what a frame does and what outlives a run.
 * Nothing advances until a test calls Step, so a test can queue work, look at the state, and look
 * again once the frame has run. Restart ends the runtime and builds another on the same data
 * folder with the same seed, which the tests of preferences, queued writes and random numbers rely
 * on.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/object/SceneObject.h"
#include "platform/system/FileSystem.h"
#include "platform/system/FileWriteQueue.h"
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
    // Not owned. The hooks write through it without a check, so it must be set after AddComponent
    // and before the first Step, which runs Start.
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
    // The first frame also records the one-time "start" entry; clearing leaves a plain frame to
    // compare.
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

TEST_F(RuntimeLoopTest, AFrameHandsBackFailedWritesAndTheEndOfARunWritesWhatWasQueued) {
    // A folder stands where the file belongs: the write fails on the writer thread.
    std::filesystem::create_directories(DataDir() / "Blocked");
    std::vector<std::string> failures;
    const auto note = [&failures](const std::string& reason) { failures.push_back(reason); };
    FileWriteQueue::WriteAtomic(DataDir() / "Blocked", "x", note);
    while (FileWriteQueue::Pending() > 0) std::this_thread::yield();
    // The write has already failed by now, yet the callback has not run: it waits for a frame
    // instead of running on the writer thread.
    EXPECT_TRUE(failures.empty());
    Step();
    EXPECT_EQ(failures.size(), 1u) << "the frame hands the failure back";
    Step();
    EXPECT_EQ(failures.size(), 1u) << "once";

    FileWriteQueue::HoldForTests();
    FileWriteQueue::WriteAtomic(DataDir() / "Queued", "written at the end");
    FileWriteQueue::WriteAtomic(DataDir() / "Blocked", "x", note);
    // No Step follows the two writes, so the second failure has to reach note through the restart
    // itself.
    Restart();
    EXPECT_EQ(FileWriteQueue::Pending(), 0);
    std::string onDisk;
    if (FILE* f = std::fopen((DataDir() / "Queued").c_str(), "rb")) {
        char buffer[64];
        onDisk.assign(buffer, std::fread(buffer, 1, sizeof buffer, f));
        std::fclose(f);
    }
    EXPECT_EQ(onDisk, "written at the end");
    EXPECT_EQ(failures.size(), 2u) << "a failure at the end is handed back too";
}

TEST_F(RuntimeLoopTest, SameSeedGivesTheSameSequenceAcrossRuntimes) {
    std::vector<int> first;
    for (int i = 0; i < 8; ++i) first.push_back(Random::Range(0, 1000));
    // Without the restart the second loop would carry on the sequence instead of starting it again
    // from the fixture's seed.
    Restart();
    std::vector<int> second;
    for (int i = 0; i < 8; ++i) second.push_back(Random::Range(0, 1000));
    EXPECT_EQ(first, second);
    EXPECT_EQ(Random::Seed(), 12345u);
}

TEST_F(RuntimeLoopTest, GameTimeScalesAndRealTimeDoesNot) {
    Time::SetTimeScale(2.0f);
    // Ten frames of 0.1 s make 1.0 s of real time and, at scale 2, 2.0 s of game time. The
    // tolerance covers 0.1f not being exactly 0.1.
    Step(10, 0.1f);
    EXPECT_NEAR(Time::TimeSinceStart(), 2.0, 1e-6);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 1.0, 1e-6);
    EXPECT_EQ(Time::FrameCount(), 10);
    Time::SetTimeScale(1.0f);
}

} // namespace

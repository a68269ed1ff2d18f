/*
 * Checks in which frame a coroutine started on a component begins, resumes and ends. The host's
 * sequences append a label and the current frame number to one log; a test starts a sequence,
 * moves the simulated runtime on with Step, and compares the log with the exact frames it expects.
 * StartCoroutine runs the body at once up to a wait that is not yet met, so a sequence started
 * before any Step logs its first entries in frame 0. The returned handle tells whether the
 * sequence is still running, even once its host is destroyed.
 */
#include <gtest/gtest.h>

#include "platform/object/SceneObject.h"
#include "platform/routine/Routine.h"
#include "support/TestRuntime.h"

using namespace Platform;

namespace {

// A host whose sequences write what they did, frame by frame.
class Host : public Component {
    PLATFORM_TYPE_NAME("Test.RoutineHost")
public:
    std::vector<std::string> log;
    // Joining the frame number to the label lets one comparison check order and timing together:
    // Note("a.next") in frame 2 stores "a.next@2".
    void Note(const std::string& what) { log.push_back(what + "@" + std::to_string(Time::FrameCount())); }

    Routine CoroutineNextFrame(std::string name) {
        Note(name + ".begin");
        co_await WaitNextFrame{};
        Note(name + ".next");
    }
    Routine CoroutineEndOfFrame(std::string name) {
        Note(name + ".begin");
        co_await WaitEndOfFrame{};
        Note(name + ".eof");
    }
    // With frames at 0 the loop body never runs, so the child ends without suspending.
    Routine CoroutineChild(int frames) {
        Note("child.begin");
        for (int i = 0; i < frames; ++i) co_await WaitNextFrame{};
        Note("child.end");
    }
    Routine CoroutineParent(int childFrames) {
        Note("parent.begin");
        co_await CoroutineChild(childFrames);
        Note("parent.after");
    }
    Routine CoroutineSeconds(double seconds) {
        co_await WaitSeconds{seconds};
        Note("seconds");
    }
    Routine CoroutineRealSeconds(double seconds) {
        co_await WaitSecondsRealtime{seconds};
        Note("real");
    }
    // The flag is shared because the test sets it after the start; the condition holds its own
    // copy of the pointer and reads the same bool.
    Routine CoroutineUntil(std::shared_ptr<bool> flag) {
        co_await WaitUntil{[flag] { return *flag; }};
        Note("until");
    }
    // Has no end of its own, so it finishes only by being stopped. It adds one log entry per frame
    // from the frame after its start, which lets tests count live frames by the log size.
    Routine CoroutineForever() {
        while (true) {
            co_await WaitNextFrame{};
            Note("tick");
        }
    }
    Routine CoroutineAwaitHandle(RoutineHandle other) {
        co_await other;
        Note("other-done");
    }
    Routine CoroutineAwaitOperation(AsyncOperationPtr op) {
        co_await op;
        Note("op-done");
    }
};

class RoutineTest : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        object = SceneObject::Create("Host");
        host = object->AddComponent<Host>();
    }
    SceneObject* object = nullptr;
    Host* host = nullptr;
};

TEST_F(RoutineTest, RunsAtOnceToItsFirstWait) {
    Step(); // frame 1
    auto handle = host->StartCoroutine(host->CoroutineNextFrame("a"));
    EXPECT_EQ(host->log, std::vector<std::string>{"a.begin@1"});
    EXPECT_TRUE(handle.IsRunning());
    Step();
    EXPECT_EQ(host->log, (std::vector<std::string>{"a.begin@1", "a.next@2"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, EndOfFrameWaitResumesBeforeANextFrameWaitStartedInTheSameFrame) {
    // Both start inside frame 1, as an update would start them.
    int hook = Rt().AddPhaseHook(FramePhase::Input, [this] {
        // The hook runs in both frames of Step(2); without this check frame 2 would start a second
        // pair.
        if (Time::FrameCount() != 1) return;
        (void)host->StartCoroutine(host->CoroutineNextFrame("n"));
        (void)host->StartCoroutine(host->CoroutineEndOfFrame("e"));
    });
    Step(2);
    Rt().RemovePhaseHook(hook);
    // "n" is started first, yet "e" resumes first, at the end of frame 1, while "n" waits for
    // frame 2.
    EXPECT_EQ(host->log, (std::vector<std::string>{"n.begin@1", "e.begin@1", "e.eof@1", "n.next@2"}));
}

TEST_F(RoutineTest, NestedSequenceResumesItsParentInTheFrameItEnds) {
    struct Case {
        int childFrames;
        std::vector<std::string> expected;
    };
    // With 0 child frames all four entries appear in frame 0, before any Step. With 2, the child
    // waits through frames 1 and 2, and its end in frame 2 resumes the parent in that same frame.
    for (const Case& c : {Case{0, {"parent.begin@0", "child.begin@0", "child.end@0", "parent.after@0"}},
                          Case{2, {"parent.begin@0", "child.begin@0", "child.end@2", "parent.after@2"}}}) {
        host->log.clear();
        // The first case leaves the counter at 3 after Step(3); the reset lets both cases expect
        // numbers counted from 0.
        Time::Mutable().frameCount = 0;
        auto h = host->StartCoroutine(host->CoroutineParent(c.childFrames));
        Step(3);
        EXPECT_EQ(host->log, c.expected) << "child frames " << c.childFrames;
        EXPECT_FALSE(h.IsRunning());
    }
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheHostStopsIt) {
    auto h = host->StartCoroutine(host->CoroutineForever());
    Step(2);
    EXPECT_EQ(host->log.size(), 2u);
    // Deactivation ends the sequence for good instead of pausing it, so the handle reports it at
    // once, without a Step.
    object->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    object->SetActive(true);
    Step(2);
    EXPECT_EQ(host->log.size(), 2u); // does not come back with the object

    auto h2 = host->StartCoroutine(host->CoroutineForever());
    Destroy(object);
    EXPECT_FALSE(h2.IsRunning());
    // Runs frames after the destruction to show that nothing resumes into the dead host. The log
    // belongs to that host, so it is not read any more.
    Step(2);
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    object->SetActive(false);
    // The Routine is made before StartCoroutine can refuse it, so the empty log also shows that
    // calling a sequence function runs none of its body.
    auto h = host->StartCoroutine(host->CoroutineNextFrame("x"));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(host->log.empty()); // the body never ran
    EXPECT_TRUE(_log.Contains("inactive"));
}

TEST_F(RoutineTest, StopByHandleAndStopAll) {
    auto a = host->StartCoroutine(host->CoroutineForever());
    auto b = host->StartCoroutine(host->CoroutineForever());
    host->StopCoroutine(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    Step();
    EXPECT_EQ(host->log.size(), 1u);
    host->StopAllCoroutines();
    EXPECT_FALSE(b.IsRunning());
    Step();
    EXPECT_EQ(host->log.size(), 1u);
}

TEST_F(RoutineTest, GameTimeWaitFollowsTheTimeScaleAndRealTimeDoesNot) {
    Time::SetTimeScale(0.5f);
    (void)host->StartCoroutine(host->CoroutineSeconds(1.0));
    (void)host->StartCoroutine(host->CoroutineRealSeconds(1.0));
    // At scale 0.5 these 60 steps add up to 0.5 game seconds, so only the real-time wait of 1.0 is
    // over; the game-time wait needs about 120 steps.
    Step(60, 1.0f / 60.0f); // one real second, half a game second
    EXPECT_EQ(host->log, std::vector<std::string>{"real@60"});
    Step(60, 1.0f / 60.0f);
    ASSERT_EQ(host->log.size(), 2u);
    // Only the label is compared, which leaves open the frame in which the scaled sum reaches 1.0.
    EXPECT_EQ(host->log[1].substr(0, 8), "seconds@");
    Time::SetTimeScale(1.0f);
}

TEST_F(RoutineTest, ConditionIsTestedAtOnceThenOncePerFrame) {
    auto yes = std::make_shared<bool>(true);
    (void)host->StartCoroutine(host->CoroutineUntil(yes));
    // No Step has run: a condition that already holds does not suspend the sequence.
    EXPECT_EQ(host->log, std::vector<std::string>{"until@0"});

    host->log.clear();
    auto flag = std::make_shared<bool>(false);
    (void)host->StartCoroutine(host->CoroutineUntil(flag));
    Step(3);
    EXPECT_TRUE(host->log.empty());
    *flag = true;
    // The flag turns true between frames 3 and 4, so the test in frame 4 is the first to see it.
    Step();
    EXPECT_EQ(host->log, std::vector<std::string>{"until@4"});
}

TEST_F(RoutineTest, AwaitingAnotherSequenceResumesInTheFrameItEnds) {
    auto child = host->StartCoroutine(host->CoroutineChild(2));
    (void)host->StartCoroutine(host->CoroutineAwaitHandle(child));
    Step(3);
    EXPECT_EQ(host->log, (std::vector<std::string>{"child.begin@0", "child.end@2", "other-done@2"}));
}

TEST_F(RoutineTest, AwaitingAnOperationResumesTheFrameAfterItFinishes) {
    auto op = std::make_shared<AsyncOperation>();
    (void)host->StartCoroutine(host->CoroutineAwaitOperation(op));
    Step(2);
    EXPECT_TRUE(host->log.empty());
    // Finish is called while the counter stands at 2. The entry "@3" shows that the sequence
    // resumes in the next frame and not from inside Finish.
    op->Finish();
    Step();
    EXPECT_EQ(host->log, std::vector<std::string>{"op-done@3"});
}

} // namespace

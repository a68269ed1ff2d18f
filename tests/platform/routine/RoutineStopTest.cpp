/*
 * Checks how coroutine sequences end, by returning, throwing, being stopped or losing their host,
 * and what this means for whoever awaits them. Sequencer holds the sequences under test, and each
 * leaves a trace in a shared list, often with the frame number, so a test can compare both order
 * and timing. Guard counts the teardown of locals. The fixture supplies a host object, and looped
 * tests call Fresh for a new one because many cases destroy or deactivate it. Step advances
 * frames, and Restart ends the runtime.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/object/SceneObject.h"
#include "platform/routine/Routine.h"
#include "support/TestRuntime.h"

using namespace Platform;

namespace {

// Counts its destruction, so a test can see a stopped frame's locals go exactly once.
struct Guard {
    // Shared with the test, so the count can still be read after the sequence and its host are
    // gone.
    std::shared_ptr<int> count;
    explicit Guard(std::shared_ptr<int> c) : count(std::move(c)) {}
    // A copy would add a second destruction to the count.
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() { ++*count; }
};

class Sequencer : public Component {
    PLATFORM_TYPE_NAME("Test.Sequencer")
public:
    // Held by shared pointer so that a test can keep the list and read it after the component is
    // destroyed.
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    void Note(const std::string& what) { log->push_back(what + "@" + std::to_string(Time::FrameCount())); }

    // The counter is taken by value, so the coroutine frame holds its own reference. A reference
    // parameter could dangle once the sequence is suspended and the caller has moved on.
    Routine CoroutineChildForever(std::shared_ptr<int> destroyed) {
        Guard guard(destroyed);
        while (true) co_await WaitNextFrame{};
    }
    // Parent and child count on the same number, so a complete teardown of both adds exactly 2.
    Routine CoroutineParentOfForever(std::shared_ptr<int> destroyed) {
        Guard guard(destroyed);
        co_await CoroutineChildForever(destroyed);
        Note("parent.after"); // never: the child never ends
    }
    Routine CoroutineChildEndOfFrame() {
        co_await WaitEndOfFrame{};
        Note("child.eof");
    }
    Routine CoroutineParentOfEndOfFrame() {
        co_await WaitNextFrame{};
        co_await CoroutineChildEndOfFrame();
        Note("parent.after");
    }
    Routine CoroutineStopsItsHost(std::shared_ptr<std::vector<std::string>> out) {
        co_await WaitNextFrame{};
        // Stopping doesn't cut off the body that is running: it goes on to its next co_await, so
        // "stopped" is still noted and "after" is not.
        StopAllCoroutines();
        out->push_back("stopped");
        co_await WaitNextFrame{};
        out->push_back("after"); // never
    }
    Routine CoroutineDestroysItsHost(std::shared_ptr<std::vector<std::string>> out, bool immediate) {
        co_await WaitNextFrame{};
        out->push_back("destroying");
        if (immediate) {
            // The host is destroyed while its own sequence is still running. From here on the body
            // touches out, which its frame keeps alive, and no member of the component.
            DestroyImmediate(&Object());
        } else {
            Destroy(&Object());
        }
        co_await WaitNextFrame{};
        out->push_back("after"); // never
    }
    // The name is a copy for the same reason as the shared list: both are used again in later
    // frames, long after the call that passed them in.
    Routine CoroutineTicks(std::shared_ptr<std::vector<std::string>> out, std::string name) {
        while (true) {
            co_await WaitNextFrame{};
            out->push_back(name + "@" + std::to_string(Time::FrameCount()));
        }
    }
    // Awaits the handle of a sequence started separately, possibly on another host. Unlike a
    // nested child, that sequence is not torn down together with the one waiting for it.
    Routine CoroutineAwait(RoutineHandle other, std::shared_ptr<std::vector<std::string>> out) {
        co_await other;
        out->push_back("resumed@" + std::to_string(Time::FrameCount()));
    }
    Routine CoroutineAwaitAndAsk(RoutineHandle other, std::shared_ptr<std::vector<std::string>> out) {
        co_await other;
        // Resuming alone doesn't tell how the other sequence finished; the handle does. A return
        // and an exception both count as "ended".
        out->push_back(other.WasStopped() ? "stopped" : "ended");
    }
    Routine CoroutineReturnsNextFrame() { co_await WaitNextFrame{}; }
    Routine CoroutineThrowing() {
        co_await WaitNextFrame{};
        throw std::runtime_error("boom");
    }
    Routine CoroutineCatchesChild() {
        try {
            // The child's exception surfaces at the co_await in the parent, so an ordinary try
            // block around it is enough to carry on.
            co_await CoroutineThrowing();
        } catch (const std::exception& e) {
            Note(std::string("caught ") + e.what());
        }
    }
    Routine CoroutineParentOfThrowing() {
        co_await CoroutineThrowing();
        Note("parent.after"); // never: the child's exception ends the parent too
    }
    Routine CoroutineThrowingCondition() {
        // False until frame 2, then throws, so the failure comes from evaluating the wait and not
        // from a statement in the body.
        co_await WaitUntil{[] {
            if (Time::FrameCount() >= 2) throw std::runtime_error("bad condition");
            return false;
        }};
        Note("after"); // never
    }
    Routine CoroutineSeconds(double seconds) {
        co_await WaitSeconds{seconds};
        Note("done");
    }
    Routine CoroutineEndsAtEndOfFrame() {
        co_await WaitNextFrame{};
        co_await WaitEndOfFrame{};
        Note("ended");
    }
    // Takes a pointer to a handle because the awaited sequence is started after this one. The test
    // fills the handle in before the next frame, and it is read here after the first wait.
    Routine CoroutineStartsAWaiter(std::shared_ptr<RoutineHandle> awaited, std::shared_ptr<std::vector<std::string>> out) {
        co_await WaitNextFrame{};
        // Started inside the sequence pass, waiting for a sequence that ends later in this pass.
        (void)StartCoroutine(CoroutineAwait(*awaited, out));
    }
    Routine CoroutineNextFrameOnce() { co_await WaitNextFrame{}; }
};

class RoutineStopTest : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Fresh();
    }
    // Replaces the pointers with a new host and leaves the previous object as it is. The stop
    // actions read object and host when they are called, so they act on the newest one.
    void Fresh() {
        object = SceneObject::Create("Host");
        host = object->AddComponent<Sequencer>();
    }
    SceneObject* object = nullptr;
    Sequencer* host = nullptr;
};

// Runs the same parent and child through each way of ending them. Whatever the cause, both frames
// must be torn down at once and exactly once.
TEST_F(RoutineStopTest, StoppingAParentTearsDownItsNestedChildOnce) {
    struct Case {
        const char* name;
        std::function<void(const RoutineHandle&)> stop;
    };
    const Case cases[] = {
        {"by handle", [this](const RoutineHandle& h) { host->StopCoroutine(h); }},
        {"stop all", [this](const RoutineHandle&) { host->StopAllCoroutines(); }},
        {"host deactivated", [this](const RoutineHandle&) { object->SetActive(false); }},
        {"host destroyed", [this](const RoutineHandle&) { Destroy(object); }},
        {"host destroyed at once", [this](const RoutineHandle&) { DestroyImmediate(object); }},
        {"component destroyed", [this](const RoutineHandle&) { Destroy(host); }},
        {"runtime ends", [this](const RoutineHandle&) { Restart(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        auto destroyed = std::make_shared<int>(0);
        // Copied out of the host, because several cases destroy the component before the list is
        // read.
        auto log = host->log;
        RoutineHandle h = host->StartCoroutine(host->CoroutineParentOfForever(destroyed));
        // Two frames bring parent and child to a suspended state, with both guards alive.
        Step(2);
        EXPECT_TRUE(h.IsRunning());
        EXPECT_EQ(*destroyed, 0);
        c.stop(h);
        // Checked without a further Step: even with Destroy, which defers the removal of the
        // object, the sequence must have ended by the time the call returns.
        EXPECT_FALSE(h.IsRunning());
        EXPECT_EQ(*destroyed, 2); // the parent's and the child's locals
        // More frames, to show that nothing is resumed or destroyed a second time.
        Step(2);
        EXPECT_EQ(*destroyed, 2);
        EXPECT_TRUE(log->empty());
    }
}

TEST_F(RoutineStopTest, ChildAwaitingEndOfFrameResumesItsParentThatFrame) {
    (void)host->StartCoroutine(host->CoroutineParentOfEndOfFrame());
    Step(2);
    // In frame 1 the parent passes its first wait and starts the child, which waits for the end of
    // that same frame. The parent resumes as soon as the child ends, so both entries carry frame
    // 1; the second step would reveal a late or repeated one.
    EXPECT_EQ(*host->log, (std::vector<std::string>{"child.eof@1", "parent.after@1"}));
}

TEST_F(RoutineStopTest, ASequenceMayStopItsOwnHostsSequences) {
    auto out = std::make_shared<std::vector<std::string>>();
    // Started before the stopper and so run before it in the pass, which is why one tick gets
    // through.
    auto ticks = host->StartCoroutine(host->CoroutineTicks(out, "tick"));
    auto self = host->StartCoroutine(host->CoroutineStopsItsHost(out));
    Step(3);
    // The other sequence ticked in frame 1 before it was stopped; the stopper ends at its next wait.
    EXPECT_EQ(*out, (std::vector<std::string>{"tick@1", "stopped"}));
    EXPECT_FALSE(ticks.IsRunning());
    EXPECT_FALSE(self.IsRunning());
}

TEST_F(RoutineStopTest, ASequenceMayDestroyItsOwnHost) {
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "immediate" : "deferred");
        Fresh();
        auto out = std::make_shared<std::vector<std::string>>();
        // A Ref turns false once its object is destroyed, whereas the raw pointer in object would
        // still hold the old address.
        Ref<SceneObject> ref(object);
        auto h = host->StartCoroutine(host->CoroutineDestroysItsHost(out, immediate));
        Step(3);
        // "destroying" alone shows that the body did not run past the wait that follows the
        // destruction, in either mode.
        EXPECT_EQ(*out, std::vector<std::string>{"destroying"});
        EXPECT_FALSE(h.IsRunning());
        EXPECT_FALSE(ref);
    }
}

TEST_F(RoutineStopTest, AwaitingASequenceOnAnotherHostResumesWhenThatHostGoes) {
    SceneObject* otherObject = SceneObject::Create("Other");
    auto* other = otherObject->AddComponent<Sequencer>();
    auto out = std::make_shared<std::vector<std::string>>();
    auto ticks = other->StartCoroutine(other->CoroutineTicks(out, "other"));
    (void)host->StartCoroutine(host->CoroutineAwait(ticks, out));
    Step(2);
    Destroy(otherObject); // the awaited sequence ends here, in frame 2
    // The frame count is still 2 when Destroy is called, and no Step follows, so the waiter must
    // be resumed from within that call.
    EXPECT_EQ(*out, (std::vector<std::string>{"other@1", "other@2", "resumed@2"}));
}

TEST_F(RoutineStopTest, AWaiterResumesAfterAStoppedSequenceAndCanTellItWasStopped) {
    struct Case {
        const char* name;
        bool forever; // else the awaited sequence returns in frame 1 or throws there
        bool throws;
        std::function<void(Sequencer*, const RoutineHandle&)> end; // after two frames
        const char* expected; // heard at once, in the pass the awaited ended
    };
    const Case cases[] = {
        {"returned", false, false, nullptr, "ended"},
        {"threw", false, true, nullptr, "ended"},
        {"by handle", true, false, [](Sequencer* s, const RoutineHandle& h) { s->StopCoroutine(h); }, "stopped"},
        {"stop all", true, false, [](Sequencer* s, const RoutineHandle&) { s->StopAllCoroutines(); }, "stopped"},
        {"host deactivated", true, false, [](Sequencer* s, const RoutineHandle&) { s->Object().SetActive(false); }, "stopped"},
        {"host destroyed", true, false, [](Sequencer* s, const RoutineHandle&) { DestroyImmediate(&s->Object()); }, "stopped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        auto* other = SceneObject::Create("Other")->AddComponent<Sequencer>();
        auto out = std::make_shared<std::vector<std::string>>();
        // The forever sequence is for cases that stop it from outside. The others finish by
        // themselves in frame 1, before the check below.
        RoutineHandle awaited = other->StartCoroutine(c.forever  ? other->CoroutineChildForever(std::make_shared<int>(0))
                                                      : c.throws ? other->CoroutineThrowing()
                                                                 : other->CoroutineReturnsNextFrame());
        (void)host->StartCoroutine(host->CoroutineAwaitAndAsk(awaited, out));
        Step(2);
        // The first two cases have no end action; their sequence is already over.
        if (c.end) c.end(other, awaited);
        // Read before any further step, so a waiter that resumed a frame late would fail here.
        EXPECT_EQ(*out, std::vector<std::string>{c.expected});
        Step(2);
        EXPECT_FALSE(awaited.IsRunning());
        // Asked two frames later, and in one case after the host was destroyed, so the handle
        // can't depend on the sequence still existing.
        EXPECT_EQ(awaited.WasStopped(), c.end != nullptr) << "the handle still knows how it ended";
    }
    // A handle that was not given a sequence answers false as well.
    EXPECT_FALSE(RoutineHandle().WasStopped());
}

// Covers three moments at which a waiter can start: before the frame, after the sequence pass, and
// in the middle of it. In each case it must resume in the frame the awaited sequence ends, not one
// frame later.
TEST_F(RoutineStopTest, HandleWaitResumesInThePassTheAwaitedEnds) {
    // The waiter is started after the awaited sequence, and sees it end at the end of the frame.
    auto out = std::make_shared<std::vector<std::string>>();
    auto awaited = host->StartCoroutine(host->CoroutineEndsAtEndOfFrame());
    (void)host->StartCoroutine(host->CoroutineAwait(awaited, out));
    Step(1);
    EXPECT_EQ(*host->log, std::vector<std::string>{"ended@1"});
    EXPECT_EQ(*out, std::vector<std::string>{"resumed@1"});

    // The waiter starts after the sequence pass (in rendering); the awaited ends at the end of that frame.
    out->clear();
    host->log->clear();
    awaited = host->StartCoroutine(host->CoroutineEndsAtEndOfFrame());
    // The hook captures locals by reference, and would start another waiter on each rendered
    // frame, so it is removed right after the single step.
    int hook = Rt().AddPhaseHook(FramePhase::Render, [&] { (void)host->StartCoroutine(host->CoroutineAwait(awaited, out)); });
    Step(1);
    Rt().RemovePhaseHook(hook);
    EXPECT_EQ(*host->log, std::vector<std::string>{"ended@2"});
    EXPECT_EQ(*out, std::vector<std::string>{"resumed@2"});

    // A waiter started during the sequence pass, for a sequence that ends later in the same pass.
    out->clear();
    auto handle = std::make_shared<RoutineHandle>();
    (void)host->StartCoroutine(host->CoroutineStartsAWaiter(handle, out));
    *handle = host->StartCoroutine(host->CoroutineNextFrameOnce());
    // In frame 3 the starter runs first and starts its waiter, then the awaited sequence ends
    // later in the same pass. The waiter must resume at once, hence "resumed@3".
    Step(1);
    EXPECT_EQ(*out, std::vector<std::string>{"resumed@3"});
}

TEST_F(RoutineStopTest, ExceptionsEndTheSequenceAndReachAnAwaitingParent) {
    auto lone = host->StartCoroutine(host->CoroutineThrowing());
    auto parent = host->StartCoroutine(host->CoroutineParentOfThrowing());
    (void)host->StartCoroutine(host->CoroutineCatchesChild());
    auto condition = host->StartCoroutine(host->CoroutineThrowingCondition());
    // Started last, after the throwing sequences, so it shows that their exceptions don't break
    // off the pass for those behind them.
    auto survivor = host->StartCoroutine(host->CoroutineChildForever(std::make_shared<int>(0)));
    Step(3);
    EXPECT_FALSE(lone.IsRunning());
    EXPECT_FALSE(parent.IsRunning());
    EXPECT_FALSE(condition.IsRunning());
    EXPECT_TRUE(survivor.IsRunning()); // the pass went on
    // Just the parent that catches gets to write. The other parent ends with its child, and both
    // messages go to the runtime's log.
    EXPECT_EQ(*host->log, std::vector<std::string>{"caught boom@1"});
    EXPECT_TRUE(_log.Contains("boom"));
    EXPECT_TRUE(_log.Contains("bad condition"));
}

// Zero and negative waits still take one frame. With steps of 0.1 s, a wait of 0.25 s is not over
// at 0.2 and ends at 0.3, in frame 3.
TEST_F(RoutineStopTest, SecondsWaitsResumeOnALaterFrameAtTheEarliest) {
    struct Case {
        double seconds;
        int frame; // with 0.1 s frames, started in frame 0
    };
    for (Case c : {Case{0, 1}, Case{-1, 1}, Case{0.1, 1}, Case{0.25, 3}}) {
        SCOPED_TRACE(c.seconds);
        host->log->clear();
        // The clock is shared by the loop's cases, so it is put back to zero to let each expected
        // frame count from its own start.
        Time::Mutable().frameCount = 0;
        Time::Mutable().time = 0;
        (void)host->StartCoroutine(host->CoroutineSeconds(c.seconds));
        EXPECT_TRUE(host->log->empty());
        Step(4, 0.1f);
        EXPECT_EQ(*host->log, std::vector<std::string>{"done@" + std::to_string(c.frame)});
    }
}

// Stopping a sequence normally resumes its waiters, as the tests above show. Ending the runtime is
// the exception: no "resumed" entry may appear, because the waiter's own host is going too.
TEST_F(RoutineStopTest, EndingTheRuntimeResumesNothing) {
    auto out = std::make_shared<std::vector<std::string>>();
    auto awaited = host->StartCoroutine(host->CoroutineTicks(out, "tick"));
    (void)host->StartCoroutine(host->CoroutineAwait(awaited, out));
    Step();
    Restart();
    EXPECT_EQ(*out, std::vector<std::string>{"tick@1"});
}

} // namespace

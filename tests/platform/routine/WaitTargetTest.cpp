/*
 * Tests waits that are given a target component, so that a sequence does not stay stuck on, or
 * read from, an object destroyed in the meantime. A Runner on one object waits on a Target on
 * another, and after the wait it writes "gone" or "alive" with the frame number into a vector
 * shared with the test. A target lost during the wait resumes the sequence in the next frame, and
 * the sequence then returns normally. Since the wait itself does not say why it ended, the
 * sequence must test its Ref afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/object/SceneObject.h"
#include "platform/routine/Routine.h"
#include "support/TestRuntime.h"

using namespace Platform;

namespace {

// Something a sequence works on from another host; its counter is read by the waits' conditions.
class Target : public Component {
    PLATFORM_TYPE_NAME("Test.WaitTarget")
public:
    int ticks = 0;
    // Update adds one tick per frame, so a new target needs 100 frames before it is ready.
    bool Ready() const { return ticks >= 100; }

protected:
    void Update() override { ++ticks; }
};

class Runner : public Component {
    PLATFORM_TYPE_NAME("Test.WaitRunner")
public:
    enum class Wait { Seconds, Realtime, Until, While };

    // Waits on the target, then tells what it found: "gone" or "alive".
    Routine CoroutineWaitOn(Ref<Target> target, Wait kind, std::shared_ptr<std::vector<std::string>> out) {
        switch (kind) {
        case Wait::Seconds: co_await WaitSeconds{100.0, target}; break;
        case Wait::Realtime: co_await WaitSecondsRealtime{100.0, target}; break;
        // The lambda uses the target without testing it. It relies on the second argument, which
        // makes the wait check that the target still lives before it calls the condition.
        case Wait::Until: co_await WaitUntil{[target] { return target->Ready(); }, target}; break;
        // WaitWhile goes on as long as its condition holds, so the negation makes it end at the
        // same tick count as WaitUntil.
        case Wait::While: co_await WaitWhile{[target] { return !target->Ready(); }, target}; break;
        }
        out->push_back((target ? "alive@" : "gone@") + std::to_string(Time::FrameCount()));
    }
};

class WaitTargetTest : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The runner has an object of its own; on the target's object, destroying that object
        // would stop the sequence instead of ending its wait.
        runner = SceneObject::Create("Runner")->AddComponent<Runner>();
    }
    Runner* runner = nullptr;
};

TEST_F(WaitTargetTest, ASequenceWhoseTargetDiesMidWaitEndsCleanly) {
    struct Case {
        const char* name;
        Runner::Wait wait;
        std::function<void(Target*)> kill;
    };
    // These two destroy the whole object that carries the target, while the real-seconds case
    // destroys just the component. Each way must empty the Ref.
    const auto deferred = [](Target* t) { Destroy(&t->Object()); };
    const auto immediate = [](Target* t) { DestroyImmediate(&t->Object()); };
    const Case cases[] = {
        {"seconds, destroyed", Runner::Wait::Seconds, deferred},
        {"seconds, destroyed at once", Runner::Wait::Seconds, immediate},
        {"real seconds, component destroyed", Runner::Wait::Realtime, [](Target* t) { Destroy(t); }},
        {"until, destroyed", Runner::Wait::Until, deferred},
        {"until, destroyed at once", Runner::Wait::Until, immediate},
        {"while, destroyed at once", Runner::Wait::While, immediate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* target = SceneObject::Create("Target")->AddComponent<Target>();
        auto out = std::make_shared<std::vector<std::string>>();
        RoutineHandle h = runner->StartCoroutine(runner->CoroutineWaitOn(target, c.wait, out));
        // After two frames the target is far from 100 ticks, so the condition cannot be what ends
        // the wait later.
        Step(2);
        EXPECT_TRUE(h.IsRunning());
        // The frame count runs on across the cases, so the expected number is taken from it: the
        // first case kills in frame 2 and expects "gone@3", the second kills in frame 5 and
        // expects "gone@6".
        const int64_t killedIn = Time::FrameCount();
        c.kill(target); // a condition tested on it now would abort on the empty Ref, or read freed memory
        Step(1);
        EXPECT_EQ(*out, std::vector<std::string>{"gone@" + std::to_string(killedIn + 1)}) << "resumed on the next frame";
        EXPECT_FALSE(h.IsRunning());
        EXPECT_FALSE(h.WasStopped()) << "the sequence returned on its own";
    }
}

TEST_F(WaitTargetTest, AConditionOnAGoneTargetIsNeverTested) {
    for (Runner::Wait wait : {Runner::Wait::Until, Runner::Wait::While}) {
        auto* target = SceneObject::Create("Target")->AddComponent<Target>();
        // The Ref is made while the target lives, so this covers a Ref that became empty, not one
        // that was empty from the start.
        Ref<Target> ref(target);
        DestroyImmediate(&target->Object());
        auto out = std::make_shared<std::vector<std::string>>();
        (void)runner->StartCoroutine(runner->CoroutineWaitOn(ref, wait, out));
        EXPECT_EQ(*out, std::vector<std::string>{"gone@" + std::to_string(Time::FrameCount())}) << "ended inside the start";
    }
}

TEST_F(WaitTargetTest, ALivingTargetLetsTheWaitRunItsCourse) {
    auto* target = SceneObject::Create("Target")->AddComponent<Target>();
    // One short of what Ready asks: the Update of frame 1 makes it 100, and the condition tested
    // after it in that frame ends the wait.
    target->ticks = 99;
    auto out = std::make_shared<std::vector<std::string>>();
    (void)runner->StartCoroutine(runner->CoroutineWaitOn(target, Runner::Wait::Until, out));
    Step(1);
    EXPECT_EQ(*out, std::vector<std::string>{"alive@1"});
    auto emptyTarget = std::make_shared<std::vector<std::string>>();
    // Started in frame 1, the timed wait on an empty Ref still suspends and ends in frame 2,
    // whereas the condition waits in the test above end inside the start.
    RoutineHandle h = runner->StartCoroutine(runner->CoroutineWaitOn(Ref<Target>(), Runner::Wait::Seconds, emptyTarget));
    Step(3);
    EXPECT_EQ(*emptyTarget, std::vector<std::string>{"gone@2"}) << "an empty Ref given as target counts as gone";
    EXPECT_FALSE(h.IsRunning());
}

} // namespace

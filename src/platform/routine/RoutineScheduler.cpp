/*
 * Drives coroutines that suspend on waits for frames, time, conditions, operations or one another.
 * Each co_await writes its wait into the promise of the coroutine that made it; a pass then walks
 * from a sequence's top frame down to its innermost unfinished child, tests that wait and resumes
 * that child. When a child ends, its parents are resumed in the same step, and when a whole
 * sequence ends, those waiting on its handle are stepped at once. The scheduler owns the records
 * in _states, while hosts and waiters hold weak pointers to them. A running sequence is never
 * destroyed in place: a stop is noted and carried out once it yields.
 */
#include "platform/routine/RoutineScheduler.h"

#include <algorithm>

#include "platform/object/Component.h"
#include "platform/object/SceneObject.h"
#include "platform/system/Log.h"
#include "platform/time/Time.h"

namespace Platform {
namespace {
RoutineScheduler* s_current = nullptr;

// Follows the child links to the innermost unfinished coroutine, the one whose promise holds the
// wait to test. If A awaits B and B awaits C, it returns C; without children it returns the top
// itself.
Routine::Handle Leaf(Routine::Handle h) {
    while (h && h.promise().child && !h.promise().child.done()) h = h.promise().child;
    return h;
}
} // namespace

// ---- promise ----

void Routine::promise_type::unhandled_exception() noexcept {
    // A nested sequence keeps its exception for ChildAwaiter::await_resume to rethrow in the
    // parent. A top-level one has nobody to catch it, so it is logged here, and the coroutine then
    // counts as done.
    if (parent) {
        exception = std::current_exception();
        return;
    }
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("Unhandled exception in a timed sequence: ") + e.what());
    } catch (...) {
        Log::Exception("Unhandled exception in a timed sequence");
    }
}

// Notes when the wait began. Satisfied compares these stamps strictly, so a wait for a frame, a
// time or the end of a frame cannot be met in the same frame or pass that started it.
void Routine::promise_type::Stamp(WaitKind kind) {
    wait = kind;
    frameStamp = Time::FrameCount();
    endOfFrameStamp = s_current ? s_current->EndOfFrameSerial() : 0;
}

Routine::promise_type::SimpleAwaiter Routine::promise_type::await_transform(WaitNextFrame) {
    Stamp(WaitKind::NextFrame);
    return {false};
}

Routine::promise_type::SimpleAwaiter Routine::promise_type::await_transform(WaitEndOfFrame) {
    Stamp(WaitKind::EndOfFrame);
    return {false};
}

Routine::promise_type::SimpleAwaiter Routine::promise_type::await_transform(WaitSeconds w) {
    Stamp(WaitKind::GameTime);
    // Stored as an absolute moment: 2.5 seconds begun at 10.0 ends at the first later frame whose
    // time is 12.5 or more. Zero or negative seconds still suspend until a later frame.
    until = Time::TimeSinceStart() + w.seconds;
    target = std::move(w.target);
    return {false};
}

Routine::promise_type::SimpleAwaiter Routine::promise_type::await_transform(WaitSecondsRealtime w) {
    Stamp(WaitKind::RealTime);
    until = Time::RealtimeSinceStartup() + w.seconds;
    target = std::move(w.target);
    return {false};
}

Routine::promise_type::SimpleAwaiter Routine::promise_type::AwaitCondition(const std::function<bool()>& test, bool whileHolds,
                                                                           const WaitTarget& on) {
    // A condition tied to a dead target is never tested: the wait is over.
    if (!test || on.IsGone()) return {true};
    // This first test runs inside the sequence, so an exception from it can be caught there; one
    // from a later test is caught by Step and ends the sequence. With whileHolds false (WaitUntil)
    // a true result is ready at once; with whileHolds true (WaitWhile) a false one is.
    if (test() != whileHolds) return {true};
    Stamp(WaitKind::Condition);
    condition = test;
    negate = whileHolds;
    target = on;
    return {false};
}

Routine::promise_type::SimpleAwaiter Routine::promise_type::await_transform(const WaitUntil& w) {
    return AwaitCondition(w.condition, false, w.target);
}

Routine::promise_type::SimpleAwaiter Routine::promise_type::await_transform(const WaitWhile& w) {
    return AwaitCondition(w.condition, true, w.target);
}

Routine::promise_type::SimpleAwaiter Routine::promise_type::await_transform(const RoutineHandle& other) {
    auto state = other.State();
    if (!state || state->finished) return {true};
    Stamp(WaitKind::Handle);
    // Sharing the record keeps its finished flag readable even after the scheduler has dropped the
    // sequence.
    awaited = state;
    return {false};
}

Routine::promise_type::SimpleAwaiter Routine::promise_type::AwaitOperation(std::shared_ptr<AsyncOperation> op) {
    if (!op || op->IsDone()) return {true};
    Stamp(WaitKind::Operation);
    operation = std::move(op);
    return {false};
}

// Links parent and child before the first resume, because an exception in that first run looks at
// parent to decide between storing and logging.
bool Routine::promise_type::ChildAwaiter::await_suspend(Handle parentHandle) {
    Handle c = child._handle;
    c.promise().parent = parentHandle;
    parentHandle.promise().child = c;
    parentHandle.promise().wait = WaitKind::Child;
    c.resume(); // runs at once up to its first wait
    if (c.done()) {
        // The link must go before the awaiter destroys the child's frame, or Leaf would later
        // query a dead handle.
        parentHandle.promise().child = {};
        parentHandle.promise().wait = WaitKind::None;
        return false; // continue the parent without suspending
    }
    return true;
}

Routine::~Routine() { Reset(); }

void Routine::Reset() {
    if (_handle) _handle.destroy();
    _handle = {};
}

RoutineState::~RoutineState() {
    if (top) top.destroy();
}

// ---- scheduler ----

RoutineScheduler::RoutineScheduler() : _previous(s_current) { s_current = this; }

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
    if (s_current == this) s_current = _previous;
}

RoutineScheduler* RoutineScheduler::Current() { return s_current; }

RoutineHandle RoutineScheduler::Start(Routine routine, Component* host) {
    if (!routine.Valid()) return {};
    // On these refusals the sequence is destroyed without having run a line, since it is created
    // suspended.
    if (host) {
        if (host->IsDestroyed()) {
            Log::Error("Coroutine couldn't be started because the component is destroyed");
            return {};
        }
        if (!host->Object().ActiveInHierarchy()) {
            Log::Error("Coroutine couldn't be started because the the game object '" + host->Object().Name() +
                           "' is inactive!",
                       host);
            return {};
        }
    }
    auto state = std::make_shared<RoutineState>();
    state->top = routine.Release();
    state->host = host;
    if (host) {
        state->hostLink = host->Link();
        // Drops ended sequences from the host's list on each start, so the list doesn't grow with
        // every sequence the host ever ran.
        std::erase_if(host->_routines, [](const std::weak_ptr<RoutineState>& w) {
            auto s = w.lock();
            return !s || s->finished;
        });
        host->_routines.push_back(state);
    }
    // Registered before the first run, so a stop made from inside that run finds the record.
    _states.push_back(state);
    RoutineHandle handle(state);

    // While this is set, Stop only leaves a request and Step refuses to enter, so the frame is
    // neither destroyed nor resumed from within itself.
    state->running = true;
    state->top.resume();
    // A nested child may have finished during the first run; the awaiter already handled it.
    state->running = false;
    if (state->stopRequested || state->top.done()) {
        Finish(state, state->stopRequested);
    } else {
        WatchAwaited(state);
    }
    return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto state = handle.State();
    if (!state || state->finished) return;
    if (state->running) {
        state->stopRequested = true; // torn down once it yields
        return;
    }
    Finish(state, true);
}

void RoutineScheduler::StopAll(Component* host) {
    if (!host) return;
    // Works on a copy, since finishing one sequence can resume a waiter that starts another on
    // this host and changes the list.
    auto routines = host->_routines;
    host->_routines.clear();
    for (auto& weak : routines) {
        if (auto s = weak.lock()) Stop(RoutineHandle(s));
    }
}

void RoutineScheduler::StopEverything() {
    // Shutting down: nothing resumes, not even a sequence awaiting one that is stopped here.
    for (auto& s : _states) s->waiters.clear();
    auto states = _states;
    for (auto& s : states) {
        if (s->running) {
            s->stopRequested = true;
        } else {
            Finish(s, true);
        }
    }
}

size_t RoutineScheduler::RunningCount() const {
    size_t n = 0;
    // Ended sequences stay in _states until the next Resume clears them out, so they are skipped
    // here.
    for (auto& s : _states)
        if (!s->finished) ++n;
    return n;
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& state, bool stopped) {
    if (state->finished) return;
    // Set before the frame is destroyed: destructors of the sequence's locals may call back into
    // Stop, which then returns early.
    state->finished = true;
    state->stopped = stopped;
    if (state->top) {
        auto h = state->top;
        // Cleared first so that the RoutineState destructor doesn't destroy the same frame again.
        state->top = {};
        h.destroy(); // destroys the nested children with the awaiters that own them
    }
    auto waiters = std::move(state->waiters);
    // Sequences that wait for this one resume in the same pass.
    for (auto& weak : waiters) {
        if (auto w = weak.lock()) {
            // The phase passed doesn't matter for a handle wait, which Satisfied checks before it
            // looks at the phase. A waiter that ends here finishes its own waiters in turn.
            if (!w->finished && !w->running) Step(w, Phase::Frame);
        }
    }
}

bool RoutineScheduler::Satisfied(const Routine::promise_type& p, Phase phase) const {
    // A wait begun during pass 5 is stamped 5 and needs serial 6; one begun after pass 5, in the
    // next frame's updates, is also stamped 5 and is met by pass 6.
    if (p.wait == WaitKind::EndOfFrame) return phase == Phase::EndOfFrame && p.endOfFrameStamp < _endOfFrameSerial;
    // In whichever pass the awaited sequence ended.
    if (p.wait == WaitKind::Handle) return !p.awaited || p.awaited->finished;
    if (phase != Phase::Frame) return false;
    const bool laterFrame = Time::FrameCount() > p.frameStamp;
    // A dead target counts as the wait's own test being met, on the frame that test would be made.
    if (p.target.IsGone() && laterFrame) return true;
    switch (p.wait) {
        case WaitKind::None: return true;
        case WaitKind::NextFrame: return laterFrame;
        case WaitKind::GameTime: return laterFrame && Time::TimeSinceStart() >= p.until;
        case WaitKind::RealTime: return laterFrame && Time::RealtimeSinceStartup() >= p.until;
        case WaitKind::Condition: return laterFrame && (p.condition() != p.negate);
        case WaitKind::Handle: return !p.awaited || p.awaited->finished;
        // Needs no later frame: an operation that finishes before this frame's pass resumes its
        // sequence in that pass.
        case WaitKind::Operation: return !p.operation || p.operation->IsDone();
        // A parent is resumed by Step when its child ends, not by a test of its own.
        case WaitKind::Child: return false;
        case WaitKind::EndOfFrame: return false;
    }
    return false;
}

// Registers the top-level record even when a nested child is the one waiting; Step finds that
// child again through Leaf. The duplicate check keeps a sequence from being listed twice on one
// awaited record.
void RoutineScheduler::WatchAwaited(const std::shared_ptr<RoutineState>& state) {
    if (state->finished || !state->top || state->top.done()) return;
    auto& p = Leaf(state->top).promise();
    if (p.wait != WaitKind::Handle || !p.awaited || p.awaited->finished) return;
    for (auto& w : p.awaited->waiters)
        if (w.lock() == state) return;
    p.awaited->waiters.push_back(state);
}

void RoutineScheduler::Step(const std::shared_ptr<RoutineState>& state, Phase phase) {
    if (state->finished || state->running || !state->top) return;
    if (state->hostLink && !state->hostLink->IsAlive()) {
        Finish(state, true);
        return;
    }
    Routine::Handle leaf = Leaf(state->top);
    auto& p = leaf.promise();
    bool ready = false;
    try {
        ready = Satisfied(p, phase);
    } catch (const std::exception& e) {
        // A throwing wait condition ends its sequence, not the frame.
        Log::Exception(std::string("Unhandled exception in a timed sequence's wait condition: ") + e.what(), state->host);
        Finish(state, false);
        return;
    } catch (...) {
        Log::Exception("Unhandled exception in a timed sequence's wait condition", state->host);
        Finish(state, false);
        return;
    }
    if (!ready) return;

    // The old wait is cleared before resuming because the coroutine may write its next wait into
    // this same promise, or end and have its frame destroyed by its parent.
    p.wait = WaitKind::None;
    p.condition = nullptr;
    p.target = {};
    p.awaited.reset();
    p.operation.reset();

    state->running = true;
    leaf.resume();
    // A finished child resumes its parent at once, so nesting costs no frames.
    while (!state->stopRequested && leaf.done() && leaf.promise().parent) {
        Routine::Handle parent = leaf.promise().parent;
        parent.promise().child = {};
        parent.promise().wait = WaitKind::None;
        // Moves up before resuming, as the parent may destroy the child's frame while it runs. If
        // C ends inside B inside A, B runs on; if B ends too, A follows, and the loop stops at the
        // first one that suspends again.
        leaf = parent;
        parent.resume();
    }
    state->running = false;
    if (state->stopRequested || state->top.done()) {
        // A sequence that was asked to stop and then returned by itself in the same run still
        // counts as stopped.
        Finish(state, state->stopRequested);
    } else {
        WatchAwaited(state);
    }
}

void RoutineScheduler::Resume(Phase phase) {
    // Raised before stepping, so waits stamped since the last end-of-frame pass compare as older.
    if (phase == Phase::EndOfFrame) ++_endOfFrameSerial;
    auto snapshot = _states; // started during this pass: first considered next pass
    for (auto& s : snapshot) Step(s, phase);
    std::erase_if(_states, [](const std::shared_ptr<RoutineState>& s) { return s->finished; });
}

} // namespace Platform

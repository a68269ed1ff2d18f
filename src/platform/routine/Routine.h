#pragma once
// Timed sequences as C++20 coroutines.
//
// A sequence starts when it is handed to a host (Component::StartCoroutine) and runs at once up
// to its first wait. Only the waits below can be awaited (a wrong co_await does not compile).
// Write sequences as member functions taking parameters by value; never capture by reference.
// Scene objects and components other than the host are Ref<T> parameters (a raw pointer one does
// not compile), tested after every wait; a wait given a target ends when the target dies.
// Keep co_await at statement level.

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/base/Ref.h"
#include "platform/routine/AsyncOperation.h"

namespace Platform {

struct RoutineState;
class Component;

// What a wait may be tied to: once that scene object or component is destroyed, the wait counts as
// met (a condition is not tested on it any more): a condition wait given a dead target ends at
// once, any wait whose target dies ends on the next frame's pass. The sequence then finds its Ref
// empty and ends cleanly. Unset (the default), the wait has no target.
class WaitTarget {
public:
    WaitTarget() = default;
    WaitTarget(const Tracked* target) : _bound(true), _target(target) {}
    template <class T>
    WaitTarget(const Ref<T>& target) : WaitTarget(static_cast<const Tracked*>(target.Get())) {}
    bool IsBound() const { return _bound; }
    // Bound to a target that is gone (or that was already gone when the wait began).
    bool IsGone() const { return _bound && !_target; }

private:
    bool _bound = false;
    Ref<const Tracked> _target;
};

// Resume on the next frame.
struct WaitNextFrame {};
// Resume at the end of this frame, after rendering.
struct WaitEndOfFrame {};
// Resume once this many seconds of game time have passed, or once `target` is destroyed.
struct WaitSeconds {
    double seconds = 0;
    WaitTarget target;
};
// Resume once this many seconds of unscaled real time have passed, or once `target` is destroyed.
struct WaitSecondsRealtime {
    double seconds = 0;
    WaitTarget target;
};
// Resume once the condition holds, or once `target` is destroyed; tested at once, then once per frame.
// Give the target whenever the condition reads an object: it is then never tested on a dead one.
struct WaitUntil {
    std::function<bool()> condition;
    WaitTarget target;
};
// Resume once the condition stops holding, or once `target` is destroyed.
struct WaitWhile {
    std::function<bool()> condition;
    WaitTarget target;
};

enum class WaitKind { None, NextFrame, EndOfFrame, GameTime, RealTime, Condition, Child, Handle, Operation };

class RoutineHandle;

// A raw pointer to a scene object or component would dangle once the sequence outlives it.
template <class P>
concept RawTrackedPointer = std::is_pointer_v<std::remove_cvref_t<P>> &&
                            std::is_base_of_v<Tracked, std::remove_cv_t<std::remove_pointer_t<std::remove_cvref_t<P>>>>;

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        // Sees the sequence's parameters: scene objects and components are passed as Ref<T>.
        template <class... Params>
        explicit promise_type(Params&&...) {
            static_assert(!(RawTrackedPointer<Params> || ...),
                          "a timed sequence takes scene objects and components as Ref<T>, not as raw pointers");
        }
        promise_type() = default;

        WaitKind wait = WaitKind::None;
        int64_t frameStamp = 0;
        uint64_t endOfFrameStamp = 0;
        double until = 0;
        std::function<bool()> condition;
        bool negate = false;
        WaitTarget target;
        Handle child;
        Handle parent;
        std::shared_ptr<RoutineState> awaited;
        std::shared_ptr<AsyncOperation> operation;
        std::exception_ptr exception; // a nested sequence's, rethrown in its parent

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        struct SimpleAwaiter {
            bool ready = false;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(Handle) const noexcept {}
            void await_resume() const noexcept {}
        };
        struct ChildAwaiter;

        SimpleAwaiter await_transform(WaitNextFrame);
        SimpleAwaiter await_transform(WaitEndOfFrame);
        SimpleAwaiter await_transform(WaitSeconds w);
        SimpleAwaiter await_transform(WaitSecondsRealtime w);
        SimpleAwaiter await_transform(const WaitUntil& w);
        SimpleAwaiter await_transform(const WaitWhile& w);
        ChildAwaiter await_transform(Routine&& child);
        SimpleAwaiter await_transform(const RoutineHandle& other);
        template <class Op>
            requires std::derived_from<Op, AsyncOperation>
        SimpleAwaiter await_transform(std::shared_ptr<Op> op) {
            return AwaitOperation(std::static_pointer_cast<AsyncOperation>(std::move(op)));
        }

    private:
        SimpleAwaiter AwaitOperation(std::shared_ptr<AsyncOperation> op);
        SimpleAwaiter AwaitCondition(const std::function<bool()>& test, bool whileHolds, const WaitTarget& on);
        void Stamp(WaitKind kind);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = other._handle;
            other._handle = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(_handle); }
    bool Done() const { return !_handle || _handle.done(); }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : _handle(h) {}
    Handle Release() {
        Handle h = _handle;
        _handle = {};
        return h;
    }
    // Out of line on purpose: when the destroy is visible in the caller, clang may place the
    // sequence's frame on the caller's stack, though the frame outlives the call.
    void Reset();
    Handle _handle;
};

struct Routine::promise_type::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child._handle || child._handle.done(); }
    bool await_suspend(Handle parent);
    // A nested sequence that threw ends its parent the same way, unless the parent catches it.
    void await_resume() const {
        if (child._handle && child._handle.promise().exception) std::rethrow_exception(child._handle.promise().exception);
    }
};

inline Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return ChildAwaiter{std::move(child)};
}

// A running top-level sequence.
struct RoutineState {
    Routine::Handle top;
    std::shared_ptr<const Liveness> hostLink; // empty for host-less sequences
    Component* host = nullptr;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
    bool stopped = false; // ended by a stop, not by returning or throwing
    std::vector<std::weak_ptr<RoutineState>> waiters;
    ~RoutineState();
};

// Observer of a started sequence: copyable, reads as not running once it ended or was stopped.
// It keeps the sequence's record (not its frame), so how it ended can be asked later.
//
// Waiting on a handle (`co_await handle`): the waiter resumes in the pass the awaited sequence
// ends, whether it returned, threw or was stopped (by handle, with all of its host's, or because
// its host was deactivated or destroyed). A waiter that must tell these apart asks WasStopped.
// A handle that never ran a sequence, or one that already ended, does not suspend at all.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : _state(std::move(state)) {}
    bool IsRunning() const { return _state && !_state->finished; }
    // A sequence was started behind this handle (it may have ended since).
    bool IsValid() const { return static_cast<bool>(_state); }
    // The sequence ended because it was stopped rather than by returning or throwing.
    bool WasStopped() const { return _state && _state->stopped; }
    const std::shared_ptr<RoutineState>& State() const { return _state; }
    bool operator==(const RoutineHandle& other) const { return _state == other._state; }

private:
    std::shared_ptr<RoutineState> _state;
};

} // namespace Platform

#pragma once
// Base of every machine action. Content names an action by its full type name; its fields are
// filled by name from the machine's JSON (register the type with RegisterType<T>(Field(...)...)).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Reflectable.h"
#include "platform/base/TypeName.h"
#include "platform/fsm/FsmFields.h"
#include "platform/routine/Routine.h"

namespace Platform {

class Fsm;
class FsmState;
class FsmDelayedEvent;
class SceneObject;
class StateMachineComponent;

// Room for a state's actions side by side in one block, so that a frame's walk over them reads
// neighbouring memory. An action made while a `Placing` scope is open goes into its store when it
// fits, any other from the heap. The block is given back when the store is destroyed: the store
// outlives the actions placed in it.
class FsmActionStore {
public:
    FsmActionStore() = default;
    ~FsmActionStore();
    FsmActionStore(const FsmActionStore&) = delete;
    FsmActionStore& operator=(const FsmActionStore&) = delete;

    // The room an action of `objectBytes` takes.
    static size_t SlotSize(size_t objectBytes);
    // The room of a list of `count` entries of `entryBytes` (Allocator).
    static size_t ListSize(size_t count, size_t entryBytes);
    // Makes the block (once): `bytes` is the sum of the sizes of what is to come.
    void Reserve(size_t bytes);
    size_t Used() const { return _used; }
    size_t Capacity() const { return _capacity; }
    bool Holds(const void* p) const { return _block && p >= _block && p < _block + _capacity; }

    // For the state's list of its actions, so that it lies in the block just before them; a list
    // that grows past its room moves to the heap.
    template <class T>
    struct Allocator {
        using value_type = T;
        FsmActionStore* store = nullptr;
        explicit Allocator(FsmActionStore* s) : store(s) {}
        template <class U>
        Allocator(const Allocator<U>& other) : store(other.store) {}
        T* allocate(size_t n) {
            if (void* p = store ? store->Take(ListSize(n, sizeof(T))) : nullptr) return static_cast<T*>(p);
            return static_cast<T*>(::operator new(n * sizeof(T)));
        }
        void deallocate(T* p, size_t) {
            if (!store || !store->Holds(p)) ::operator delete(p);
        }
        template <class U>
        bool operator==(const Allocator<U>& other) const {
            return store == other.store;
        }
    };

    class Placing {
    public:
        explicit Placing(FsmActionStore& store);
        ~Placing();
        Placing(const Placing&) = delete;
        Placing& operator=(const Placing&) = delete;

    private:
        FsmActionStore* _previous;
    };

private:
    friend class FsmStateAction;
    void* Take(size_t room); // a slot's or a list's room; null when it does not fit
    std::byte* _block = nullptr;
    size_t _used = 0;
    size_t _capacity = 0;
};

class FsmStateAction : public Reflectable {
public:
    ~FsmStateAction() override = default;
    // From the store being placed into (FsmActionStore::Placing), else from the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    // The store keeps to the usual alignment: an over-aligned action does not compile.
    static void* operator new(std::size_t size, std::align_val_t alignment) = delete;

    // ---- hooks, in slot order ----
    // Puts the authoring defaults back (editor use; may create a missing variable).
    virtual void OnReset() {}
    // Once, when the machine is built and bound to its component.
    virtual void OnWake() {}
    // Offered every event the machine receives while this action's state is active; return true
    // to consume it (no transition is taken).
    virtual bool OnEvent(FsmEvent& event) {
        (void)event;
        return false;
    }
    virtual void OnEnter() {}
    // While the state is active and the action has not finished. An action calls only the update
    // hooks it has: the empty ones here mark it as having none, and it is not called for them
    // again (so an override never calls these).
    virtual void OnFixedUpdate() { SetFlags(_entered, _finished, _withoutHooks | kNoFixedUpdate); }
    virtual void OnUpdate() { SetFlags(_entered, _finished, _withoutHooks | kNoUpdate); }
    virtual void OnLateUpdate() { SetFlags(_entered, _finished, _withoutHooks | kNoLateUpdate); }
    // The state is left (by any transition, or the machine stops).
    virtual void OnExit() {}
    // Contact hooks; only called when a host forwards contacts (sub-machines).
    virtual void OnTriggerEnter(SceneObject* other) { (void)other; }
    virtual void OnTriggerStay(SceneObject* other) { (void)other; }
    virtual void OnTriggerExit(SceneObject* other) { (void)other; }
    virtual void OnCollisionEnter(SceneObject* other) { (void)other; }
    virtual void OnCollisionStay(SceneObject* other) { (void)other; }
    virtual void OnCollisionExit(SceneObject* other) { (void)other; }
    virtual void OnControllerHit(SceneObject* other) { (void)other; }
    // An error text for an inconsistent configuration; empty when valid. Never consulted at run time.
    virtual std::string Validate() { return {}; }

    // ---- services ----
    // Marks the action finished; once every action of the state has, the state raises "FINISHED"
    // (after the current hook returns, or on the next update for a finish from a callback).
    // A hook whose event already led out of the state and back in finishes nothing: the new entry
    // is not the one that hook was working for.
    void Finish() {
        if (_hookEntry == 0 || _hookEntry == _entry) SetFlags(_entered, true, _withoutHooks);
    }
    bool Finished() const { return _finished; }
    // Between the state's enter and exit.
    bool Entered() const { return _entered; }
    // Which entry of its state the action is part of: a callback started in one entry compares it
    // to act only for that entry.
    uint64_t EntrySerial() const { return _entry; }

    Fsm& Machine() const { return *_fsm; }
    Fsm* MachinePtr() const { return _fsm; }
    FsmState& State() const { return *_state; }
    // The scene object and component of the machine (null for a machine without a component).
    SceneObject* Owner() const;
    StateMachineComponent* MachineComponent() const;

    // To the own machine, processed at once; an unset event sends nothing.
    void SendEvent(FsmEvent* event) {
        if (event && _fsm) SendNow(*event); // comparisons send an unset event most frames
    }
    void SendEvent(const std::string& eventName);
    // By name to a target; an unset target or an empty name sends nothing.
    void SendEventTo(const FsmEventTarget& target, const std::string& eventName);
    void SendEventTo(const FsmEventTarget& target, FsmEvent* event);
    // To the own machine after `seconds` of game time; dropped when this action's state is left
    // first. Ask the handle whether it was sent.
    std::shared_ptr<FsmDelayedEvent> SendDelayedEvent(FsmEvent* event, float seconds);
    // A sequence on the machine's component: it runs independently of this action and ends with
    // the component's object. Not started (invalid handle) without a component.
    RoutineHandle StartCoroutine(Routine routine);
    // False outside a running app (no runtime).
    static bool IsApplicationPlaying();

private:
    friend class Fsm;
    friend class FsmState;
    enum : uint8_t { kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4 };
    // Every change of the three flags below goes through here, so that the state's counts of
    // them (FsmState::Count) stay true.
    void SetFlags(bool entered, bool finished, uint8_t withoutHooks);
    void SendNow(FsmEvent& event);
    Fsm* _fsm = nullptr;
    FsmState* _state = nullptr;
    bool _finished = false;
    bool _entered = false;
    uint8_t _withoutHooks = 0; // the update hooks found empty
    uint64_t _entry = 0;     // the state entry this action is part of
    uint64_t _hookEntry = 0; // the entry the running hook was called for; 0 outside hooks
};

} // namespace Platform

#pragma once
// A state machine: states with ordered actions and transitions, known events, global transitions,
// variables, a start state and the running state. Events are processed at once, inside the send.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/fsm/FsmEvent.h"
#include "platform/fsm/FsmStateAction.h"
#include "platform/fsm/FsmVariables.h"
#include "platform/system/Log.h"

namespace Platform {

class Fsm;
class FsmState;
class StateMachineComponent;
struct TypeInfo;

class FsmTransition {
public:
    FsmTransition(FsmEvent* event, std::string toState, FsmState* target)
        : _event(event), _toState(std::move(toState)), _target(target) {}
    FsmEvent* Event() const { return _event; }
    const std::string& EventName() const { return _event->Name(); }
    const std::string& ToState() const { return _toState; }
    FsmState* Target() const { return _target; }

private:
    FsmEvent* _event;
    std::string _toState;
    FsmState* _target;
};

class FsmState {
public:
    FsmState(Fsm& fsm, std::string name) : _fsm(&fsm), _name(std::move(name)) {}
    const std::string& Name() const { return _name; }
    Fsm& Machine() const { return *_fsm; }

    using ActionList = std::vector<std::unique_ptr<FsmStateAction>, FsmActionStore::Allocator<std::unique_ptr<FsmStateAction>>>;
    const ActionList& Actions() const { return _actions; }
    size_t ActionCount() const { return _actions.size(); }
    const std::vector<FsmTransition>& Transitions() const { return _transitions; }
    const FsmTransition* FindTransition(const FsmEvent* event) const;

    FsmStateAction* AddAction(std::unique_ptr<FsmStateAction> action);
    // Makes room for `count` actions whose slot sizes (FsmActionStore::SlotSize) add up to
    // `bytes`, so that the actions MakeAction makes next lie side by side after their list.
    void ReserveActions(size_t count, size_t bytes);
    // Makes an action of a registered type and adds it; null (nothing added) when the type is not a
    // machine action.
    FsmStateAction* MakeAction(const TypeInfo& type);
    void AddTransition(FsmEvent* event, FsmState* target);

    // The active state's, kept on its machine by FsmStateAction::SetFlags, so a frame need not
    // visit every action to learn that none has a hook to run or that one has not finished:
    // actions not finished, and per update hook (fixed, frame, late) those entered, not finished
    // and having it.
    struct Counts {
        int unfinished = 0;
        int callable[3] = {0, 0, 0};
        int CallableFor(uint8_t withoutBit) const { return callable[withoutBit == 1 ? 0 : withoutBit == 2 ? 1 : 2]; }
    };

private:
    friend class Fsm;
    friend class FsmStateAction;
    void Count(const FsmStateAction& action, int sign);
    void Count(bool entered, bool finished, uint8_t withoutHooks, int sign);
    Fsm* _fsm;
    std::string _name;
    FsmActionStore _store; // before the actions: they are placed in it
    ActionList _actions{ActionList::allocator_type(&_store)};
    std::vector<FsmTransition> _transitions;
    bool _finishedRaised = false;
};

// An event waiting for its time; keeps answering WasSent() after it went out.
class FsmDelayedEvent {
public:
    FsmEvent* Event() const { return _event; }
    bool WasSent() const { return _sent; }
    // Dropped before it was sent (its state was left, or the machine stopped).
    bool WasCancelled() const { return _cancelled; }
    double RemainingSeconds() const { return _remaining; }

private:
    friend class Fsm;
    FsmEvent* _event = nullptr;
    double _remaining = 0;
    const FsmState* _scope = nullptr; // dropped when this state is left; null: lives with the machine
    bool _sent = false;
    bool _cancelled = false;
};

class Fsm : public LogContext {
public:
    // Transitions allowed within one outermost send before the machine assumes an endless loop.
    static constexpr int kMaxTransitionsPerSend = 1000;

    explicit Fsm(std::string name = "FSM");
    ~Fsm() override;
    Fsm(const Fsm&) = delete;
    Fsm& operator=(const Fsm&) = delete;

    // ---- content ----
    // Builds from a machine definition (see docs/state-machines.md). Errors name ctx.where (the
    // file or object), the state, the action and the field; what is valid still loads. Returns
    // false when anything was wrong.
    bool Load(const Json& definition, FieldContext& ctx);
    Json ToJson(FieldContext& ctx) const;

    // Gives the machine its component (owner object, host of sequences) and, for a sub-machine,
    // the machine that runs it; then wakes every action once.
    void Bind(StateMachineComponent* component, Fsm* host = nullptr);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    StateMachineComponent* Component() const { return _component; }
    SceneObject* Owner() const;
    // The machine running this one as a sub-machine, or null.
    Fsm* Host() const { return _host; }

    // ---- structure ----
    FsmState* AddState(const std::string& name);
    const std::vector<std::unique_ptr<FsmState>>& States() const { return _states; }
    FsmState* GetState(const std::string& name) const;

    // The events this machine knows: declared, used by its transitions or named by its actions.
    const std::vector<FsmEvent*>& Events() const { return _events; }
    bool HasEvent(const std::string& name) const { return FindEvent(name) != nullptr; }
    FsmEvent* FindEvent(const std::string& name) const;
    void AddEvent(FsmEvent* event);

    const std::vector<FsmTransition>& GlobalTransitions() const { return _globalTransitions; }
    void AddGlobalTransition(FsmEvent* event, FsmState* target);

    FsmVariables& Variables() { return _variables; }
    const FsmVariables& Variables() const { return _variables; }

    const std::string& StartState() const { return _startState; }
    // Takes effect at the next start; false (and nothing changes) for an unknown state.
    bool SetStartState(const std::string& name);

    // ---- status ----
    // The state the running machine is in; null while stopped.
    FsmState* ActiveState() const { return _activeState; }
    std::string ActiveStateName() const { return _activeState ? _activeState->Name() : std::string(); }
    size_t ActiveTransitionCount() const { return _activeState ? _activeState->Transitions().size() : 0; }
    // Started: entered its start state and not stopped since. Active: started and not finished;
    // it processes events and updates. Finished: ended by FinishMachine() (FinishFSM).
    bool Started() const { return _started; }
    bool Active() const { return _started && !_finished; }
    bool Finished() const { return _finished; }

    // ---- running ----
    // A stopped machine enters its start state; a running one is left as it is.
    void Start();
    // Leaves the active state (exit hooks) and drops pending delayed events.
    void Stop();
    void Restart();
    // Ends the machine: exit hooks, then finished.
    void FinishMachine();

    // Processes the event at once: the active state's actions may consume it, then the active
    // state's transition, else a global transition. False when nothing handled it.
    bool Event(FsmEvent* event);
    bool SendEvent(const std::string& eventName);
    std::shared_ptr<FsmDelayedEvent> SendDelayedEvent(FsmEvent* event, float seconds, const FsmState* scope = nullptr);
    // Delivers by target; `from` is the sender (Self and excludeSelf use it).
    static void SendToTarget(Fsm& from, const FsmEventTarget& target, const std::string& eventName);
    // Renames events a sub-machine sends to its host (template event mappings).
    void SetHostEventMapping(std::map<std::string, std::string> mapping) { _hostEventMapping = std::move(mapping); }

    // A frame's hooks. Most frames no action has a fixed or late update to run and none has
    // finished, so those two are answered here without a call.
    void FixedUpdate() {
        if (_live.callable[0] != 0 || _live.unfinished == 0) RunFixedUpdate();
    }
    void Update();
    void LateUpdate() {
        if (_live.callable[2] != 0 || _live.unfinished == 0) RunLateUpdate();
    }

    void TriggerEnter(SceneObject* other);
    void TriggerStay(SceneObject* other);
    void TriggerExit(SceneObject* other);
    void CollisionEnter(SceneObject* other);
    void CollisionStay(SceneObject* other);
    void CollisionExit(SceneObject* other);
    void ControllerHit(SceneObject* other);

    // ---- sub-machines ----
    // A machine built from a definition, run by this machine's actions; it shares this machine's
    // component. Null when the definition has no states.
    Fsm* CreateSubFsm(const Json& definition, const std::string& source);
    const std::vector<std::unique_ptr<Fsm>>& SubFsms() const { return _subFsms; }

    std::string LogContextName() const override;

private:
    friend class FsmState;
    void EnterState(FsmState* state);
    void ExitActiveState();
    bool TakeTransition(FsmState* target, FsmEvent* event);
    void CheckFinished();
    void TickDelayedEvents();
    void DropDelayedEvents(const FsmState* scope);
    // `skipWithout`: actions found without that update hook are passed over.
    template <class Hook> void ForActive(Hook hook, bool unfinishedOnly, uint8_t skipWithout = 0);
    // Runs one hook of an action, remembering which entry of its state it was called for.
    template <class Hook> static auto CallHook(FsmStateAction& action, Hook hook);

    void RunFixedUpdate();
    void RunLateUpdate();
    // Assigns the active state and where its actions are.
    void SetActiveState(FsmState* state);

    // What every frame reads first, together at the front.
    FsmState* _activeState = nullptr;
    // The active state's actions (its list's storage, kept when the list grows), and its counts;
    // empty and zero without one.
    const std::unique_ptr<FsmStateAction>* _liveActions = nullptr;
    size_t _liveActionCount = 0;
    uint64_t _entrySerial = 0;
    FsmState::Counts _live; // the active state's (FsmState::Count)
    bool _started = false;
    bool _finished = false;
    bool _everStarted = false;
    bool _exiting = false;
    bool _woken = false;
    bool _loopReported = false;
    std::vector<std::shared_ptr<FsmDelayedEvent>> _delayed;
    StateMachineComponent* _component = nullptr;
    int _sendDepth = 0;
    int _transitionsThisSend = 0;

    std::string _name;
    Fsm* _host = nullptr;
    std::vector<std::unique_ptr<FsmState>> _states;
    std::vector<FsmEvent*> _events;
    std::vector<FsmTransition> _globalTransitions;
    FsmVariables _variables;
    std::string _startState;
    std::vector<std::unique_ptr<Fsm>> _subFsms;
    std::map<std::string, std::string> _hostEventMapping;
};

} // namespace Platform

/*
 * Runs a state machine synchronously: an event is offered to the active state's actions, then to
 * its transitions, then to the global ones, and a transition exits and enters states before the
 * send returns. Hooks may send events themselves, so these calls nest. Each entry and each exit
 * raises _entrySerial, and loops over actions compare it after a hook to learn whether their state
 * was left. The counts in _live follow the flags of the active state's actions, which lets a frame
 * skip hooks nobody has and notice when all actions have finished.
 */
#include "platform/fsm/Fsm.h"

#include <algorithm>

#include "platform/fsm/StateMachineComponent.h"
#include "platform/object/Reflection.h"
#include "platform/object/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/world/Runtime.h"

namespace Platform {

// ---- states ----

const FsmTransition* FsmState::FindTransition(const FsmEvent* event) const {
    // Events are compared by pointer, and the first match wins: of two transitions on one event,
    // the one added earlier is taken.
    for (auto& t : _transitions)
        if (t.Event() == event) return &t;
    return nullptr;
}

FsmStateAction* FsmState::AddAction(std::unique_ptr<FsmStateAction> action) {
    if (!action) return nullptr;
    action->_fsm = _fsm;
    // An action that already names a state is taken out of that state's counts before it is
    // counted here.
    if (action->_state) action->_state->Count(*action, -1);
    action->_state = this;
    Count(*action, +1);
    _actions.push_back(std::move(action));
    // The push may have moved the list's storage, so the pointer and size that ForActive walks are
    // read again.
    if (_fsm->_activeState == this) _fsm->SetActiveState(this);
    return _actions.back().get();
}

void FsmState::ReserveActions(size_t count, size_t bytes) {
    if (count == 0) return;
    // The block is reserved before the list grows, so that the list can lie at its front. With
    // 8-byte pointers and 16-byte alignment, 3 actions in an empty state need 24 bytes of list,
    // rounded up to 32, plus their slots.
    _store.Reserve(FsmActionStore::ListSize(_actions.size() + count, sizeof(_actions[0])) + bytes);
    _actions.reserve(_actions.size() + count);
}

FsmStateAction* FsmState::MakeAction(const TypeInfo& type) {
    std::unique_ptr<FsmStateAction> action;
    {
        // During this scope an action's operator new takes its memory from this state's store, or
        // from the heap when the store has no room left.
        FsmActionStore::Placing placing(_store);
        action = type.CreateAs<FsmStateAction>();
    }
    return AddAction(std::move(action));
}

void FsmState::Count(bool entered, bool finished, uint8_t withoutHooks, int sign) {
    // Only the active state's counts are read, and each entry starts them afresh (EnterState).
    if (_fsm->_activeState != this) return;
    FsmState::Counts& c = _fsm->_live;
    // An entered, unfinished action lacking only the late hook adds 1 to unfinished, callable[0]
    // and callable[1]. Once finished it adds nothing.
    const int unfinished = finished ? 0 : sign;
    const int callable = entered ? unfinished : 0;
    c.unfinished += unfinished;
    c.callable[0] += withoutHooks & FsmStateAction::kNoFixedUpdate ? 0 : callable;
    c.callable[1] += withoutHooks & FsmStateAction::kNoUpdate ? 0 : callable;
    c.callable[2] += withoutHooks & FsmStateAction::kNoLateUpdate ? 0 : callable;
}

void FsmState::Count(const FsmStateAction& a, int sign) { Count(a._entered, a._finished, a._withoutHooks, sign); }

// Flags of an action in the active state must change through here: its old share leaves the counts
// while the old values are still in place, then the new share goes in. Writing a field directly
// would leave _live wrong.
void FsmStateAction::SetFlags(bool entered, bool finished, uint8_t withoutHooks) {
    if (_state) {
        _state->Count(*this, -1);
        _state->Count(entered, finished, withoutHooks, +1);
    }
    _entered = entered;
    _finished = finished;
    _withoutHooks = withoutHooks;
}

void FsmState::AddTransition(FsmEvent* event, FsmState* target) {
    if (!event || !target) return;
    _transitions.emplace_back(event, target->Name(), target);
    _fsm->AddEvent(event);
}

// ---- the machine ----

Fsm::Fsm(std::string name) : _name(std::move(name)) {}
Fsm::~Fsm() = default;

SceneObject* Fsm::Owner() const { return _component ? _component->ObjectPtr() : nullptr; }

std::string Fsm::LogContextName() const {
    SceneObject* o = Owner();
    return (o ? o->FullPath() : std::string("(no object)")) + " FSM: " + _name;
}

// May be called again to change the component, but the actions are woken only the first time. The
// component is set before OnWake, so hooks can already reach their owner.
void Fsm::Bind(StateMachineComponent* component, Fsm* host) {
    _component = component;
    _host = host;
    for (auto& sub : _subFsms) sub->_component = component;
    if (_woken) return;
    _woken = true;
    // Both loops go by index and read the size each step, so an action that a hook appends to the
    // state being walked is woken too.
    for (size_t s = 0; s < _states.size(); ++s)
        for (size_t a = 0; a < _states[s]->_actions.size(); ++a) _states[s]->_actions[a]->OnWake();
}

FsmState* Fsm::AddState(const std::string& name) {
    if (GetState(name)) return nullptr;
    _states.push_back(std::make_unique<FsmState>(*this, name));
    // The first state added is the start state until SetStartState names another.
    if (_startState.empty()) _startState = name;
    return _states.back().get();
}

FsmState* Fsm::GetState(const std::string& name) const {
    for (auto& s : _states)
        if (s->Name() == name) return s.get();
    return nullptr;
}

FsmEvent* Fsm::FindEvent(const std::string& name) const {
    for (FsmEvent* e : _events)
        if (e->Name() == name) return e;
    return nullptr;
}

void Fsm::AddEvent(FsmEvent* event) {
    if (event && std::find(_events.begin(), _events.end(), event) == _events.end()) _events.push_back(event);
}

void Fsm::AddGlobalTransition(FsmEvent* event, FsmState* target) {
    if (!event || !target) return;
    _globalTransitions.emplace_back(event, target->Name(), target);
    AddEvent(event);
}

bool Fsm::SetStartState(const std::string& name) {
    if (!GetState(name)) return false;
    _startState = name;
    return true;
}

// ---- running ----

template <class Hook>
auto Fsm::CallHook(FsmStateAction& action, Hook hook) {
    // Restores the outer value once the hook returns, as hooks of one action can nest. If OnEnter
    // of entry 5 sends an event that leaves and re-enters the state, the exit makes the serial 6
    // and the inner OnEnter runs for entry 7; afterwards _hookEntry is 5 again, while _entry stays
    // 7.
    struct Scope {
        FsmStateAction& a;
        uint64_t saved;
        ~Scope() { a._hookEntry = saved; }
    } scope{action, action._hookEntry};
    action._hookEntry = action._entry;
    return hook(action);
}

void Fsm::Start() {
    if (Active()) return;
    ExitActiveState();
    _finished = false;
    _started = true;
    _everStarted = true;
    FsmState* start = GetState(_startState);
    // A start name that matches no state falls back to the first one. With no states at all the
    // machine counts as started but has no active state, so Event returns false.
    if (!start && !_states.empty()) start = _states.front().get();
    if (!start) return;
    // Entering counts as a send: events sent from OnEnter are nested in it and share one
    // transition limit. A start made inside another send goes on with that send's count.
    ++_sendDepth;
    if (_sendDepth == 1) {
        _transitionsThisSend = 0;
        _loopReported = false;
    }
    EnterState(start);
    --_sendDepth;
}

void Fsm::Stop() {
    if (!_started) return;
    ExitActiveState();
    // Comes after the exit hooks, so a delayed event scheduled from OnExit is dropped as well.
    DropDelayedEvents(nullptr);
    _started = false;
}

void Fsm::Restart() {
    Stop();
    Start();
}

void Fsm::FinishMachine() {
    if (!Active()) return;
    ExitActiveState();
    DropDelayedEvents(nullptr);
    // _started stays true, so Stop still works on a finished machine, and Start can run it again
    // because Active() is now false.
    _finished = true;
}

void Fsm::SetActiveState(FsmState* state) {
    _activeState = state;
    _liveActions = state ? state->_actions.data() : nullptr;
    _liveActionCount = state ? state->_actions.size() : 0;
}

void Fsm::EnterState(FsmState* state) {
    SetActiveState(state);
    state->_finishedRaised = false;
    const uint64_t serial = ++_entrySerial;
    // Every action starts the entry neither entered nor finished: all unfinished, none with a
    // hook to run yet.
    for (auto& a : state->_actions) {
        a->_entered = false;
        a->_finished = false;
        a->_entry = serial;
    }
    // Set outright because the loop above wrote the fields without SetFlags. Three actions give 3
    // unfinished and no callable hooks; each SetFlags below then adds its action's hooks.
    _live = {static_cast<int>(state->_actions.size()), {0, 0, 0}};
    for (size_t i = 0; i < state->_actions.size(); ++i) {
        FsmStateAction* a = state->_actions[i].get();
        // Marked as entered before the hook runs: if OnEnter leaves the state, ExitActiveState
        // still gives this action its OnExit.
        a->SetFlags(true, a->_finished, a->_withoutHooks);
        CallHook(*a, [](FsmStateAction& x) { x.OnEnter(); });
        // An event sent from this hook left the state (or the machine ended): later actions of
        // the state are not entered.
        if (serial != _entrySerial || !Active()) return;
    }
    // A state without actions, or whose actions all finished in OnEnter, raises the finished event
    // at once.
    CheckFinished();
}

void Fsm::ExitActiveState() {
    FsmState* s = _activeState;
    if (!s) return;
    // While this is set Event() refuses everything, so an exit hook cannot begin a second
    // transition out of a state that is being left.
    _exiting = true;
    for (size_t i = 0; i < s->_actions.size(); ++i) {
        FsmStateAction* a = s->_actions[i].get();
        // Actions not reached on entry, because an earlier one left the state, get no OnExit.
        if (!a->_entered) continue;
        a->SetFlags(false, a->_finished, a->_withoutHooks);
        a->OnExit();
    }
    _exiting = false;
    DropDelayedEvents(s);
    SetActiveState(nullptr);
    _live = {};
    // Tells loops still running further up the stack that their state is gone, even when the same
    // state is entered again.
    ++_entrySerial;
}

bool Fsm::TakeTransition(FsmState* target, FsmEvent* event) {
    // The count starts afresh only at an outermost send. Two empty states whose finished events
    // lead to each other make 1000 transitions; the 1001st is refused, logged once, and the
    // machine stays where it is.
    if (++_transitionsThisSend > kMaxTransitionsPerSend) {
        if (!_loopReported) {
            _loopReported = true;
            Log::Error("Machine " + LogContextName() + ": more than " + std::to_string(kMaxTransitionsPerSend) +
                           " transitions within one event (endless loop?); stopped at event \"" + event->Name() +
                           "\" in state \"" + ActiveStateName() + "\"",
                       this);
        }
        return false;
    }
    // A transition to the active state itself also takes this path, so its actions are exited and
    // entered again.
    ExitActiveState();
    EnterState(target);
    return true;
}

bool Fsm::Event(FsmEvent* event) {
    if (!event || _exiting) return false;
    // A machine whose component is live but has not had its first start yet (the send came
    // earlier in the frame than the start hook) starts now, so the event is not lost.
    if (!_everStarted && _component && _component->HasAwoken() && _component->IsActiveAndEnabled()) Start();
    if (!Active() || !_activeState) return false;

    ++_sendDepth;
    if (_sendDepth == 1) {
        _transitionsThisSend = 0;
        _loopReported = false;
    }
    bool handled = false;
    FsmState* state = _activeState;
    const uint64_t serial = _entrySerial;
    // Actions are asked in list order, finished ones included; the first to return true consumes
    // the event, and no transition is looked up.
    for (size_t i = 0; i < state->_actions.size(); ++i) {
        FsmStateAction* a = state->_actions[i].get();
        if (!a->_entered) continue;
        if (CallHook(*a, [event](FsmStateAction& x) { return x.OnEvent(*event); })) {
            handled = true;
            break;
        }
        if (serial != _entrySerial || !Active()) {
            handled = true; // the action's reaction moved the machine on
            break;
        }
    }
    if (!handled && serial == _entrySerial && Active() && _activeState == state) {
        const FsmTransition* t = state->FindTransition(event);
        if (!t) {
            // Global transitions are searched only when the state has none for this event, so a
            // state can override them.
            for (auto& g : _globalTransitions)
                if (g.Event() == event) {
                    t = &g;
                    break;
                }
        }
        if (t) handled = TakeTransition(t->Target(), event);
    }
    --_sendDepth;
    return handled;
}

bool Fsm::SendEvent(const std::string& eventName) {
    // Find does not create events: a name that was never registered gives false.
    FsmEvent* e = FsmEvent::Find(eventName);
    return e ? Event(e) : false;
}

std::shared_ptr<FsmDelayedEvent> Fsm::SendDelayedEvent(FsmEvent* event, float seconds, const FsmState* scope) {
    auto d = std::make_shared<FsmDelayedEvent>();
    d->_event = event;
    d->_remaining = seconds;
    d->_scope = scope;
    // The caller gets a handle even when nothing is scheduled; it then reports WasCancelled() from
    // the start.
    if (!event || !Active()) {
        d->_cancelled = true;
        return d;
    }
    // Nothing is sent here, so even a delay of 0 seconds waits for a tick.
    _delayed.push_back(d);
    return d;
}

void Fsm::SendToTarget(Fsm& from, const FsmEventTarget& target, const std::string& eventName) {
    using T = FsmEventTarget::Target;
    if (target.IsNone()) return;
    switch (target.target) {
    case T::Self:
        from.SendEvent(eventName);
        return;
    case T::Host:
        if (from._host) {
            auto it = from._hostEventMapping.find(eventName);
            // A name without a mapping reaches the host unchanged.
            from._host->SendEvent(it == from._hostEventMapping.end() ? eventName : it->second);
        }
        return;
    case T::Machine: {
        SceneObject* o = target.gameObject.Resolve(from.Owner());
        if (!o) return;
        StateMachineComponent* c = StateMachineComponent::Find(*o, target.fsmName.Value());
        if (c && c->Machine()) c->Machine()->SendEvent(eventName);
        return;
    }
    case T::Object: {
        SceneObject* o = target.gameObject.Resolve(from.Owner());
        if (!o) return;
        for (auto* c : o->GetComponents<StateMachineComponent>()) {
            if (!c->Machine() || (target.excludeSelf && c->Machine() == &from)) continue;
            c->Machine()->SendEvent(eventName);
        }
        return;
    }
    case T::Broadcast: {
        Runtime* rt = Runtime::Current();
        if (!rt) return;
        // References are gathered first and looked up again just before each send, since reactions
        // to earlier sends can remove components.
        std::vector<Ref<StateMachineComponent>> all;
        for (auto* c : rt->FindObjectsOfType<StateMachineComponent>()) all.emplace_back(c);
        for (auto& r : all) {
            StateMachineComponent* c = r.Get();
            if (!c || !c->Machine() || (target.excludeSelf && c->Machine() == &from)) continue;
            c->Machine()->SendEvent(eventName);
        }
        return;
    }
    }
}

void Fsm::CheckFinished() {
    FsmState* s = _activeState;
    if (_live.unfinished > 0 || !s || s->_finishedRaised || !Active()) return;
    // Set before the send, because the event can lead back here. It is cleared on entry, so a
    // state with no transition for the event raises it once per entry.
    s->_finishedRaised = true;
    Event(FsmEvent::Finished());
}

void Fsm::TickDelayedEvents() {
    const double dt = Time::DeltaTime();
    auto due = _delayed; // sending may schedule more; those wait for the next frame
    for (auto& d : due) {
        // An event sent earlier in this loop may have left the state and cancelled this one.
        if (d->_sent || d->_cancelled) continue;
        d->_remaining -= dt;
        // The margin absorbs rounding: 0.3 s held as a float leaves about 1e-8 after three ticks
        // of 0.1 s, and without it the event would wait for a fourth.
        if (d->_remaining > 1e-6) continue;
        // Marked first, so that the state change the event causes does not cancel it.
        d->_sent = true;
        Event(d->_event);
        if (!Active()) break;
    }
    std::erase_if(_delayed, [](const std::shared_ptr<FsmDelayedEvent>& d) { return d->_sent || d->_cancelled; });
}

// A null scope drops everything pending; otherwise only events tied to that state go, and those
// scheduled without a scope survive the change. Handles kept by callers then report
// WasCancelled().
void Fsm::DropDelayedEvents(const FsmState* scope) {
    for (auto& d : _delayed)
        if (!d->_sent && (scope == nullptr || d->_scope == scope)) d->_cancelled = true;
    std::erase_if(_delayed, [](const std::shared_ptr<FsmDelayedEvent>& d) { return d->_sent || d->_cancelled; });
}

template <class Hook>
void Fsm::ForActive(Hook hook, bool unfinishedOnly, uint8_t skipWithout) {
    FsmState* s = _activeState;
    if (!s || !Active()) return;
    // No action of the state has this hook to run: the walk would call nothing.
    if (skipWithout != 0 && unfinishedOnly && _live.CallableFor(skipWithout) == 0) return;
    const uint64_t serial = _entrySerial;
    // A hook that adds an action to the state moves the list: read it afresh each step.
    for (size_t i = 0; i < _liveActionCount; ++i) {
        FsmStateAction* a = _liveActions[i].get();
        // Update hooks skip finished actions, while the trigger and collision calls pass false for
        // unfinishedOnly and still reach them.
        if (!a->_entered || (unfinishedOnly && a->_finished) || (a->_withoutHooks & skipWithout)) continue;
        CallHook(*a, hook);
        if (serial != _entrySerial || !Active()) return;
    }
}

void Fsm::RunFixedUpdate() {
    ForActive([](FsmStateAction& a) { a.OnFixedUpdate(); }, true, FsmStateAction::kNoFixedUpdate);
    CheckFinished();
}

void Fsm::Update() {
    if (!Active()) return;
    // Delayed events go first, so a state entered through one already gets its OnUpdate in this
    // frame.
    if (!_delayed.empty()) TickDelayedEvents();
    ForActive([](FsmStateAction& a) { a.OnUpdate(); }, true, FsmStateAction::kNoUpdate);
    // Also catches actions that finished from a callback since the last frame.
    CheckFinished();
}

void Fsm::RunLateUpdate() {
    ForActive([](FsmStateAction& a) { a.OnLateUpdate(); }, true, FsmStateAction::kNoLateUpdate);
    CheckFinished();
}

// These callbacks do not call CheckFinished, so a state whose last action finishes in one is
// noticed at the next update of any kind.
void Fsm::TriggerEnter(SceneObject* o) { ForActive([o](FsmStateAction& a) { a.OnTriggerEnter(o); }, false); }
void Fsm::TriggerStay(SceneObject* o) { ForActive([o](FsmStateAction& a) { a.OnTriggerStay(o); }, false); }
void Fsm::TriggerExit(SceneObject* o) { ForActive([o](FsmStateAction& a) { a.OnTriggerExit(o); }, false); }
void Fsm::CollisionEnter(SceneObject* o) { ForActive([o](FsmStateAction& a) { a.OnCollisionEnter(o); }, false); }
void Fsm::CollisionStay(SceneObject* o) { ForActive([o](FsmStateAction& a) { a.OnCollisionStay(o); }, false); }
void Fsm::CollisionExit(SceneObject* o) { ForActive([o](FsmStateAction& a) { a.OnCollisionExit(o); }, false); }
void Fsm::ControllerHit(SceneObject* o) { ForActive([o](FsmStateAction& a) { a.OnControllerHit(o); }, false); }

Fsm* Fsm::CreateSubFsm(const Json& definition, const std::string& source) {
    auto sub = std::make_unique<Fsm>();
    FieldContext ctx;
    ctx.where = source;
    sub->Load(definition, ctx);
    // Load's result is not used: a definition with errors still gives a machine as long as one
    // state was built.
    if (sub->_states.empty()) return nullptr;
    // Binding wakes the new machine's actions but does not start it; that is left to the caller.
    // This machine owns it.
    sub->Bind(_component, this);
    _subFsms.push_back(std::move(sub));
    return _subFsms.back().get();
}

// ---- action services ----

SceneObject* FsmStateAction::Owner() const { return _fsm ? _fsm->Owner() : nullptr; }
StateMachineComponent* FsmStateAction::MachineComponent() const { return _fsm ? _fsm->Component() : nullptr; }

void FsmStateAction::SendNow(FsmEvent& event) { _fsm->Event(&event); }

void FsmStateAction::SendEvent(const std::string& eventName) {
    if (_fsm && !eventName.empty()) _fsm->SendEvent(eventName);
}

void FsmStateAction::SendEventTo(const FsmEventTarget& target, const std::string& eventName) {
    if (_fsm && !eventName.empty()) Fsm::SendToTarget(*_fsm, target, eventName);
}

void FsmStateAction::SendEventTo(const FsmEventTarget& target, FsmEvent* event) {
    // Goes by name, so that a host mapping can rename the event.
    if (event) SendEventTo(target, event->Name());
}

std::shared_ptr<FsmDelayedEvent> FsmStateAction::SendDelayedEvent(FsmEvent* event, float seconds) {
    // Without a machine the handle is neither sent nor cancelled, and stays so.
    if (!_fsm) return std::make_shared<FsmDelayedEvent>();
    // Tied to the action's state: leaving that state cancels the event.
    return _fsm->SendDelayedEvent(event, seconds, _state);
}

RoutineHandle FsmStateAction::StartCoroutine(Routine routine) {
    StateMachineComponent* c = MachineComponent();
    if (!c) return RoutineHandle{};
    return c->StartCoroutine(std::move(routine));
}

bool FsmStateAction::IsApplicationPlaying() { return Runtime::Current() != nullptr; }

} // namespace Platform

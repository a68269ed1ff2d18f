/*
 * Implements the stock actions as small steps driven by OnEnter and OnUpdate. Most do their work
 * once on entry and finish, or with everyFrame stay unfinished and repeat it on each update.
 * Delayed sends come in two forms: the random event actions keep a handle to a delayed event and
 * finish once it went, while SendEvent and Wait add up frame time themselves. Fields hold the
 * configuration, and private members carry what must last between updates or entries.
 */
#include "platform/fsm/StockActions.h"

#include <cmath>
#include <cstdlib>

#include "platform/fsm/Fsm.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/object/SceneObject.h"
#include "platform/system/Random.h"
#include "platform/time/Time.h"

namespace Platform::Actions {
namespace {
bool AllTrue(const std::vector<FsmBool>& list) {
    for (auto& b : list)
        if (!b.Value()) return false;
    return true;
}
bool AnyTrue(const std::vector<FsmBool>& list) {
    for (auto& b : list)
        if (b.Value()) return true;
    return false;
}
// Stores the outcome first (the event may leave the state at once), then sends its event.
// Script integers wrap in two's complement, as the original runtime's do; computed on unsigned
// values, where wrapping is defined.
int WrappingAdd(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }

// Either event may be null and is handed on as it is; BoolListTest uses this for its false
// outcome.
void StoreAndSend(FsmStateAction& action, bool result, FsmBool& store, FsmEvent* onTrue, FsmEvent* onFalse) {
    store.SetValue(result);
    action.SendEvent(result ? onTrue : onFalse);
}
// Delays shorter than this are sent at once.
constexpr float kImmediate = 0.001f;
// Sends and finishes now, or keeps the delayed send in `delayed` (the action finishes once it went).
void SendNowOrAfter(FsmStateAction& action, FsmEvent* event, float delay, std::shared_ptr<FsmDelayedEvent>& delayed) {
    // A delay of exactly 0.001 is still scheduled; only smaller ones, zero and negative included,
    // are sent here.
    if (delay >= kImmediate) {
        delayed = action.SendDelayedEvent(event, delay);
        return;
    }
    action.SendEvent(event);
    action.Finish();
}
void FinishOnceSent(FsmStateAction& action, const std::shared_ptr<FsmDelayedEvent>& delayed) {
    // The handle is null when nothing was scheduled, and then this does nothing.
    if (delayed && delayed->WasSent()) action.Finish();
}
} // namespace

// ---- BoolAllTrue / CheckAllTrue / CheckAnyTrue ----

void BoolListTest::OnReset() {
    boolVariables.clear();
    sendEvent = nullptr;
    storeResult.SetNone();
    everyFrame = false;
}

void BoolListTest::Check() { StoreAndSend(*this, Test(), storeResult, sendEvent, nullptr); }

void BoolListTest::OnEnter() {
    Check();
    // With everyFrame the action does not finish itself, so the test goes on in OnUpdate.
    if (!everyFrame) Finish();
}

void BoolListTest::OnUpdate() { Check(); }

bool BoolAllTrue::Test() const { return AllTrue(boolVariables); }
bool CheckAnyTrue::Test() const { return AnyTrue(boolVariables); }

// ---- CheckBool ----

void CheckBool::OnReset() {
    boolVariable.SetNone();
    isTrue = isFalse = nullptr;
    everyFrame = false;
}

void CheckBool::Check() { SendEvent(boolVariable.Value() ? isTrue : isFalse); }

void CheckBool::OnEnter() {
    Check();
    if (!everyFrame) Finish();
}

void CheckBool::OnUpdate() { Check(); }

// ---- FinishFSM ----

void FinishFSM::OnEnter() {
    // The action is marked finished before the machine that runs it is ended.
    Finish();
    Machine().FinishMachine();
}

// ---- RandomEvent ----

void RandomEvent::OnReset() {
    delay = 0.0f;
    noRepeat = false;
}

void RandomEvent::OnEnter() {
    // Forgets the handle of an earlier entry, so OnUpdate cannot mistake that old send for this
    // one's.
    _delayed.reset();
    const auto& transitions = State().Transitions();
    const int count = static_cast<int>(transitions.size());
    // A state without transitions has nothing to draw from, so the action finishes without an
    // event.
    if (count == 0) {
        Finish();
        return;
    }
    // With three transitions and a previous index of 1, noRepeat draws until 0 or 2 comes up. The
    // count > 1 test keeps a single transition from looping forever, and the initial _lastIndex of
    // -1 matches no draw, so the first one is free.
    int index = Random::Range(0, count);
    while (noRepeat.Value() && count > 1 && index == _lastIndex) index = Random::Range(0, count);
    _lastIndex = index;
    SendNowOrAfter(*this, transitions[static_cast<size_t>(index)].Event(), delay.Value(), _delayed);
}

void RandomEvent::OnUpdate() { FinishOnceSent(*this, _delayed); }

// ---- RandomInt ----

void RandomInt::OnReset() {
    min = 0;
    max = 100;
    storeResult.SetNone();
    inclusiveMax = false;
    noRepeat = false;
}

void RandomInt::OnEnter() {
    const int lo = min.Value();
    // `hi` is exclusive: min 1 and max 6 with inclusiveMax give hi = 7, so 6 can be drawn.
    const int hi = inclusiveMax ? WrappingAdd(max.Value(), 1) : max.Value();
    // The range check below widens to long long because hi - lo can exceed int: from -2147483648
    // to 2147483647 the difference is 4294967295. A range such as 4 to 5 holds one value, and
    // redrawing there would never end.
    int value = Random::Range(lo, hi);
    // Only a range of more than one value can avoid a repeat.
    if (noRepeat.Value() && _hasLast && std::abs(static_cast<long long>(hi) - lo) > 1) {
        while (value == _last) value = Random::Range(lo, hi);
    }
    // Remembered even while noRepeat is off, so turning it on later compares with the latest
    // value.
    _last = value;
    _hasLast = true;
    storeResult.SetValue(value);
    Finish();
}

// ---- SendRandomEvent ----

void SendRandomEvent::OnReset() {
    events.clear();
    weights.clear();
    delay = 0.0f;
}

// Walks the running sum until it passes the draw. Weights 1, 0, 3 total 4: a draw of 0.5 picks
// index 0, while 2.5 passes the first sum of 1, skips the zero and picks index 2 at sum 4.
int SendRandomEvent::WeightedIndex(const std::vector<FsmFloat>& weights, size_t count) {
    // Entries beyond the shorter list take no part: an event without a weight is never picked, and
    // surplus weights are ignored.
    count = std::min(count, weights.size());
    float total = 0;
    // Negative weights count as zero. The second loop must skip the same entries, or its sum would
    // not match the total.
    for (size_t i = 0; i < count; ++i)
        if (weights[i].Value() > 0) total += weights[i].Value();
    if (total <= 0) return -1;
    const float draw = Random::Range(0.0f, total);
    float sum = 0;
    int lastPositive = -1;
    for (size_t i = 0; i < count; ++i) {
        if (weights[i].Value() <= 0) continue;
        lastPositive = static_cast<int>(i);
        sum += weights[i].Value();
        if (draw < sum) return lastPositive;
    }
    return lastPositive; // the draw hit the top end exactly
}

void SendRandomEvent::OnEnter() {
    _delayed.reset();
    // An empty event list gives -1 as well, so both cases finish below without sending.
    const int index = events.empty() ? -1 : WeightedIndex(weights, events.size());
    if (index < 0) {
        Finish();
        return;
    }
    SendNowOrAfter(*this, events[static_cast<size_t>(index)], delay.Value(), _delayed);
}

void SendRandomEvent::OnUpdate() { FinishOnceSent(*this, _delayed); }

// ---- SetBool ----

void SetBool::OnReset() {
    gameObject = FsmOwnerDefault{};
    fsmName.SetNone();
    variableName.SetNone();
    setValue.SetNone();
    everyFrame = false;
}

void SetBool::DoSet() {
    SceneObject* o = gameObject.Resolve(Owner());
    if (!o) return;
    // An empty fsmName takes the object's first machine, while a wrong name finds none and is
    // logged. An object that does not resolve is passed over silently.
    StateMachineComponent* c = StateMachineComponent::Find(*o, fsmName.Value());
    if (!c || !c->Machine()) {
        Log::Error("SetBool: no machine \"" + fsmName.Value() + "\" on " + o->FullPath(), MachinePtr());
        return;
    }
    FsmVarBool* v = c->Machine()->Variables().FindBool(variableName.Value());
    if (!v) {
        Log::Error("SetBool: machine " + c->MachineName() + " has no bool variable \"" + variableName.Value() + "\"", MachinePtr());
        return;
    }
    v->Value = setValue.Value();
}

void SetBool::OnEnter() {
    DoSet();
    if (!everyFrame) Finish();
}

void SetBool::OnUpdate() { DoSet(); }

// ---- plain value actions ----

void IntAdd::OnEnter() {
    // Adding 1 to 2147483647 stores -2147483648 instead of overflowing a signed int.
    variable.SetValue(WrappingAdd(variable.Value(), add.Value()));
    if (!everyFrame) Finish();
}
void IntAdd::OnUpdate() { variable.SetValue(WrappingAdd(variable.Value(), add.Value())); }

// With perSecond, an `add` of 3 over a frame of 0.5 seconds adds 1.5. Without everyFrame that is
// one frame's share, added once.
void FloatAdd::DoAdd() { variable.SetValue(variable.Value() + (perSecond ? add.Value() * Time::DeltaTime() : add.Value())); }
void FloatAdd::OnEnter() {
    DoAdd();
    if (!everyFrame) Finish();
}
void FloatAdd::OnUpdate() { DoAdd(); }

void IntCompare::OnEnter() {
    OnUpdate();
    if (!everyFrame) Finish();
}
void IntCompare::OnUpdate() {
    const int a = integer1.Value(), b = integer2.Value();
    SendEvent(a == b ? equal : (a < b ? lessThan : greaterThan));
}

void FloatCompare::OnEnter() {
    OnUpdate();
    if (!everyFrame) Finish();
}
void FloatCompare::OnUpdate() {
    const float a = float1.Value(), b = float2.Value();
    // The bound is inclusive: 1.0 and 1.25 with a tolerance of 0.25 count as equal. Ordering is
    // tested only outside it.
    if (std::fabs(a - b) <= tolerance.Value()) {
        SendEvent(equal);
    } else {
        SendEvent(a < b ? lessThan : greaterThan);
    }
}

void StringCompare::Check() {
    StoreAndSend(*this, stringVariable.Value() == compareTo.Value(), storeResult, equalEvent, notEqualEvent);
}
void StringCompare::OnEnter() {
    Check();
    if (!everyFrame) Finish();
}
void StringCompare::OnUpdate() { Check(); }

void SendEvent::OnEnter() {
    // The same action object can be entered again, so the time of an earlier entry must not carry
    // over.
    _elapsed = 0;
    if (delay.Value() < kImmediate) {
        SendEventTo(eventTarget, sendEvent);
        Finish();
    }
}

void SendEvent::OnUpdate() {
    _elapsed += Time::DeltaTime();
    // The small margin absorbs rounding in the summed frame times: 0.9999995 seconds already
    // satisfies a delay of 1, rather than costing another frame.
    if (_elapsed + 1e-6 < delay.Value()) return;
    SendEventTo(eventTarget, sendEvent);
    Finish();
}

void Wait::OnEnter() {
    _elapsed = 0;
    // Unlike SendEvent there is no short-delay threshold: a time of 0.0005 still waits for an
    // update.
    if (time.Value() <= 0) {
        Finish();
        FsmStateAction::SendEvent(finishEvent);
    }
}

void Wait::OnUpdate() {
    _elapsed += realTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (_elapsed + 1e-6 < time.Value()) return;
    Finish();
    FsmStateAction::SendEvent(finishEvent);
}

// OnEnter is not overridden here, so the send is left to the first update.
void NextFrameEvent::OnUpdate() {
    Finish();
    FsmStateAction::SendEvent(sendEvent);
}

} // namespace Platform::Actions

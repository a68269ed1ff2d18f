#pragma once
// The stock actions every machine can use. Event-sending actions send, then finish; the waiting
// ones (Wait, NextFrameEvent) finish, then send. Random draws come from the one global generator.
// A program that names a stock action under its own type name derives it, registers the subclass
// and takes the stock field table with TypeRegistry::AppendFields(its name, the stock name).

#include <memory>
#include <vector>

#include "platform/fsm/FsmStateAction.h"

namespace Platform {
class FsmDelayedEvent;
}

namespace Platform::Actions {

// A test over a list of bools: stores the outcome and sends `sendEvent` when it holds.
class BoolListTest : public FsmStateAction {
public:
    std::vector<FsmBool> boolVariables;
    FsmEvent* sendEvent = nullptr;
    FsmBool storeResult;
    bool everyFrame = false;

    void OnReset() override;
    void OnEnter() override;
    void OnUpdate() override;

protected:
    virtual bool Test() const = 0;

private:
    void Check();
};

// Every listed bool is true (an empty list counts as true).
class BoolAllTrue : public BoolListTest {
    PLATFORM_TYPE_NAME("Platform.Actions.BoolAllTrue")
protected:
    bool Test() const override;
};

// The same all-true test under a second name.
class CheckAllTrue : public BoolAllTrue {
    PLATFORM_TYPE_NAME("Platform.Actions.CheckAllTrue")
};

// Any listed bool is true (an empty list counts as false).
class CheckAnyTrue : public BoolListTest {
    PLATFORM_TYPE_NAME("Platform.Actions.CheckAnyTrue")
protected:
    bool Test() const override;
};

class CheckBool : public FsmStateAction {
    PLATFORM_TYPE_NAME("Platform.Actions.CheckBool")
public:
    FsmBool boolVariable;
    FsmEvent* isTrue = nullptr;
    FsmEvent* isFalse = nullptr;
    bool everyFrame = false;

    void OnReset() override;
    void OnEnter() override;
    void OnUpdate() override;

private:
    void Check();
};

// Ends the whole machine.
class FinishFSM : public FsmStateAction {
    PLATFORM_TYPE_NAME("Platform.Actions.FinishFSM")
public:
    void OnEnter() override;
};

// Sends one of the state's transition events at random, at once or after `delay` seconds.
class RandomEvent : public FsmStateAction {
    PLATFORM_TYPE_NAME("Platform.Actions.RandomEvent")
public:
    FsmFloat delay = 0.0f;
    // Draws again while the draw repeats the previous one (with more than one transition).
    FsmBool noRepeat = false;

    void OnReset() override;
    void OnEnter() override;
    void OnUpdate() override;

private:
    std::shared_ptr<FsmDelayedEvent> _delayed;
    int _lastIndex = -1;
};

// Stores a random integer in [min, max) or, with inclusiveMax, [min, max].
class RandomInt : public FsmStateAction {
    PLATFORM_TYPE_NAME("Platform.Actions.RandomInt")
public:
    FsmInt min = 0;
    FsmInt max = 100;
    FsmInt storeResult;
    bool inclusiveMax = false;
    FsmBool noRepeat = false;

    void OnReset() override;
    void OnEnter() override;

private:
    int _last = 0;
    bool _hasLast = false;
};

// Sends one of `events`, chosen by `weights` (one float draw), at once or after `delay` seconds.
class SendRandomEvent : public FsmStateAction {
    PLATFORM_TYPE_NAME("Platform.Actions.SendRandomEvent")
public:
    std::vector<FsmEvent*> events;
    std::vector<FsmFloat> weights;
    FsmFloat delay = 0.0f;

    void OnReset() override;
    void OnEnter() override;
    void OnUpdate() override;

    // The weighted pick over the first min(events, weights) entries; -1 (no draw) when the
    // weights sum to 0 or less.
    static int WeightedIndex(const std::vector<FsmFloat>& weights, size_t count);

private:
    std::shared_ptr<FsmDelayedEvent> _delayed;
};

// Sets a bool variable of a machine found by object and machine name.
class SetBool : public FsmStateAction {
    PLATFORM_TYPE_NAME("Platform.Actions.SetBool")
public:
    FsmOwnerDefault gameObject;
    FsmString fsmName;
    FsmString variableName;
    FsmBool setValue;
    bool everyFrame = false;

    void OnReset() override;
    void OnEnter() override;
    void OnUpdate() override;

private:
    void DoSet();
};

// ---- plain value actions ----

template <class F>
class SetValueAction : public FsmStateAction {
public:
    F variable;
    F value;
    bool everyFrame = false;
    void OnEnter() override {
        variable.SetValue(value.Value());
        if (!everyFrame) Finish();
    }
    void OnUpdate() override { variable.SetValue(value.Value()); }
};

class SetIntValue : public SetValueAction<FsmInt> {
    PLATFORM_TYPE_NAME("Platform.Actions.SetIntValue")
};
class SetFloatValue : public SetValueAction<FsmFloat> {
    PLATFORM_TYPE_NAME("Platform.Actions.SetFloatValue")
};
class SetBoolValue : public SetValueAction<FsmBool> {
    PLATFORM_TYPE_NAME("Platform.Actions.SetBoolValue")
};
class SetStringValue : public SetValueAction<FsmString> {
    PLATFORM_TYPE_NAME("Platform.Actions.SetStringValue")
};

class IntAdd : public FsmStateAction {
    PLATFORM_TYPE_NAME("Platform.Actions.IntAdd")
public:
    FsmInt variable;
    FsmInt add;
    bool everyFrame = false;
    void OnEnter() override;
    void OnUpdate() override;
};

// Adds `add` (times the frame time with perSecond).
class FloatAdd : public FsmStateAction {
    PLATFORM_TYPE_NAME("Platform.Actions.FloatAdd")
public:
    FsmFloat variable;
    FsmFloat add;
    bool perSecond = false;
    bool everyFrame = false;
    void OnEnter() override;
    void OnUpdate() override;

private:
    void DoAdd();
};

class IntCompare : public FsmStateAction {
    PLATFORM_TYPE_NAME("Platform.Actions.IntCompare")
public:
    FsmInt integer1;
    FsmInt integer2;
    FsmEvent* equal = nullptr;
    FsmEvent* lessThan = nullptr;
    FsmEvent* greaterThan = nullptr;
    bool everyFrame = false;
    void OnEnter() override;
    void OnUpdate() override;
};

// Equal within `tolerance`.
class FloatCompare : public FsmStateAction {
    PLATFORM_TYPE_NAME("Platform.Actions.FloatCompare")
public:
    FsmFloat float1;
    FsmFloat float2;
    FsmFloat tolerance = 0.0f;
    FsmEvent* equal = nullptr;
    FsmEvent* lessThan = nullptr;
    FsmEvent* greaterThan = nullptr;
    bool everyFrame = false;
    void OnEnter() override;
    void OnUpdate() override;
};

class StringCompare : public FsmStateAction {
    PLATFORM_TYPE_NAME("Platform.Actions.StringCompare")
public:
    FsmString stringVariable;
    FsmString compareTo;
    FsmEvent* equalEvent = nullptr;
    FsmEvent* notEqualEvent = nullptr;
    FsmBool storeResult;
    bool everyFrame = false;
    void OnEnter() override;
    void OnUpdate() override;

private:
    void Check();
};

// Sends `sendEvent` to `eventTarget`, at once or after `delay` seconds of game time in this state.
class SendEvent : public FsmStateAction {
    PLATFORM_TYPE_NAME("Platform.Actions.SendEvent")
public:
    FsmEventTarget eventTarget = FsmEventTarget::ToSelf();
    FsmEvent* sendEvent = nullptr;
    FsmFloat delay = 0.0f;
    void OnEnter() override;
    void OnUpdate() override;

private:
    double _elapsed = 0;
};

// Finishes after `time` seconds (game time, or real time), then sends `finishEvent`.
class Wait : public FsmStateAction {
    PLATFORM_TYPE_NAME("Platform.Actions.Wait")
public:
    FsmFloat time = 1.0f;
    FsmEvent* finishEvent = nullptr;
    bool realTime = false;
    void OnEnter() override;
    void OnUpdate() override;

private:
    double _elapsed = 0;
};

// On the frame after the state was entered: finishes, then sends `sendEvent`.
class NextFrameEvent : public FsmStateAction {
    PLATFORM_TYPE_NAME("Platform.Actions.NextFrameEvent")
public:
    FsmEvent* sendEvent = nullptr;
    void OnUpdate() override;
};

} // namespace Platform::Actions

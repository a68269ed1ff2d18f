#pragma once
// The stock actions every machine can use. Event-sending actions send, then finish; the waiting
// ones (Wait, NextFrameEvent) finish, then send. Random draws come from the one global generator.
// A program that names a stock action under its own type name derives it and registers the
// subclass, which is configured with the stock fields unless it declares fields of its own.

#include <memory>
#include <vector>

#include "platform/fsm/FsmStateAction.h"
#include "platform/object/RefCodec.h"

namespace Platform {
class FsmDelayedEvent;
}

namespace Platform::Actions {

// A test over a list of bools: stores the outcome and sends `sendEvent` when it holds.
class BoolListTest : public FsmStateAction {
public:
    static auto Fields() {
        return std::make_tuple(Field("boolVariables", &BoolListTest::boolVariables), Field("sendEvent", &BoolListTest::sendEvent),
                               Field("storeResult", &BoolListTest::storeResult), Field("everyFrame", &BoolListTest::everyFrame));
    }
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
    static auto Fields() {
        return std::make_tuple(Field("boolVariable", &CheckBool::boolVariable), Field("isTrue", &CheckBool::isTrue),
                               Field("isFalse", &CheckBool::isFalse), Field("everyFrame", &CheckBool::everyFrame));
    }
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
    static auto Fields() {
        return std::make_tuple(Field("delay", &RandomEvent::delay), Field("noRepeat", &RandomEvent::noRepeat));
    }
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
    static auto Fields() {
        return std::make_tuple(Field("min", &RandomInt::min), Field("max", &RandomInt::max), Field("storeResult", &RandomInt::storeResult),
                               Field("inclusiveMax", &RandomInt::inclusiveMax), Field("noRepeat", &RandomInt::noRepeat));
    }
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
    static auto Fields() {
        return std::make_tuple(Field("events", &SendRandomEvent::events), Field("weights", &SendRandomEvent::weights),
                               Field("delay", &SendRandomEvent::delay));
    }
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
    static auto Fields() {
        return std::make_tuple(Field("gameObject", &SetBool::gameObject), Field("fsmName", &SetBool::fsmName),
                               Field("variableName", &SetBool::variableName), Field("setValue", &SetBool::setValue),
                               Field("everyFrame", &SetBool::everyFrame));
    }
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
public:
    static auto Fields() {
        return std::make_tuple(Field("intVariable", &SetIntValue::variable), Field("intValue", &SetIntValue::value),
                               Field("everyFrame", &SetIntValue::everyFrame));
    }
};
class SetFloatValue : public SetValueAction<FsmFloat> {
    PLATFORM_TYPE_NAME("Platform.Actions.SetFloatValue")
public:
    static auto Fields() {
        return std::make_tuple(Field("floatVariable", &SetFloatValue::variable), Field("floatValue", &SetFloatValue::value),
                               Field("everyFrame", &SetFloatValue::everyFrame));
    }
};
class SetBoolValue : public SetValueAction<FsmBool> {
    PLATFORM_TYPE_NAME("Platform.Actions.SetBoolValue")
public:
    static auto Fields() {
        return std::make_tuple(Field("boolVariable", &SetBoolValue::variable), Field("boolValue", &SetBoolValue::value),
                               Field("everyFrame", &SetBoolValue::everyFrame));
    }
};
class SetStringValue : public SetValueAction<FsmString> {
    PLATFORM_TYPE_NAME("Platform.Actions.SetStringValue")
public:
    static auto Fields() {
        return std::make_tuple(Field("stringVariable", &SetStringValue::variable), Field("stringValue", &SetStringValue::value),
                               Field("everyFrame", &SetStringValue::everyFrame));
    }
};

class IntAdd : public FsmStateAction {
    PLATFORM_TYPE_NAME("Platform.Actions.IntAdd")
public:
    static auto Fields() {
        return std::make_tuple(Field("intVariable", &IntAdd::variable), Field("add", &IntAdd::add), Field("everyFrame", &IntAdd::everyFrame));
    }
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
    static auto Fields() {
        return std::make_tuple(Field("floatVariable", &FloatAdd::variable), Field("add", &FloatAdd::add),
                               Field("perSecond", &FloatAdd::perSecond), Field("everyFrame", &FloatAdd::everyFrame));
    }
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
    static auto Fields() {
        return std::make_tuple(Field("integer1", &IntCompare::integer1), Field("integer2", &IntCompare::integer2),
                               Field("equal", &IntCompare::equal), Field("lessThan", &IntCompare::lessThan),
                               Field("greaterThan", &IntCompare::greaterThan), Field("everyFrame", &IntCompare::everyFrame));
    }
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
    static auto Fields() {
        return std::make_tuple(Field("float1", &FloatCompare::float1), Field("float2", &FloatCompare::float2),
                               Field("tolerance", &FloatCompare::tolerance), Field("equal", &FloatCompare::equal),
                               Field("lessThan", &FloatCompare::lessThan), Field("greaterThan", &FloatCompare::greaterThan),
                               Field("everyFrame", &FloatCompare::everyFrame));
    }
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
    static auto Fields() {
        return std::make_tuple(Field("stringVariable", &StringCompare::stringVariable), Field("compareTo", &StringCompare::compareTo),
                               Field("equalEvent", &StringCompare::equalEvent), Field("notEqualEvent", &StringCompare::notEqualEvent),
                               Field("storeResult", &StringCompare::storeResult), Field("everyFrame", &StringCompare::everyFrame));
    }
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
    static auto Fields() {
        return std::make_tuple(Field("eventTarget", &SendEvent::eventTarget), Field("sendEvent", &SendEvent::sendEvent),
                               Field("delay", &SendEvent::delay));
    }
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
    static auto Fields() {
        return std::make_tuple(Field("time", &Wait::time), Field("finishEvent", &Wait::finishEvent), Field("realTime", &Wait::realTime));
    }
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
    static auto Fields() {
        return std::make_tuple(Field("sendEvent", &NextFrameEvent::sendEvent));
    }
    FsmEvent* sendEvent = nullptr;
    void OnUpdate() override;
};

} // namespace Platform::Actions

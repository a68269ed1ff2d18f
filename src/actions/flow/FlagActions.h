#pragma once
// Bool flags of the scripts: test one, set one, or wait until one holds a value.

#include "platform/fsm/FsmStateAction.h"

namespace QRN::Common::Actions {

// Sends isTrue or isFalse for the flag's value, then finishes.
class GetFlag : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.Common.Actions.GetFlag")
public:
    Platform::FsmBool boolVariable;
    Platform::FsmEvent* isTrue = nullptr;
    Platform::FsmEvent* isFalse = nullptr;

    void OnReset() override;
    void OnEnter() override;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("boolVariable", &GetFlag::boolVariable), Field("isTrue", &GetFlag::isTrue),
                               Field("isFalse", &GetFlag::isFalse));
    }
};

class SetFlag : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.Common.Actions.SetFlag")
public:
    Platform::FsmBool boolVariable;
    Platform::FsmBool boolValue;

    // boolValue becomes true when it was left empty.
    void OnReset() override;
    void OnEnter() override;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("boolVariable", &SetFlag::boolVariable), Field("boolValue", &SetFlag::boolValue));
    }
};

// Holds its state until the flag equals Value (checked on entry and every frame), then sends
// EventToFire and finishes. A flag left empty finishes at once.
class WaitForFlag : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.Common.Actions.WaitForFlag")
public:
    Platform::FsmBool boolVariable;
    bool Value = true;
    Platform::FsmEvent* EventToFire = nullptr;

    void OnReset() override;
    void OnEnter() override;
    void OnUpdate() override;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("boolVariable", &WaitForFlag::boolVariable), Field("Value", &WaitForFlag::Value),
                               Field("EventToFire", &WaitForFlag::EventToFire));
    }

private:
    void Check();
};

} // namespace QRN::Common::Actions

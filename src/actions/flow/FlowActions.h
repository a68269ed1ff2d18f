#pragma once
// Flow helpers of the scripts: a text key into a variable, an event sent by name, the wait on
// another machine's processing, and the delay that also holds board taps back.

#include <memory>
#include <string>

#include "framework/IYieldable.h"
#include "platform/base/Ref.h"
#include "platform/fsm/Fsm.h"
#include "platform/fsm/StateMachineComponent.h"
#include "ui/LocalizationPacket.h"

namespace QRN::Common::Actions {

// StoreResult := the key itself (not its text).
class StoreKey : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.Common.Actions.StoreKey")
public:
    static constexpr const char* kResultRequired = "Result variable is required";
    static constexpr const char* kKeyRequired = "Key is required";

    LocalizationPacket Key;
    Platform::FsmString StoreResult;

    void OnReset() override;
    void OnEnter() override;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("Key", &StoreKey::Key), Field("StoreResult", &StoreKey::StoreResult));
    }
};

// Sends the event named by EventName's value to Target, then finishes.
class ExecuteEvent : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.Common.Actions.ExecuteEvent")
public:
    Platform::FsmEventTarget Target;
    Platform::FsmString EventName;

    void OnReset() override;
    void OnEnter() override;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("Target", &ExecuteEvent::Target), Field("EventName", &ExecuteEvent::EventName));
    }
};

// The waiting side of the processing handshake: marks the other machine's IYieldable as
// processing and holds its state until the script clears it. Without an IYieldable the wait lasts
// until that machine finishes.
class WaitForFSM : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.Common.Actions.WaitForFSM")
public:
    static constexpr const char* kMissingYieldable = "FsmToYieldOn must have a component that implements IYieldable";

    Platform::FsmObject FsmToYieldOn;

    void OnEnter() override;
    void OnUpdate() override;
    std::string Validate() override;

    static auto Fields() { return std::make_tuple(Platform::Field("FsmToYieldOn", &WaitForFSM::FsmToYieldOn)); }

private:
    bool IsWaiting() const;

    Platform::Ref<Platform::StateMachineComponent> _fsm;
    // Held with its object, so a destroyed object reads as gone.
    Platform::Ref<Platform::SceneObject> _yieldObject;
    IYieldable* _yieldComponent = nullptr;
};

// Raises the board's input delay by Seconds and finishes once its delayed "FINISHED" went out.
class Delay : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.Common.Actions.Delay")
public:
    Platform::FsmFloat Seconds;

    void OnReset() override;
    void OnEnter() override;
    void OnUpdate() override;

    static auto Fields() { return std::make_tuple(Platform::Field("Seconds", &Delay::Seconds)); }

private:
    std::shared_ptr<Platform::FsmDelayedEvent> _delayedEvent;
};

} // namespace QRN::Common::Actions

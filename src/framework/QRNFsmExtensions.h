#pragma once
// Helpers over the state-machine package: the component behind an object variable, whether a
// machine is still processing, whether it reacts to an event globally, and the handshake wait.

#include <string>

#include "framework/IYieldable.h"
#include "platform/fsm/Fsm.h"
#include "platform/fsm/FsmVariables.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/routine/Routine.h"

namespace QRN::Common {

class QRNFsmExtensions {
public:
    // The T on the object an object variable holds; null when the variable or its value is empty.
    template <class T>
    static T* GetComponent(const Platform::FsmVarObject* go) {
        if (!go) return nullptr;
        Platform::SceneObject* obj = go->Value.Get();
        return obj ? obj->GetComponent<T>() : nullptr;
    }

    // The IYieldable on the machine's object decides; without one, true while the machine has not
    // finished. False without a machine.
    static bool IsProcessing(const Platform::StateMachineComponent* fsmComp);

    // True when one of the machine's global transitions fires on exactly this event name.
    static bool UsesEvent(const Platform::Fsm* fsm, const std::string& eventName);
    static bool UsesEvent(const Platform::StateMachineComponent* fsmComp, const std::string& eventName);

    // "{message} SceneObject: {object path}, FSM: {machine}, State: {state}".
    static std::string GetFormattedMessage(const Platform::FsmStateAction& state, const std::string& message);

    // The processing handshake: with an IYieldable on the machine's object, its state is set to 1,
    // the event sent, and the sequence waits a frame at a time while it is processing; otherwise
    // the event is sent and the sequence waits until the machine has finished. With
    // onlyWhenUsed, a machine that does not use the event globally gets nothing and the wait ends.
    static Platform::Routine CoroutineSendAndWait(Platform::Ref<Platform::StateMachineComponent> fsmComp, std::string eventName,
                                                  bool onlyWhenUsed = true);

    static IYieldable* FindYieldable(const Platform::SceneObject* obj);
};

} // namespace QRN::Common

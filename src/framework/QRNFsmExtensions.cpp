/*
 * Answers questions about a state machine and runs the send-and-wait sequence on top of them. An
 * IYieldable on the machine's object takes precedence over the machine's own finished flag, both
 * in the query and in the wait.
 */
#include "framework/QRNFsmExtensions.h"

#include "framework/QRNDebug.h"
#include "framework/QRNTools.h"
#include "platform/object/SceneObject.h"

namespace QRN::Common {

IYieldable* QRNFsmExtensions::FindYieldable(const Platform::SceneObject* obj) {
    return obj ? obj->GetComponent<IYieldable>() : nullptr;
}

bool QRNFsmExtensions::IsProcessing(const Platform::StateMachineComponent* fsmComp) {
    if (!fsmComp || !fsmComp->IsAlive()) return false;
    if (IYieldable* yieldable = FindYieldable(fsmComp->ObjectPtr())) return yieldable->IsProcessing();
    const Platform::Fsm* machine = fsmComp->Machine();
    return machine && !machine->Finished();
}

bool QRNFsmExtensions::UsesEvent(const Platform::Fsm* fsm, const std::string& eventName) {
    // Transitions inside single states do not count: an event can be known to the machine and
    // still give false here.
    if (!fsm || !fsm->HasEvent(eventName) || fsm->GlobalTransitions().empty()) return false;
    for (const Platform::FsmTransition& t : fsm->GlobalTransitions())
        if (t.Event() && t.EventName() == eventName) return true;
    return false;
}

bool QRNFsmExtensions::UsesEvent(const Platform::StateMachineComponent* fsmComp, const std::string& eventName) {
    return fsmComp && fsmComp->IsAlive() && UsesEvent(fsmComp->Machine(), eventName);
}

std::string QRNFsmExtensions::GetFormattedMessage(const Platform::FsmStateAction& state, const std::string& message) {
    const Platform::Fsm* machine = state.MachinePtr();
    std::string machineName = machine ? machine->Name() : std::string();
    std::string stateName;
    if (machine) {
        // The action's own state: the one of the machine's states that holds it.
        for (const auto& s : machine->States())
            for (const auto& a : s->Actions())
                if (a.get() == &state) stateName = s->Name();
    }
    return QRNDebug::Format("{0} SceneObject: {1}, FSM: {2}, State: {3}", message, QRNTools::GetFullName(state.Owner()),
                            machineName, stateName);
}

// The parameters are taken by value because the coroutine outlives the call; a reference could
// dangle after the first wait.
Platform::Routine QRNFsmExtensions::CoroutineSendAndWait(Platform::Ref<Platform::StateMachineComponent> target, std::string eventName,
                                                         bool onlyWhenUsed) {
    if (!target || !target->Machine()) co_return;
    if (onlyWhenUsed && !UsesEvent(target.Get(), eventName)) co_return;
    if (IYieldable* yieldable = FindYieldable(target->ObjectPtr())) {
        // An interface pointer cannot tell that its component was destroyed, so a Ref is kept
        // beside it and tested first in the loop.
        Platform::Ref<Platform::Component> holder(dynamic_cast<Platform::Component*>(yieldable));
        // Set before the event goes out, so that a handler running during the send can clear it.
        // Set afterwards, it would overwrite that and the wait could go on.
        yieldable->SetProcessingState(1);
        target->Machine()->SendEvent(eventName);
        while (holder && yieldable->IsProcessing()) co_await Platform::WaitNextFrame{};
        co_return;
    }
    // A machine that has already finished when the send returns ends the sequence without waiting
    // a frame.
    target->Machine()->SendEvent(eventName);
    while (target && target->Machine() && !target->Machine()->Finished()) co_await Platform::WaitNextFrame{};
}

} // namespace QRN::Common

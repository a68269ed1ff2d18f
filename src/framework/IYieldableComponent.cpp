/*
 * Derives the busy state from the machine and the stored number on every call.
 */
#include "framework/IYieldableComponent.h"

#include "platform/object/SceneObject.h"

namespace QRN::Common {

bool IYieldableComponent::IsProcessing() const {
    Platform::StateMachineComponent* component = Fsm.Get();
    Platform::Fsm* machine = component ? component->Machine() : nullptr;
    // A finished machine ends the wait even if the state is still 1.
    return machine && !machine->Finished() && _processingState != 0;
}

void IYieldableComponent::Awake() {
    if (!Fsm) Fsm.Reset(GetComponent<Platform::StateMachineComponent>());
}

} // namespace QRN::Common

#include "framework/IYieldableComponent.h"

#include "platform/object/SceneObject.h"

namespace QRN::Common {

bool IYieldableComponent::IsProcessing() const {
    Platform::StateMachineComponent* component = Fsm.Get();
    Platform::Fsm* machine = component ? component->Machine() : nullptr;
    return machine && !machine->Finished() && _processingState != 0;
}

void IYieldableComponent::Awake() {
    if (!Fsm) Fsm.Reset(GetComponent<Platform::StateMachineComponent>());
}

void IYieldableComponent::Register() {
    Platform::RegisterType<IYieldableComponent>(Platform::Field("Fsm", &IYieldableComponent::Fsm),
                                                Platform::Field("ProcessingState", &IYieldableComponent::_processingState));
}

} // namespace QRN::Common

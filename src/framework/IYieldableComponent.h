#pragma once
// The processing handshake for the plain state machine on the same object.

#include "framework/IYieldable.h"
#include "platform/base/Ref.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"

namespace QRN::Common {

class IYieldableComponent : public Platform::Component, public IYieldable {
    PLATFORM_TYPE_NAME("QRN.Common.IYieldableComponent")
public:
    // Taken from the same object at creation when left unset.
    Platform::Ref<Platform::StateMachineComponent> Fsm;

    // A machine that exists, has not finished, and a state other than 0.
    bool IsProcessing() const override;
    int ProcessingState() const override { return _processingState; }
    void SetProcessingState(int state) override { _processingState = state; }

    static auto Fields() {
        return std::make_tuple(Platform::Field("Fsm", &IYieldableComponent::Fsm),
                               Platform::Field("ProcessingState", &IYieldableComponent::_processingState));
    }

protected:
    void Awake() override;

private:
    int _processingState = 0;
};

} // namespace QRN::Common

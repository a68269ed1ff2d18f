#pragma once
// Ends the work a sender awaits through the processing handshake: clears ProcessingState on the
// IYieldable of the machine's own object and finishes at once.

#include <string>

#include "platform/fsm/FsmStateAction.h"

namespace QRN::Common::Actions {

class FinishProcessingEvent : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.Common.Actions.FinishProcessingEvent")
public:
    static constexpr const char* kMissingYieldable = "This game object must have a component that implements IYieldable";

    void OnEnter() override;
    std::string Validate() override;
};

} // namespace QRN::Common::Actions

#pragma once
// Rebuilding a machine from a machine template.

#include <memory>

namespace Platform {
class FsmTemplate;
class StateMachineComponent;
} // namespace Platform

namespace QRN::Common {

class QRNFsmTools {
public:
    // Replaces the component's machine with a fresh one copied from the template (states,
    // events, global transitions, variables, start state, name); the component's object owns it.
    // False, and nothing changes, without a component or template.
    static bool CloneFSMFromTemplate(Platform::StateMachineComponent* fsm, const std::shared_ptr<Platform::FsmTemplate>& t);
};

} // namespace QRN::Common

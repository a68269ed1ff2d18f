/*
 * Rejects a null component or template, then lets the component rebuild itself and passes on its
 * result.
 */
#include "framework/QRNFsmTools.h"

#include "platform/fsm/FsmTemplate.h"
#include "platform/fsm/StateMachineComponent.h"

namespace QRN::Common {

bool QRNFsmTools::CloneFSMFromTemplate(Platform::StateMachineComponent* fsm, const std::shared_ptr<Platform::FsmTemplate>& t) {
    if (!fsm || !t) return false;
    return fsm->SetTemplate(t);
}

} // namespace QRN::Common

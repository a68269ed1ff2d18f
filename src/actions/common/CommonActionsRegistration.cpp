/*
 * Registers the framework types first and then the one generic script action, so a single call
 * covers both.
 */
#include "actions/common/CommonActionsRegistration.h"

#include "actions/common/FinishProcessingEvent.h"
#include "framework/FrameworkRegistration.h"
#include "platform/object/Reflection.h"

namespace QRN::Common::Actions {

void RegisterCommonActionTypes() {
    RegisterFrameworkTypes();
    Platform::RegisterTypes<FinishProcessingEvent>();
}

} // namespace QRN::Common::Actions

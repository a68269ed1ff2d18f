/*
 * Sets the processing state of the owner's yieldable to 0 and finishes, even when no yieldable is
 * found; Validate reports that case.
 */
#include "actions/common/FinishProcessingEvent.h"

#include "framework/QRNFsmExtensions.h"

namespace QRN::Common::Actions {

void FinishProcessingEvent::OnEnter() {
    if (IYieldable* yieldable = QRNFsmExtensions::FindYieldable(Owner())) yieldable->SetProcessingState(0);
    Finish();
}

std::string FinishProcessingEvent::Validate() {
    return QRNFsmExtensions::FindYieldable(Owner()) ? std::string() : std::string(kMissingYieldable);
}

} // namespace QRN::Common::Actions

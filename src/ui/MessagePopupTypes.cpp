/*
 * Validates an answer in two steps: its event first, then the label's own check.
 */
#include "ui/MessagePopupTypes.h"


namespace QRN::Common {

bool MessageChoiceItem::IsValid(std::string& errorMessage) const {
    if (!Event) {
        errorMessage = "Null event detected!";
        return false;
    }
    return Localization.IsValid(errorMessage);
}

} // namespace QRN::Common

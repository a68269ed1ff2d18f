#include "ui/MessagePopupTypes.h"

#include "platform/widgets/Localization.h"

namespace QRN::Common {

bool MessageChoiceItem::IsValid(std::string& errorMessage) const {
    if (!Event) {
        errorMessage = "Null event detected!";
        return false;
    }
    if (Localization.Key.empty()) {
        errorMessage = "Empty Key detected!";
        return false;
    }
    if (!Platform::Localization::Exists(Localization.Key)) {
        errorMessage = "Unknown Key detected!";
        return false;
    }
    return true;
}

} // namespace QRN::Common

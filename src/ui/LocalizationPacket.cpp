/*
 * Resolves a localization key's shown text only when it is needed, for sorting and validation. The
 * shared packets hold just their keys, so building them at start-up looks up no text.
 */
#include "ui/LocalizationPacket.h"

#include <functional>

#include "platform/widgets/Culture.h"
#include "platform/widgets/Localization.h"

namespace QRN::Common {

const LocalizationPacket LocalizationPacket::DefaultPacket("UI_TODO");
const LocalizationPacket LocalizationPacket::ConfirmPacket("UI_CONFIRM");
const LocalizationPacket LocalizationPacket::CancelPacket("UI_CANCEL");
const LocalizationPacket LocalizationPacket::DefeatPacket("UI_DEFEAT_BUTTON");

size_t LocalizationPacket::GetHashCode() const {
    return Key.empty() ? std::hash<const void*>{}(this) : std::hash<std::string>{}(Key);
}

// Any packet sorts after null. Two different keys with texts that compare as equal give 0 here
// although Equals tells them apart, so 0 does not mean the same key.
int LocalizationPacket::CompareTo(const LocalizationPacket* otherPacket) const {
    if (!otherPacket) return 1;
    // The order a reader of the current language expects, not byte order ("apple" before "Banana").
    int c = Platform::Culture::Compare(Platform::Localization::Get(Key), Platform::Localization::Get(otherPacket->Key));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool LocalizationPacket::IsValid(std::string& errorMessage) const {
    if (Key.empty()) {
        errorMessage = "Empty Key detected!";
        return false;
    }
    if (!Platform::Localization::Exists(Key)) {
        errorMessage = "Unknown Key detected!";
        return false;
    }
    // A message left from an earlier check must not survive a success.
    errorMessage.clear();
    return true;
}

} // namespace QRN::Common

/*
 * Lets code set a label's text while keeping the inherited first-frame localization from replacing
 * it. Each update claims the label first, then either shows a ready text or stores a key and
 * localizes it.
 */
#include "ui/UILocalizationPacket.h"

#include "platform/object/Reflection.h"

namespace QRN::Common {

void UILocalizationPacket::Claim() {
    if (_initialized) return;
    // The inherited Start returns at once when this is set.
    mStarted = true;
    _initialized = true;
}

void UILocalizationPacket::UpdateText(const std::string& localizedText) {
    Claim();
    SetValue(localizedText);
}

void UILocalizationPacket::UpdateLocalization(const std::string& newKey) {
    Claim();
    key = newKey;
    OnLocalize();
}

void UILocalizationPacket::UpdateLocalization(const LocalizationPacket* localization) {
    // Claims even for a null packet, so the label then keeps its current text on its first frame
    // too.
    Claim();
    if (!localization) return;
    if (auto* packet = dynamic_cast<const KX::KX_LocalizationPacket*>(localization)) {
        UpdateLocalization(packet);
        return;
    }
    UpdateLocalization(localization->Key);
}

void UILocalizationPacket::UpdateLocalization(const KX::KX_LocalizationPacket* localization) {
    Claim();
    if (!localization) return;
    if (!localization->LocalizedValue.empty()) {
        SetValue(localization->LocalizedValue);
        // Keeps its own copy, so KeyInfo does not depend on the caller's packet staying alive.
        KeyInfo = std::make_shared<KX::KX_LocalizationPacket>(*localization);
    } else if (!localization->Key.empty()) {
        key = localization->Key;
        OnLocalize();
    }
}

} // namespace QRN::Common

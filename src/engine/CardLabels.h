#pragma once
// Filling the localized labels of the activation card and the info dialog. A localized label
// keeps its old text when handed an empty text or key, and these panels are refilled for one group
// after another: an empty one clears the label, so no label shows the previous group's text.

#include <string>

#include "platform/base/Ref.h"
#include "platform/widgets/Label.h"
#include "ui/UILocalizationPacket.h"

namespace QRN::KX::CardLabels {

inline void ClearIfEmpty(const Common::UILocalizationPacket& label, const std::string& value) {
    if (!value.empty()) return;
    if (auto* plain = label.GetComponent<Platform::Label>()) plain->SetText("");
}

// A finished text.
inline void ShowText(const Platform::Ref<Common::UILocalizationPacket>& label, const std::string& text) {
    if (!label) return;
    label->UpdateText(text);
    ClearIfEmpty(*label, text);
}

// A key's text.
inline void ShowKey(const Platform::Ref<Common::UILocalizationPacket>& label, const std::string& key) {
    if (!label) return;
    label->UpdateLocalization(key);
    ClearIfEmpty(*label, key);
}

} // namespace QRN::KX::CardLabels

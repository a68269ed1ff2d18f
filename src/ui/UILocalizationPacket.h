#pragma once
// The label form screens use from code: a key, a packet, a resolved packet or a ready-made text.
// The first update from code claims the label, so its own first-frame localization never
// overwrites a text set from code.

#include <memory>
#include <string>

#include "ui/KX_LocalizationPacket.h"
#include "ui/UILocalize.h"

namespace QRN::Common {

class UILocalizationPacket : public UILocalize {
    PLATFORM_TYPE_NAME("QRN.Common.UILocalizationPacket")
public:
    void Initialize() { Claim(); }
    // Empty leaves the label as it is.
    void UpdateText(const std::string& localizedText);
    void UpdateLocalization(const std::string& newKey);
    // A KX packet goes to its own form; a plain one by its key.
    void UpdateLocalization(const LocalizationPacket* localization);
    // Its rendered text when it has one, else its key's text; neither leaves the label.
    void UpdateLocalization(const KX::KX_LocalizationPacket* localization);
    static bool IsValidLocalization(const LocalizationPacket* localization) { return localization && !localization->Key.empty(); }

    // The resolved packet last shown by its text; remembered, not read.
    std::shared_ptr<KX::KX_LocalizationPacket> KeyInfo;

private:
    void Claim();
    bool _initialized = false;
};

} // namespace QRN::Common

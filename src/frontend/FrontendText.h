#pragma once
// Texts of the front end's dialogs: localized formats and the amount rows (a title label whose
// first child label shows the number).

#include <string>
#include <vector>

#include "platform/system/Color.h"
#include "platform/widgets/Label.h"

namespace QRN::KX::FrontendText {

// The localized format of the key with the arguments; a malformed format is logged and gives "".
std::string Format(const std::string& key, const std::vector<std::string>& args);

// Nothing without the label. Its text is the localized title; its first child label, when there is
// one, shows the amount, tinted with nonZero or zero when they are given.
void SetAmountRow(Platform::Label* label, const std::string& titleKey, int amount, const Platform::Color* nonZero = nullptr,
                  const Platform::Color* zero = nullptr);

} // namespace QRN::KX::FrontendText

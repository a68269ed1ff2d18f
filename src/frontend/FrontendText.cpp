/*
 * Turns localization keys into the texts of dialogs: one function formats a key with arguments,
 * the other fills a title label and the number label under it. Neither keeps any state.
 */
#include "frontend/FrontendText.h"

#include "framework/QRNDebug.h"
#include "platform/object/SceneObject.h"
#include "platform/widgets/Localization.h"

namespace QRN::KX::FrontendText {

std::string Format(const std::string& key, const std::vector<std::string>& args) {
    Platform::FormatResult result = Platform::Localization::Format(key, args);
    if (!result.ok) Common::QRNDebug::LogError("Unable to format " + key + ": " + result.error);
    return result.text;
}

void SetAmountRow(Platform::Label* label, const std::string& titleKey, int amount, const Platform::Color* nonZero,
                  const Platform::Color* zero) {
    if (!label) return;
    label->SetText(Platform::Localization::Get(titleKey));
    Platform::SceneObject& object = label->Object();
    Platform::Label* value = object.ChildCount() > 0 ? object.Child(0)->GetComponent<Platform::Label>() : nullptr;
    if (!value) return;
    value->SetText(std::to_string(amount));
    // An amount of 0 takes the zero colour and any other amount, a negative one included, takes
    // nonZero; a null colour leaves the label's tint as it was.
    if (const Platform::Color* tint = amount != 0 ? nonZero : zero) value->SetColor(*tint);
}

} // namespace QRN::KX::FrontendText

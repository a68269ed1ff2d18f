#include "frontend/MissionSelector.h"

#include "content/KX_GameData.h"
#include "framework/QRNDebug.h"
#include "platform/widgets/Localization.h"

namespace QRN::KX {

void MissionSelector::UpdateCredits() {
    Platform::Label* label = LabelCurrency.Get();
    if (!label) return;
    const GameFsmVariables* globals = KX_GameData::GlobalVariables();
    const int gold = globals ? globals->PartyGold() : 0;
    const std::string unit = Platform::Localization::Get(gold < 1 ? "UI_CREDIT" : "UI_CREDITS");
    Platform::FormatResult text = Platform::Localization::Format("UI_CURRENCY", {std::to_string(gold), unit});
    if (!text.ok) Common::QRNDebug::LogError("Unable to format UI_CURRENCY: " + text.error);
    label->SetText(text.text);
}

} // namespace QRN::KX

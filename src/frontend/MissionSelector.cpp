#include "frontend/MissionSelector.h"

#include "content/KX_GameData.h"
#include "frontend/FrontendText.h"
#include "platform/widgets/Localization.h"

namespace QRN::KX {

void MissionSelector::UpdateCredits() {
    Platform::Label* label = LabelCurrency.Get();
    if (!label) return;
    const GameFsmVariables* globals = KX_GameData::GlobalVariables();
    const int gold = globals ? globals->PartyGold() : 0;
    const std::string unit = Platform::Localization::Get(gold < 1 ? "UI_CREDIT" : "UI_CREDITS");
    label->SetText(FrontendText::Format("UI_CURRENCY", {std::to_string(gold), unit}));
}

} // namespace QRN::KX

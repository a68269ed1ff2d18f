#pragma once
// The coordinator of the new-game set-up pages. What is built here: its two picture pages, which
// the scene flow reaches through it to release their pictures when the title screen is left.

#include "frontend/KX_CampaignDifficultySelection.h"
#include "frontend/KX_CampaignSelectController.h"

namespace QRN::KX {

class KX_GameSetupController : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_GameSetupController")
public:
    Platform::Ref<KX_CampaignSelectController> CampaignSelectController;
    Platform::Ref<KX_CampaignDifficultySelection> DifficultyController;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("CampaignSelectController", &KX_GameSetupController::CampaignSelectController),
                               Field("DifficultyController", &KX_GameSetupController::DifficultyController));
    }
};

} // namespace QRN::KX

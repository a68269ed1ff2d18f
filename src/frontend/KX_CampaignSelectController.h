#pragma once
// The campaign page of the new-game set-up. What is built here: the release of its pictures when
// the title screen is left.

#include <vector>

#include "frontend/KX_CampaignSelection.h"

namespace QRN::KX {

class KX_CampaignSelectController : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_CampaignSelectController")
public:
    Platform::Ref<Platform::TextureWidget> TextureCampaignArt;
    // Index-aligned with AllCampaigns.
    std::vector<Platform::Ref<KX_CampaignSelection>> CampaignSelections;
    // The campaigns of the page (raids apart), as the page was built.
    std::vector<KX_CampaignModel*> AllCampaigns;

    // Clears the art and every campaign tile's picture, then releases every campaign's picture.
    // Raid tiles keep theirs.
    void UnloadCampaignTextures();

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("TextureCampaignArt", &KX_CampaignSelectController::TextureCampaignArt),
                               Field("CampaignSelections", &KX_CampaignSelectController::CampaignSelections));
    }
};

} // namespace QRN::KX

#include "frontend/KX_CampaignSelectController.h"

namespace QRN::KX {

void KX_CampaignSelectController::UnloadCampaignTextures() {
    if (Platform::TextureWidget* art = TextureCampaignArt.Get()) art->SetTexture(nullptr);
    for (const auto& tile : CampaignSelections)
        if (tile && tile->CampaignImage) tile->CampaignImage->SetTexture(nullptr);
    for (KX_CampaignModel* campaign : AllCampaigns)
        if (campaign) campaign->Image.Unload();
}

} // namespace QRN::KX

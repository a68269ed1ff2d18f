// A location's pictures.

#include "content/KX_CampaignLocationModel.h"

namespace QRN::KX {

void KX_CampaignLocationModel::UnloadRuntimeAssets() {
    if (Image.HasPath()) Image.Unload();
    if (Glow.HasPath()) Glow.Unload();
}

} // namespace QRN::KX

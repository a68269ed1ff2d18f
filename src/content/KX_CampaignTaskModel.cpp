// A task's pictures.

#include "content/KX_CampaignTaskModel.h"

namespace QRN::KX {

void KX_CampaignTaskModel::UnloadRuntimeAssets() {
    if (Image.HasPath()) Image.Unload();
    if (Location) Location->UnloadRuntimeAssets();
}

} // namespace QRN::KX

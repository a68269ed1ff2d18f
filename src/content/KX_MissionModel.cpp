// A mission's pictures and its random-group threat range.

#include "content/KX_MissionModel.h"

namespace QRN::KX {

void KX_MissionModel::UnloadRuntimeAssets() {
    if (Image.HasPath()) Image.Unload();
    if (Location) Location->UnloadRuntimeAssets();
}

bool KX_MissionModel::IsWithinThreatRange(float threat, bool ceilOnly) const {
    if (!ceilOnly && threat < static_cast<float>(RandomGroupThreatFloor)) return false;
    return threat <= static_cast<float>(RandomGroupThreatCeiling);
}

} // namespace QRN::KX

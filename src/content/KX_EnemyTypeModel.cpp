// An enemy type's pictures.

#include "content/KX_EnemyTypeModel.h"

namespace QRN::KX {

void KX_EnemyTypeModel::UnloadRuntimeAssets() {
    if (Icon.HasPath()) Icon.Unload();
    if (ImagePlacement.HasPath()) ImagePlacement.Unload();
    if (Portrait.HasPath()) Portrait.Unload();
}

} // namespace QRN::KX

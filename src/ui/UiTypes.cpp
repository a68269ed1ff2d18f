#include "ui/UiTypes.h"

#include "platform/object/Reflection.h"
#include "ui/KX_AssetLoader.h"

namespace QRN::KX {

void RegisterUiTypes() {
    Platform::RegisterType<KX_AssetLoader>();
}

} // namespace QRN::KX

#include "framework/CutsceneModel.h"

#include "platform/assets/resources/AssetCodec.h"

namespace QRN::Common {

} // namespace QRN::Common

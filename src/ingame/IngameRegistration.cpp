#include "ingame/IngameRegistration.h"

#include "ingame/KX_UI_Game.h"
#include "platform/object/Reflection.h"

namespace QRN::KX {

void RegisterIngameTypes() { Platform::RegisterTypes<KX_UI_Game>(); }

} // namespace QRN::KX

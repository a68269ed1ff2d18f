#pragma once
// The text-key packet the interface framework takes (a key; typed inserts come with the packets).

#include "content/ContentBase.h"

namespace QRN::Common {

using LocalizationPacket = KX::LocalizationPacket;

} // namespace QRN::Common

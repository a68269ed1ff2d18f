#pragma once
// The title screen's menu under the hub's title panel. What is built here: the component itself,
// which the hub finds and switches on again whenever the game returns to the title screen.

#include "platform/object/Component.h"
#include "platform/object/Reflection.h"

namespace QRN::KX {

class KX_StartUpMenuController : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_StartUpMenuController")
};

} // namespace QRN::KX

#pragma once
// Marks an ambient-sound object: it exists only while music is on. The options page switches
// every one of them with the music.

#include "platform/object/Component.h"
#include "platform/object/Reflection.h"

namespace QRN::Common {

class AmbientController : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.AmbientController")
protected:
    void Start() override;
};

} // namespace QRN::Common

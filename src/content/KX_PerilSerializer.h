#pragma once
// The machine serializer of one spawned peril object, carrying the peril's id so that a mid-game
// save can spawn the peril again with its machines' state.

#include "framework/FsmSerializer.h"
#include "platform/object/Reflection.h"

namespace QRN::KX {

class KX_PerilSerializer : public Common::FsmSerializer {
    PLATFORM_TYPE_NAME("QRN.KX.KX_PerilSerializer")
public:
    int PerilId = 0;

    static auto Fields() { return std::make_tuple(Platform::Field("PerilId", &KX_PerilSerializer::PerilId)); }
};

} // namespace QRN::KX

#pragma once
// A tinted area of the board, listened to by the machine of the area it belongs to; and the area,
// which lists its zones for the scripts that address it as a whole.

#include <vector>

#include "engine/KX_NodeBase.h"
#include "platform/system/Color.h"

namespace QRN::KX {

class KX_NodeHighlightZone : public KX_NodeBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_NodeHighlightZone")
public:
    static constexpr float kColorAlphaFrom = 0.375f;
    static constexpr float kColorAlphaTo = 0.625f;

    // The base's set-up, then the area's machine (on the parent object) is the zone's.
    void Initialize() override;
    // The zone pulses between the colour at 0.375 and at 0.625 alpha.
    void UpdateColor(const Platform::Color& color);
};

class KX_HighlightZone : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_HighlightZone")
public:
    std::vector<Platform::Ref<KX_NodeHighlightZone>> Highlights;

    static auto Fields() { return std::make_tuple(Platform::Field("Highlights", &KX_HighlightZone::Highlights)); }
};

} // namespace QRN::KX

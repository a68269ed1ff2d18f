#pragma once
// A world-map location: its name, description and pictures.

#include <string>

#include "content/ContentBase.h"

namespace QRN::KX {

class KX_CampaignLocationModel {
public:
    std::string NameKey;
    std::string DescriptionKey;
    RuntimeSprite Image;
    RuntimeSprite Glow;
    float GlowScale = 0.0f;

    void UnloadRuntimeAssets();
};
PLATFORM_JSON_RECORD(KX_CampaignLocationModel, NameKey, DescriptionKey, Image, Glow, GlowScale)

} // namespace QRN::KX

#pragma once
// The location panel of the world map. What is built here: the party's credit line and the two
// pieces the scene flow reads on entering the map (the substitute picture and the location
// picture, whose world position is where the zoom's picture lands).

#include "frontend/KX_PlanetSubstitutor.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/SpriteWidget.h"

namespace QRN::KX {

class MissionSelector : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.MissionSelector")
public:
    Platform::Ref<KX_PlanetSubstitutor> PlanetSubstitutor;
    Platform::Ref<Platform::TextureWidget> TextureLocationImage;
    Platform::Ref<Platform::Label> LabelCurrency;

    // The credit line: "UI_CURRENCY" with the party's gold and its unit.
    void UpdateCredits();

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("PlanetSubstitutor", &MissionSelector::PlanetSubstitutor),
                               Field("TextureLocationImage", &MissionSelector::TextureLocationImage),
                               Field("LabelCurrency", &MissionSelector::LabelCurrency));
    }
};

} // namespace QRN::KX

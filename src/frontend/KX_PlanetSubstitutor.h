#pragma once
// The picture that stands in for a location's overlay while the world-map camera zooms onto it,
// and that rests under the location panel otherwise.

#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/widgets/SpriteWidget.h"

namespace QRN::KX {

class KX_PlanetSubstitutor : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_PlanetSubstitutor")
public:
    Platform::Ref<Platform::SpriteWidget> Image;
    // Its default parent.
    Platform::Ref<Platform::SceneObject> LocationImageParent;

    // Back under its default parent, hidden.
    void SetDefaultParent();

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("Image", &KX_PlanetSubstitutor::Image),
                               Field("LocationImageParent", &KX_PlanetSubstitutor::LocationImageParent));
    }
};

} // namespace QRN::KX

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
    // Its default parent; when the scene names none, the hub's location panel on the first frame.
    Platform::Ref<Platform::SceneObject> LocationImageParent;

    // Takes the place of a picture: its sprite, size and full alpha, the transform's world
    // position and rotation and its local scale.
    void Substitute(Platform::SceneObject* t, Platform::SpriteWidget* s);
    // Back under its default parent, hidden.
    void SetDefaultParent();

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("Image", &KX_PlanetSubstitutor::Image),
                               Field("LocationImageParent", &KX_PlanetSubstitutor::LocationImageParent));
    }

protected:
    void Start() override;
};

} // namespace QRN::KX

#include "frontend/KX_PlanetSubstitutor.h"

#include "platform/object/SceneObject.h"

namespace QRN::KX {

void KX_PlanetSubstitutor::SetDefaultParent() {
    if (Platform::SceneObject* parent = LocationImageParent.Get()) Object().SetParent(parent);
    Object().SetActive(false);
}

} // namespace QRN::KX

#include "frontend/KX_GalaxyController.h"

namespace QRN::KX {

void KX_GalaxyController::SetPlanetSubstitutor(KX_PlanetSubstitutor* planetSub) {
    LocationSubstitutor.Reset(planetSub);
    if (planetSub) planetSub->Object().SetActive(false);
}

} // namespace QRN::KX

#pragma once
// The world-map controller: it keeps the substitute picture of the zoom and the place on screen
// where that picture lands (the location panel's picture).

#include <glm/glm.hpp>

#include "framework/SingletonBehaviour.h"
#include "frontend/KX_PlanetSubstitutor.h"

namespace QRN::KX {

class KX_GalaxyController : public Common::SingletonBehaviour<KX_GalaxyController> {
    PLATFORM_TYPE_NAME("QRN.KX.KX_GalaxyController")
public:
    static constexpr const char* ALPHA_FADE = "_AlphaFade";

    Platform::Ref<KX_PlanetSubstitutor> LocationSubstitutor;
    // The galaxy: its position is the centre of the location circle.
    Platform::Ref<Platform::SceneObject> Galaxy3D;
    // Where the substitute picture lands; written by the location panel and the scene flow.
    glm::vec3 _locationDefaultPosition{0.0f};

    void Initialize() override { _canZoom = true; }
    bool CanZoom() const { return _canZoom; }
    // Keeps the substitute picture and hides it.
    void SetPlanetSubstitutor(KX_PlanetSubstitutor* planetSub);
    void SetLocationDefaultPosition(glm::vec3 position) { _locationDefaultPosition = position; }

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("LocationSubstitutor", &KX_GalaxyController::LocationSubstitutor),
                               Field("Galaxy3D", &KX_GalaxyController::Galaxy3D));
    }

private:
    bool _canZoom = true;
};

} // namespace QRN::KX

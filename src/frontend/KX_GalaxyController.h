#pragma once
// The world-map controller: the eased zoom onto a location and back, the galaxy's fades and its
// rotation, the substitute picture of the zoom and the place on screen where it lands (the
// location panel's picture).

#include <glm/glm.hpp>

#include "framework/CameraRotator.h"
#include "framework/SingletonBehaviour.h"
#include "frontend/KX_LocationUIOverlay.h"
#include "frontend/KX_PlanetSubstitutor.h"
#include "platform/render/Renderer.h"
#include "platform/routine/Routine.h"

namespace QRN::KX {

class KX_GalaxyController : public Common::SingletonBehaviour<KX_GalaxyController> {
    PLATFORM_TYPE_NAME("QRN.KX.KX_GalaxyController")
public:
    static constexpr const char* ALPHA_FADE = "_AlphaFade";
    static constexpr float kZoomSeconds = 1.0f;
    // The camera arrives when the eased value reaches this fraction; the picture at 1.
    static constexpr float kCameraArrival = 0.8f;

    Platform::Ref<KX_PlanetSubstitutor> LocationSubstitutor;
    // Galaxy particle effects, off while zoomed in.
    Platform::Ref<Platform::SceneObject> DustEffect;
    Platform::Ref<Platform::SceneObject> DetailsEffect;
    // The galaxy: its position is the centre of the location circle.
    Platform::Ref<Platform::SceneObject> Galaxy3D;
    // The spiral whose material carries "_AlphaFade".
    Platform::Ref<Platform::Renderer> ColorSpiral;
    // The pivot the map turns about (drag and automatic rotation).
    Platform::Ref<Common::CameraRotator> PivotPoint;
    // Where the substitute picture lands; written by the location panel and the scene flow.
    glm::vec3 _locationDefaultPosition{0.0f};

    void Initialize() override {
        _canZoom = true;
        SingletonBehaviour::Initialize();
    }
    bool CanZoom() const { return _canZoom; }
    // Keeps the substitute picture and hides it.
    void SetPlanetSubstitutor(KX_PlanetSubstitutor* planetSub);
    void SetLocationDefaultPosition(glm::vec3 position) { _locationDefaultPosition = position; }

    // Start the zoom sequences; callers do not wait.
    void ZoomTowardPlanet(KX_LocationUIOverlay* overlay);
    void ZoomAwayFromPlanet();
    // Both the automatic rotation and the drag on the pivot.
    void EnableMapRotation(bool enable);
    // The overlay panel's alpha over 0.35 s.
    Platform::Routine CoroutineGalaxyVisibility(bool show);
    // The spiral's "_AlphaFade" (0.25 s in, 0.8 s out), then the effects on or off.
    Platform::Routine CoroutineFadeGalaxy(bool fadeIn);

    // The smootherstep curve u^3 (u (6u - 15) + 10).
    static float Smootherstep(float u) { return u * u * u * (u * (6.0f * u - 15.0f) + 10.0f); }

    glm::vec3 CameraDefaultPosition() const { return _cameraDefaultPosition; }
    KX_LocationUIOverlay* CurrentOverlay() const { return _currentOverlay.Get(); }

    static auto Fields() {
        using Platform::Field;
        using G = KX_GalaxyController;
        return std::make_tuple(Field("LocationSubstitutor", &G::LocationSubstitutor), Field("DustEffect", &G::DustEffect),
                               Field("DetailsEffect", &G::DetailsEffect), Field("Galaxy3D", &G::Galaxy3D),
                               Field("ColorSpiral", &G::ColorSpiral), Field("PivotPoint", &G::PivotPoint));
    }

private:
    Platform::Routine CoroutineZoomTowardPlanet(Platform::Ref<KX_LocationUIOverlay> overlay);
    Platform::Routine CoroutineZoomAwayFromPlanet();
    void SetGalaxyFade(float value);

    glm::vec3 _cameraDefaultPosition{0.0f};
    Platform::Ref<KX_LocationUIOverlay> _currentOverlay;
    // A zoom away needs a zoom toward before it to know where the camera came from.
    bool _hasZoomedToward = false;
    bool _canZoom = true;
};

} // namespace QRN::KX

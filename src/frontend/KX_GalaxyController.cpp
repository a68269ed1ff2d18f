/*
 * Moves the campaign map's camera toward a tapped location and back, with a substitute picture
 * standing in for the tapped overlay. Each zoom is a coroutine that locks the hub, starts the
 * overlay and galaxy fades beside itself, moves by elapsed game time and then unlocks the hub. The
 * way in stores the camera position and the overlay that the way out restores, so the two share
 * that state and must not overlap.
 */
#include "frontend/KX_GalaxyController.h"

#include <algorithm>
#include <cmath>

#include "framework/DisplayEffects.h"
#include "frontend/KX_CampaignLocation.h"
#include "frontend/KX_CampaignMapOverlays.h"
#include "frontend/MissionSelector.h"
#include "ingame/KX_AudioExtension.h"
#include "ingame/KX_UI_Game.h"
#include "platform/object/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "platform/widgets/Panel.h"

namespace QRN::KX {

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Without the game UI the lock is skipped and the zoom still runs.
void SetHubLocked(bool locked) {
    if (KX_UI_Game::IsInitialized()) KX_UI_Game::Instance()->SetIsLocked(locked);
}

// Seconds of game time since a sequence's step began.
float Since(double start) { return static_cast<float>(Platform::Time::TimeSinceStart() - start); }

} // namespace

// The picture stays hidden until a zoom needs it; null just clears the link.
void KX_GalaxyController::SetPlanetSubstitutor(KX_PlanetSubstitutor* planetSub) {
    LocationSubstitutor.Reset(planetSub);
    if (planetSub) planetSub->Object().SetActive(false);
}

// Returns at once. The routine takes the overlay as a Ref, so it can notice during its waits that
// the overlay is gone.
void KX_GalaxyController::ZoomTowardPlanet(KX_LocationUIOverlay* overlay) { StartCoroutine(CoroutineZoomTowardPlanet(overlay)); }

void KX_GalaxyController::ZoomAwayFromPlanet() { StartCoroutine(CoroutineZoomAwayFromPlanet()); }

// Two components on the pivot's object turn the map, and the second is optional; both must be
// switched together or the map would keep moving.
void KX_GalaxyController::EnableMapRotation(bool enable) {
    Common::CameraRotator* pivot = PivotPoint.Get();
    if (!pivot) return;
    pivot->SetEnabled(enable);
    if (auto* spin = pivot->Object().GetComponent<Common::RotateObject>()) spin->SetEnabled(enable);
}

Platform::Routine KX_GalaxyController::CoroutineZoomTowardPlanet(Platform::Ref<KX_LocationUIOverlay> overlay) {
    SetHubLocked(true);
    _canZoom = false;
    KX_AudioExtension::PlaySelectLocation();
    KX_AudioExtension::PlayGalaxyZoomSound(true);
    EnableMapRotation(false);
    if (KX_PlanetSubstitutor* substitute = LocationSubstitutor.Get())
        if (overlay) substitute->Substitute(&overlay->Object(), overlay->SpriteImage.Get());
    StartCoroutine(CoroutineGalaxyVisibility(false));

    co_await Platform::WaitSeconds{0.06f};

    StartCoroutine(CoroutineFadeGalaxy(false));
    Platform::Camera* camera = Platform::Camera::Main();
    const glm::vec3 cameraStart = camera ? camera->GetTransform().Position() : glm::vec3(0.0f);
    // Read before the loop moves the camera; read later, it would send the zoom out to a point
    // partway in.
    _cameraDefaultPosition = cameraStart;
    _currentOverlay = overlay;
    _hasZoomedToward = true;
    KX_CampaignLocation* location = overlay ? overlay->Node.Get() : nullptr;
    // Without a location the end equals the start, so the camera stays put while the picture still
    // grows to 1.5.
    const glm::vec3 cameraEnd = location ? location->GetTransform().Position() : cameraStart;
    const glm::vec3 pictureStart = overlay ? overlay->GetTransform().Position() : _locationDefaultPosition;
    const glm::vec3 pictureEnd = _locationDefaultPosition;
    const glm::vec3 scaleStart(1.0f), scaleEnd(1.5f);
    const auto place = [this](glm::vec3 cameraAt, glm::vec3 pictureAt, glm::vec3 scale) {
        if (Platform::Camera* cam = Platform::Camera::Main()) cam->GetTransform().SetPosition(cameraAt);
        if (KX_PlanetSubstitutor* substitute = LocationSubstitutor.Get()) {
            substitute->GetTransform().SetPosition(pictureAt);
            substitute->GetTransform().SetLocalScale(scale);
        }
    };

    const double start = Platform::Time::TimeSinceStart();
    for (float e = Since(start); e < kZoomSeconds; e = Since(start)) {
        const float a = Smootherstep(e);
        const float toPicture = Clamp01(a);
        // One eased value drives both moves. Dividing it by kCameraArrival brings the camera to
        // its end when the value reaches that constant, while the picture needs the full 1.
        place(glm::mix(cameraStart, cameraEnd, Clamp01(a / kCameraArrival)), glm::mix(pictureStart, pictureEnd, toPicture),
              glm::mix(scaleStart, scaleEnd, toPicture));
        co_await Platform::WaitNextFrame{};
    }
    // The loop stops at the first frame past the time limit, so the last step it drew may fall
    // short; this sets the exact end.
    place(cameraEnd, pictureEnd, scaleEnd);
    MissionSelector* panel = KX_UI_Game::IsInitialized() ? KX_UI_Game::Instance()->MissionSelector.Get() : nullptr;
    // The overlay went back to the pool meanwhile (the location offers nothing any more): there is
    // no panel to open, so the map zooms back out rather than stay zoomed in for good.
    const bool stillThere = overlay && location && overlay->Node.Get() == location && location->Model;
    if (panel && stillThere) panel->SelectLocation(location->Model);
    _canZoom = true;
    SetHubLocked(false);
    // Started after the unlock, because the zoom out takes its own lock, which an unlock following
    // it could undo.
    if (!stillThere) ZoomAwayFromPlanet();
}

Platform::Routine KX_GalaxyController::CoroutineZoomAwayFromPlanet() {
    SetHubLocked(true);
    KX_AudioExtension::PlayGalaxyZoomSound(false);
    StartCoroutine(CoroutineFadeGalaxy(true));
    // The tapped overlay comes back, unless it went back to the pool meanwhile.
    if (KX_LocationUIOverlay* overlay = _currentOverlay.Get())
        if (overlay->Node) overlay->Object().SetActive(true);

    // A map built anew (a task resumed after a mission) never zoomed toward a location: the camera
    // stays where it is, and the rest is restored all the same.
    if (_hasZoomedToward) {
        Platform::Camera* camera = Platform::Camera::Main();
        const glm::vec3 from = camera ? camera->GetTransform().Position() : _cameraDefaultPosition;
        const double start = Platform::Time::TimeSinceStart();
        for (float e = Since(start); e < kZoomSeconds; e = Since(start)) {
            if (Platform::Camera* cam = Platform::Camera::Main())
                cam->GetTransform().SetPosition(glm::mix(from, _cameraDefaultPosition, Clamp01(std::pow(e, 0.4f))));
            co_await Platform::WaitNextFrame{};
        }
        if (Platform::Camera* cam = Platform::Camera::Main()) cam->GetTransform().SetPosition(_cameraDefaultPosition);
    }
    // Rotation resumes only once the camera move has ended. The hub stays locked through the 0.4 s
    // pause and opens as the overlays start their 0.35 s fade in.
    EnableMapRotation(true);
    co_await Platform::WaitSeconds{0.4f};
    StartCoroutine(CoroutineGalaxyVisibility(true));
    SetHubLocked(false);
}

Platform::Routine KX_GalaxyController::CoroutineGalaxyVisibility(bool show) {
    KX_CampaignMapOverlays* overlays = KX_CampaignMapOverlays::IsInitialized() ? KX_CampaignMapOverlays::Instance() : nullptr;
    // Held as a Ref because the map may be destroyed between frames; the loop tests it again
    // before each use.
    Platform::Ref<Platform::Panel> panel = overlays ? overlays->Object().GetComponent<Platform::Panel>() : nullptr;
    if (!panel) co_return;
    const float from = show ? 0.0f : 1.0f;
    const float to = show ? 1.0f : 0.0f;
    constexpr float kSeconds = 0.35f;
    const double start = Platform::Time::TimeSinceStart();
    for (float e = Since(start); e < kSeconds; e = Since(start)) {
        if (!panel) co_return;
        // Starts from a fixed 0 or 1, not from the current alpha: 0.07 s in, the share is 0.2,
        // giving alpha 0.2 when showing and 0.8 when hiding.
        panel->SetAlpha(glm::mix(from, to, e / kSeconds));
        co_await Platform::WaitNextFrame{};
    }
    if (panel) panel->SetAlpha(to);
}

void KX_GalaxyController::SetGalaxyFade(float value) {
    if (Platform::Renderer* spiral = ColorSpiral.Get())
        if (Platform::Material* material = spiral->GetMaterial()) material->SetFloat(ALPHA_FADE, value);
}

Platform::Routine KX_GalaxyController::CoroutineFadeGalaxy(bool fadeIn) {
    // Leaving takes 0.8 s and returning 0.25 s. The material value runs the opposite way to
    // visibility: 0 is the shown galaxy and 1 the faded one.
    const float seconds = fadeIn ? 0.25f : 0.8f;
    const float from = fadeIn ? 1.0f : 0.0f;
    const float to = fadeIn ? 0.0f : 1.0f;
    const double start = Platform::Time::TimeSinceStart();
    for (float e = Since(start); e < seconds; e = Since(start)) {
        const float u = e / seconds;
        // Squaring makes the start gentle: halfway through a fade out the value is 0.25, and
        // halfway through a fade in it is 0.75.
        SetGalaxyFade(glm::mix(from, to, u * u));
        co_await Platform::WaitNextFrame{};
    }
    SetGalaxyFade(to);
    // Switched only after the fade, so dust and details stay visible for the whole fade out and
    // reappear at the end of the fade in.
    if (Platform::SceneObject* dust = DustEffect.Get()) dust->SetActive(fadeIn);
    if (Platform::SceneObject* details = DetailsEffect.Get()) details->SetActive(fadeIn);
}

} // namespace QRN::KX

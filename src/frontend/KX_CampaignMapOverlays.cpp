/*
 * Lends overlays to map locations, first in, first out, and spreads the locations that hold one
 * around the galaxy. Overlays is the whole set, _queueOverlays its free part, and an overlay's
 * Node is the location it is attached to. Initialize has to run before Reserve and Return, which
 * otherwise log an error and change nothing.
 */
#include "frontend/KX_CampaignMapOverlays.h"

#include <cmath>

#include "frontend/KX_CampaignLocation.h"
#include "frontend/KX_GalaxyController.h"
#include "platform/object/SceneObject.h"

namespace QRN::KX {

namespace {
constexpr const char* kNotInitialized = "Overlays have not been intialized";
}

void KX_CampaignMapOverlays::Initialize() {
    // Replaces any earlier queue, so calling this again makes all listed overlays free, even one
    // that a location still holds.
    _queueOverlays.emplace();
    for (const auto& overlay : Overlays)
        if (overlay) _queueOverlays->push_back(overlay);
}

KX_LocationUIOverlay* KX_CampaignMapOverlays::Reserve() {
    if (!_queueOverlays) {
        Common::QRNDebug::LogError(kNotInitialized);
        return nullptr;
    }
    // An overlay destroyed meanwhile is no longer in the pool.
    while (!_queueOverlays->empty() && !_queueOverlays->front()) _queueOverlays->pop_front();
    if (_queueOverlays->empty()) {
        Common::QRNDebug::LogError("No overlays remaining");
        return nullptr;
    }
    KX_LocationUIOverlay* overlay = _queueOverlays->front().Get();
    _queueOverlays->pop_front();
    return overlay;
}

void KX_CampaignMapOverlays::Return(KX_LocationUIOverlay* overlay, bool tween) {
    if (!_queueOverlays) {
        Common::QRNDebug::LogError(kNotInitialized);
        return;
    }
    if (!overlay) return;
    bool queued = false;
    for (const auto& free : *_queueOverlays) queued = queued || free.Get() == overlay;
    // Queued twice, the same overlay could be handed to two locations.
    if (!queued) _queueOverlays->push_back(overlay);
    overlay->Hide(tween);
    overlay->Object().GetTransform().SetLocalScale(glm::vec3(1.0f));
    overlay->Node.Reset();
    overlay->Reset();
    overlay->Clear();
}

void KX_CampaignMapOverlays::ReturnAll() {
    // Going through the location also resets its activity count, which a plain Return would leave
    // standing.
    for (const auto& overlay : Overlays)
        if (overlay && overlay->Node) overlay->Node->ClearActivities();
}

void KX_CampaignMapOverlays::UpdateLocationsPositions() {
    // The inner minimum keeps the unsigned subtraction from wrapping. With 5 overlays and 3 free,
    // 2 are in use.
    const size_t used = Overlays.size() - std::min(Overlays.size(), FreeCount());
    if (used == 0) return;
    KX_GalaxyController* galaxy = KX_GalaxyController::IsInitialized() ? KX_GalaxyController::Instance() : nullptr;
    const glm::vec3 center = galaxy && galaxy->Galaxy3D ? galaxy->Galaxy3D->GetTransform().Position() : glm::vec3(0.0f);
    int k = 0;
    for (const auto& overlay : Overlays) {
        if (!overlay || !overlay->Node) continue;
        // With 3 in use the angles are 0, 120 and 240 degrees. An overlay reserved but not
        // attached counts in used without taking a place, which leaves a gap at the end of the
        // circle.
        const float angle = static_cast<float>(k) * 360.0f / static_cast<float>(used);
        overlay->Node->GetTransform().SetPosition(GetPositionAroundCircle(center, kCircleRadius, angle));
        ++k;
    }
}

glm::vec3 KX_CampaignMapOverlays::GetPositionAroundCircle(glm::vec3 center, float radius, float angle) {
    const float radians = glm::radians(angle);
    // Sine on x and cosine on y put 0 degrees at the top: radius 9 at 90 degrees gives an offset
    // of about (9, 0, 0).
    return center + glm::vec3(radius * std::sin(radians), radius * std::cos(radians), 0.0f);
}

} // namespace QRN::KX

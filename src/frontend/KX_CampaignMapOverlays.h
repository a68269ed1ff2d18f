#pragma once
// The pool of the world map's location overlays: a location reserves one while it offers an
// activity and returns it when it offers none.

#include <deque>
#include <optional>
#include <vector>

#include "framework/SingletonBehaviour.h"
#include "frontend/KX_LocationUIOverlay.h"

namespace QRN::KX {

class KX_CampaignMapOverlays : public Common::SingletonBehaviour<KX_CampaignMapOverlays> {
    PLATFORM_TYPE_NAME("QRN.KX.KX_CampaignMapOverlays")
public:
    std::vector<Platform::Ref<KX_LocationUIOverlay>> Overlays;

    // Builds the free queue from Overlays, in array order.
    void Initialize() override;
    // The next free overlay; null (logged) when the pool is not built or empty.
    KX_LocationUIOverlay* Reserve();
    // Back into the pool: hidden, at scale 1, detached, icons reset, pictures cleared.
    void Return(KX_LocationUIOverlay* overlay, bool tween);
    // Every overlay attached to a location goes back through that location.
    void ReturnAll();
    // The locations holding an overlay stand evenly on a circle about the galaxy, the first
    // straight above its centre, the others clockwise.
    void UpdateLocationsPositions();
    static glm::vec3 GetPositionAroundCircle(glm::vec3 center, float radius, float angle);
    static constexpr float kCircleRadius = 9.0f;
    size_t FreeCount() const { return _queueOverlays ? _queueOverlays->size() : 0; }

    static auto Fields() { return std::make_tuple(Platform::Field("Overlays", &KX_CampaignMapOverlays::Overlays)); }

private:
    std::optional<std::deque<Platform::Ref<KX_LocationUIOverlay>>> _queueOverlays;
};

} // namespace QRN::KX

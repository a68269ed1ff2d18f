#pragma once
// A location object of the world map. While it offers at least one activity (a current mission
// or a spawned task of the campaign) it holds an overlay from the pool showing up to three icons.

#include <string>

#include "content/ICampaignActivity.h"
#include "content/KX_CampaignLocationModel.h"
#include "frontend/KX_LocationUIOverlay.h"

namespace QRN::KX {

class KX_CampaignLocation : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_CampaignLocation")
public:
    static constexpr int kMaxActivities = 3;

    KX_CampaignLocationModel* Model = nullptr;
    // The scene names its location model by name; it is looked up at creation.
    std::string LocationName;
    Platform::Ref<KX_LocationUIOverlay> Overlay;

    // Activities shown, 0 to 3.
    int activityCount() const { return _activityCount; }
    // The icons always come from the campaign's current missions and tasks: the argument only
    // says that one was added.
    void AddActivity(const ICampaignActivity* activity);
    void RemoveActivity(const ICampaignActivity* activity);
    // Rebuilds the icons: the current missions at this location, then its tasks, three at most.
    void SyncOverlay();
    // Reserves and shows an overlay, or returns the one it holds.
    void SetOverlayVisibility(bool isVisible);
    // The offer emptied: no activity counted and the overlay back in its pool.
    void ClearActivities();

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("Location", &KX_CampaignLocation::LocationName), Field("Overlay", &KX_CampaignLocation::Overlay));
    }

protected:
    void Awake() override;
    // The overlay sits on the location on screen: the location seen by the main camera, placed
    // back through the interface camera that draws the overlay.
    void LateUpdate() override;

private:
    int _activityCount = 0;
};

} // namespace QRN::KX

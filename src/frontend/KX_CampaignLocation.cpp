/*
 * Keeps the overlay of a map location in step with the campaign. Adding or removing an activity
 * leads to SyncOverlay, which recounts the missions and tasks at this location and rewrites the
 * icons; when none is left, the overlay goes back to the pool. While an overlay is held,
 * LateUpdate keeps it over the location. Control also comes back from the pool, which calls
 * ClearActivities to take in its overlays.
 */
#include "frontend/KX_CampaignLocation.h"

#include "content/KX_Database.h"
#include "engine/KX_Campaign.h"
#include "framework/QRNDebug.h"
#include "frontend/KX_CampaignMapOverlays.h"
#include "frontend/KX_CampaignTask.h"
#include "frontend/KX_CampaignTaskManager.h"
#include "platform/object/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/widgets/InterfaceCamera.h"

namespace QRN::KX {

namespace {
constexpr const char* kTooMany = "Too many activities on this location";

// Null while the pool does not exist; the callers then skip reserving, returning and laying out.
KX_CampaignMapOverlays* Pool() { return KX_CampaignMapOverlays::IsInitialized() ? KX_CampaignMapOverlays::Instance() : nullptr; }
} // namespace

void KX_CampaignLocation::Awake() {
    // A model that is already set wins over the name, and an empty name is no error. Without a
    // database the lookup is skipped and the name is logged as unknown.
    if (Model || LocationName.empty()) return;
    if (auto db = KX_Database::Current()) Model = db->Find<KX_CampaignLocationModel>("Location", LocationName);
    if (!Model) Common::QRNDebug::LogError("Unknown location: " + LocationName);
}

void KX_CampaignLocation::LateUpdate() {
    KX_LocationUIOverlay* overlay = Overlay.Get();
    if (!overlay) return;
    Platform::Camera* board = Platform::Camera::Main();
    Platform::InterfaceCamera* ui = Platform::InterfaceCamera::FindCameraForLayer(overlay->Object().Layer());
    if (!board || !ui) return;
    // The two cameras have only the screen in common, so the point goes from the board's world to
    // the screen and from there into the world of the overlay's camera.
    const glm::vec3 screen = board->WorldToScreenPoint(GetTransform().Position());
    const glm::vec3 world = ui->ScreenToWorld(glm::vec2(screen));
    Platform::SceneObject* parent = overlay->Object().Parent();
    // The overlay is placed by local position, so the world point is converted into its parent's
    // space; without a parent the two are the same.
    overlay->GetTransform().SetLocalPosition(parent ? parent->GetTransform().InverseTransformPoint(world) : world);
}

void KX_CampaignLocation::AddActivity(const ICampaignActivity* /*activity*/) {
    // The activity must already be in the campaign's lists, since the sync reads nothing else.
    // With 3 counted at the last sync, a further one is refused and the icons stay as they are.
    if (_activityCount >= kMaxActivities) {
        Common::QRNDebug::LogError("Cannot have more than 3 activities at a location");
        return;
    }
    SyncOverlay();
}

void KX_CampaignLocation::RemoveActivity(const ICampaignActivity* /*activity*/) {
    // The activity must have left the campaign's lists before this call, or the sync counts it
    // again.
    if (_activityCount > 0) SyncOverlay();
}

void KX_CampaignLocation::SyncOverlay() {
    // Reserved before it is known whether there is anything to show; a count of zero gives it back
    // at the end.
    if (!Overlay)
        if (KX_CampaignMapOverlays* pool = Pool()) Overlay = pool->Reserve();
    if (KX_LocationUIOverlay* overlay = Overlay.Get()) overlay->Reset();

    int index = 0;
    KX_Campaign* campaign = KX_Campaign::IsInitialized() ? KX_Campaign::Instance() : nullptr;
    if (campaign) {
        for (KX_MissionModel* mission : campaign->CurrentMissions) {
            if (!mission || mission->Location != Model) continue;
            // Missions take the first icons. With 2 missions and 2 tasks here, the missions get
            // icons 0 and 1, the first task gets icon 2, and the second task is logged and
            // dropped.
            if (index == kMaxActivities) {
                Common::QRNDebug::LogError(kTooMany);
                break;
            }
            if (Overlay) Overlay->SetActivity(index, mission);
            ++index;
        }
        KX_CampaignTaskManager* tasks = campaign->TaskManager.Get();
        if (tasks)
            for (const auto& task : tasks->CurrentTasks) {
                if (!task || !task->Model || task->Model->Location != Model) continue;
                if (index == kMaxActivities) {
                    Common::QRNDebug::LogError(kTooMany);
                    break;
                }
                if (Overlay) Overlay->SetActivity(index, task->Model);
                ++index;
            }
    }
    // The index also advances when no overlay could be reserved, so the limit in AddActivity holds
    // without one.
    _activityCount = index;
    if (_activityCount == 0) SetOverlayVisibility(false);
}

void KX_CampaignLocation::ClearActivities() {
    // A stale count would refuse the next offers at this location as a fourth activity.
    _activityCount = 0;
    SetOverlayVisibility(false);
}

void KX_CampaignLocation::SetOverlayVisibility(bool isVisible) {
    KX_CampaignMapOverlays* pool = Pool();
    if (isVisible) {
        if (!Overlay && pool) Overlay = pool->Reserve();
        if (KX_LocationUIOverlay* overlay = Overlay.Get()) {
            overlay->LoadModel(this);
            overlay->Object().SetActive(true);
            overlay->Show(true);
        }
    } else if (KX_LocationUIOverlay* overlay = Overlay.Get()) {
        if (pool) pool->Return(overlay, true);
        // Dropping the reference also ends the positioning in LateUpdate.
        Overlay.Reset();
    }
    // The set of overlays in use may have changed, so the locations are spread anew.
    if (pool) pool->UpdateLocationsPositions();
}

} // namespace QRN::KX

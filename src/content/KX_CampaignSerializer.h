#pragma once
// The world-map part of the saved game: the campaign object's offer, completed and once-offered
// missions, restricted allies, counters and side-mission difficulty, the task engine's tasks, and
// the world map's registered board objects, filled into the campaign record and restored from it.

#include <memory>

#include "content/SerializedCampaign.h"
#include "framework/SceneSerializer.h"

namespace QRN::KX {

class KX_Campaign;

class KX_CampaignSerializer {
public:
    KX_CampaignSerializer();

    // The world map's registry of board objects.
    std::unique_ptr<Common::SceneSerializer> Scene;
    std::shared_ptr<SerializedCampaign> State;

    // Refills the state from the running world map and returns it.
    std::shared_ptr<SerializedCampaign> Save();
    // Restores the world map from a record; null does nothing.
    void Load(std::shared_ptr<SerializedCampaign> record);

    // The campaign component on the object tagged "CampaignParent"; null without one.
    static KX_Campaign* FindCampaign();
};

} // namespace QRN::KX

#pragma once
// The world-map part of the saved game: the campaign's state and the world map's registered board
// objects, filled into the campaign record and restored from it.

#include <memory>

#include "content/SerializedCampaign.h"
#include "framework/SceneSerializer.h"

namespace QRN::KX {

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
};

} // namespace QRN::KX

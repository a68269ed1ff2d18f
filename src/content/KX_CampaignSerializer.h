#pragma once
// The world-map part of the saved game: the state the campaign serializer keeps and hands to the
// game serializer. The world map's own objects fill and read it on top of this.

#include <memory>

#include "content/SerializedCampaign.h"

namespace QRN::KX {

class KX_CampaignSerializer {
public:
    virtual ~KX_CampaignSerializer() = default;

    std::shared_ptr<SerializedCampaign> State = std::make_shared<SerializedCampaign>();

    // The state as of now.
    virtual std::shared_ptr<SerializedCampaign> Save() { return State; }
    // Adopts a read state (a missing one keeps the current).
    virtual void Load(std::shared_ptr<SerializedCampaign> record) {
        if (record) State = std::move(record);
    }
};

} // namespace QRN::KX

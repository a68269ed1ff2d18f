#pragma once
// The mission part of the saved game: the state the mission serializer keeps and hands to the game
// serializer. The mission's own objects fill and read it on top of this.

#include <memory>

#include "content/SerializedMission.h"

namespace QRN::KX {

class KX_MissionSerializer {
public:
    virtual ~KX_MissionSerializer() = default;

    std::shared_ptr<SerializedMission> State = std::make_shared<SerializedMission>();

    virtual std::shared_ptr<SerializedMission> Save() { return State; }
    // A mid-mission record is adopted; any other leaves the mission to its set-up.
    virtual void Load(std::shared_ptr<SerializedMission> record, bool isMidGameSave) {
        if (record && isMidGameSave) State = std::move(record);
    }
};

} // namespace QRN::KX

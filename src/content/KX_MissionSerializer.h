#pragma once
// The mission part of the saved game: the mission's registered board objects, filled into the
// mission record and restored from a mid-mission one.

#include <memory>

#include "content/SerializedMission.h"
#include "framework/SceneSerializer.h"

namespace QRN::KX {

class KX_MissionSerializer {
public:
    KX_MissionSerializer();

    // The mission scene's registry of board objects.
    std::unique_ptr<Common::SceneSerializer> Scene;

    // Refills the mission record and returns it.
    std::shared_ptr<SerializedMission> Save();
    // Restores a mid-mission state; any other record only replaces the kept one, leaving the
    // mission to its set-up.
    void Load(std::shared_ptr<SerializedMission> serializedQuest, bool isMidGameSave);

    const std::shared_ptr<SerializedMission>& State() const { return _serializedMission; }

private:
    std::shared_ptr<SerializedMission> _serializedMission;
};

} // namespace QRN::KX

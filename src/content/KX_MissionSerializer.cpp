#include "content/KX_MissionSerializer.h"

namespace QRN::KX {

KX_MissionSerializer::KX_MissionSerializer()
    : Scene(std::make_unique<Common::SceneSerializer>()), _serializedMission(std::make_shared<SerializedMission>()) {}

std::shared_ptr<SerializedMission> KX_MissionSerializer::Save() {
    if (!_serializedMission) _serializedMission = std::make_shared<SerializedMission>();
    _serializedMission->SceneData = Scene->Save();
    return _serializedMission;
}

void KX_MissionSerializer::Load(std::shared_ptr<SerializedMission> serializedQuest, bool isMidGameSave) {
    if (serializedQuest && isMidGameSave) Scene->Load(serializedQuest->SceneData);
    _serializedMission = std::move(serializedQuest);
}

} // namespace QRN::KX

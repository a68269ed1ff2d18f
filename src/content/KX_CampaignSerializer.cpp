#include "content/KX_CampaignSerializer.h"

namespace QRN::KX {

KX_CampaignSerializer::KX_CampaignSerializer()
    : Scene(std::make_unique<Common::SceneSerializer>()), State(std::make_shared<SerializedCampaign>()) {}

std::shared_ptr<SerializedCampaign> KX_CampaignSerializer::Save() {
    State->SceneData = Scene->Save();
    return State;
}

void KX_CampaignSerializer::Load(std::shared_ptr<SerializedCampaign> record) {
    if (!record) return;
    Scene->Load(record->SceneData);
    State = std::move(record);
}

} // namespace QRN::KX

#include "frontend/KX_CampaignDifficultySelection.h"

#include "platform/assets/resources/Resources.h"
#include "platform/render/Texture.h"

namespace QRN::KX {

void KX_CampaignDifficultySelection::LoadDifficultyTextures() {
    Platform::Resources* resources = Platform::Resources::Current();
    if (!resources) return;
    for (auto [picture, path] : {std::pair{_textureDifficultyNormal.Get(), kNormalPicture}, std::pair{_textureDifficultyHard.Get(), kHardPicture}})
        if (picture && !picture->MainTexture()) picture->SetTexture(resources->Load<Platform::Texture>(path));
}

void KX_CampaignDifficultySelection::UnloadDifficultyTextures() {
    for (Platform::TextureWidget* picture : {_textureDifficultyNormal.Get(), _textureDifficultyHard.Get()})
        if (picture && picture->MainTexture()) picture->SetTexture(nullptr);
}

} // namespace QRN::KX

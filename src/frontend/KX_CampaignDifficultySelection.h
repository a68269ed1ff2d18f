#pragma once
// The difficulty page of the new-game set-up. What is built here: its two pictures, loaded from
// the built-in resources and cleared when the title screen is left.

#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/widgets/SpriteWidget.h"

namespace QRN::KX {

class KX_CampaignDifficultySelection : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_CampaignDifficultySelection")
public:
    static constexpr const char* kNormalPicture = "Textures_Runtime/DifficultyScreen/Difficulty_1";
    static constexpr const char* kHardPicture = "Textures_Runtime/DifficultyScreen/Difficulty_2";

    Platform::Ref<Platform::TextureWidget> _textureDifficultyNormal;
    Platform::Ref<Platform::TextureWidget> _textureDifficultyHard;

    // Each picture that exists and shows nothing is loaded.
    void LoadDifficultyTextures();
    // Each picture that shows something is cleared.
    void UnloadDifficultyTextures();

    static auto Fields() {
        using Platform::Field;
        using C = KX_CampaignDifficultySelection;
        return std::make_tuple(Field("_textureDifficultyNormal", &C::_textureDifficultyNormal),
                               Field("_textureDifficultyHard", &C::_textureDifficultyHard));
    }
};

} // namespace QRN::KX

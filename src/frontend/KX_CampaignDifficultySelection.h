#pragma once
// The difficulty page of the new-game set-up: Normal, Hard, Heroic and Legendary, with the two
// pictures loaded from the built-in resources while the title screen is up.

#include "content/SerializedGame.h"
#include "frontend/ISelectionMenu.h"
#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/routine/Routine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/SpriteWidget.h"

namespace QRN::KX {

class KX_CampaignDifficultySelection : public Platform::Component, public ISelectionMenu {
    PLATFORM_TYPE_NAME("QRN.KX.KX_CampaignDifficultySelection")
public:
    static constexpr const char* kNormalPicture = "Textures_Runtime/DifficultyScreen/Difficulty_1";
    static constexpr const char* kHardPicture = "Textures_Runtime/DifficultyScreen/Difficulty_2";

    Platform::Ref<Platform::TextureWidget> _textureDifficultyNormal;
    Platform::Ref<Platform::TextureWidget> _textureDifficultyHard;
    Platform::Ref<Platform::Button> ButtonNormal, ButtonHard, ButtonHeroic, ButtonLegendary, ButtonBack;
    // Starts at Normal and keeps the last choice between games.
    CampaignDifficulty SelectedDifficulty = CampaignDifficulty::Normal;

    void Show() override;
    void Hide() override;
    Platform::Routine CoroutineShow();
    Platform::Routine CoroutineHide();
    void OnNormalSelected() { Select(CampaignDifficulty::Normal); }
    void OnHardSelected() { Select(CampaignDifficulty::Hard); }
    void OnHeroicSelected() { Select(CampaignDifficulty::Heroic); }
    void OnLegendarySelected() { Select(CampaignDifficulty::Legendary); }
    void DifficultySelected() { MenuNavResult.Invoke(true); }
    void OnButtonBackClicked() { MenuNavResult.Invoke(false); }

    // Each picture that exists and shows nothing is loaded.
    void LoadDifficultyTextures();
    // Each picture that shows something is cleared.
    void UnloadDifficultyTextures();

    static auto Fields() {
        using Platform::Field;
        using C = KX_CampaignDifficultySelection;
        return std::make_tuple(Field("_textureDifficultyNormal", &C::_textureDifficultyNormal),
                               Field("_textureDifficultyHard", &C::_textureDifficultyHard), Field("ButtonNormal", &C::ButtonNormal),
                               Field("ButtonHard", &C::ButtonHard), Field("ButtonHeroic", &C::ButtonHeroic),
                               Field("ButtonLegendary", &C::ButtonLegendary), Field("ButtonBack", &C::ButtonBack));
    }

protected:
    void Awake() override;

private:
    void Select(CampaignDifficulty difficulty) {
        SelectedDifficulty = difficulty;
        MenuNavResult.Invoke(true);
    }
};

} // namespace QRN::KX

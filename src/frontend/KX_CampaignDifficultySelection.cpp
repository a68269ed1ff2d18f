/*
 * Runs the difficulty page of the set-up. Awake ties the buttons to their handlers; a difficulty
 * button stores its choice before it reports true through MenuNavResult, so a listener can already
 * read SelectedDifficulty, while Back reports false and leaves the choice alone. Show and Hide
 * start the page's fades. They neither load nor clear the two pictures, which the caller handles
 * through the texture methods.
 */
#include "frontend/KX_CampaignDifficultySelection.h"

#include "platform/assets/resources/Resources.h"
#include "platform/render/Texture.h"

namespace QRN::KX {

void KX_CampaignDifficultySelection::LoadDifficultyTextures() {
    Platform::Resources* resources = Platform::Resources::Current();
    // Without the resources the pictures stay empty, and a later call can still fill them.
    if (!resources) return;
    for (auto [picture, path] : {std::pair{_textureDifficultyNormal.Get(), kNormalPicture}, std::pair{_textureDifficultyHard.Get(), kHardPicture}})
        if (picture && !picture->MainTexture()) picture->SetTexture(resources->Load<Platform::Texture>(path));
}

void KX_CampaignDifficultySelection::UnloadDifficultyTextures() {
    // This takes the textures off the widgets and asks the resources for no unload.
    for (Platform::TextureWidget* picture : {_textureDifficultyNormal.Get(), _textureDifficultyHard.Get()})
        if (picture && picture->MainTexture()) picture->SetTexture(nullptr);
}

} // namespace QRN::KX

#include "frontend/SetupPages.h"

namespace QRN::KX {

void KX_CampaignDifficultySelection::Awake() {
    SetupPages::Bind(ButtonNormal, this, [this] { OnNormalSelected(); });
    SetupPages::Bind(ButtonHard, this, [this] { OnHardSelected(); });
    SetupPages::Bind(ButtonHeroic, this, [this] { OnHeroicSelected(); });
    SetupPages::Bind(ButtonLegendary, this, [this] { OnLegendarySelected(); });
    SetupPages::Bind(ButtonBack, this, [this] { OnButtonBackClicked(); });
}

void KX_CampaignDifficultySelection::Show() {
    // The page is activated before a coroutine is started on it; Hide tests for the same state and
    // does nothing on an inactive page.
    Object().SetActive(true);
    StartCoroutine(CoroutineShow());
}

void KX_CampaignDifficultySelection::Hide() {
    if (Object().ActiveInHierarchy()) StartCoroutine(CoroutineHide());
}

Platform::Routine KX_CampaignDifficultySelection::CoroutineShow() {
    co_await SetupPages::CoroutineFadePage(Platform::Ref<Platform::SceneObject>(ObjectPtr()), &KX_UI_EdgesController::CoroutineDifficultySelection, true);
}

Platform::Routine KX_CampaignDifficultySelection::CoroutineHide() {
    co_await SetupPages::CoroutineFadePage(Platform::Ref<Platform::SceneObject>(ObjectPtr()), &KX_UI_EdgesController::CoroutineDifficultySelection, false);
}

} // namespace QRN::KX

/*
 * Plays a cutscene in separate steps gated by _isLoaded: loading sets it last, the music and the
 * wait do nothing without it, and the wait clears it when it ends. The continue button does not
 * resume the waiting routine directly; it clears IsPlaying, which the wait keeps testing.
 */
#include "frontend/KX_CutsceneController.h"

#include "framework/AudioController.h"
#include "framework/QRNDebug.h"
#include "ingame/KX_AudioExtension.h"
#include "platform/object/SceneObject.h"
#include "ui/OrvelExtensions.h"

namespace QRN::KX {

using Common::AudioController;
using Common::OrvelExtensions;

Platform::Routine KX_CutsceneController::CoroutineLoadCutscene(Common::CutsceneModel* cutscene, bool isNewGame) {
    // Nothing of an earlier cutscene is left to play when this one fails to load.
    _isLoaded = false;
    // Dropping the pointer does not release the old picture, so Unload has to come before the next
    // load.
    _loadedCutscene = nullptr;
    _clipName.clear();
    _narrationClip.reset();
    _isNarrated = false;
    if (!cutscene) {
        Common::QRNDebug::LogError("Cutscene is null");
        co_return;
    }
    // Hidden before the wait below, so the old text and button do not show while the new picture
    // loads.
    if (Platform::Panel* panel = PanelText.Get()) panel->SetAlpha(0.0f);
    if (Platform::Panel* panel = PanelButton.Get()) panel->SetAlpha(0.0f);
    // The load suspends here with _isLoaded still false, so music requested in the meantime stays
    // silent.
    co_await cutscene->Texture.LoadAsync();
    if (Platform::TextureWidget* image = CutsceneImage.Get()) image->SetTexture(cutscene->Texture.Asset());
    if (Common::UILocalize* button = ContinueButtonText.Get()) button->SetKey(isNewGame ? "UI_LAUNCH_MISSION" : "UI_ENDING");
    if (Common::UILocalize* text = CutsceneText.Get()) text->SetKey(cutscene->TextKey);
    _loadedCutscene = cutscene;
    _clipName = cutscene->AudioClipName;
    _narrationClip = cutscene->NarrationClip;
    _isNarrated = _narrationClip != nullptr;
    _isLoaded = true;
}

void KX_CutsceneController::StartCutsceneMusic() {
    // Without an audio controller (tests, tools) the cutscene is silent.
    if (!_isLoaded || !AudioController::IsInitialized()) return;
    AudioController* audio = AudioController::Instance();
    audio->SwitchMusic(kMusicPlaylist, _clipName, -1.0f, -1.0f, 1.0f);
    if (_isNarrated) audio->PlayFx(_narrationClip, kNarrationGroup, 1.0f, 0.0f);
}

Platform::Routine KX_CutsceneController::CoroutineFadeTextAndButton(bool show) {
    // The text fades beside the button; the button's fade is the one waited for.
    if (show) {
        if (PanelText) StartCoroutine(OrvelExtensions::FadeIn(PanelText.Get(), kFadeTime));
        // With no button panel nothing is awaited, and the routine ends while the text is still
        // fading.
        if (PanelButton) co_await OrvelExtensions::FadeIn(PanelButton.Get(), kFadeTime);
    } else {
        if (PanelText) StartCoroutine(OrvelExtensions::FadeOut(PanelText.Get(), kFadeTime, false));
        if (PanelButton) co_await OrvelExtensions::FadeOut(PanelButton.Get(), kFadeTime, false);
    }
}

Platform::Routine KX_CutsceneController::CoroutinePlayCutscene() {
    if (!_isLoaded) co_return;
    // Set before waiting, so a continue click made earlier has no effect on this play.
    IsPlaying = true;
    // The flow awaits this from its own sequence: a player destroyed meanwhile ends the play.
    const Platform::Ref<KX_CutsceneController> self(this);
    co_await Platform::WaitUntil{[this] { return !IsPlaying; }, self};
    // After destruction no member may be touched, not even to clear the flag.
    if (!self) co_return;
    // Playing again needs a new load, but _loadedCutscene is kept so that Unload can still reach
    // the picture.
    _isLoaded = false;
    if (_isNarrated && AudioController::IsInitialized()) AudioController::Instance()->FadeOutFx(kNarrationGroup, kNarrationFadeTime, 0.0f);
}

void KX_CutsceneController::Awake() {
    if (ButtonContinue) ButtonContinue->onClick.AddOnce(this, [this] { OnContinueButtonClicked(); });
}

void KX_CutsceneController::OnContinueButtonClicked() {
    KX_AudioExtension::PlayDefaultClickSound();
    IsPlaying = false;
}

void KX_CutsceneController::Unload() {
    if (_loadedCutscene) _loadedCutscene->Texture.Unload();
}

} // namespace QRN::KX

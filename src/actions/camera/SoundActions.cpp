/*
 * Passes the scripts' music and effect requests to the audio controller and finishes in the same
 * call, without waiting for fades or delays. With no controller the actions do nothing but finish.
 */
#include "actions/camera/SoundActions.h"

#include "framework/AudioController.h"

namespace QRN::Common::Actions {

namespace {
AudioController* Audio() { return AudioController::IsInitialized() ? AudioController::Instance() : nullptr; }
} // namespace

void PlayMusicOrAmbient::OnReset() {
    Track.reset();
    Loop.SetConstant(false);
    Volume.SetConstant(1.0f);
}

void PlayMusicOrAmbient::OnEnter() {
    if (AudioController* audio = Audio(); audio && Track) {
        // Saved before the fade brings in the new track, so that StopMusicOrAmbient has the
        // earlier playlist to go back to.
        audio->SaveCurrentPlaylistName();
        audio->FadeInMusic(Track->name, kFadeTime, Volume.Value(), Track, Loop.Value());
    }
    Finish();
}

void StopMusicOrAmbient::OnEnter() {
    if (AudioController* audio = Audio()) {
        if (RestartPreviousTrack.Value())
            audio->SwitchMusic(std::string(), std::string(), -1.0f, -1.0f, 1.0f);
        else
            audio->FadeOutMusic(kFadeTime, 0.0f);
    }
    Finish();
}

void PlaySoundFX::OnReset() {
    SoundGroup.clear();
    Delay.SetConstant(0.0f);
    Volume.SetConstant(1.0f);
}

void PlaySoundFX::OnEnter() {
    // The delay is handed over with the sound; the script itself does not wait for it.
    if (AudioController* audio = Audio(); audio && !SoundGroup.empty()) audio->PlayFx(SoundGroup, Volume.Value(), Delay.Value());
    Finish();
}

} // namespace QRN::Common::Actions

/*
 * Turns requests for music and effects into calls on the current audio system, which is looked up
 * afresh for each request; without one, nothing is played, stopped or muted. Starting, fading and
 * switching music go through the system's first playlist controller, while the PlayFx forms all
 * end in ImplPlayFX. A delayed stop or fade first collects the voices playing now and hands their
 * numbers to a coroutine, which waits and then acts on those alone. SavedPlaylistName carries a
 * playlist from SaveCurrentPlaylistName to a later SwitchMusic.
 */
#include "framework/AudioController.h"

#include <algorithm>

#include "framework/QRNPlayerPrefs.h"
#include "platform/object/Reflection.h"

namespace QRN::Common {

Platform::AudioSystem* AudioController::Audio() { return Platform::AudioSystem::Current(); }

Platform::PlaylistController* AudioController::Music() {
    Platform::AudioSystem* audio = Audio();
    return audio ? &audio->FirstController() : nullptr;
}

// The audio system must exist by now: without one both setters do nothing, and the preferences are
// not applied again later.
void AudioController::Initialize() {
    SetIsMusicON(QRNPlayerPrefs::GetBool("PREF_MUSIC", true));
    SetIsFXON(QRNPlayerPrefs::GetBool("PREF_SOUNDFX", true));
}

// With no audio system this reports off, although nothing is muted.
bool AudioController::IsMusicON() const {
    Platform::AudioSystem* audio = Audio();
    return audio && !audio->MusicMuted();
}

void AudioController::SetIsMusicON(bool on) {
    if (Platform::AudioSystem* audio = Audio()) audio->SetMusicMuted(!on);
}

bool AudioController::IsFXON() const {
    Platform::AudioSystem* audio = Audio();
    return audio && !audio->EffectsMuted();
}

void AudioController::SetIsFXON(bool on) {
    if (Platform::AudioSystem* audio = Audio()) audio->SetEffectsMuted(!on);
}

void AudioController::FadeInMusic(const std::string& trackName, float fadeTime, float targetVolume,
                                  std::shared_ptr<Platform::AudioClip> specificTrack, bool loop) {
    ImplStartPlaylist(trackName, std::move(specificTrack), loop);
    if (Platform::PlaylistController* music = Music()) music->FadeToVolume(targetVolume, fadeTime);
}

void AudioController::ImplStartPlaylist(const std::string& playlistName, std::shared_ptr<Platform::AudioClip> track, bool loop) {
    Platform::AudioSystem* audio = Audio();
    if (!audio) return;
    // The track and the loop choice count only when the playlist is created. A later call with the
    // same name and another track starts the existing playlist unchanged.
    if (!audio->HasPlaylist(playlistName)) audio->CreatePlaylist(playlistName, std::move(track), !loop);
    audio->FirstController().StartPlaylist(playlistName);
}

void AudioController::FadeOutMusic(float fadeTime, float targetVolume) {
    Platform::PlaylistController* music = Music();
    if (!music) return;
    music->FadeToVolume(targetVolume, fadeTime);
    // The voices are noted before the wait, so a song started during the fade is not in the list
    // and keeps playing.
    std::vector<int> playing = music->Voices();
    if (fadeTime <= 0) {
        music->StopVoices(playing);
        return;
    }
    StartCoroutine(CoroutineStopMusicAfterDelay(fadeTime, std::move(playing)));
}

// The list is taken by value because the coroutine outlives the call that started it; a reference
// would dangle after the wait. The controller is looked up again for the same reason.
Platform::Routine AudioController::CoroutineStopMusicAfterDelay(float delay, std::vector<int> voices) {
    co_await Platform::WaitSeconds{delay};
    if (Platform::PlaylistController* music = Music()) music->StopVoices(voices);
}

void AudioController::SwitchMusic(const std::string& playlistName, const std::string& clipName, float fadeInTime, float /*fadeOutTime*/,
                                  float targetVolume) {
    std::string name = playlistName;
    if (name.empty()) {
        name = SavedPlaylistName;
        // The saved name is good for one return: it is cleared before the change is tried, so it
        // is gone even if ChangePlaylist refuses it. With "A" saved, a first call with an empty
        // name switches to "A" and a second one fades out over one second.
        SavedPlaylistName.clear();
        if (name.empty()) {
            FadeOutMusic(1.0f, 0.0f);
            return;
        }
    }
    Platform::PlaylistController* music = Music();
    if (!music) return;
    // A refused change ends here, so neither the song nor the volume is touched.
    if (!music->ChangePlaylist(name, false)) return;
    if (!clipName.empty())
        music->PlaySong(clipName);
    else
        music->PlayRandomSong();
    music->FadeToVolume(targetVolume, fadeInTime);
}

void AudioController::StopMusic() {
    if (Platform::PlaylistController* music = Music()) music->Stop();
}

void AudioController::StopMusicAfterTrack() {
    if (Platform::AudioSystem* audio = Audio()) audio->StopAllPlaylistsAfterCurrentSong();
}

void AudioController::PlayFx(const std::string& soundName, float volume, float delay) { ImplPlayFX(soundName, volume, delay, ""); }

void AudioController::PlayFx(const Platform::SoundGroupConfig* soundGroup, float volume, float delay) {
    if (soundGroup) ImplPlayFX(soundGroup->name, volume, delay, "");
}

void AudioController::PlayFx(std::shared_ptr<Platform::AudioClip> clip, const std::string& groupName, float volume, float delay) {
    Platform::AudioSystem* audio = Audio();
    if (!audio) return;
    if (!clip) {
        QRNDebug::LogWarning("No clip to play in sound group " + groupName, this);
        return;
    }
    const Platform::SoundGroupConfig* existing = audio->FindGroup(groupName);
    if (!existing) {
        // The group name doubles as the variation name, and the play request below asks for the
        // variation by it.
        audio->CreateSoundGroup(groupName, clip, groupName);
        ImplPlayFX(groupName, volume, delay, groupName);
        return;
    }
    // The group found is read-only, so a copy is edited and handed back through AddSoundGroup.
    Platform::SoundGroupConfig group = *existing;
    // A clip of the same name counts as the same clip, even if it is another object; the one
    // already in the group is then played. Variations without a clip never match.
    auto holds = [&](const Platform::SoundVariation& v) { return v.clip == clip || (v.clip && v.clip->name == clip->name); };
    auto it = std::find_if(group.variations.begin(), group.variations.end(), holds);
    if (it == group.variations.end()) {
        // An empty group needs one variation before begin() can be used, and adding it first keeps
        // the iterator valid.
        if (group.variations.empty()) group.variations.push_back(Platform::SoundVariation{groupName, nullptr});
        it = group.variations.begin();
        it->clip = clip;
        audio->AddSoundGroup(group);
    }
    ImplPlayFX(groupName, volume, delay, it->name);
}

void AudioController::ImplPlayFX(const std::string& soundName, float volume, float delay, const std::string& variationName) {
    if (Platform::AudioSystem* audio = Audio()) audio->PlaySound(soundName, volume, delay, variationName);
}

void AudioController::StopFx(const std::string& soundName, float delay) {
    Platform::AudioSystem* audio = Audio();
    if (!audio) return;
    std::vector<int> playing = audio->PlayingVoicesOf(soundName);
    if (delay <= 0) {
        for (int voice : playing) audio->StopVoice(voice);
        return;
    }
    StartCoroutine(CoroutineStopSoundAfterDelay(std::move(playing), delay));
}

Platform::Routine AudioController::CoroutineStopSoundAfterDelay(std::vector<int> voices, float delay) {
    co_await Platform::WaitSeconds{delay};
    if (Platform::AudioSystem* audio = Audio())
        for (int voice : voices) audio->StopVoice(voice);
}

// The delay comes before the fade and is not part of it: with delay 2 and fadeTime 0.5 the fade
// runs from 2 to 2.5 seconds.
void AudioController::FadeOutFx(const std::string& soundName, float fadeTime, float delay) {
    Platform::AudioSystem* audio = Audio();
    if (!audio) return;
    std::vector<int> playing = audio->PlayingVoicesOf(soundName);
    if (delay <= 0) {
        for (int voice : playing) audio->FadeOutVoice(voice, fadeTime);
        return;
    }
    StartCoroutine(CoroutineFadeOutSoundAfterDelay(std::move(playing), fadeTime, delay));
}

Platform::Routine AudioController::CoroutineFadeOutSoundAfterDelay(std::vector<int> voices, float fadeTime, float delay) {
    co_await Platform::WaitSeconds{delay};
    if (Platform::AudioSystem* audio = Audio())
        for (int voice : voices) audio->FadeOutVoice(voice, fadeTime);
}

void AudioController::SaveCurrentPlaylistName() {
    Platform::PlaylistController* music = Music();
    // When nothing plays, a name saved earlier is kept rather than overwritten.
    if (music && music->IsPlayingOrCrossFading()) SavedPlaylistName = music->PlaylistName();
}

} // namespace QRN::Common

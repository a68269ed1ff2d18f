#pragma once
// The one entry through which the app plays music and sound effects, named by what the game does.
// Volumes are fractions (1 = full); times are seconds of game time. A stop or fade asked for now
// or later affects only what was playing when it was asked, so music or a sound started since is
// never cut off by it.

#include <memory>
#include <string>
#include <vector>

#include "framework/SingletonBehaviour.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/object/RefCodec.h"
#include "platform/routine/Routine.h"

namespace QRN::Common {

class AudioController : public SingletonBehaviour<AudioController> {
    PLATFORM_TYPE_NAME("QRN.Common.AudioController")
public:
    // A playlist remembered by SaveCurrentPlaylistName for a later SwitchMusic without one.
    std::string SavedPlaylistName;

    // Music and effects switches from the preferences "PREF_MUSIC" and "PREF_SOUNDFX".
    void Initialize() override;

    // Music on: the playlists are not muted. The preference is not written here.
    bool IsMusicON() const;
    void SetIsMusicON(bool on);
    // Effects on: the sound groups are not muted.
    bool IsFXON() const;
    void SetIsFXON(bool on);

    void FadeInMusic(const std::string& trackName, float fadeTime, float targetVolume, std::shared_ptr<Platform::AudioClip> specificTrack,
                     bool loop);
    // Makes the playlist from the one track when there is none of that name, then starts it.
    void ImplStartPlaylist(const std::string& playlistName, std::shared_ptr<Platform::AudioClip> track, bool loop);
    // Fades the music to targetVolume, and stops what was playing fadeTime seconds later.
    void FadeOutMusic(float fadeTime, float targetVolume);
    // An empty playlistName returns to the saved playlist (forgetting it), else fades out; an
    // empty clipName plays a random song; fadeInTime -1 is the package's cross-fade time.
    // fadeOutTime has no effect.
    void SwitchMusic(const std::string& playlistName, const std::string& clipName, float fadeInTime, float fadeOutTime, float targetVolume);
    void StopMusic();
    void StopMusicAfterTrack();

    void PlayFx(const std::string& soundName, float volume = 1.0f, float delay = 0.0f);
    void PlayFx(const Platform::SoundGroupConfig* soundGroup, float volume = 1.0f, float delay = 0.0f);
    // Plays the clip in the group groupName, made from the clip when missing. An existing group
    // plays the clip it is given: a variation holding it, else its first variation given the clip.
    void PlayFx(std::shared_ptr<Platform::AudioClip> clip, const std::string& groupName, float volume = 1.0f, float delay = 0.0f);
    void ImplPlayFX(const std::string& soundName, float volume, float delay, const std::string& variationName);
    void StopFx(const std::string& soundName, float delay = 0.0f);
    void FadeOutFx(const std::string& soundName, float fadeTime, float delay = 0.0f);
    void SaveCurrentPlaylistName();

    static auto Fields() {
        return std::make_tuple(Platform::Field("SavedPlaylistName", &AudioController::SavedPlaylistName));
    }

private:
    Platform::Routine CoroutineStopMusicAfterDelay(float delay, std::vector<int> voices);
    Platform::Routine CoroutineStopSoundAfterDelay(std::vector<int> voices, float delay);
    Platform::Routine CoroutineFadeOutSoundAfterDelay(std::vector<int> voices, float fadeTime, float delay);
    static Platform::AudioSystem* Audio();
    static Platform::PlaylistController* Music();
};

} // namespace QRN::Common

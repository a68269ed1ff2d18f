#pragma once
// Scene audio sources, the audio listener and the bank component that brings sound groups and
// playlists in from a scene or template.

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/resources/AssetCodec.h"
#include "platform/audio/AudioSystem.h"
#include "platform/object/Component.h"

namespace Platform {

class AudioSource : public Component {
    PLATFORM_TYPE_NAME("Platform.AudioSource")
public:
    const std::shared_ptr<AudioClip>& Clip() const { return clip; }
    // A new clip stops what the source was playing.
    void SetClip(std::shared_ptr<AudioClip> c);
    void ClearClip() { SetClip(nullptr); }
    // Starts the clip from its beginning (restarting it when it plays); nothing without a clip or
    // when the source is not active and enabled.
    void Play();
    void Stop();
    bool IsPlaying() const;
    float Volume() const { return volume; }
    void SetVolume(float v);
    // Seconds into the clip; 0 when not playing.
    double PlayTime() const;

    // Configured fields.
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    static auto Fields() {
        return std::make_tuple(Field("clip", &AudioSource::clip), Field("volume", &AudioSource::volume),
                               Field("pitch", &AudioSource::pitch), Field("loop", &AudioSource::loop),
                               Field("playOnAwake", &AudioSource::playOnAwake));
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int _voice = 0;
};

// Marks where the game hears from; the app switches it on and off.
class AudioListener : public Component {
    PLATFORM_TYPE_NAME("Platform.AudioListener")
};

// Adds its sound groups and playlists to the audio system when it wakes (a later bank replaces
// groups and playlists of the same names).
class AudioBank : public Component {
    PLATFORM_TYPE_NAME("Platform.AudioBank")
public:
    std::vector<SoundGroupConfig> soundGroups;
    std::vector<PlaylistConfig> playlists;
    float crossFadeTime = -1.0f; // below 0: keep the system's
    static auto Fields() {
        return std::make_tuple(Field("soundGroups", &AudioBank::soundGroups), Field("playlists", &AudioBank::playlists),
                               Field("crossFadeTime", &AudioBank::crossFadeTime));
    }

protected:
    void Awake() override;
};

// Registers the audio component types.
void RegisterAudioTypes();

} // namespace Platform

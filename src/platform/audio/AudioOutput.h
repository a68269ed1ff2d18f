#pragma once
// Where sound goes. The audio system decides what plays and at which volume; an output only
// starts, re-levels and stops voices. The recording output keeps a log for tests and headless
// runs; the app's device output (in its run-time module) plays through the sound device.

#include <memory>
#include <string>
#include <vector>

namespace Platform {

class AudioClip;

enum class AudioBus { Effects, Music, Source };

struct AudioVoiceStart {
    int voice = 0;
    const AudioClip* clip = nullptr;
    float volume = 1.0f; // effective, mutes and fades applied
    float pitch = 1.0f;
    bool loop = false;
    AudioBus bus = AudioBus::Effects;
    std::string owner;   // sound group, playlist or object path, for logs
    double time = 0;     // game time
};

class IAudioOutput {
public:
    virtual ~IAudioOutput() = default;
    virtual const char* Name() const = 0;
    virtual void Start(const AudioVoiceStart& start) = 0;
    virtual void SetVolume(int voice, float volume, double time) = 0;
    virtual void Stop(int voice, double time) = 0;
};

struct AudioEvent {
    enum class Kind { Play, Volume, Stop };
    Kind kind = Kind::Play;
    int voice = 0;
    std::string clip;  // clip name
    std::string owner;
    AudioBus bus = AudioBus::Effects;
    float volume = 0;
    float pitch = 1;
    bool loop = false;
    double time = 0;
};

class RecordingAudioOutput : public IAudioOutput {
public:
    const char* Name() const override { return "recording"; }
    void Start(const AudioVoiceStart& start) override;
    void SetVolume(int voice, float volume, double time) override;
    void Stop(int voice, double time) override;

    const std::vector<AudioEvent>& Events() const { return _events; }
    // The Play events, optionally only those of one clip.
    std::vector<AudioEvent> Plays(const std::string& clip = "") const;
    // The last volume given to a voice (its start volume when never changed); -1 for an unknown voice.
    float LastVolume(int voice) const;
    bool WasStopped(int voice) const;
    void Clear() { _events.clear(); }

private:
    std::vector<AudioEvent> _events;
};

} // namespace Platform

#pragma once
// Plays through SDL2_mixer: every voice is a mixer channel playing a chunk decoded once per clip
// file.

#include <memory>
#include <string>

#include "platform/audio/AudioOutput.h"

namespace App {

class SdlAudioOutput : public Platform::IAudioOutput {
public:
    SdlAudioOutput();
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // False with the reason when there is no sound device (as on a headless machine).
    bool Open(std::string& error);
    bool IsOpen() const { return _open; }
    const char* Name() const override { return "sdl"; }
    void Start(const Platform::AudioVoiceStart& start) override;
    void SetVolume(int voice, float volume, double time) override;
    void Stop(int voice, double time) override;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    bool _open = false;
};

} // namespace App

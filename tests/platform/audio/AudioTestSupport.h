#pragma once
// A runtime with the audio package on a recording output; resources from tests/fixtures/audio.

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "support/TestRuntime.h"

class AudioTest : public TestSupport::RuntimeTest {
protected:
    std::filesystem::path AssetsRoot() const override { return TestSupport::FixturePath("audio"); }
    void SetUp() override {
        RuntimeTest::SetUp();
        Platform::RegisterAudioTypes();
        _audio = std::make_unique<Platform::AudioSystem>(Rt(), std::make_unique<Platform::RecordingAudioOutput>());
    }
    void TearDown() override {
        _audio.reset();
        RuntimeTest::TearDown();
    }
    Platform::AudioSystem& Audio() { return *_audio; }
    Platform::RecordingAudioOutput& Out() { return *_audio->Recording(); }
    static std::shared_ptr<Platform::AudioClip> Clip(const std::string& name, double length) { return Platform::AudioClip::Make(name, length); }
    static double Now() { return Platform::Time::TimeSinceStart(); }
    // Steps frames of 1/100 s until `seconds` of game time have passed.
    void StepFor(double seconds) { Step(static_cast<int>(seconds * 100 + 0.5), 0.01f); }

    std::unique_ptr<Platform::AudioSystem> _audio;
};

#pragma once
// Music, ambience and sound effects started and stopped by the scripts.

#include <memory>
#include <string>

#include "platform/assets/resources/AssetCodec.h"
#include "platform/audio/AudioClip.h"
#include "platform/fsm/FsmStateAction.h"

namespace QRN::Common::Actions {

// Starts Track, remembering the playlist that played, with the music faded to Volume over 2 s.
class PlayMusicOrAmbient : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.Common.Actions.PlayMusicOrAmbient")
public:
    static constexpr float kFadeTime = 2.0f;

    std::shared_ptr<Platform::AudioClip> Track;
    Platform::FsmBool Loop;
    Platform::FsmFloat Volume;

    void OnReset() override;
    void OnEnter() override;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("Track", &PlayMusicOrAmbient::Track), Field("Loop", &PlayMusicOrAmbient::Loop),
                               Field("Volume", &PlayMusicOrAmbient::Volume));
    }
};

// Back to the remembered playlist, or the music faded out over 1 s.
class StopMusicOrAmbient : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.Common.Actions.StopMusicOrAmbient")
public:
    static constexpr float kFadeTime = 1.0f;

    Platform::FsmBool RestartPreviousTrack;

    void OnEnter() override;

    static auto Fields() { return std::make_tuple(Platform::Field("RestartPreviousTrack", &StopMusicOrAmbient::RestartPreviousTrack)); }
};

// Plays the sound group once at Volume after Delay seconds; finishes at once.
class PlaySoundFX : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.Common.Actions.PlaySoundFX")
public:
    std::string SoundGroup;
    Platform::FsmFloat Delay;
    Platform::FsmFloat Volume;

    void OnReset() override;
    void OnEnter() override;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("SoundGroup", &PlaySoundFX::SoundGroup), Field("Delay", &PlaySoundFX::Delay),
                               Field("Volume", &PlaySoundFX::Volume));
    }
};

} // namespace QRN::Common::Actions

/*
 * Ties scene components to the current audio system: a source remembers one voice by its id, and a
 * bank hands over its groups and playlists when it wakes. The id is not cleared when a sound runs
 * out, so the system is asked each time whether that voice still plays. With no system installed,
 * playing does nothing beyond a single warning.
 */
#include "platform/audio/AudioSource.h"

#include "platform/assets/resources/AssetCodec.h"
#include "platform/object/SceneObject.h"
#include "platform/system/Log.h"

namespace Platform {

namespace {
AudioSystem* SystemOrWarn(const LogContext* context) {
    AudioSystem* a = AudioSystem::Current();
    static bool warned = false;
    if (!a && !warned) {
        warned = true;
        Log::Warning("No audio system is installed; sounds are not played", context);
    }
    return a;
}
} // namespace

void AudioSource::SetClip(std::shared_ptr<AudioClip> c) {
    // Setting the same clip again leaves it playing.
    if (c != clip) Stop();
    clip = std::move(c);
}

void AudioSource::Play() {
    if (!clip || !IsActiveAndEnabled()) return;
    AudioSystem* a = SystemOrWarn(this);
    if (!a) return;
    // The old voice must go first, as its id is about to be overwritten.
    if (_voice) a->StopVoice(_voice);
    _voice = a->StartVoice(clip, AudioBus::Source, Object().FullPath(), volume, pitch, loop);
}

void AudioSource::Stop() {
    AudioSystem* a = AudioSystem::Current();
    if (a && _voice) a->StopVoice(_voice);
    _voice = 0;
}

bool AudioSource::IsPlaying() const {
    AudioSystem* a = AudioSystem::Current();
    return a && _voice && a->IsVoicePlaying(_voice);
}

void AudioSource::SetVolume(float v) {
    // Stored even when nothing plays, so the next Play starts at this level.
    volume = v < 0 ? 0 : (v > 1 ? 1 : v);
    AudioSystem* a = AudioSystem::Current();
    if (a && _voice) a->SetVoiceVolume(_voice, volume);
}

double AudioSource::PlayTime() const {
    AudioSystem* a = AudioSystem::Current();
    return (a && IsPlaying()) ? a->VoiceTime(_voice) : 0.0;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioBank::Awake() {
    AudioSystem* a = SystemOrWarn(this);
    if (!a) return;
    for (const auto& g : soundGroups) a->AddSoundGroup(g);
    for (const auto& p : playlists) a->AddPlaylist(p);
    if (crossFadeTime >= 0) a->SetCrossFadeTime(crossFadeTime);
}

void RegisterAudioTypes() {
    RegisterTypes<AudioSource, AudioListener, AudioBank>();
}

} // namespace Platform

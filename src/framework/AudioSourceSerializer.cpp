/*
 * Copies an audio source's playing state and volume into a record and applies such a record back
 * to a source. Awake makes the record, so Save fails before it, while Load works only from the
 * record it is given.
 */
#include "framework/AudioSourceSerializer.h"

#include "framework/SceneSerializer.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/Reflection.h"

namespace QRN::Common {

namespace {
const char* kNoAudioSource = "No AudioSource component on this object";
}

void AudioSourceSerializer::Awake() {
    _savedAudioSource = std::make_shared<SavedAudioSource>();
    _savedAudioSource->SceneObjectPath = FullObjectName();
}

std::shared_ptr<SavedAudioSource> AudioSourceSerializer::Save() {
    if (!_savedAudioSource) {
        PrintSaveError("AudioSourceSerializer has not been initialized");
        return nullptr;
    }
    auto* source = GetComponent<Platform::AudioSource>();
    if (!source) {
        PrintSaveError(kNoAudioSource);
        return nullptr;
    }
    // Each save overwrites the one shared record, so a caller holding an earlier result sees the
    // new values too.
    _savedAudioSource->IsPlaying = source->IsPlaying();
    _savedAudioSource->Volume = source->Volume();
    return _savedAudioSource;
}

void AudioSourceSerializer::Load(const SavedAudioSource* saved) {
    auto* source = GetComponent<Platform::AudioSource>();
    if (!source) {
        PrintLoadError(kNoAudioSource);
        return;
    }
    if (!saved) return;
    // The volume is set before Play, so the source starts at its saved loudness.
    source->SetVolume(saved->Volume);
    if (saved->IsPlaying && !source->IsPlaying()) source->Play();
}

} // namespace QRN::Common

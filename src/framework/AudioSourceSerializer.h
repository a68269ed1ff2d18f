#pragma once
// Saves and restores one scene audio source: whether it plays and at which volume.

#include <memory>

#include "framework/SerializedScene.h"
#include "framework/SerializerBase.h"
#include "platform/base/Ref.h"

namespace QRN::Common {

class SceneSerializer;

class AudioSourceSerializer : public SerializerBase {
    PLATFORM_TYPE_NAME("QRN.Common.AudioSourceSerializer")
public:

    // Set by the scene serializer that registered this component.
    Platform::Ref<SceneSerializer> RegisteredSceneSerializer;

    // The record with the source's state (the same object every time); null without a source.
    std::shared_ptr<SavedAudioSource> Save();
    // Sets the volume and starts a source saved playing; a playing source is never stopped.
    void Load(const SavedAudioSource* saved);

protected:
    void Awake() override;

private:
    std::shared_ptr<SavedAudioSource> _savedAudioSource;
};

} // namespace QRN::Common

/*
 * Hands clips to the current audio system and reports whether they got a voice. PlayAttached goes
 * round the components' own pointer handlers, so its caller names the trigger.
 */
#include "platform/widgets/ClickSound.h"

#include "platform/audio/AudioSystem.h"
#include "platform/object/SceneObject.h"

namespace Platform {

int ClickSound::PlayClip(std::shared_ptr<AudioClip> clip, float volume, float pitch) {
    AudioSystem* audio = AudioSystem::Current();
    return audio ? audio->PlayClip(std::move(clip), volume, pitch) : 0;
}

int ClickSound::PlayAttached(SceneObject& object, ClickSoundTrigger trigger) {
    int played = 0;
    for (ClickSound* sound : object.GetComponents<ClickSound>()) {
        if (!sound->IsActiveAndEnabled() || sound->trigger != trigger) continue;
        // A voice of 0 means nothing played, so it is not counted.
        if (PlayClip(sound->clip, sound->volume, 1.0f) != 0) ++played;
    }
    return played;
}

} // namespace Platform

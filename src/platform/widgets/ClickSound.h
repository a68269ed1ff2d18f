#pragma once
// A sound a widget plays on one of its pointer events: a clip on the effects bus at a volume and
// pitch, through the audio system of the run (nothing without one). Effects muted: silent.

#include <memory>

#include "platform/assets/resources/AssetCodec.h"
#include "platform/audio/AudioClip.h"
#include "platform/object/RefCodec.h"
#include "platform/widgets/PointerEvents.h"

namespace Platform {

enum class ClickSoundTrigger { OnClick = 0, OnMouseOver = 1, OnMouseOut = 2, OnPress = 3, OnRelease = 4 };

class ClickSound : public Component, public PointerHandler {
    PLATFORM_TYPE_NAME("Platform.Widgets.ClickSound")
public:
    static auto Fields() {
        return std::make_tuple(Field("clip", &ClickSound::clip), Field("trigger", &ClickSound::trigger),
                               Field("volume", &ClickSound::volume), Field("pitch", &ClickSound::pitch));
    }
    std::shared_ptr<AudioClip> clip;
    ClickSoundTrigger trigger = ClickSoundTrigger::OnClick;
    float volume = 1.0f;
    float pitch = 1.0f;

    // Plays a clip on the effects bus; the voice, or 0 when nothing plays (no clip, no audio system).
    static int PlayClip(std::shared_ptr<AudioClip> clip, float volume = 1.0f, float pitch = 1.0f);
    // Plays this component's clip at its volume and pitch.
    int Play() const { return PlayClip(clip, volume, pitch); }
    // Plays every active and enabled click sound of `object` whose trigger is `trigger`, each at
    // its own volume and pitch 1 (what a control does when it acts on the pointer itself, like a
    // drop-down list picking an item). The number played.
    static int PlayAttached(SceneObject& object, ClickSoundTrigger trigger);

    void OnClick() override { PlayOn(ClickSoundTrigger::OnClick); }
    void OnHover(bool isOver) override { PlayOn(isOver ? ClickSoundTrigger::OnMouseOver : ClickSoundTrigger::OnMouseOut); }
    void OnPress(bool isPressed) override { PlayOn(isPressed ? ClickSoundTrigger::OnPress : ClickSoundTrigger::OnRelease); }

private:
    void PlayOn(ClickSoundTrigger event) const {
        if (event == trigger) (void)Play();
    }
};

} // namespace Platform

#pragma once
// The framework's own cutscene player and its audio component. The app's cutscenes are played by
// the front end; nothing starts this player, which stays for content that names it.

#include <memory>
#include <string>

#include "framework/SingletonBehaviour.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/RefCodec.h"
#include "platform/routine/Routine.h"
#include "platform/widgets/Panel.h"

namespace QRN::Common {

// Names the player's cutscenes; the app defines none.
enum class Cutscene : int {};

class CutsceneAudio : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.CutsceneAudio")
public:
    // Once: takes the audio source of its object.
    void Initialize();
    void LoadCutsceneAudio(std::shared_ptr<Platform::AudioClip> clip);
    void Play();
    void Stop();
    void Unload();
    bool IsPlaying() const { return _isPlaying; }


protected:
    void Start() override { Initialize(); }
    void OnDestroy() override { Unload(); }

private:
    Platform::AudioSource* Source();
    Platform::Ref<Platform::AudioSource> _audioSource;
    bool _isPlaying = false;
    bool _isInitialized = false;
};

class CutsceneController : public SingletonBehaviour<CutsceneController> {
    PLATFORM_TYPE_NAME("QRN.Common.CutsceneController")
public:
    static constexpr const char* kBaseResourcePath = "";

    // The panel under which a cutscene is shown, and its audio.
    Platform::Ref<Platform::Panel> UIRoot;
    Platform::Ref<CutsceneAudio> CutsceneAudioComponent;

    static void PlayCutscene(Cutscene cutsceneID);
    virtual void OnCutsceneTapped();
    // Stops the cutscene audio and every sequence of the player.
    virtual void OnExitCutscene();
    // The template path of a cutscene: the text form of its id.
    static std::string GetPrefabResourcePathForCutscene(Cutscene cutsceneID);

    static auto Fields() {
        return std::make_tuple(Platform::Field("UIRoot", &CutsceneController::UIRoot),
                               Platform::Field("CutsceneAudio", &CutsceneController::CutsceneAudioComponent));
    }

private:
    Platform::Routine CoroutinePlayCutscene(Cutscene cutsceneID);
};

} // namespace QRN::Common

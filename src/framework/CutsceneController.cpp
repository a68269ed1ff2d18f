/*
 * Plays a cutscene by loading a template named after its id, placing it under the UI panel and
 * starting the sound. The static entry hands the work to a coroutine on the singleton, which must
 * exist by then. Leaving stops the sound and all coroutines of the player. The audio component
 * looks up its source on first use, so its methods may be called before its Start.
 */
#include "framework/CutsceneController.h"

#include "platform/object/RefCodec.h"
#include "platform/object/Template.h"
#include "platform/world/Runtime.h"

namespace QRN::Common {

// ---- audio ----

void CutsceneAudio::Initialize() {
    if (_isInitialized) return;
    _audioSource.Reset(GetComponent<Platform::AudioSource>());
    _isInitialized = true;
}

// May return null when the object carries no audio source, so callers test the result.
Platform::AudioSource* CutsceneAudio::Source() {
    Initialize();
    return _audioSource.Get();
}

void CutsceneAudio::LoadCutsceneAudio(std::shared_ptr<Platform::AudioClip> clip) {
    if (Platform::AudioSource* source = Source()) source->SetClip(std::move(clip));
}

void CutsceneAudio::Play() {
    Platform::AudioSource* source = Source();
    // Set even without a source: the flag records that Play was called after the last Stop, not
    // that a clip is still sounding.
    _isPlaying = true;
    if (source) source->Play();
}

void CutsceneAudio::Stop() {
    Platform::AudioSource* source = Source();
    _isPlaying = false;
    if (source) source->Stop();
}

void CutsceneAudio::Unload() {
    if (Platform::AudioSource* source = Source()) source->ClearClip();
}

// ---- player ----

void CutsceneController::PlayCutscene(Cutscene cutsceneID) {
    // Without a player the request is dropped silently.
    if (!IsInitialized()) return;
    CutsceneController* player = Instance();
    player->StartCoroutine(player->CoroutinePlayCutscene(cutsceneID));
}

std::string CutsceneController::GetPrefabResourcePathForCutscene(Cutscene cutsceneID) {
    return std::string(kBaseResourcePath) + std::to_string(static_cast<int>(cutsceneID));
}

Platform::Routine CutsceneController::CoroutinePlayCutscene(Cutscene cutsceneID) {
    std::string path = GetPrefabResourcePathForCutscene(cutsceneID);
    if (path.empty()) {
        co_await Platform::WaitNextFrame{};
        co_return;
    }
    Platform::Runtime* runtime = Platform::Runtime::Current();
    // A missing runtime and a missing template both end as null and share the error path below.
    auto templ = runtime ? runtime->GetResources().TryLoad<Platform::TemplateAsset>(path) : nullptr;
    if (!templ) {
        QRNDebug::LogError("No cutscene template at " + path, this);
        co_await Platform::WaitNextFrame{};
        co_return;
    }
    Platform::InstantiateOptions options;
    // Without a panel the cutscene is created with no parent.
    options.parent = UIRoot ? UIRoot->ObjectPtr() : nullptr;
    Platform::Templates::Instantiate(*templ, options);
    if (CutsceneAudioComponent) CutsceneAudioComponent->Play();
    co_await Platform::WaitNextFrame{};
}

void CutsceneController::OnCutsceneTapped() { OnExitCutscene(); }

void CutsceneController::OnExitCutscene() {
    if (CutsceneAudioComponent) CutsceneAudioComponent->Stop();
    StopAllCoroutines();
}

} // namespace QRN::Common

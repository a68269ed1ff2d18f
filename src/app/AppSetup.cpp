/*
 * Readies a runtime for the app's content. Constructing AppServices registers the types, reads the
 * project settings from the runtime's resources, then makes the render service and the audio
 * system on that runtime and fills the latter from the sound bank. The runtime must therefore
 * exist first and outlive the services. A settings failure is kept as a flag for the caller to ask
 * about, while an unreadable bank is only logged.
 */
#include "app/AppSetup.h"

#include "app/Window.h"

#include "actions/ScriptActions.h"
#include "content/ContentRegistration.h"
#include "content/KX_Database.h"
#include "engine/EngineRegistration.h"
#include "framework/FrameworkRegistration.h"
#include "framework/PersistentSceneObject.h"
#include "frontend/FrontendRegistration.h"
#include "ingame/IngameRegistration.h"
#include "platform/assets/resources/AssetCodec.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/system/Log.h"
#include "platform/fsm/FsmGlobals.h"
#include "platform/fsm/FsmRegistration.h"
#include "platform/object/Layers.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "platform/widgets/WidgetTypes.h"
#include "ui/KX_AssetLoader.h"
#include "ui/UiTypes.h"

namespace App {

std::string DefaultInstallDir() { return KX_DEFAULT_INSTALL_DIR; }

void RegisterAllTypes() {
    Platform::RegisterFsmTypes();
    Platform::RegisterWidgetTypes();
    Platform::RegisterPhysicsTypes();
    Platform::RegisterRenderTypes();
    Platform::RegisterAudioTypes();
    QRN::Common::RegisterFrameworkTypes();
    QRN::KX::Actions::RegisterScriptActionTypes();
    QRN::KX::RegisterContentTypes();
    QRN::KX::RegisterEngineTypes();
    Platform::RegisterTypes<QRN::Common::PersistentSceneObject>();
    QRN::KX::RegisterUiTypes();
    QRN::KX::RegisterIngameTypes();
    QRN::KX::RegisterFrontendTypes();
}

// Both loads run before their results are combined: joining the calls directly with && would skip
// the globals after a layer failure, and their faults would go unlogged.
bool LoadProjectSettings(Platform::Resources& resources) {
    const bool layers = Platform::Layers::Load(resources);
    const bool globals = Platform::FsmGlobals::Load(resources);
    return layers && globals;
}

// A missing bank is told from an unreadable one by how the error text begins, so LoadSoundBank's
// wording and the prefix tested here must change together.
void LoadAudioContent(Platform::AudioSystem& audio, Platform::Resources& resources) {
    std::string error;
    // Content without sounds (test worlds) plays nothing; a bank that is there must be readable.
    if (!Platform::LoadSoundBank(audio, resources, kSoundBankPath, error) && error.rfind("sound bank is missing", 0) != 0)
        Platform::Log::Error(error);
}

AppServices::AppServices(Platform::Runtime& runtime, bool useAudioDevice, const std::string& packageServer,
                         std::shared_ptr<Platform::IRenderBackend> renderBackend) {
    RegisterAllTypes();
    // Before any scene loads: machines are checked against the declared globals.
    _settingsLoaded = LoadProjectSettings(runtime.GetResources());
    // RegisterAllTypes has already made this call without resources; this one hands over the
    // runtime's.
    QRN::KX::RegisterContentTypes(&runtime.GetResources());
    // Headless, the board's draw list is built only when asked for (a test, a script's dump).
    if (!renderBackend) renderBackend = std::make_shared<Platform::RecordingRenderBackend>(false);
    _render = std::make_unique<Platform::RenderService>(runtime, std::move(renderBackend));
    std::unique_ptr<Platform::IAudioOutput> output;
    if (useAudioDevice) output = OpenAudioOutput();
    else output = std::make_unique<Platform::RecordingAudioOutput>();
    _audio = std::make_unique<Platform::AudioSystem>(runtime, std::move(output));
    LoadAudioContent(*_audio, runtime.GetResources());
    // An empty server leaves the loader's packages URL as it was.
    if (!packageServer.empty()) QRN::KX::KX_AssetLoader::SetAssetPackagesURL(packageServer);
}

// Takes the services down in the reverse of the order they were made.
AppServices::~AppServices() {
    _audio.reset();
    _render.reset();
}

} // namespace App

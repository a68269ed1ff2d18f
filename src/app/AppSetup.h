#pragma once
// What every run of the app needs besides the runtime: the registered types, the render and
// audio services, the package server setting.

#include <memory>
#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/render/RenderBackend.h"
#include "platform/world/Runtime.h"

namespace App {

// The installed copy of the asset packages made by this build.
std::string DefaultInstallDir();

// Registers every component and action type the content can name; safe to call again.
void RegisterAllTypes();

// The settings read once at start-up: the layer tables and the declared global variables. Faults
// are logged; false when any setting could not be read.
bool LoadProjectSettings(Platform::Resources& resources);

// The sound groups and playlists of the content, declared in one bank.
inline constexpr const char* kSoundBankPath = "Sounds/SoundBank";
// Loads the bank into the audio system; content without one stays silent, a bank that cannot be
// read is logged.
void LoadAudioContent(Platform::AudioSystem& audio, Platform::Resources& resources);

// The services of one run; made after the runtime, gone before it.
class AppServices {
public:
    // `useAudioDevice`: try the sound device (falls back to recording without one).
    // `renderBackend`: where frames are drawn (null: the recording backend).
    AppServices(Platform::Runtime& runtime, bool useAudioDevice, const std::string& packageServer,
                std::shared_ptr<Platform::IRenderBackend> renderBackend = nullptr);
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    Platform::RenderService& Render() { return *_render; }
    Platform::AudioSystem& Audio() { return *_audio; }
    // Whether the project settings could be read (their faults are logged).
    bool SettingsLoaded() const { return _settingsLoaded; }

private:
    bool _settingsLoaded = false;
    std::unique_ptr<Platform::RenderService> _render;
    std::unique_ptr<Platform::AudioSystem> _audio;
};

} // namespace App

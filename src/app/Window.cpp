/*
 * Checks for a display and opens the window and the sound output through entry points looked up by
 * name in a module. A missing window is an error for the caller, while missing sound falls back to
 * a recorder.
 */
#include "app/Window.h"

#include <cstdlib>

#include "platform/system/Log.h"
#include "platform/system/SharedModule.h"

namespace App {

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        // A variable set to an empty string counts as not set.
        if (value && *value) return true;
    }
    return false;
}

std::unique_ptr<IWindow> OpenWindow(const WindowOptions& options, std::string& error) {
    using Entry = IWindow*(const WindowOptions*, std::string*);
    Entry* open = Platform::ModuleEntry<Entry>("kx_devices", "kx_devices_open_window", error);
    // The caller owns the window and deletes it through the virtual destructor.
    return std::unique_ptr<IWindow>(open ? open(&options, &error) : nullptr);
}

std::unique_ptr<Platform::IAudioOutput> OpenAudioOutput() {
    using Entry = Platform::IAudioOutput*(std::string*);
    std::string error;
    Entry* open = Platform::ModuleEntry<Entry>("kx_devices", "kx_devices_open_audio", error);
    // Null when either the lookup or the device fails; both leave their reason in the same string.
    std::unique_ptr<Platform::IAudioOutput> output(open ? open(&error) : nullptr);
    if (output) return output;
    Platform::Log::Warning("Sound is off (" + error + "); recording what would play instead");
    return std::make_unique<Platform::RecordingAudioOutput>();
}

} // namespace App

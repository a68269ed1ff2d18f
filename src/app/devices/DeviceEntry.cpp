// The entry points of the "kx_devices" module.
#include "app/Window.h"
#include "app/devices/SdlAudioOutput.h"
#include "app/devices/WindowBackend.h"

// Ownership passes to the caller as a raw pointer; null means failure, with the reason in error.
extern "C" App::IWindow* kx_devices_open_window(const App::WindowOptions* options, std::string* error) {
    return App::WindowBackend::Open(*options, *error).release();
}

extern "C" Platform::IAudioOutput* kx_devices_open_audio(std::string* error) {
    // A failed Open destroys the output on return.
    auto output = std::make_unique<App::SdlAudioOutput>();
    if (!output->Open(*error)) return nullptr;
    return output.release();
}

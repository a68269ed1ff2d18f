#pragma once
// The app's window and sound device as the app sees them. Both live in the run-time module
// "kx_devices" (SDL2 and its libraries), which is opened only when a window or a sound device is
// wanted: a headless run never loads it.

#include <memory>
#include <string>

#include "platform/audio/AudioOutput.h"
#include "platform/render/RenderBackend.h"

namespace App {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    std::string title = "KX";
    bool hidden = false; // for tests: no window shown on a real display
};

class IWindow {
public:
    virtual ~IWindow() = default;
    // The backend the render service hands each frame's board items to.
    virtual std::shared_ptr<Platform::IRenderBackend> RenderBackend() const = 0;
    // Pumps window events into Platform::Input and keeps the device's screen size in step;
    // returns the real time since the previous call (zero the first time).
    virtual float BeginFrame() = 0;
    // Draws and presents the frame, then waits for an event or the next frame.
    virtual void EndFrame() = 0;
    // Keep a copy of every frame so that SaveScreenshot has the last one.
    virtual void SetKeepLastFrame(bool keep) = 0;
    // Writes the last kept frame (or, without one, the current drawing) as PNG.
    virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

// Screenshots are PNG: the name must end in ".png", in any case.
inline bool IsPngName(const std::string& path) {
    if (path.size() < 4) return false;
    std::string end = path.substr(path.size() - 4);
    for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return end == ".png";
}

// Whether the environment names a display at all (without loading any window library).
bool HasDisplay();

// Opens the module and a window in it; null with the reason when either cannot be had.
std::unique_ptr<IWindow> OpenWindow(const WindowOptions& options, std::string& error);

// The sound device's output from the module; the recording output (with one warning) when the
// module or the device cannot be opened.
std::unique_ptr<Platform::IAudioOutput> OpenAudioOutput();

} // namespace App

// The module's entry points.
extern "C" {
App::IWindow* kx_devices_open_window(const App::WindowOptions* options, std::string* error);
Platform::IAudioOutput* kx_devices_open_audio(std::string* error);
}

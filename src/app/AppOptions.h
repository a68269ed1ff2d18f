#pragma once
// The app's command line.

#include <optional>
#include <string>
#include <vector>

namespace App {

// Auto: a window where a display exists, else headless.
enum class DisplayMode { Auto, Headless, Window };

struct AppOptions {
    std::string assetsDir;      // the assets/ folder (default: next to the executable's source tree)
    std::string dataDir;        // persistent data folder
    DisplayMode display = DisplayMode::Auto;
    std::string screenshot;     // BMP of the last frame drawn in the window
    std::string script;         // a file of input steps for headless runs
    std::optional<uint32_t> seed;
    std::string packageServer;  // base address of the package server
    std::string bootScene = "Boot";
    int frames = -1;            // frames to run (-1: until the app quits or seconds pass)
    double seconds = -1;        // game seconds to run
    bool help = false;
};

// Parses argv; on an error returns nullopt and fills `error`.
std::optional<AppOptions> ParseArguments(const std::vector<std::string>& args, std::string& error);
std::string UsageText();

} // namespace App

#pragma once
// The app's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace App {

// What the process answers, as --help lists them.
enum ExitCode : int {
    kExitOk = 0,       // booted on usable content; every script step and the screenshot worked
    kExitFailed = 1,   // content that cannot be used, a start-up that did not finish, a failed
                       // script step, screenshot or window; --check-content found errors
    kExitUsage = 2,    // a bad command line or input script, an assets folder that cannot be read,
                       // a data folder that cannot be written
};

// Auto: a window where a display exists, else headless.
enum class DisplayMode { Auto, Headless, Window };

// What the terminal shows: Quiet only errors, Normal warnings and the report, Verbose every line.
enum class Verbosity { Quiet, Normal, Verbose };

struct AppOptions {
    std::string assetsDir;      // the assets/ folder (default: the installed one, else the one built from)
    std::string dataDir;        // persistent data folder (default: the user's data folder)
    DisplayMode display = DisplayMode::Auto;
    std::string screenshot;     // PNG of the last frame drawn in the window
    std::string script;         // a file of input steps
    std::optional<uint32_t> seed;
    std::string packageServer;  // base address of the package server
    std::string bootScene = "Boot";
    int frames = -1;            // frames to run (-1: until the app quits or seconds pass)
    double seconds = -1;        // game seconds to run
    int width = 1280;           // screen size in both modes (the window's first size)
    int height = 720;
    Verbosity verbosity = Verbosity::Normal;
    bool checkContent = false;
    bool fixedStep = false;     // a window steps 1/60 s of game time a frame, as headless runs do
    bool help = false;
    bool version = false;
};

// Parses argv; on an error returns nullopt and fills `error` with the reason.
std::optional<AppOptions> ParseArguments(const std::vector<std::string>& args, std::string& error);
std::string UsageText();
// "kx_app <version> (build <n>)".
std::string VersionText();

} // namespace App

#pragma once
// One run of the app, step by step: read the command line, check the folders, set up the log,
// load the input script, open the window, start the runtime and its services, boot, run frames,
// report. Each step that fails prints one line naming what failed and decides the exit code.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/HeadlessScript.h"
#include "app/InstanceLock.h"
#include "app/PlayAccount.h"
#include "app/Window.h"

namespace Platform {
class Runtime;
}

namespace App {

class AppServices;

class AppRun {
public:
    AppRun();
    ~AppRun();
    AppRun(const AppRun&) = delete;
    AppRun& operator=(const AppRun&) = delete;

    // The whole run; returns the process's exit code.
    int Main(const std::vector<std::string>& args);

    // A run without a start-up that finished by then ends as failed.
    static constexpr double kStartupLimitSeconds = 60.0;

private:
    bool ParseCommandLine(const std::vector<std::string>& args);
    bool CheckFolders();
    bool LockDataFolder();
    void SetUpLogging();
    int CheckContent();
    bool LoadScript();
    bool OpenDisplay();
    bool PreparePackages();
    void StartRuntime();
    bool Boot();
    // The version resource of the runtime's assets; false, with the failure printed, when unusable.
    bool VersionUsable() const;
    // The project settings the services read; false, with the failure printed, when unusable.
    bool SettingsUsable() const;
    void StartScript();
    void RunFrames();
    int Finish();

    // "kx_app: <message>" on the error stream.
    static void Fail(const std::string& message);
    bool Reporting() const { return _options.verbosity != Verbosity::Quiet; }

    AppOptions _options;
    // Released last, once everything that writes into the data folder is gone.
    InstanceLock _lock;
    std::filesystem::path _assets;
    std::optional<std::vector<ScriptCommand>> _script;
    // Destroyed in reverse: the script, the services, then the runtime, then the window (the
    // render service draws into it).
    std::unique_ptr<IWindow> _window;
    std::unique_ptr<Platform::Runtime> _runtime;
    std::unique_ptr<AppServices> _services;
    std::unique_ptr<HeadlessScript> _player;
    PlayAccount _account;
    int _framesRun = 0;
    size_t _contentErrors = 0;
    bool _startupTimedOut = false;
};

} // namespace App

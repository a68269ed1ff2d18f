#include "app/AppRun.h"
#include "app/ScriptTargets.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <set>
#include <iostream>

#include "app/AppReport.h"
#include "app/AssetCheck.h"
#include "app/AppSetup.h"
#include "app/ContentCheck.h"
#include "app/InstalledPackages.h"
#include "content/KX_ContentLoader.h"
#include "content/KX_Database.h"
#include "framework/PersistentSceneObject.h"
#include "framework/QRNTools.h"
#include "framework/Version.h"
#include "platform/input/Input.h"
#include "platform/world/Scene.h"
#include "platform/system/Application.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Log.h"
#include "platform/system/Paths.h"
#include "platform/world/Runtime.h"
#include "platform/widgets/InterfaceCamera.h"
#include "platform/widgets/Localization.h"

namespace App {
namespace fs = std::filesystem;

namespace {

constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
constexpr int kDefaultHeadlessFrames = 600;
constexpr std::size_t kLogFileBytes = 1024 * 1024;
constexpr std::size_t kLogFilesKept = 3;

volatile std::sig_atomic_t s_stopSignal = 0;

void OnStopSignal(int signal) { s_stopSignal = signal; }

// SIGINT and SIGTERM end the run the way closing the window does: at the end of the frame.
void HandleStopSignals() {
    struct sigaction action {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

QRN::Common::PersistentSceneObject* BootObject() {
    using QRN::Common::PersistentSceneObject;
    return PersistentSceneObject::IsInitialized() ? PersistentSceneObject::Instance() : nullptr;
}

// Warns about each text key of the content that no English table of the assets folder's package
// sources holds; an unreadable table is an error of the content, and then the keys are not checked
// (each key of that table would be reported missing).
void CheckTextKeys(const fs::path& assets, QRN::KX::KX_Database& database) {
    std::set<std::string> english;
    std::error_code ec;
    const fs::path folder = assets / "Packages" / "localization";
    bool anyTable = false, anyUnreadable = false;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() < 7 || name.compare(name.size() - 7, 7, "_en.csv") != 0) continue;
        anyTable = true;
        auto text = Platform::FileSystem::ReadText(it->path());
        std::string error;
        auto keys = text ? Platform::Localization::KeysOfCSV(*text, &error) : std::nullopt;
        if (!keys) {
            database.Problems.push_back(it->path().string() + ": " + (error.empty() ? "cannot be read" : error));
            Platform::Log::Error("Content: " + database.Problems.back());
            anyUnreadable = true;
            continue;
        }
        english.insert(keys->begin(), keys->end());
    }
    // Without any table every key would be missing: one line says so instead.
    if (!anyTable) {
        database.Warnings.push_back("no English text table (" + (folder / "*_en.csv").string() + "): the text keys are not checked");
        Platform::Log::Warning("Content: " + database.Warnings.back());
        return;
    }
    if (anyUnreadable) return;
    const size_t missing = database.WarnMissingTextKeys([&english](const std::string& key) { return english.count(key) > 0; });
    for (size_t i = database.Warnings.size() - missing; i < database.Warnings.size(); ++i)
        Platform::Log::Warning("Content: " + database.Warnings[i]);
}

bool StartupFinished() {
    auto* boot = BootObject();
    return boot && boot->StartupFinished();
}

// A folder the app can read: the assets folder with its Resources.
bool ReadableFolder(const fs::path& folder, std::string& why) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        why = ec ? ec.message() : "no such folder";
        return false;
    }
    fs::directory_iterator it(folder, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    return true;
}

// A folder the app can write: made when missing, then a file created and removed in it.
bool WritableFolder(const fs::path& folder, std::string& why) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        why = ec ? ec.message() : "not a folder";
        return false;
    }
    const fs::path probe = folder / ".kx-write-check";
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        if (!out || !(out << "ok") || !(out.flush())) {
            why = "cannot create files in it";
            return false;
        }
    }
    fs::remove(probe, ec);
    return true;
}

} // namespace

AppRun::AppRun() = default;

AppRun::~AppRun() {
    _player.reset();
    _services.reset();
    _runtime.reset();
    _window.reset();
    Platform::Log::CloseFile();
}

void AppRun::Fail(const std::string& message) { std::cerr << "kx_app: " << message << "\n"; }

int AppRun::Main(const std::vector<std::string>& args) {
    if (!ParseCommandLine(args)) return kExitUsage;
    if (_options.help) {
        std::cout << UsageText();
        return kExitOk;
    }
    if (_options.version) {
        std::cout << VersionText() << "\n";
        return kExitOk;
    }
    if (!CheckFolders()) return kExitUsage;
    if (!LockDataFolder()) return kExitFailed;
    SetUpLogging();
    // A content check checks the script it is given too, as the run would read it.
    if (!LoadScript()) return kExitUsage;
    if (_options.checkContent) return CheckContent();
    if (!OpenDisplay()) return kExitFailed;
    if (!PreparePackages()) return kExitFailed;
    StartRuntime();
    if (!Boot()) return kExitFailed;
    StartScript();
    RunFrames();
    return Finish();
}

bool AppRun::ParseCommandLine(const std::vector<std::string>& args) {
    std::string error;
    auto options = ParseArguments(args, error);
    if (!options) {
        Fail(error);
        std::cerr << "Try 'kx_app --help' for the options.\n";
        return false;
    }
    _options = std::move(*options);
    return true;
}

bool AppRun::CheckFolders() {
    _assets = _options.assetsDir.empty() ? Platform::Paths::AssetsRoot() : fs::absolute(_options.assetsDir).lexically_normal();
    std::string why;
    if (!ReadableFolder(_assets, why)) {
        Fail("the assets folder " + _assets.string() + " cannot be read (" + why + ")");
        return false;
    }
    // A run packs the text tables from Packages/; a content check reads only Resources/.
    std::vector<const char*> parts{"Resources"};
    if (!_options.checkContent) parts.push_back("Packages");
    for (const char* part : parts) {
        if (!ReadableFolder(_assets / part, why)) {
            Fail("the assets folder " + _assets.string() + " has no readable " + part + "/ folder (" + why + ")");
            return false;
        }
    }
    Platform::Paths::SetAssetsRoot(_assets);
    if (!_options.dataDir.empty()) Platform::Paths::SetPersistentDataPath(_options.dataDir);
    const fs::path data = _options.dataDir.empty() ? Platform::Paths::PersistentDataPath() : fs::absolute(_options.dataDir);
    if (!WritableFolder(data, why)) {
        Fail("the data folder " + data.string() + " cannot be written (" + why + ")" +
             (_options.dataDir.empty() ? "; --data-dir DIR names another" : ""));
        return false;
    }
    return true;
}

bool AppRun::LockDataFolder() {
    std::string why;
    if (_lock.Acquire(Platform::Paths::PersistentDataPath(), why)) return true;
    Fail(why);
    return false;
}

void AppRun::SetUpLogging() {
    using Platform::LogLevel;
    switch (_options.verbosity) {
        case Verbosity::Quiet: Platform::Log::SetConsoleLevel(LogLevel::Error); break;
        case Verbosity::Normal: Platform::Log::SetConsoleLevel(LogLevel::Warning); break;
        case Verbosity::Verbose: Platform::Log::SetConsoleLevel(LogLevel::Info); break;
    }
    const fs::path folder = Platform::Paths::PersistentDataPath() / "Logs";
    std::string error;
    if (!Platform::FileSystem::CreateDirectory(folder) || !Platform::Log::OpenFile(folder / "kx_app.log", kLogFileBytes, kLogFilesKept, error))
        Platform::Log::Warning("No log file in " + folder.string() + (error.empty() ? "" : ": " + error));
    Platform::Log::Info(VersionText() + ", assets " + _assets.string());
}

int AppRun::CheckContent() {
    // The report lists every fault once. While it is made the terminal shows no log lines (they
    // still go to the log file); what was logged and is not already one of the report's problems
    // (a fault of the settings, a template that cannot be read) joins the report. Quiet prints no
    // report, so there the logged errors are what the terminal shows.
    const bool reporting = _options.verbosity == Verbosity::Normal;
    std::vector<std::pair<Platform::LogLevel, std::string>> logged;
    int listener = -1;
    if (reporting) {
        Platform::Log::SetConsoleLevel(Platform::LogLevel::Exception);
        listener = Platform::Log::AddListener([&logged](Platform::LogLevel level, const std::string& message, const Platform::LogContext*) {
            if (level == Platform::LogLevel::Error || level == Platform::LogLevel::Warning) logged.emplace_back(level, message);
        });
    }
    struct Unlisten {
        int id;
        ~Unlisten() {
            if (id >= 0) Platform::Log::RemoveListener(id);
        }
    } unlisten{listener};
    // The logged lines the report does not hold, as the terminal would have shown them.
    const auto showUnreported = [&logged](std::set<std::string> reported) {
        for (auto& [level, message] : logged) {
            const std::string text = message.rfind("Content: ", 0) == 0 ? message.substr(9) : message;
            if (reported.insert(text).second) std::cerr << (level == Platform::LogLevel::Error ? "[error] " : "[warning] ") << message << "\n";
        }
    };

    Platform::Runtime::Options rt;
    rt.assetsRoot = _assets;
    _runtime = std::make_unique<Platform::Runtime>(rt);
    _services = std::make_unique<AppServices>(*_runtime, false, std::string());
    auto database = _runtime->GetResources().TryLoad<QRN::KX::KX_Database>(QRN::KX::KX_ContentLoader::kDatabasePath);
    if (!database) {
        showUnreported({});
        Fail("the content database " + (_assets / "Resources" / QRN::KX::KX_ContentLoader::kDatabasePath).string() +
             ".json cannot be read");
        return kExitFailed;
    }
    CheckTextKeys(_assets, *database);
    for (const std::string& warning : CheckAssets(_assets / "Resources")) {
        database->Warnings.push_back(warning);
        Platform::Log::Warning("Content: " + warning);
    }
    // A run refuses a folder without a usable version or settings, so the check does too.
    const bool versionUsable = VersionUsable();
    const bool settingsUsable = SettingsUsable();
    // Scenes, templates and machines as a run would load them; the machines need the settings.
    ContentCheckResult authored;
    if (settingsUsable) authored = CheckAuthoredContent(_assets / "Resources");
    for (const std::string& e : authored.errors) {
        Platform::Log::Error("Content: " + e);
        database->Problems.push_back(e);
    }
    for (const std::string& w : authored.warnings) {
        Platform::Log::Warning("Content: " + w);
        database->Warnings.push_back(w);
    }
    if (Reporting()) {
        std::set<std::string> reported(database->Problems.begin(), database->Problems.end());
        reported.insert(database->Warnings.begin(), database->Warnings.end());
        showUnreported(std::move(reported));
        std::cout << "Checked: " << authored.scenes << " scenes, " << authored.templates << " templates, " << authored.machines
                  << " machine files\n";
        PrintContent(std::cout, *database);
    }
    return database->Problems.empty() && versionUsable && settingsUsable ? kExitOk : kExitFailed;
}

bool AppRun::LoadScript() {
    if (_options.script.empty()) return true;
    std::string error;
    // A FIFO or a device would block the open or never end: only a regular file is opened, and
    // without blocking, in case it was swapped for something else meanwhile.
    struct stat info {};
    if (::stat(_options.script.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        Fail("cannot read the script " + _options.script + " (not a regular file)");
        return false;
    }
    Platform::FileHandle file(::open(_options.script.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file) {
        Fail("cannot read the script " + _options.script + " (" + std::strerror(errno) + ")");
        return false;
    }
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        Fail("cannot read the script " + _options.script + " (not a regular file)");
        return false;
    }
    auto text = Platform::FileSystem::ReadText(file, _options.script, kMaxScriptBytes, &error, static_cast<uint64_t>(info.st_size));
    if (!text) {
        Fail("cannot read the script " + _options.script + " (" + error + ")");
        return false;
    }
    _script = ParseScript(*text, error);
    if (!_script) {
        Fail(_options.script + ": " + error);
        return false;
    }
    return true;
}

bool AppRun::OpenDisplay() {
    const bool wanted = _options.display == DisplayMode::Window || (_options.display == DisplayMode::Auto && HasDisplay());
    if (wanted) {
        std::string why;
        WindowOptions options;
        options.width = _options.width;
        options.height = _options.height;
        _window = OpenWindow(options, why);
        if (!_window && _options.display == DisplayMode::Window) {
            Fail("cannot open a window: " + why);
            return false;
        }
        if (!_window) Platform::Log::Info("No window (" + why + ")");
    }
    if (!_window && _options.display == DisplayMode::Auto && Reporting()) std::cout << "no display: running headless\n";
    if (!_window) {
        Platform::Device::SetScreenSize(_options.width, _options.height);
        return true;
    }
    _window->SetKeepLastFrame(!_options.screenshot.empty());
    // The board reads fingers (taps, one-finger drags): in a window the left button is one.
    Platform::Input::SetMouseAsFinger(true);
    // The developer screenshot routine writes what the window shows.
    IWindow* window = _window.get();
    QRN::Common::QRNTools::SetScreenCaptureWriter([window](const fs::path& file) {
        std::string error;
        if (window->SaveScreenshot(file.string(), error)) return true;
        Platform::Log::Error(error);
        return false;
    });
    return true;
}

bool AppRun::PreparePackages() {
    std::string error;
    auto installed = PrepareInstalledPackages(_assets, error);
    if (!installed) {
        Fail(error);
        return false;
    }
    Platform::Paths::SetInstallPath(*installed);
    return true;
}

void AppRun::StartRuntime() {
    Platform::Runtime::Options rt;
    rt.realTime = _window != nullptr && !_options.fixedStep;
    rt.assetsRoot = _assets;
    if (!_options.dataDir.empty()) rt.persistentDataPath = _options.dataDir;
    rt.seed = _options.seed;
    _runtime = std::make_unique<Platform::Runtime>(rt);
    // Temporary files of writes a crash broke off, in both folders the app writes (the cache may lie
    // inside the data folder; then the second sweep finds nothing).
    Platform::FileSystem::SweepAtomicLeftovers(Platform::Paths::PersistentDataPath());
    Platform::FileSystem::SweepAtomicLeftovers(Platform::Paths::CachePath());
    Platform::Application::SetOpenerEnabled(true);
    // Headless: no sound device is opened.
    _services = std::make_unique<AppServices>(*_runtime, _window != nullptr, _options.packageServer,
                                              _window ? _window->RenderBackend() : nullptr);
    if (_window) (void)_window->BeginFrame(); // the window's size before the first scene loads
}

bool AppRun::Boot() {
    if (Reporting()) std::cout << "Assets: " << _assets.string() << "\n";
    if (!VersionUsable()) return false;
    if (!SettingsUsable()) return false;
    if (!_runtime->Scenes().LoadSceneNow(_options.bootScene)) {
        Fail("the boot scene '" + _options.bootScene + "' could not be loaded from " + (_assets / "Resources" / "Scenes").string());
        return false;
    }
    auto* boot = BootObject();
    if (_options.bootScene == "Boot" && (!boot || !boot->Database())) {
        Fail("the content database " + (_assets / "Resources" / QRN::KX::KX_ContentLoader::kDatabasePath).string() +
             ".json cannot be used (see the errors above)");
        return false;
    }
    // The boot object's database is the cached resource.
    if (_options.bootScene == "Boot")
        if (auto db = _runtime->GetResources().TryLoad<QRN::KX::KX_Database>(QRN::KX::KX_ContentLoader::kDatabasePath)) {
            CheckTextKeys(_assets, *db);
            _contentErrors = db->Problems.size();
        }
    return true;
}

bool AppRun::SettingsUsable() const {
    if (_services->SettingsLoaded()) return true;
    Fail("the project settings in " + (_assets / "Resources" / "Settings").string() + " cannot be used (see the errors above)");
    return false;
}

bool AppRun::VersionUsable() const {
    const std::string& version = QRN::Common::Version::RawVersion();
    if (!version.empty() && version != "err") return true;
    Fail("the version resource " + (_assets / "Resources" / "_version.txt").string() + " is missing or empty (\"<version>#<build>\")");
    return false;
}

void AppRun::StartScript() {
    if (!_script) return;
    ScriptActions actions;
    actions.tapPoint = [](float x, float y) { Platform::Input::Tap(x, y); };
    // The finger moves over a dozen frames, as a slow pan (the input layer plays one step a frame).
    actions.dragPoint = [](float fromX, float fromY, float toX, float toY) { Platform::Input::Drag({fromX, fromY}, {toX, toY}, 12); };
    Platform::Runtime* runtime = _runtime.get();
    actions.tapObject = [runtime](const std::string& path, std::string& why) { return TapObject(*runtime, path, why); };
    actions.typeText = [](const std::string& text) { Platform::Input::InjectText(text); };
    // Flushed, so whoever watches a long run sees each dump when it is made.
    actions.dumpHierarchy = [runtime] { PrintHierarchy(std::cout, *runtime); std::cout.flush(); };
    actions.dumpTexts = [] { PrintTexts(std::cout); std::cout.flush(); };
    AppServices* services = _services.get();
    actions.dumpBoard = [services] { PrintBoard(std::cout, services->Render().Collect()); std::cout.flush(); };
    actions.quit = [] { Platform::Application::Quit(); };
    _player = std::make_unique<HeadlessScript>(std::move(*_script), std::move(actions));
    (void)_runtime->StartRoutine(_player->CoroutineRun());
}

void AppRun::RunFrames() {
    HandleStopSignals();
    int frames = _options.frames;
    // Headless without limits: a fixed number of frames; a window runs until it is closed.
    if (frames < 0 && _options.seconds < 0 && !_player && !_window) frames = kDefaultHeadlessFrames;
    while (!Platform::Application::QuitRequested()) {
        if (s_stopSignal) {
            Platform::Log::Info("Stopped by signal " + std::to_string(static_cast<int>(s_stopSignal)));
            break;
        }
        if (frames >= 0 && _framesRun >= frames) break;
        if (_options.seconds >= 0 && Platform::Time::TimeSinceStart() >= _options.seconds) break;
        if (_player && _player->Finished() && frames < 0 && _options.seconds < 0) break;
        if (!StartupFinished() && Platform::Time::TimeSinceStart() > kStartupLimitSeconds) {
            _startupTimedOut = true;
            break;
        }
        if (_window) {
            const float real = _window->BeginFrame();
            _runtime->Step(_options.fixedStep ? kHeadlessFrameTime : real);
            _window->EndFrame();
        } else {
            _runtime->Step(kHeadlessFrameTime);
        }
        _account.Observe();
        ++_framesRun;
    }
}

int AppRun::Finish() {
    bool failed = false;
    if (!_window && !_options.screenshot.empty()) {
        Fail("no screenshot saved: no window was open (no display)");
        failed = true;
    } else if (!_options.screenshot.empty()) {
        std::string why;
        if (!_window->SaveScreenshot(_options.screenshot, why)) {
            Fail(why);
            failed = true;
        } else if (Reporting()) {
            std::cout << "Screenshot: " << _options.screenshot << "\n";
        }
    }
    if (Reporting()) {
        std::cout << "Ran " << _framesRun << " frames (" << Platform::Time::TimeSinceStart() << " s of game time)\n";
        PrintStartup(std::cout);
        PrintLoadedScenes(std::cout, *_runtime);
        _account.Print(std::cout);
        // The whole object tree only for who asks for it (a script's "dump hierarchy" prints it too).
        if (_options.verbosity == Verbosity::Verbose) PrintObjects(std::cout, *_runtime);
    }
    if (_options.bootScene == "Boot" && !StartupFinished()) {
        if (_startupTimedOut)
            Fail("the start-up did not finish within " + std::to_string(static_cast<int>(kStartupLimitSeconds)) + " s (see the log)");
        else
            Fail("the run ended before the start-up finished (after " + std::to_string(_framesRun) + " frames)");
        failed = true;
    }
    // A scene the run asked for and could not load: the content is not usable as it stands.
    const auto& failedScenes = _runtime->Scenes().FailedLoads();
    if (!failedScenes.empty()) {
        Fail(failedScenes.front() + " (in " + (_assets / "Resources").string() + ")");
        failed = true;
    }
    // What --check-content refuses, a run refuses too, after running on what could be loaded.
    if (_contentErrors > 0) {
        Fail("the content has " + std::to_string(_contentErrors) + " error" + (_contentErrors == 1 ? "" : "s") +
             " (listed above and in the log; --check-content lists them alone)");
        failed = true;
    }
    if (_player && _player->Failures() > 0) {
        Fail(std::to_string(_player->Failures()) + " script step(s) failed");
        failed = true;
    }
    return failed ? kExitFailed : kExitOk;
}

} // namespace App

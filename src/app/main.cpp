// The app: sets up the runtime and its services, loads the boot scene and runs frames.

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/AppSetup.h"
#include "app/HeadlessScript.h"
#include "app/Window.h"
#include "content/KX_Database.h"
#include "framework/PersistentSceneObject.h"
#include "framework/QRNTools.h"
#include "platform/input/Input.h"
#include "platform/object/Scene.h"
#include "platform/system/Application.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Log.h"
#include "platform/system/Paths.h"
#include "platform/widgets/DrawList.h"
#include "platform/widgets/InterfaceCamera.h"
#include "platform/widgets/Localization.h"

namespace {

std::filesystem::path DefaultAssets(const char* argv0) {
    // Running from the build tree: the assets folder of the source tree.
    std::filesystem::path exe = std::filesystem::absolute(argv0).parent_path();
    for (std::filesystem::path p = exe; !p.empty() && p != p.parent_path(); p = p.parent_path()) {
        if (std::filesystem::exists(p / "assets" / "Resources")) return p / "assets";
    }
    return std::filesystem::current_path() / "assets";
}

void PrintTree(Platform::SceneObject& o, int depth) {
    std::cout << std::string(depth * 2, ' ') << o.Name();
    if (!o.ActiveSelf()) std::cout << " (inactive)";
    std::cout << "\n";
    for (auto* c : o.Children()) PrintTree(*c, depth + 1);
}

void PrintHierarchy(Platform::Runtime& runtime) {
    std::cout << "Loaded scenes:";
    for (int i = 0; i < runtime.Scenes().SceneCount(); ++i) std::cout << " " << runtime.Scenes().SceneAt(i)->Name();
    std::cout << "\nObjects:\n";
    for (auto* root : runtime.AllRootObjects()) PrintTree(*root, 1);
}

void PrintTexts() {
    std::cout << "Visible texts:\n";
    for (const auto& text : Platform::DrawList::VisibleTexts()) std::cout << "  " << text << "\n";
}

void PrintStartup() {
    auto* boot = QRN::Common::PersistentSceneObject::IsInitialized() ? QRN::Common::PersistentSceneObject::Instance() : nullptr;
    if (!boot) {
        std::cout << "No boot object\n";
        return;
    }
    std::cout << "Start-up " << (boot->StartupFinished() ? "finished" : "not finished") << "; language "
              << (Platform::Localization::Language().empty() ? "(none)" : Platform::Localization::Language()) << "\n";
    std::cout << "Text tables:";
    for (const auto& t : boot->LoadedLocalizationFiles()) std::cout << " " << t;
    std::cout << "\n";
    if (const auto* db = boot->Database()) {
        std::cout << "Content: " << db->Products.size() << " products, " << db->Campaigns.size() << " campaigns\n";
    }
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = App::ParseArguments(args, error);
    if (!options) {
        std::cerr << "kx_app: " << error << "\n\n" << App::UsageText();
        return 2;
    }
    if (options->help) {
        std::cout << App::UsageText();
        return 0;
    }

    std::optional<std::vector<App::ScriptCommand>> script;
    if (!options->script.empty()) {
        auto text = Platform::FileSystem::ReadText(options->script);
        if (!text) {
            std::cerr << "kx_app: cannot read the script " << options->script << "\n";
            return 2;
        }
        script = App::ParseScript(*text, error);
        if (!script) {
            std::cerr << "kx_app: " << options->script << ": " << error << "\n";
            return 2;
        }
    }

    // The window comes before the runtime and goes after it: the render service draws into it.
    std::unique_ptr<App::IWindow> window;
    if (options->display == App::DisplayMode::Window || (options->display == App::DisplayMode::Auto && App::HasDisplay())) {
        std::string why;
        window = App::OpenWindow({}, why);
        if (!window && options->display == App::DisplayMode::Window) {
            std::cerr << "kx_app: cannot open a window: " << why << "\n";
            return 1;
        }
        if (!window) std::cout << "No display (" << why << "); running headless\n";
        if (!window && !options->screenshot.empty()) std::cout << "No window: no screenshot is saved\n";
    }
    if (window) {
        window->SetKeepLastFrame(!options->screenshot.empty());
        // The developer screenshot routine writes what the window shows.
        QRN::Common::QRNTools::SetScreenCaptureWriter([&window](const std::filesystem::path& file) {
            std::string error;
            if (window->SaveScreenshot(file.string(), error)) return true;
            Platform::Log::Error(error);
            return false;
        });
    }

    Platform::Runtime::Options rt;
    rt.realTime = window != nullptr;
    rt.assetsRoot = options->assetsDir.empty() ? DefaultAssets(argv[0]) : std::filesystem::path(options->assetsDir);
    if (!options->dataDir.empty()) rt.persistentDataPath = options->dataDir;
    rt.seed = options->seed;
    Platform::Paths::SetInstallPath(App::DefaultInstallDir());
    Platform::Runtime runtime(rt);
    Platform::Application::SetOpenerEnabled(true);
    // Headless: no sound device is opened.
    App::AppServices services(runtime, window != nullptr, options->packageServer, window ? window->RenderBackend() : nullptr);
    if (window) (void)window->BeginFrame(); // the window's size before the first scene loads

    std::cout << "Assets: " << rt.assetsRoot.lexically_normal().string() << "\n";
    Platform::Scene* boot = runtime.Scenes().LoadSceneNow(options->bootScene);
    if (!boot) {
        std::cerr << "kx_app: the boot scene '" << options->bootScene << "' could not be loaded\n";
        return 1;
    }

    std::unique_ptr<App::HeadlessScript> player;
    if (script) {
        App::ScriptActions actions;
        actions.tapPoint = [](float x, float y) { Platform::Input::Tap(x, y); };
        actions.tapObject = [&runtime](const std::string& path) {
            Platform::SceneObject* o = runtime.Find(path);
            glm::vec2 point;
            if (!o || !Platform::InterfaceCamera::ScreenPointOf(*o, point)) return false;
            Platform::Input::Tap(point.x, point.y);
            return true;
        };
        actions.dumpHierarchy = [&runtime] { PrintHierarchy(runtime); };
        actions.dumpTexts = [] { PrintTexts(); };
        actions.quit = [] { Platform::Application::Quit(); };
        player = std::make_unique<App::HeadlessScript>(std::move(*script), std::move(actions));
        (void)runtime.StartRoutine(player->CoroutineRun());
    }

    int frames = options->frames;
    // Headless without limits: a fixed number of frames; a window runs until it is closed.
    if (frames < 0 && options->seconds < 0 && !player && !window) frames = 600;
    const float dt = 1.0f / 60.0f;
    int ran = 0;
    while (!Platform::Application::QuitRequested()) {
        if (frames >= 0 && ran >= frames) break;
        if (options->seconds >= 0 && Platform::Time::TimeSinceStart() >= options->seconds) break;
        if (player && player->Finished() && frames < 0 && options->seconds < 0) break;
        if (window) {
            const float real = window->BeginFrame();
            runtime.Step(real);
            window->EndFrame();
        } else {
            runtime.Step(dt);
        }
        ++ran;
    }
    bool screenshotFailed = false;
    if (window && !options->screenshot.empty()) {
        std::string why;
        screenshotFailed = !window->SaveScreenshot(options->screenshot, why);
        if (screenshotFailed) std::cerr << "kx_app: " << why << "\n";
        else std::cout << "Screenshot: " << options->screenshot << "\n";
    }

    std::cout << "Ran " << ran << " frames (" << Platform::Time::TimeSinceStart() << " s of game time)\n";
    PrintStartup();
    PrintHierarchy(runtime);
    return (player && player->Failures() > 0) || screenshotFailed ? 1 : 0;
}

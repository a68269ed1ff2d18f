// The app: sets up the runtime, loads the boot scene and runs frames.

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "platform/object/Scene.h"
#include "platform/system/Application.h"
#include "platform/system/Log.h"
#include "platform/time/Runtime.h"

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

    Platform::Runtime::Options rt;
    rt.assetsRoot = options->assetsDir.empty() ? DefaultAssets(argv[0]) : std::filesystem::path(options->assetsDir);
    if (!options->dataDir.empty()) rt.persistentDataPath = options->dataDir;
    rt.seed = options->seed;
    Platform::Runtime runtime(rt);

    std::cout << "Assets: " << rt.assetsRoot.string() << "\n";
    Platform::Scene* boot = runtime.Scenes().LoadSceneNow(options->bootScene);
    if (!boot) {
        std::cerr << "kx_app: the boot scene '" << options->bootScene << "' could not be loaded\n";
        return 1;
    }

    int frames = options->frames;
    if (frames < 0 && options->seconds < 0) frames = 600;
    const float dt = 1.0f / 60.0f;
    int ran = 0;
    while (!Platform::Application::QuitRequested()) {
        if (frames >= 0 && ran >= frames) break;
        if (options->seconds >= 0 && Platform::Time::TimeSinceStart() >= options->seconds) break;
        runtime.Step(dt);
        ++ran;
    }

    std::cout << "Ran " << ran << " frames (" << Platform::Time::TimeSinceStart() << " s of game time)\n";
    std::cout << "Loaded scenes:";
    for (int i = 0; i < runtime.Scenes().SceneCount(); ++i) std::cout << " " << runtime.Scenes().SceneAt(i)->Name();
    std::cout << "\nObjects:\n";
    for (auto* root : runtime.AllRootObjects()) PrintTree(*root, 1);
    return 0;
}

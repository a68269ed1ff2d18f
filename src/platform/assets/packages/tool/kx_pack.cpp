// Packs assets/Packages into the installed copy: <out>/AssetBundles/<version>/<platform>/.

#include <iostream>
#include <string>
#include <vector>

#include "platform/assets/packages/InstalledCopy.h"
#include "platform/system/FileSystem.h"

namespace {

// Exit code 2 stands for a wrong command line; failures during the work itself return 1.
int Usage() {
    std::cerr << "usage: kx_pack --sources DIR --out DIR [--version-file FILE] [--default-version V] [--platform NAME]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string sources, out, versionFile, version, platform = "Linux";
    for (size_t i = 0; i < args.size(); ++i) {
        // Takes the argument after the option and moves the index onto it. For "--out dist" at
        // index 0 it reads index 1, and the loop goes on at 2. An option at the very end has no
        // value and leads to the usage text.
        auto value = [&](std::string& target) {
            if (i + 1 >= args.size()) return false;
            target = args[++i];
            return true;
        };
        bool ok = true;
        if (args[i] == "--sources") ok = value(sources);
        else if (args[i] == "--out") ok = value(out);
        else if (args[i] == "--version-file") ok = value(versionFile);
        else if (args[i] == "--default-version") ok = value(version);
        else if (args[i] == "--platform") ok = value(platform);
        else ok = false;
        if (!ok) return Usage();
    }
    if (sources.empty() || out.empty()) return Usage();

    // A readable version file wins over --default-version. When it is missing or cannot be read,
    // the default stays in place, and with neither the version is still empty when the folder name
    // is made.
    if (!versionFile.empty() && Platform::FileSystem::Exists(versionFile)) {
        auto text = Platform::FileSystem::ReadText(versionFile);
        if (text) version = *text;
    }
    auto folder = Platform::VersionFolderName(version);
    if (!folder) {
        std::cerr << "kx_pack: no usable version (from " << versionFile << " or --default-version)\n";
        return 1;
    }

    std::string error;
    auto packed = Platform::PackPackageSources(sources, platform, error);
    if (!packed) {
        std::cerr << "kx_pack: " << error << "\n";
        return 1;
    }
    // Set by the write step and used only to word the last line; an unchanged target also counts
    // as success.
    bool changed = false;
    std::filesystem::path target = std::filesystem::path(out) / "AssetBundles" / *folder / platform;
    if (!Platform::WritePackedPackages(*packed, target, changed, error)) {
        std::cerr << "kx_pack: " << error << "\n";
        return 1;
    }
    std::cout << "kx_pack: " << packed->packages.size() << " packages " << (changed ? "written to " : "up to date in ")
              << target.string() << "\n";
    return 0;
}

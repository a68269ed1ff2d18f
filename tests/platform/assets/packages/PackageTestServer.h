#pragma once
// A loopback HTTP server for package tests: serves a folder on a free port of 127.0.0.1 and
// records each request's path. Started and stopped by the test; it also stops by itself after
// two minutes or when the test process is gone.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/assets/packages/InstalledCopy.h"
#include "platform/system/FileSystem.h"
#include "support/TestRuntime.h"

namespace TestSupport {

class PackageTestServer {
public:
    PackageTestServer() = default;
    ~PackageTestServer() { Stop(); }
    PackageTestServer(const PackageTestServer&) = delete;
    PackageTestServer& operator=(const PackageTestServer&) = delete;

    // Serves `root`; false when the server did not come up within ten seconds.
    bool Start(const std::filesystem::path& root) {
        Stop();
        _port = 0;
        const std::filesystem::path portFile = _work.Path() / "port";
        std::filesystem::remove(portFile);
        const std::string script = (SourceDir() / "tests/platform/assets/packages/package_server.py").string();
        const std::string rootText = root.string(), portText = portFile.string(), logText = LogFile().string();
        _pid = fork();
        if (_pid == 0) {
            execlp("python3", "python3", script.c_str(), rootText.c_str(), portText.c_str(), logText.c_str(), "120", nullptr);
            _exit(127);
        }
        if (_pid < 0) return false;
        for (int i = 0; i < 1000 && _port == 0; ++i) {
            std::ifstream in(portFile);
            if (!(in >> _port)) _port = 0;
            if (_port == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return _port != 0;
    }

    void Stop() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
        _pid = -1;
    }

    // "http://127.0.0.1:<port>"
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }

    // Request paths in arrival order.
    std::vector<std::string> Requests() const {
        std::vector<std::string> out;
        std::ifstream in(LogFile());
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(line);
        return out;
    }
    int CountRequests(const std::string& fragment) const {
        int n = 0;
        for (const std::string& r : Requests())
            if (r.find(fragment) != std::string::npos) ++n;
        return n;
    }

private:
    std::filesystem::path LogFile() const { return _work.Path() / "requests.log"; }
    TempDir _work;
    pid_t _pid = -1;
    int _port = 0;
};

// Steps frames until `condition` holds, giving the server a little real time per frame.
inline bool StepWithNetwork(Platform::Runtime& runtime, const std::function<bool()>& condition, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        runtime.Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

// Packs a sources folder (packages.json and its files) into `root`/AssetBundles/<version>/Linux/,
// as the build does for the installed copy.
inline bool PackInto(const std::filesystem::path& sources, const std::filesystem::path& root, const std::string& version = "1.0.0") {
    std::string error;
    auto packed = Platform::PackPackageSources(sources, "Linux", error);
    bool changed = false;
    bool ok = packed && Platform::WritePackedPackages(*packed, root / "AssetBundles" / version / "Linux", changed, error);
    if (!ok) ADD_FAILURE() << "packing " << sources << " failed: " << error;
    return ok;
}

// Writes a sources folder: packages.json plus one small table "T.csv" every package may use.
inline void WritePackageSources(const std::filesystem::path& dir, const std::string& packagesJson) {
    Platform::FileSystem::CreateDirectory(dir);
    Platform::FileSystem::WriteText(dir / "packages.json", packagesJson);
    Platform::FileSystem::WriteText(dir / "T.csv", "KEY,English\nK,v\n");
}

} // namespace TestSupport

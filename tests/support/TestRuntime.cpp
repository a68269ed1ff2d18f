/*
 * Builds and tears down what the tests run on: a temporary data folder, a log listener and a
 * runtime. The folder outlives the runtime, both across Restart and in TearDown, because ending a
 * runtime can still write queued files into it.
 */
#include "support/TestRuntime.h"

#include <atomic>
#include <cstdlib>
#include <random>

#include "platform/system/Paths.h"

namespace TestSupport {

// The environment variable wins without a check. Otherwise the working folder and up to five
// parents are tried: from root/build/tests the third try finds root. The count also ends the climb
// at the filesystem root, whose parent is itself.
std::filesystem::path SourceDir() {
    if (const char* env = std::getenv("KX_SOURCE_DIR")) return env;
    std::filesystem::path p = std::filesystem::current_path();
    for (int i = 0; i < 6 && !p.empty(); ++i) {
        if (std::filesystem::exists(p / "assets") && std::filesystem::exists(p / "CMakeLists.txt")) return p;
        p = p.parent_path();
    }
    return std::filesystem::current_path();
}

std::filesystem::path FixturePath(const std::string& name) { return SourceDir() / "tests" / "fixtures" / name; }

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    // The counter separates folders made within one process, the random number those of processes
    // running side by side.
    _path = base / ("kx-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
    std::error_code ec;
    // A test may have taken rights away from the folder, which would block the removal. The
    // error_code forms keep this destructor from throwing.
    std::filesystem::permissions(_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(_path, ec);
}

LogCapture::LogCapture() {
    // The listener holds this object's address, so the destructor has to remove it.
    _id = Platform::Log::AddListener([this](Platform::LogLevel level, const std::string& message, const Platform::LogContext*) {
        _lines.push_back({level, message});
    });
}

LogCapture::~LogCapture() { Platform::Log::RemoveListener(_id); }

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> out;
    for (auto& l : _lines)
        if (l.level == Platform::LogLevel::Error || l.level == Platform::LogLevel::Exception) out.push_back(l.message);
    return out;
}

bool LogCapture::Contains(const std::string& fragment) const {
    for (auto& l : _lines)
        if (l.message.find(fragment) != std::string::npos) return true;
    return false;
}

void RuntimeTest::SetUp() {
    _data = std::make_unique<TempDir>();
    Platform::Runtime::Options options;
    options.assetsRoot = AssetsRoot();
    options.persistentDataPath = _data->Path();
    options.seed = Seed();
    _runtime = std::make_unique<Platform::Runtime>(options);
}

void RuntimeTest::TearDown() {
    _runtime.reset();
    _data.reset();
}

void RuntimeTest::Restart() {
    // Ended before the new runtime is built, so the two never share the folder and the new one
    // finds what the old one wrote last.
    _runtime.reset();
    Platform::Runtime::Options options;
    options.assetsRoot = AssetsRoot();
    options.persistentDataPath = _data->Path();
    options.seed = Seed();
    _runtime = std::make_unique<Platform::Runtime>(options);
}

} // namespace TestSupport

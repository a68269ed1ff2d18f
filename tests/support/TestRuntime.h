#pragma once
// A headless runtime for tests: temporary persistent folder, fixed seed, manual clock,
// the repository's assets (or a fixture folder) as resources.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system/Log.h"
#include "platform/world/Runtime.h"

namespace TestSupport {

// The repository root (from KX_SOURCE_DIR, set by CTest, or found from the working folder).
std::filesystem::path SourceDir();
// tests/fixtures/<name>
std::filesystem::path FixturePath(const std::string& name);

// A fresh, empty folder removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Captures log lines while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    struct Line {
        Platform::LogLevel level;
        std::string message;
    };
    const std::vector<Line>& Lines() const { return _lines; }
    std::vector<std::string> Errors() const;
    bool Contains(const std::string& fragment) const;
    void Clear() { _lines.clear(); }

private:
    int _id = 0;
    std::vector<Line> _lines;
};

class RuntimeTest : public ::testing::Test {
protected:
    // Resources come from `assetsRoot()`; override it to use a fixture folder.
    virtual std::filesystem::path AssetsRoot() const { return SourceDir() / "assets"; }
    virtual uint32_t Seed() const { return 12345; }

    void SetUp() override;
    void TearDown() override;
    // Ends the runtime and makes a new one on the same persistent folder (a restart).
    void Restart();

    Platform::Runtime& Rt() { return *_runtime; }
    const std::filesystem::path& DataDir() const { return _data->Path(); }
    void Step(int frames = 1, float dt = 1.0f / 60.0f) { _runtime->StepFrames(frames, dt); }

    std::unique_ptr<TempDir> _data;
    std::unique_ptr<Platform::Runtime> _runtime;
    LogCapture _log;
};

} // namespace TestSupport

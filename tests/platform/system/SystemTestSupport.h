#pragma once
// A fresh folder per test, used as the persistent data folder, and the error lines logged meanwhile.

#include "platform/system/FileWriteQueue.h"
#include "platform/system/Log.h"
#include "platform/system/Paths.h"
#include "platform/system/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace Platform::Testing {

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        root = std::filesystem::temp_directory_path() /
               ("kx-system-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + name);
        std::filesystem::create_directories(root);
        Paths::SetPersistentDataPath(root / "data");
        PlayerPrefs::Reload();
        Log::SetConsoleLevel(LogLevel::Exception);
        listener = Log::AddListener([this](LogLevel level, const std::string& message, const LogContext*) {
            if (level >= LogLevel::Error) errors.push_back(message);
        });
    }

    void TearDown() override {
        // Writes a test queued are done before its folder goes.
        FileWriteQueue::WaitForAll();
        FileWriteQueue::DeliverFailures();
        Log::RemoveListener(listener);
        std::error_code ec;
        // Give back write permission a test may have taken away, so the folder can go.
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        }
        std::filesystem::remove_all(root, ec);
    }

    bool LoggedError(std::string_view fragment) const {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
    }

    std::filesystem::path root;
    std::vector<std::string> errors;
    int listener = 0;
};

} // namespace Platform::Testing

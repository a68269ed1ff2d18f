// A start after a crash: what broken-off atomic writes left behind is swept, the rest is kept.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs the app headless as a child process on a prepared folder and checks on disk what its start
// removed. Each test plants backdated files, waits for the app to exit, then expects the dot-named
// .tmp- files gone and the plainly named one kept. The process id in the folder name keeps
// parallel runs apart.
TEST(CrashRecoveryTest, StartUpSweepsLeftoversOfAtomicWrites) {
    const fs::path data = fs::path(::testing::TempDir()) / ("kx-recovery-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data / "AssetBundles");
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const fs::path& p : {data / ".prefs.json.tmp-a1B2c3", data / "AssetBundles" / ".manifest.tmp-Zz9Yy8", data / "notes.txt"}) {
        std::ofstream(p) << "partial";
        // The temporary stream closes at the end of its own statement, so no later flush can
        // replace the backdated time.
        fs::last_write_time(p, old);
    }
    const std::string command = std::string("'") + KX_APP_EXECUTABLE + "' --headless --frames 600 --data-dir '" + data.string() +
                                "' >/dev/null 2>&1";
    // A failure here leaves the test at once and the folder stays, which is why the set-up clears
    // it first.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_FALSE(fs::exists(data / ".prefs.json.tmp-a1B2c3"));
    EXPECT_FALSE(fs::exists(data / "AssetBundles" / ".manifest.tmp-Zz9Yy8"));
    EXPECT_TRUE(fs::exists(data / "notes.txt"));
    fs::remove_all(data);
}

// Without --data-dir the package cache is a folder of its own; its downloads are written the same way.
TEST(CrashRecoveryTest, StartUpSweepsTheCacheFolderToo) {
    const fs::path home = fs::path(::testing::TempDir()) / ("kx-recovery-home-" + std::to_string(::getpid()));
    fs::remove_all(home);
    const fs::path packages = home / "cache" / "kx-companion" / "Packages";
    fs::create_directories(packages);
    const fs::path leftover = packages / ".0a1b2c.tmp-Q1w2E3";
    // Same content and age as the leftover, so only the name tells them apart.
    const fs::path kept = packages / "0a1b2c";
    for (const fs::path& p : {leftover, kept}) {
        std::ofstream(p) << "partial";
        fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    // The assignments before the command reach only the child; the test's own environment stays
    // unchanged.
    const std::string command = "HOME='" + home.string() + "' XDG_DATA_HOME='" + (home / "data").string() + "' XDG_CACHE_HOME='" +
                                (home / "cache").string() + "' '" + KX_APP_EXECUTABLE + "' --headless --frames 60 >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(kept));
    fs::remove_all(home);
}

} // namespace

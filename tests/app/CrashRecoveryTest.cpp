// A start after a crash: what broken-off atomic writes left behind is swept, the rest is kept.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(CrashRecoveryTest, StartUpSweepsLeftoversOfAtomicWrites) {
    const fs::path data = fs::path(::testing::TempDir()) / ("kx-recovery-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data / "AssetBundles");
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const fs::path& p : {data / ".prefs.json.tmp-a1B2c3", data / "AssetBundles" / ".manifest.tmp-Zz9Yy8", data / "notes.txt"}) {
        std::ofstream(p) << "partial";
        fs::last_write_time(p, old);
    }
    const std::string command = std::string("'") + KX_APP_EXECUTABLE + "' --headless --frames 600 --data-dir '" + data.string() +
                                "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_FALSE(fs::exists(data / ".prefs.json.tmp-a1B2c3"));
    EXPECT_FALSE(fs::exists(data / "AssetBundles" / ".manifest.tmp-Zz9Yy8"));
    EXPECT_TRUE(fs::exists(data / "notes.txt"));
    fs::remove_all(data);
}

} // namespace

/*
 * Tests link opening, the quit request and the device settings, all of which are static state that
 * the tests put back afterwards. OpenURL records a link whether or not it is accepted, checks it,
 * and runs the external opener only when that is enabled. Its result therefore tells that the link
 * passed the check, not that something was opened.
 */
#include "platform/system/Application.h"

#include "platform/system/FileSystem.h"

#include "SystemTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace Platform {
namespace {

namespace fs = std::filesystem;

class ApplicationTest : public Testing::TempFolderTest {
protected:
    void SetUp() override {
        Testing::TempFolderTest::SetUp();
        Application::ClearOpenedURLs();
    }
    void TearDown() override {
        // Left enabled, the opener would start a program for an accepted link in a later test.
        Application::SetOpenerEnabled(false);
        Application::ClearQuitRequest();
        Testing::TempFolderTest::TearDown();
    }
};

TEST_F(ApplicationTest, LinksAreRecordedAndCheckedBeforeOpening) {
    struct Case {
        const char* url;
        bool accepted;
    };
    const Case cases[] = {
        {"https://example.org/rules", true},
        {"HTTP://example.org", true},
        {"mailto:someone@example.org", true},
        {"http://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://example.org/\nrm -rf /", false},
        {"", false},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        EXPECT_EQ(Application::OpenURL(c.url), c.accepted) << c.url;
        // Refused links are expected in the record too, in call order, the empty one included.
        expected.emplace_back(c.url);
    }
    EXPECT_EQ(Application::OpenedURLs(), expected);
    EXPECT_FALSE(Application::OpenerEnabled());
}

TEST_F(ApplicationTest, TheOpenerGetsTheLinkAsOneArgument) {
    // A stand-in opener that writes down how it was called.
    const fs::path bin = root / "bin";
    fs::create_directories(bin);
    const fs::path out = root / "args.txt";
    // The script writes its argument count, a bar and its first argument to a ".part" file, then
    // renames it. The wait below looks for the final name, so it cannot catch a half-written file.
    ASSERT_TRUE(FileSystem::WriteText(bin / "xdg-open", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" +
                                                             out.string() + ".part\" && mv \"" + out.string() +
                                                             ".part\" \"" + out.string() + "\"\n"));
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    // Copied before setenv, which may invalidate the pointer from getenv. The script's folder then
    // goes to the front of PATH, so it is found before an installed opener.
    std::string savedPath = oldPath ? oldPath : "";
    ::setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);

    Application::SetOpenerEnabled(true);
    // A shell would split this at the spaces and the semicolon and run the touch command. An
    // argument count of 1 and no "pwned" file show that no shell reads the link.
    const std::string url = "https://example.org/a b?x=1;touch " + (root / "pwned").string() + "&y='$(id)'";
    EXPECT_TRUE(Application::OpenURL(url));
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    ::setenv("PATH", savedPath.c_str(), 1);

    // The opener runs detached; wait for it to finish writing.
    for (int i = 0; i < 200 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The wait gives up after 200 rounds of 50 ms, ten seconds; without a file the comparison then
    // shows "<not run>".
    EXPECT_EQ(FileSystem::ReadText(out).value_or("<not run>"), "1|" + url);
    EXPECT_FALSE(fs::exists(root / "pwned"));
}

TEST_F(ApplicationTest, QuitSetsAFlag) {
    EXPECT_FALSE(Application::QuitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::QuitRequested());
}

TEST(DeviceTest, SleepTimeoutAndScreen) {
    EXPECT_EQ(Device::Model(), "Linux desktop");
    EXPECT_EQ(Device::SleepTimeout(), Device::kSystemSetting);
    Device::SetSleepTimeout(Device::kNeverSleep);
    EXPECT_EQ(Device::SleepTimeout(), Device::kNeverSleep);
    // A negative value other than the named settings is ignored, so the earlier setting stays.
    Device::SetSleepTimeout(-7);
    EXPECT_EQ(Device::SleepTimeout(), Device::kNeverSleep);
    Device::SetSleepTimeout(Device::kSystemSetting);

    EXPECT_EQ(Device::ScreenWidth(), 1920);
    EXPECT_EQ(Device::ScreenHeight(), 1080);
    Device::SetScreenSize(1280, 1024);
    EXPECT_FLOAT_EQ(Device::AspectRatio(), 1.25f);
    // A size with a zero side is refused as a whole: the height stays 1024 and does not become
    // 500.
    Device::SetScreenSize(0, 500);
    EXPECT_EQ(Device::ScreenWidth(), 1280);
    EXPECT_EQ(Device::ScreenHeight(), 1024);
    Device::SetScreenSize(1920, 1080);
}

} // namespace
} // namespace Platform

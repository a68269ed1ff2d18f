/*
 * Checks which log lines reach the console, by level and by the on/off switch, and that a listener
 * is told regardless of both. Console points stderr at a temporary file while a callable runs and
 * returns the text that landed there. The switch and the level are global to Log, so the fixture
 * sets them to enabled and Exception after each test.
 */
#include "platform/system/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

using Platform::Log;
using Platform::LogLevel;

namespace {

// What reaches the console (stderr) while `body` runs, read back from a temporary file.
template <typename Body>
std::string Console(Body&& body) {
    std::fflush(stderr);
    char name[] = "/tmp/kx-log-console-XXXXXX";
    const int file = ::mkstemp(name);
    EXPECT_GE(file, 0);
    // A second descriptor keeps the real stderr reachable while descriptor 2 refers to the file.
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(file, STDERR_FILENO);
    body();
    // Text still buffered by stdio would land on the real console once descriptor 2 is switched
    // back, and be missing from the result.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::string text;
    char buffer[512];
    ::lseek(file, 0, SEEK_SET);
    // Longer output is gathered in pieces of up to 512 bytes. Descriptor 2 shared this file's
    // offset, hence the rewind before reading.
    for (ssize_t n; (n = ::read(file, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    ::close(file);
    ::unlink(name);
    return text;
}

class LogConsoleTest : public ::testing::Test {
protected:
    void TearDown() override {
        Log::SetConsoleEnabled(true);
        Log::SetConsoleLevel(LogLevel::Exception);
    }
};

} // namespace

TEST_F(LogConsoleTest, TheConsoleShowsLinesFromItsLevelUpUnlessItIsOff) {
    struct Case {
        bool enabled;
        LogLevel consoleLevel;
        LogLevel lineLevel;
        bool shown;
    };
    const std::vector<Case> cases = {
        {true, LogLevel::Warning, LogLevel::Info, false},
        {true, LogLevel::Warning, LogLevel::Warning, true},
        {true, LogLevel::Exception, LogLevel::Exception, true},
        {false, LogLevel::Info, LogLevel::Warning, false},
        {false, LogLevel::Exception, LogLevel::Exception, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.enabled) + " " + std::to_string(static_cast<int>(c.lineLevel)));
        Log::SetConsoleLevel(c.consoleLevel);
        Log::SetConsoleEnabled(c.enabled);
        const std::string shown = Console([&] { Log::Write(c.lineLevel, "console probe line"); });
        EXPECT_EQ(shown.find("console probe line") != std::string::npos, c.shown) << shown;
    }
}

TEST_F(LogConsoleTest, ListenersSeeEveryLineWhileTheConsoleIsOffAndItsLevelComesBack) {
    std::vector<std::string> seen;
    const int id = Log::AddListener([&](LogLevel, const std::string& message, const Platform::LogContext*) { seen.push_back(message); });
    Log::SetConsoleLevel(LogLevel::Warning);
    Log::SetConsoleEnabled(false);
    const std::string whileOff = Console([] {
        Log::Exception("quiet exception");
        Log::SetConsoleLevel(LogLevel::Info); // a level set while off waits until the console is back
        Log::Info("quiet info");
    });
    Log::SetConsoleEnabled(true);
    // Shown because the Info level set while off now counts; under the earlier Warning level this
    // line would be hidden.
    const std::string afterwards = Console([] { Log::Info("loud info"); });
    // The listener holds a reference to `seen`, so it must go before `seen` does.
    Log::RemoveListener(id);

    EXPECT_EQ(whileOff, "");
    EXPECT_NE(afterwards.find("loud info"), std::string::npos) << afterwards;
    EXPECT_EQ(seen, (std::vector<std::string>{"quiet exception", "quiet info", "loud info"}));
}

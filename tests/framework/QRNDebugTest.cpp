/*
 * Checks that composite format strings are filled in from positional arguments, and that the log
 * calls reach the platform log in order and with the matching level.
 */
#include <gtest/gtest.h>

#include "framework/QRNDebug.h"
#include "support/TestRuntime.h"

using namespace QRN::Common;

TEST(QRNDebugTest, CompositeFormatting) {
    struct Case {
        const char* format;
        std::vector<std::string> args;
        const char* expected;
    };
    // Doubled braces give literal ones, and alignment and format parts are dropped, so {0,5:D4}
    // with 7 gives a plain 7. An index beyond the arguments, an unclosed brace or a name in place
    // of a number stays as typed.
    const Case cases[] = {
        {"{0} SceneObject: {1}", {"msg", "A/B"}, "msg SceneObject: A/B"},
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"{{0}} {0}", {"x"}, "{0} x"},
        {"{0,5:D4}", {"7"}, "7"},
        {"{2} missing", {"a"}, "{2} missing"},
        {"open {0", {"a"}, "open {0"},
        {"{x}", {"a"}, "{x}"},
    };
    for (const auto& c : cases) EXPECT_EQ(QRNDebug::FormatComposite(c.format, c.args), c.expected) << c.format;
}

TEST(QRNDebugTest, LevelsReachThePlatformLog) {
    TestSupport::LogCapture log;
    QRNDebug::Log("info");
    QRNDebug::LogWarningFormat("warn {0} {1}", 3, true);
    QRNDebug::LogErrorFormat("err {0}", 1.5);
    QRNDebug::LogException("boom");
    ASSERT_EQ(log.Lines().size(), 4u);
    EXPECT_EQ(log.Lines()[0].level, Platform::LogLevel::Info);
    EXPECT_EQ(log.Lines()[1].level, Platform::LogLevel::Warning);
    // Arguments need not be strings: 3 is written as 3 and true as True with a capital.
    EXPECT_EQ(log.Lines()[1].message, "warn 3 True");
    EXPECT_EQ(log.Lines()[2].level, Platform::LogLevel::Error);
    EXPECT_EQ(log.Lines()[2].message, "err 1.5");
    EXPECT_EQ(log.Lines()[3].level, Platform::LogLevel::Exception);
}

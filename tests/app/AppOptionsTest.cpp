/*
 * Checks how the command line and the headless script are parsed, then plays a parsed script over
 * the frames of a test runtime. Both parsers hand back an optional value and take an error string,
 * so a refused input shows as an empty result with its reason in that string. The two are also
 * held to one way of reading numbers. In the run test, the parsed commands and a set of callbacks
 * go to a script object whose coroutine the runtime steps, and the callbacks record what was
 * played and when.
 */
#include <gtest/gtest.h>

#include "app/AppOptions.h"
#include "app/HeadlessScript.h"
#include "support/TestRuntime.h"

namespace {

TEST(AppOptionsTest, ParsesEveryOption) {
    std::string error;
    auto o = App::ParseArguments({"--headless", "--data-dir", "/tmp/x", "--seed", "42", "--package-server", "http://127.0.0.1:8000",
                                  "--frames", "10", "--script", "s.txt", "--assets", "a", "--scene", "Boot"},
                                 error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->dataDir, "/tmp/x");
    EXPECT_EQ(o->seed, 42u);
    EXPECT_EQ(o->packageServer, "http://127.0.0.1:8000");
    EXPECT_EQ(o->frames, 10);
    EXPECT_EQ(o->script, "s.txt");
    // Neither verbosity nor size was passed above, so these three checks pin the defaults: Normal
    // and 1280 by 720.
    EXPECT_EQ(o->verbosity, App::Verbosity::Normal);
    EXPECT_EQ(o->width, 1280);
    EXPECT_EQ(o->height, 720);
}

TEST(AppOptionsTest, SizeAndVerbosity) {
    std::string error;
    // The last three options take no value; each must leave the argument after it to be read as an
    // option of its own.
    auto o = App::ParseArguments({"--size", "800x600", "--quiet", "--check-content", "--version"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->width, 800);
    EXPECT_EQ(o->height, 600);
    EXPECT_EQ(o->verbosity, App::Verbosity::Quiet);
    EXPECT_TRUE(o->checkContent);
    EXPECT_TRUE(o->version);
    EXPECT_EQ(App::ParseArguments({"--verbose"}, error)->verbosity, App::Verbosity::Verbose);
}

TEST(AppOptionsTest, RefusesBadInput) {
    // Each inner list is a whole command line. For --size the x is the separator, so "0x10" there
    // means zero wide by ten high, while for --frames the same text is a hexadecimal number.
    const std::vector<std::vector<std::string>> cases = {
        {"--seed", "-1"}, {"--seed", "abc"}, {"--frames", "1.5"}, {"--seconds", "-2"}, {"--data-dir"}, {"--bogus"},
        {"--seconds", "nan"}, {"--seconds", "inf"}, {"--seconds", "-inf"}, {"--seconds", "1e300"},
        {"--size", "0x10"}, {"--size", "10"}, {"--size", "10x"}, {"--size", "20000x10"}, {"--size", "-5x10"},
        // decimal only, and a subnormal is out of range as in the scripts
        {"--frames", "0x10"}, {"--seconds", "0x10"}, {"--seconds", "0x1p4"}, {"--seconds", "1e-310"}, {"--seed", "+5"},
        {"--seconds", " 1"},
        // an empty value is a slip, never the default
        {"--data-dir", ""}, {"--assets", ""}, {"--script", ""}, {"--package-server", ""}, {"--scene", ""}, {"--screenshot", ""}};
    for (auto& args : cases) {
        std::string error;
        // The size check keeps the message from reading a second argument where a case has only
        // one, as with "--bogus".
        EXPECT_FALSE(App::ParseArguments(args, error)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_FALSE(error.empty());
    }
}

TEST(HeadlessScriptTest, ParsesCommandsAndNamesTheBadLine) {
    std::string error;
    auto script = App::ParseScript("# start\nwait frames 3\n\ntap 10 20\ntap-object UI/Main Menu/Play  \ndump texts\nquit\n", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->size(), 5u);
    EXPECT_EQ((*script)[0].kind, App::ScriptCommand::Kind::WaitFrames);
    EXPECT_EQ((*script)[2].text, "UI/Main Menu/Play");
    EXPECT_EQ((*script)[2].line, 5);

    EXPECT_FALSE(App::ParseScript("wait frames 2\njump 3\n", error));
    EXPECT_NE(error.find("line 2"), std::string::npos);
    EXPECT_FALSE(App::ParseScript("wait frames -1\n", error));
}

// The scripts read their numbers as the command line does: decimal only, and a subnormal is out of
// range in both.
TEST(HeadlessScriptTest, NumbersAreReadLikeTheOptions) {
    struct Case {
        const char* number;
        bool accepted;
    };
    // The exponent form 2.5e1 is plain decimal for 25 and passes; 1e-310 lies below the smallest
    // normal double, about 2.2e-308.
    const Case cases[] = {{"16", true}, {"0.25", true}, {"2.5e1", true}, {"0", true},
                          {"0x10", false}, {"0X10", false}, {"0x1p4", false}, {"1e-310", false}, {"+3", false}, {"16f", false}};
    for (const Case& c : cases) {
        std::string error;
        const bool script = App::ParseScript(std::string("wait seconds ") + c.number + "\n", error).has_value();
        const bool option = App::ParseArguments({"--seconds", c.number}, error).has_value();
        EXPECT_EQ(script, c.accepted) << c.number;
        EXPECT_EQ(option, c.accepted) << c.number;
    }
    std::string error;
    EXPECT_FALSE(App::ParseScript("wait frames 0x10\n", error));
    EXPECT_FALSE(App::ParseScript("tap 0x10 4\n", error));
}

// Waits that would never end, or overflow the frame count, are refused on their line.
TEST(HeadlessScriptTest, RefusesNonFiniteAndOutOfRangeNumbers) {
    // 3000000000 is a whole number but exceeds 2147483647, the largest 32-bit signed int.
    const char* cases[] = {"wait seconds nan", "wait seconds inf", "wait frames infinity", "wait frames 1e10",
                           "wait frames 3000000000", "wait seconds 1e300", "tap nan 4", "tap 4 -inf",
                           // beyond the float the tap is given as (the conversion would be undefined)
                           "tap 1e300 4", "tap 4 -1e39", "tap 100000001 0",
                           // a drag names both its points
                           "drag 1 2 3", "drag 1 2 3 4 5", "drag 1 2 3 nan", "drag 100000001 0 0 0", "drag 0 0 0x10 0"};
    for (const char* bad : cases) {
        std::string error;
        EXPECT_FALSE(App::ParseScript(std::string("wait frames 1\n# note\n") + bad + "\n", error)) << bad;
        EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << bad << " → " << error;
    }
    std::string error;
    // The limit itself is accepted with either sign; 100000001 was refused above.
    EXPECT_TRUE(App::ParseScript("wait frames 100000000\nwait seconds 0.25\ntap -100000000 100000000\n", error)) << error;
    auto drag = App::ParseScript("drag 900 500.5 -100000000 100000000\n", error);
    ASSERT_TRUE(drag) << error;
    ASSERT_EQ(drag->size(), 1u);
    const App::ScriptCommand& d = drag->front();
    EXPECT_EQ(d.kind, App::ScriptCommand::Kind::Drag);
    EXPECT_EQ((std::vector<double>{d.x, d.y, d.toX, d.toY}), (std::vector<double>{900, 500.5, -100000000, 100000000}));
}

class HeadlessRunTest : public TestSupport::RuntimeTest {};

TEST_F(HeadlessRunTest, CommandsPlayOverTheFrames) {
    std::string error;
    auto commands = App::ParseScript("wait frames 2\ntap 1 2\nwait seconds 0.5\ntap-object Nowhere\nquit\ntap 3 4\n", error);
    ASSERT_TRUE(commands);
    std::vector<std::string> seen;
    App::ScriptActions actions;
    // The frame count is recorded with the point, so the expected "tap 1,2@2" also proves that the
    // two-frame wait came first. The casts avoid the decimals to_string gives a float.
    actions.tapPoint = [&](float x, float y) {
        seen.push_back("tap " + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)) + "@" +
                       std::to_string(Platform::Time::FrameCount()));
    };
    // Refusing the object makes this command the run's one failure; the script must still go on to
    // quit.
    actions.tapObject = [&](const std::string&, std::string&) { return false; };
    actions.quit = [&] { seen.push_back("quit"); };
    App::HeadlessScript script(*commands, actions);
    auto handle = Rt().StartRoutine(script.CoroutineRun());
    Step(60);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(script.Failures(), 1);
    // The tap at 3,4 stands after quit in the script, so it must not appear here.
    EXPECT_EQ(seen, (std::vector<std::string>{"tap 1,2@2", "quit"}));
}

} // namespace

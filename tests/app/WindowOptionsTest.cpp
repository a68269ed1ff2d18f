// The command line's choice between a window and a headless run.

#include <gtest/gtest.h>

#include "app/AppOptions.h"

namespace {

// Runs a table of argument lists through App::ParseArguments and checks the parsed options or the
// refusal. A row's mode, screenshot and fixedStep count only when ok is true.
struct ModeCase {
    std::vector<std::string> args;
    bool ok;
    App::DisplayMode mode;
    std::string screenshot;
    bool fixedStep = false;
};

TEST(WindowOptionsTest, ModeAndScreenshot) {
    using App::DisplayMode;
    // Conflicting modes are refused in either order, while a repeated --window is accepted. The
    // screenshot's extension matches in either case, so "a.PNG" passes, but a bare "png" does not.
    const std::vector<ModeCase> cases = {
        {{}, true, DisplayMode::Auto, ""},
        {{"--headless"}, true, DisplayMode::Headless, ""},
        {{"--window"}, true, DisplayMode::Window, ""},
        {{"--window", "--window"}, true, DisplayMode::Window, ""},
        {{"--screenshot", "out.png"}, true, DisplayMode::Auto, "out.png"},
        {{"--window", "--screenshot", "a.PNG"}, true, DisplayMode::Window, "a.PNG"},
        {{"--window", "--fixed-step", "--screenshot", "a.png"}, true, DisplayMode::Window, "a.png", true},
        {{"--headless", "--window"}, false, DisplayMode::Auto, ""},
        {{"--window", "--headless"}, false, DisplayMode::Auto, ""},
        {{"--headless", "--screenshot", "a.png"}, false, DisplayMode::Auto, ""},
        {{"--screenshot", "a.bmp"}, false, DisplayMode::Auto, ""},
        {{"--screenshot", "png"}, false, DisplayMode::Auto, ""},
        {{"--screenshot"}, false, DisplayMode::Auto, ""},
    };
    for (const auto& c : cases) {
        std::string joined;
        // Joined only to name the failing row in the messages, since the rows carry no label.
        for (const auto& a : c.args) joined += a + " ";
        std::string error;
        auto o = App::ParseArguments(c.args, error);
        // Asserted rather than expected, because a wrongly refused row would otherwise reach the
        // dereferences of o below.
        ASSERT_EQ(o.has_value(), c.ok) << joined << error;
        if (!c.ok) {
            // A refusal must also give a reason.
            EXPECT_FALSE(error.empty()) << joined;
            continue;
        }
        EXPECT_EQ(o->display, c.mode) << joined;
        EXPECT_EQ(o->screenshot, c.screenshot) << joined;
        EXPECT_EQ(o->fixedStep, c.fixedStep) << joined;
    }
}

} // namespace

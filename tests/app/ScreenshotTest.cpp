// The app in a real window on a virtual X display: each screen is reached by an input script,
// saved with --screenshot and compared with its reference picture in tests/app/screens/.
// KX_UPDATE_SCREENSHOTS=1 (scripts/screenshots) writes the references instead of comparing.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/render/Texture.h"
#include "platform/system/FileSystem.h"
#include "support/TestRuntime.h"

// Starts the app executable in a virtual X display for each row of kScreens and checks the picture
// it saves against a stored PNG. Spawn launches both Xvfb and the app, with their output going to
// log files that are quoted when something fails. The display has to be up first, because its name
// goes into the app's DISPLAY variable. The app then follows its script, writes the screenshot and
// exits, and Read and Difference turn the two PNG files into a count of differing pixels. In
// update mode the screenshot is copied over the reference and nothing is compared.
extern char** environ;

namespace {
namespace fs = std::filesystem;

// One screen a line: its name (the reference tests/app/screens/<name>.png), the script that
// reaches it (tests/app/screens/<script>.txt) and the window size it is taken at.
struct Screen {
    const char* name;
    const char* script;
    int width;
    int height;
};
// The name is also used for the output files and as the gtest parameter name, so it must be unique
// and hold just letters, digits and underscores. Two rows may share a script, as title and
// title_1080 do.
const Screen kScreens[] = {
    {"title", "title", 1280, 720},
    {"title_1080", "title", 1920, 1080},
    {"campaigns", "campaigns", 1280, 720},
    {"dialog", "dialog", 1280, 720},
    {"mission", "mission", 1280, 720},
    {"mission_1080", "mission", 1920, 1080},
    {"party_assets", "party_assets", 1280, 720},
    {"worldmap", "worldmap", 1280, 720},
    {"armory", "armory", 1280, 720},
    {"groups", "groups", 1280, 720},
};
// gtest finds this by argument-dependent lookup and uses it to describe the parameter in failure
// messages; without it the struct would be printed as raw bytes.
void PrintTo(const Screen& screen, std::ostream* os) { *os << screen.name << " at " << screen.width << "x" << screen.height; }

// A pixel differs when one of its channels is further off than this; a screen differs when more
// than kMaxDifferentShare of its pixels do (font smoothing may move an edge pixel or two).
constexpr int kChannelTolerance = 40;
constexpr double kMaxDifferentShare = 0.002;

// This lies in the source tree, so update mode changes the references there; the pictures and logs
// of a normal run go to the build tree.
fs::path ScreensDir() { return TestSupport::SourceDir() / "tests" / "app" / "screens"; }
fs::path OutputDir() { return fs::path(KX_BUILD_DIR) / "screenshots"; }

// Needed because posix_spawn, unlike posix_spawnp, does not search PATH. Returns an empty string
// when no directory holds the program.
std::string Which(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // The <= lets an empty entry after a trailing colon be visited: for "/usr/bin:" the second
    // round has start 9, equal to the size, and yields an empty directory.
    while (start <= dirs.size()) {
        const size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty PATH entry stands for the current directory.
        const fs::path candidate = fs::path(dir.empty() ? "." : dir) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

// args[0] must be a usable path, and env is the child's whole environment, so an empty list gives
// it none. Returns -1 when the start fails; otherwise the caller owns the process and has to wait
// for it.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& log) {
    // posix_spawn takes mutable char pointers, hence the copies. They are complete before their
    // addresses are collected and live until the call is over.
    std::vector<std::string> a = args, e = env;
    std::vector<char*> cargs, cenv;
    for (auto& s : a) cargs.push_back(s.data());
    for (auto& s : e) cenv.push_back(s.data());
    cargs.push_back(nullptr);
    cenv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in order: descriptor 1 is already the log here, so standard error shares
    // its file offset and the two streams do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, cargs[0], &actions, nullptr, cargs.data(), cenv.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// A virtual X display of its own for as long as it lives.
class VirtualDisplay {
public:
    // Starts Xvfb; on failure `Name()` is empty and `Why()` says why.
    explicit VirtualDisplay(const fs::path& log) {
        const std::string xvfb = Which("Xvfb");
        if (xvfb.empty()) {
            _why = "Xvfb is not installed (scripts/install-deps installs it)";
            return;
        }
        // fds[0] is read here. fds[1] has no close-on-exec flag, so Xvfb inherits it under the
        // same number that -displayfd names.
        int fds[2];
        if (::pipe(fds) != 0) {
            _why = "no pipe for Xvfb";
            return;
        }
        // Xvfb writes the number of the display it found free to the descriptor it is given.
        _pid = Spawn({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset"},
                     {}, log);
        ::close(fds[1]);
        std::string number;
        // This process has closed its own write end by now, so if Xvfb exits early, read reports
        // end of file and the loop ends at once instead of waiting for the time-out.
        pollfd p{fds[0], POLLIN, 0};
        // The 20 seconds apply to each byte, not to the whole number. A failed Spawn skips the
        // loop and leaves the number empty.
        while (_pid > 0 && ::poll(&p, 1, 20000) > 0) {
            char c = 0;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        ::close(fds[0]);
        if (number.empty()) {
            auto text = Platform::FileSystem::ReadText(log);
            _why = "Xvfb did not start: " + (text ? *text : std::string("no output"));
            return;
        }
        // Xvfb writing "99" and a newline gives the name ":99".
        _name = ":" + number;
    }
    ~VirtualDisplay() {
        // The guard matters: kill with -1 would signal every process this user may signal. A
        // started Xvfb is ended and reaped even if it gave no display number.
        if (_pid <= 0) return;
        ::kill(_pid, SIGTERM);
        int status = 0;
        ::waitpid(_pid, &status, 0);
    }
    // A copy would end and wait for the same process a second time.
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    const std::string& Name() const { return _name; }
    const std::string& Why() const { return _why; }

private:
    pid_t _pid = -1;
    std::string _name;
    std::string _why;
};

// Four bytes a pixel, row after row without padding.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// On failure out is left as it was and error holds the reason.
bool Read(const fs::path& file, Picture& out, std::string& error) {
    auto bytes = Platform::FileSystem::ReadBytes(file);
    Platform::Texture t;
    if (!bytes || !Platform::Texture::Decode(*bytes, t, error)) {
        // Decode did not run if the file could not be read, so the message has to be set here.
        if (!bytes) error = "cannot read " + file.string();
        return false;
    }
    out = {t.width, t.height, std::move(t.pixels)};
    return true;
}

// The pixels that differ in red over a dimmed copy of the reference; how many differ.
size_t Difference(const Picture& reference, const Picture& shot, Picture& diff) {
    // Both pictures must have the same size, since the shot is indexed by the reference's length;
    // the test asserts that first. The copy gives diff its size, and the loop then rewrites its
    // pixels.
    diff = reference;
    size_t different = 0;
    for (size_t i = 0; i + 3 < reference.rgba.size(); i += 4) {
        int worst = 0;
        // The worst of red, green and blue decides; alpha is not compared. With 200 against 150 in
        // one channel the result is 50, which is over 40 and counts, while a difference of exactly
        // 40 does not.
        for (size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(reference.rgba[i + c]) - int(shot.rgba[i + c])));
        if (worst > kChannelTolerance) {
            ++different;
            diff.rgba[i] = 255, diff.rgba[i + 1] = 0, diff.rgba[i + 2] = 0;
        } else {
            for (size_t c = 0; c < 3; ++c) diff.rgba[i + c] = static_cast<uint8_t>(reference.rgba[i + c] / 4);
        }
        diff.rgba[i + 3] = 255;
    }
    return different;
}

bool Updating() {
    const char* v = std::getenv("KX_UPDATE_SCREENSHOTS");
    return v && std::string(v) == "1";
}

class ScreenshotTest : public ::testing::TestWithParam<Screen> {};

} // namespace

TEST_P(ScreenshotTest, TheScreenMatchesItsReference) {
    const Screen& screen = GetParam();
    const std::string name = screen.name;
    const fs::path script = ScreensDir() / (std::string(screen.script) + ".txt"), reference = ScreensDir() / (name + ".png");
    // Checked before the display is started, so a missing script fails even on a machine where the
    // test would be skipped.
    ASSERT_TRUE(fs::is_regular_file(script)) << "no script " << script;
    std::error_code ec;
    fs::create_directories(OutputDir(), ec);
    TestSupport::TempDir dir;
    // Declared after the temporary directory and so destroyed before it: Xvfb has ended by the
    // time its log is removed.
    VirtualDisplay display(dir.Path() / "xvfb.log");
    if (display.Name().empty()) {
        // CI installs Xvfb and asks for the check: there a display that does not start fails.
        if (const char* required = std::getenv("KX_SCREENSHOTS_REQUIRED"); required && std::string(required) == "1") FAIL() << display.Why();
        GTEST_SKIP() << "no virtual display, screenshots not checked: " << display.Why();
    }

    const fs::path shot = OutputDir() / (name + ".png"), log = OutputDir() / (name + ".log");
    // A picture left by an earlier run must not pass for this one if the app exits without writing
    // its own.
    fs::remove(shot, ec);
    std::vector<std::string> env{"DISPLAY=" + display.Name(), "SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e; ++e) {
        const std::string var(*e);
        bool dropped = false;
        // Inherited values that clash with the ones set above or could lead the app to another
        // display are left out. The match is pinned to the start and includes the equals sign, so
        // "DISPLAY=" does not match "WAYLAND_DISPLAY=:0".
        for (const char* n : {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=", "XDG_RUNTIME_DIR=", "KX_FONT="})
            dropped = dropped || var.rfind(n, 0) == 0;
        if (!dropped) env.push_back(var);
    }
    // The game clock steps by frames, so a busy machine reaches the same picture.
    const pid_t app = Spawn({KX_APP_EXECUTABLE, "--window", "--fixed-step", "--size", std::to_string(screen.width) + "x" + std::to_string(screen.height),
                             "--seed", "7", "--data-dir", (dir.Path() / "data").string(), "--script", script.string(), "--screenshot",
                             shot.string(), "--quiet"},
                            env, log);
    // Stops here on -1, which waitpid would take to mean any child.
    ASSERT_GT(app, 0) << "cannot start " << KX_APP_EXECUTABLE;
    int status = 0;
    ::waitpid(app, &status, 0);
    auto output = Platform::FileSystem::ReadText(log);
    // An app ended by a signal has no exit status, so both conditions are needed.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the app failed; its output (" << log << "):\n" << (output ? *output : "");

    Picture taken;
    std::string error;
    ASSERT_TRUE(Read(shot, taken, error)) << error;
    EXPECT_EQ(taken.width, screen.width);
    EXPECT_EQ(taken.height, screen.height);
    // Comes before the reference is read, so update mode can also create one that does not exist
    // yet.
    if (Updating()) {
        fs::copy_file(shot, reference, fs::copy_options::overwrite_existing, ec);
        ASSERT_FALSE(ec) << "cannot write " << reference << ": " << ec.message();
        std::cout << "wrote " << reference << "\n";
        return;
    }
    Picture expected;
    ASSERT_TRUE(Read(reference, expected, error)) << error << " (scripts/screenshots makes the references)";
    ASSERT_EQ(std::make_pair(taken.width, taken.height), std::make_pair(expected.width, expected.height)) << "the reference's size";
    Picture diff;
    const size_t different = Difference(expected, taken, diff);
    // Rounded down: 1280x720 has 921600 pixels, 0.2 percent is 1843.2, so 1843 may differ and 1844
    // fail.
    const size_t allowed = static_cast<size_t>(kMaxDifferentShare * static_cast<double>(expected.width) * static_cast<double>(expected.height));
    if (different > allowed) {
        const fs::path diffFile = OutputDir() / (name + ".diff.png");
        stbi_write_png(diffFile.c_str(), diff.width, diff.height, 4, diff.rgba.data(), diff.width * 4);
        ADD_FAILURE() << name << ": " << different << " pixels differ from " << reference << " (at most " << allowed
                      << "); the screenshot is " << shot << ", the differences in red " << diffFile;
    }
}

// The generator supplies the last part of the test name, such as title_1080, which can be used in
// a gtest filter.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenshotTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

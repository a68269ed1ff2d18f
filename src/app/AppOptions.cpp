/*
 * Turns the words of the command line into one AppOptions value, or into nullopt and a reason for
 * the user. ParseArguments walks the words once, left to right; an option with a value also
 * consumes the word after it. The number readers decide what counts as a number, while the ranges
 * are checked here. Rules about two options that can only be judged when all words are known wait
 * until the loop is over. Nothing is printed or opened here: the caller shows the texts and picks
 * the exit code.
 */
#include "app/AppOptions.h"

#include "app/DecimalNumber.h"
#include "app/Window.h"

namespace App {
namespace {
bool ParseInt(const std::string& s, long long& out) { return ReadWholeNumber(s, out) == NumberRead::Ok; }
// Finite numbers only ("nan" and "inf" would run for ever).
bool ParseDouble(const std::string& s, double& out) { return ReadDecimalNumber(s, out) == NumberRead::Ok; }
// "WxH" with both sides from 1 to 16384.
bool ParseSize(const std::string& s, int& width, int& height) {
    // The first x or X splits the text, so "1280x720" gives "1280" and "720". The npos test has to
    // come first: npos + 1 wraps to 0, and the whole text would then be read as the height.
    const size_t x = s.find_first_of("xX");
    long long w = 0, h = 0;
    if (x == std::string::npos || !ParseInt(s.substr(0, x), w) || !ParseInt(s.substr(x + 1), h)) return false;
    // Checked while both are still long long, so the casts below cannot lose digits. The outputs
    // are written only after both sides passed: "0x720" leaves width and height as they were.
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}
} // namespace

// Starting from a std::string makes each + a concatenation. The log's first line uses this text
// too.
std::string VersionText() { return std::string("kx_app ") + KX_APP_VERSION + " (build " + KX_APP_BUILD + ")"; }

// Written by hand and not tied to the parser: a new option, a changed default (1280x720, 600
// frames) or another exit code has to be changed here as well.
std::string UsageText() {
    return "Usage: kx_app [options]\n"
           "\n"
           "Runs the companion app in a window where a display exists; without one (or with --headless) it\n"
           "runs frames without a window.\n"
           "\n"
           "Options:\n"
           "  --help                 show this text and exit\n"
           "  --version              show the version and build number and exit\n"
           "  --assets DIR           the assets folder (content, scenes, text tables and package sources;\n"
           "                         default: <prefix>/share/kx-companion when installed, else the one\n"
           "                         the app was built from)\n"
           "  --check-content        load the assets folder's content, scenes, templates and state machines\n"
           "                         (and the --script given), print the report and exit\n"
           "  --data-dir DIR         the data folder for saves, the log and, when given, the preferences\n"
           "                         (default: $XDG_DATA_HOME/kx-companion, else ~/.local/share/kx-companion;\n"
           "                         preferences then in $XDG_CONFIG_HOME/kx-companion, else\n"
           "                         ~/.config/kx-companion). One app at a time runs on a data folder.\n"
           "  --headless             run without a window, even where a display exists\n"
           "  --window               insist on a window (exit 1 when none can be opened)\n"
           "  --size WxH             the screen size in pixels, in both modes (default 1280x720)\n"
           "  --screenshot FILE.png  save the window's last frame at exit as a PNG picture (the name must\n"
           "                         end in .png, in any case; a run without a window fails: exit 1)\n"
           "  --script FILE          play an input script (taps, waits, dumps; see docs/input-scripts.md)\n"
           "  --fixed-step           in a window too, step 1/60 s of game time a frame instead of the real\n"
           "                         time (repeatable screenshots on a slow or busy machine)\n"
           "  --seed N               seed of the random generator\n"
           "  --package-server URL   base address of the asset-package server\n"
           "  --scene NAME           the boot scene (default Boot)\n"
           "  --frames N             run N frames, then exit\n"
           "  --seconds S            run S seconds of game time, then exit\n"
           "  --verbose              show every log line on the terminal, and the object tree at exit\n"
           "  --quiet                show only errors on the terminal (no report)\n"
           "\n"
           "Headless runs without --frames, --seconds or --script run 600 frames. The log goes to\n"
           "<data folder>/Logs/kx_app.log (the last runs are kept as kx_app.1.log ...). Downloaded and\n"
           "packed asset packages are cached in $XDG_CACHE_HOME/kx-companion (else ~/.cache/kx-companion),\n"
           "or in <data folder>/Cache when --data-dir is given.\n"
           "\n"
           "Exit codes:\n"
           "  0  the app booted on usable content and every script step (and the screenshot) worked\n"
           "  1  content that cannot be used or has errors, a start-up that did not finish, a failed\n"
           "     script step, screenshot or window, another app running on the data folder\n"
           "  2  a bad command line or input script, an assets folder that cannot be read (or has no\n"
           "     Resources/, or for a run no Packages/), a data folder that cannot be written\n";
}

// Stops at the first error, and `error` is written only then. A repeated option overwrites the
// earlier one, so "--frames 10 --frames 20" runs 20 frames.
std::optional<AppOptions> ParseArguments(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    // Kept as two flags until the end; writing the verbosity at once would let the later word win
    // and hide the conflict.
    bool quiet = false, verbose = false;
    // Starts at 0, so `args` must not hold the program's name: it would be refused as an unknown
    // option.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word and moves i onto it, so the loop's own ++i steps past it: in
        // "--frames 10 --quiet" i goes from 0 to 1 here and the loop goes on at 2. The word is
        // taken as it stands, even with a leading dash, so "--seed -1" gets the message about the
        // range.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "missing value for " + a;
                return false;
            }
            // An empty value is a slip (an unset shell variable), not a wish for the default.
            if (args[i + 1].empty()) {
                error = "empty value for " + a;
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        // Does not end the parsing: a bad word after --help is still an error.
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--check-content") {
            o.checkContent = true;
        } else if (a == "--fixed-step") {
            o.fixedStep = true;
        } else if (a == "--quiet" || a == "--verbose") {
            (a == "--quiet" ? quiet : verbose) = true;
        } else if (a == "--headless" || a == "--window") {
            const DisplayMode mode = a == "--headless" ? DisplayMode::Headless : DisplayMode::Window;
            // Auto means neither was given yet, so repeating the same option is fine and only the
            // other one is refused.
            if (o.display != DisplayMode::Auto && o.display != mode) {
                error = "--headless and --window exclude each other";
                return std::nullopt;
            }
            o.display = mode;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
            // Checked before the run, because the picture is written at its end and a bad name
            // would cost the whole run.
            if (!IsPngName(o.screenshot)) {
                error = "--screenshot writes PNG pictures: the name must end in .png";
                return std::nullopt;
            }
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--package-server") {
            if (!value(o.packageServer)) return std::nullopt;
        } else if (a == "--scene") {
            if (!value(o.bootScene)) return std::nullopt;
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            if (!ParseSize(v, o.width, o.height)) {
                error = "--size takes WIDTHxHEIGHT in pixels, each from 1 to 16384 (e.g. 1280x720)";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            long long n = 0;
            if (!value(v)) return std::nullopt;
            // The upper limit is the largest uint32_t, so the cast keeps the value. Seed 0 is a
            // real seed: "not given" is the empty optional.
            if (!ParseInt(v, n) || n < 0 || n > 0xFFFFFFFFLL) {
                error = "--seed takes a whole number from 0 to 4294967295";
                return std::nullopt;
            }
            o.seed = static_cast<uint32_t>(n);
        } else if (a == "--frames") {
            long long n = 0;
            if (!value(v)) return std::nullopt;
            // Negative numbers are refused because -1 stands for "no limit" in AppOptions; 0 is
            // allowed and ends the run before its first frame. The upper limit fits an int.
            if (!ParseInt(v, n) || n < 0 || n > 100000000) {
                error = "--frames takes a whole number of frames";
                return std::nullopt;
            }
            o.frames = static_cast<int>(n);
        } else if (a == "--seconds") {
            if (!value(v)) return std::nullopt;
            // A NaN would pass this range test, as both comparisons are false for it; ParseDouble
            // has to refuse it. o.seconds may hold a bad value on failure, which does no harm
            // since o is dropped.
            if (!ParseDouble(v, o.seconds) || o.seconds < 0 || o.seconds > 100000000) {
                error = "--seconds takes a number of seconds from 0 to 100000000";
                return std::nullopt;
            }
        } else {
            // Words without a dash end here too: there are no positional arguments.
            error = "unknown option: " + a;
            return std::nullopt;
        }
    }
    if (quiet && verbose) {
        error = "--quiet and --verbose exclude each other";
        return std::nullopt;
    }
    o.verbosity = quiet ? Verbosity::Quiet : verbose ? Verbosity::Verbose : Verbosity::Normal;
    // Tested after the loop, so the order of the two options does not matter. In Auto mode nobody
    // knows yet whether a window will open; AppRun::Finish reports a screenshot that had none.
    if (!o.screenshot.empty() && o.display == DisplayMode::Headless) {
        error = "--screenshot needs a window (drop --headless)";
        return std::nullopt;
    }
    // An empty folder, script or screenshot name now means "not given", since value() refuses
    // empty words.
    return o;
}

} // namespace App

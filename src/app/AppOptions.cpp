#include "app/AppOptions.h"

#include <charconv>
#include <cmath>

namespace App {
namespace {
bool ParseInt(const std::string& s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
// Finite numbers only ("nan" and "inf" would run for ever).
bool ParseDouble(const std::string& s, double& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}
} // namespace

std::string UsageText() {
    return "Usage: kx_app [options]\n"
           "\n"
           "Runs the companion app in a window where a display exists; without one (or with --headless) it\n"
           "runs frames without a window.\n"
           "\n"
           "Options:\n"
           "  --help                 show this text and exit\n"
           "  --assets DIR           the app's assets folder (content, scenes, tables)\n"
           "  --data-dir DIR         the persistent data folder (saves, preferences, caches)\n"
           "  --headless             run without a window, even where a display exists\n"
           "  --window               insist on a window (exit 1 when none can be opened)\n"
           "  --screenshot FILE      save the window's last frame as a BMP picture at exit\n"
           "  --script FILE          input script (taps, waits, dumps), in a window too\n"
           "  --seed N               seed of the random generator\n"
           "  --package-server URL   base address of the asset-package server\n"
           "  --scene NAME           the boot scene (default Boot)\n"
           "  --frames N             run N frames, then exit\n"
           "  --seconds S            run S seconds of game time, then exit\n";
}

std::optional<AppOptions> ParseArguments(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "missing value for " + a;
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless" || a == "--window") {
            const DisplayMode mode = a == "--headless" ? DisplayMode::Headless : DisplayMode::Window;
            if (o.display != DisplayMode::Auto && o.display != mode) {
                error = "--headless and --window exclude each other";
                return std::nullopt;
            }
            o.display = mode;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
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
        } else if (a == "--seed") {
            long long n = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseInt(v, n) || n < 0 || n > 0xFFFFFFFFLL) {
                error = "--seed takes a whole number from 0 to 4294967295";
                return std::nullopt;
            }
            o.seed = static_cast<uint32_t>(n);
        } else if (a == "--frames") {
            long long n = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseInt(v, n) || n < 0 || n > 100000000) {
                error = "--frames takes a whole number of frames";
                return std::nullopt;
            }
            o.frames = static_cast<int>(n);
        } else if (a == "--seconds") {
            if (!value(v)) return std::nullopt;
            if (!ParseDouble(v, o.seconds) || o.seconds < 0 || o.seconds > 100000000) {
                error = "--seconds takes a number of seconds from 0 to 100000000";
                return std::nullopt;
            }
        } else {
            error = "unknown option: " + a;
            return std::nullopt;
        }
    }
    if (!o.screenshot.empty() && o.display == DisplayMode::Headless) {
        error = "--screenshot needs a window (drop --headless)";
        return std::nullopt;
    }
    return o;
}

} // namespace App

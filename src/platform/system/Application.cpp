/*
 * Keeps process-wide application and device settings, and hands web and mail links to the
 * desktop's opener. The settings live in one shared state reached through a lock, except the quit
 * flag, which is atomic and is read and written without it. A link is first recorded, then
 * checked, and launched only if the opener is enabled.
 */
#include "platform/system/Application.h"

#include "platform/system/Log.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <mutex>
#include <sys/wait.h>
#include <unistd.h>

namespace Platform {
namespace {

struct AppState {
    std::mutex mutex;
    std::vector<std::string> opened;
    bool openerEnabled = false;
    std::atomic<bool> quit = false;
    int sleepTimeout = Device::kSystemSetting;
    int width = 1920;
    int height = 1080;
};

AppState& State() {
    static AppState state;
    return state;
}

// Runs `fn` on the state under its lock and hands back what it returns.
template <class F>
auto Locked(F&& fn) {
    // The plain auto return type yields a copy, so no reference to the state outlives the lock.
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    return fn(s);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        // The cast matters: tolower is undefined for negative values other than EOF, which a plain
        // char can hold.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// Double fork: the opener is reparented at once, so no zombie is left behind and we never wait on it.
bool Launch(const std::string& url) {
    char program[] = "xdg-open";
    // execvp takes writable strings, so the link is copied. It goes as a single argument with no
    // shell in between, and both strings are ready before the fork.
    std::string argument = url;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::execvp(program, argv);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        // A signal can interrupt the wait, which is then simply retried.
        if (errno != EINTR) return false;
    }
    // Success means the second fork worked. The grandchild exits with 127 if xdg-open can't be
    // run, but that code isn't seen here.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

bool Application::IsOpenableURL(std::string_view url) {
    // Control characters have no place in a link and could confuse the opener.
    if (std::any_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; })) {
        return false;
    }
    auto hasBody = [&](size_t prefix) { return url.size() > prefix; };
    if (StartsWithNoCase(url, "https://")) return hasBody(8);
    if (StartsWithNoCase(url, "http://")) return hasBody(7);
    if (StartsWithNoCase(url, "mailto:")) return hasBody(7);
    return false;
}

bool Application::OpenURL(std::string_view url) {
    // Links are recorded even if they are then refused or the opener is off. The lock is released
    // before launching, so other callers don't wait on the fork.
    const bool enabled = Locked([&](AppState& s) {
        s.opened.emplace_back(url);
        return s.openerEnabled;
    });
    if (!IsOpenableURL(url)) {
        Log::Error("Application: refusing to open '" + std::string(url) + "': only http, https and mailto links");
        return false;
    }
    // With the opener disabled, an acceptable link counts as opened though nothing is started.
    if (!enabled) return true;
    if (!Launch(std::string(url))) {
        Log::Error("Application: could not start xdg-open for '" + std::string(url) + "'");
        return false;
    }
    return true;
}

std::vector<std::string> Application::OpenedURLs() { return Locked([](AppState& s) { return s.opened; }); }

void Application::ClearOpenedURLs() { Locked([](AppState& s) { s.opened.clear(); }); }

void Application::SetOpenerEnabled(bool enabled) { Locked([&](AppState& s) { s.openerEnabled = enabled; }); }

bool Application::OpenerEnabled() { return Locked([](AppState& s) { return s.openerEnabled; }); }

void Application::Quit() { State().quit = true; }
bool Application::QuitRequested() { return State().quit; }
void Application::ClearQuitRequest() { State().quit = false; }

std::string Device::Model() { return "Linux desktop"; }

void Device::SetSleepTimeout(int timeout) {
    // kSystemSetting is the lowest value accepted; an invalid one leaves the current setting as it
    // was.
    if (timeout < kSystemSetting) {
        Log::Error("Device: invalid sleep timeout " + std::to_string(timeout));
        return;
    }
    Locked([&](AppState& s) { s.sleepTimeout = timeout; });
}

int Device::SleepTimeout() { return Locked([](AppState& s) { return s.sleepTimeout; }); }

void Device::SetScreenSize(int width, int height) {
    // Keeping both sizes above zero also keeps AspectRatio from dividing by zero.
    if (width <= 0 || height <= 0) {
        Log::Error("Device: invalid screen size " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    Locked([&](AppState& s) {
        s.width = width;
        s.height = height;
    });
}

int Device::ScreenWidth() { return Locked([](AppState& s) { return s.width; }); }

int Device::ScreenHeight() { return Locked([](AppState& s) { return s.height; }); }

float Device::AspectRatio() {
    // Both sizes are read under one lock, so they belong to the same SetScreenSize call. The casts
    // avoid integer division: 1920 by 1080 gives about 1.78, not 1.
    return Locked([](AppState& s) { return static_cast<float>(s.width) / static_cast<float>(s.height); });
}

} // namespace Platform

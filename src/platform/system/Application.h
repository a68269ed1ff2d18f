#pragma once
// What the app asks of the operating system: opening links, quitting, device facts.

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Application {
public:
    // Every call is recorded. With the opener enabled, http, https and mailto links are handed to
    // xdg-open as its single argument (no shell is involved); other schemes are refused.
    // False when the link is refused or the opener could not be started.
    static bool OpenURL(std::string_view url);
    static std::vector<std::string> OpenedURLs();
    static void ClearOpenedURLs();
    // Off by default so tests never launch a browser; the app turns it on.
    static void SetOpenerEnabled(bool enabled);
    static bool OpenerEnabled();
    // True for the schemes OpenURL passes on.
    static bool IsOpenableURL(std::string_view url);

    // Asks the main loop to stop after the current frame.
    static void Quit();
    static bool QuitRequested();
    static void ClearQuitRequest();
};

class Device {
public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    static std::string Model();

    // kNeverSleep, kSystemSetting or seconds. The default is kSystemSetting.
    static void SetSleepTimeout(int timeout);
    static int SleepTimeout();

    // The window or screen size in pixels (1920x1080 until set); non-positive sizes are refused.
    static void SetScreenSize(int width, int height);
    static int ScreenWidth();
    static int ScreenHeight();
    static float AspectRatio();
};

} // namespace Platform

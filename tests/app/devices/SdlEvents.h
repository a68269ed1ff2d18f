#pragma once
// SDL events as the window backend receives them from a desktop, for the device tests.

#include <gtest/gtest.h>

#include <SDL.h>

namespace DeviceTests {

// Whether this SDL build has the offscreen video driver the window tests draw on.
inline bool HasOffscreenDriver() {
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        if (const char* name = SDL_GetVideoDriver(i); name && std::string(name) == "offscreen") return true;
    return false;
}

inline void PushButton(Uint32 type, int x, int yFromTop) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = yFromTop;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// A move of the mouse with the left button held.
inline void PushMotion(int x, int yFromTop) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = yFromTop;
    e.motion.state = SDL_BUTTON_LMASK;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

inline void PushWheel(int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

} // namespace DeviceTests

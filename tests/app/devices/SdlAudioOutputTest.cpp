// The sound device output without a device.

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/devices/SdlAudioOutput.h"

namespace {

TEST(SdlAudioOutputTest, WithoutADeviceOpenFailsWithItsReason) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    App::SdlAudioOutput output;
    std::string error;
    const bool opened = output.Open(error);
    if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(opened);
    EXPECT_FALSE(output.IsOpen());
    EXPECT_NE(error.find("audio"), std::string::npos) << error;
    // Voices on a closed output are ignored.
    output.Start({});
    output.Stop(1, 0);
}

} // namespace

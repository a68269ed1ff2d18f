#include <gtest/gtest.h>

#include "platform/system/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests provoke errors on purpose and check them through LogCapture; keep the console quiet.
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Exception);
    return RUN_ALL_TESTS();
}

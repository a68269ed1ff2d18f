#pragma once
// What the benchmarks' runtimes share: a persistent folder of their own and a fixed seed.

#include <filesystem>
#include <string>

#include "platform/world/Runtime.h"

namespace Bench {

inline Platform::Runtime::Options RuntimeOptions(const std::string& folder) {
    Platform::Runtime::Options options;
    options.persistentDataPath = std::filesystem::temp_directory_path() / folder;
    options.seed = 1;
    return options;
}

} // namespace Bench

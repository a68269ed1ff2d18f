#pragma once
// Shared by the fuzz targets: a property that fails aborts (libFuzzer keeps the input), and the
// log stays quiet so the run is not spent printing.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/Log.h"
#include "platform/world/Runtime.h"

namespace Fuzz {

[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "property broken: %s\n", what.c_str());
    std::abort();
}

inline void Check(bool property, const std::string& what) {
    if (!property) Fail(what);
}

inline void Quiet() { Platform::Log::SetConsoleLevel(Platform::LogLevel::Exception); }

// A headless runtime on the bundled assets with a fixed seed.
inline std::unique_ptr<Platform::Runtime> BundledRuntime() {
    Platform::Runtime::Options options;
    options.assetsRoot = KX_FUZZ_ASSETS;
    options.seed = 1;
    return std::make_unique<Platform::Runtime>(options);
}

// Counts the errors logged into count, so that a target can tell whether a refusal said why.
inline void CountErrors(int& count) {
    Platform::Log::AddListener([&count](Platform::LogLevel level, const std::string&, const Platform::LogContext*) {
        if (level >= Platform::LogLevel::Error) ++count;
    });
}

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// Inputs that hold several files separate them by a line "=====".
inline std::vector<std::string> Parts(std::string_view text) {
    std::vector<std::string> parts;
    const std::string_view mark = "\n=====\n";
    size_t start = 0;
    while (true) {
        size_t at = text.find(mark, start);
        if (at == std::string_view::npos) break;
        parts.emplace_back(text.substr(start, at - start));
        start = at + mark.size();
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

} // namespace Fuzz

#pragma once
// Shared by the fuzz targets: a property that fails aborts (libFuzzer keeps the input), and the
// log stays quiet so the run is not spent printing.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <unistd.h>
#include <vector>

#include "platform/system/Log.h"
#include "platform/world/Runtime.h"

namespace Fuzz {

[[noreturn]] inline void Fail(std::string_view what) {
    std::fprintf(stderr, "property broken: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

inline void Check(bool property, std::string_view what) {
    if (!property) Fail(what);
}

// For a message that costs something to build (a dump of the input): describe() runs only when
// the property is broken, so a passing input pays nothing for it.
template <typename Describe, typename = std::enable_if_t<std::is_invocable_v<Describe>>>
void Check(bool property, Describe&& describe) {
    if (!property) Fail(std::string(describe()));
}

// Exceptions stay on the console: in most readers one means a library threw on input the reader
// should have refused, which is worth seeing in the run's log.
inline void Quiet() { Platform::Log::SetConsoleLevel(Platform::LogLevel::Exception); }

// For a reader that answers some bad input with an exception line of its own (starting with
// `expected`): those lines must say why (they end in a reason, not in ": ") and stay off the console;
// every other exception is still printed.
inline void QuietExpecting(std::string expected) {
    Platform::Log::SetConsoleEnabled(false);
    Platform::Log::AddListener([expected = std::move(expected)](Platform::LogLevel level, const std::string& message,
                                                                const Platform::LogContext*) {
        if (level != Platform::LogLevel::Exception) return;
        if (message.rfind(expected, 0) != 0) {
            std::fprintf(stderr, "[exception] %s\n", message.c_str());
            return;
        }
        const bool saysWhy = message.size() > expected.size() + 2 && message.compare(message.size() - 2, 2, ": ") != 0;
        Check(saysWhy, [&] { return "an exception says why: " + message; });
    });
}

// A headless runtime on the bundled assets with a fixed seed.
inline std::unique_ptr<Platform::Runtime> BundledRuntime() {
    Platform::Runtime::Options options;
    options.assetsRoot = KX_FUZZ_ASSETS;
    options.seed = 1;
    return std::make_unique<Platform::Runtime>(options);
}

// A fresh folder for the files a target writes per input, in memory where the system offers it
// (a file write and its sync then cost no disk time), removed when the fuzzer exits.
inline std::filesystem::path ScratchFolder(const char* name) {
    std::error_code ec;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, ec)) base = std::filesystem::temp_directory_path();
    std::string folder = (base / (std::string("kx-fuzz-") + name + "-XXXXXX")).string();
    if (!::mkdtemp(folder.data())) Fail("no temporary folder");
    static std::vector<std::filesystem::path> s_folders;
    if (s_folders.empty()) std::atexit([] {
        std::error_code ignored;
        for (const auto& f : s_folders) std::filesystem::remove_all(f, ignored);
    });
    s_folders.emplace_back(folder);
    return folder;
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

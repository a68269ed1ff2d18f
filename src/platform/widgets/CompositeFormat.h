#pragma once
// Composite formatting with numbered placeholders: "{0}" to "{n}", optional alignment "{0,5}" /
// "{0,-5}", a format part "{0:...}" that text arguments ignore, and "{{" / "}}" for braces.
// A malformed placeholder or an index without an argument is reported, never thrown. So that a
// small table cannot ask for gigabytes, an alignment beyond kMaxFormatAlignment and a result beyond
// kMaxFormatOutput bytes are format errors too.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

inline constexpr int kMaxFormatAlignment = 1000;
inline constexpr size_t kMaxFormatOutput = size_t{1} << 16;

struct FormatResult {
    bool ok = false;
    std::string text;  // the formatted text (empty on error)
    std::string error; // why the format failed
};

FormatResult CompositeFormat(std::string_view format, const std::vector<std::string>& args);

} // namespace Platform

#pragma once
// Composite formatting with numbered placeholders: "{0}" to "{n}", optional alignment "{0,5}" /
// "{0,-5}", a format part "{0:...}" that text arguments ignore, and "{{" / "}}" for braces.
// A malformed placeholder or an index without an argument is reported, never thrown.

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

struct FormatResult {
    bool ok = false;
    std::string text;  // the formatted text (empty on error)
    std::string error; // why the format failed
};

FormatResult CompositeFormat(std::string_view format, const std::vector<std::string>& args);

} // namespace Platform

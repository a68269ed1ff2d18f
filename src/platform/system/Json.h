#pragma once
// The one JSON reader for everything the app reads: content, scenes, templates, machines,
// preferences, manifests, saved games. It refuses texts beyond a size cap before the library sees
// them, and nesting beyond a fixed depth as each level opens, so no input can exhaust the stack of
// the code that walks, copies or prints the tree; it never throws.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

using Json = nlohmann::ordered_json;

// Far above what any content needs (scene trees and records nest a few dozen levels at most).
inline constexpr int kJsonMaxDepth = 256;
inline constexpr size_t kJsonMaxBytes = size_t{32} << 20;

// nullopt for malformed, oversized or too deeply nested text; the reason goes to *error and to the log.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);
// Compact, or indented by four spaces. Invalid UTF-8 in strings is replaced, never thrown.
std::string DumpJson(const Json& json, bool indented);

} // namespace Platform

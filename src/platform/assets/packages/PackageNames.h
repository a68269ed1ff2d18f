#pragma once
// Checks for names that come from manifests, servers and callers before they become addresses or
// file names.

#include <string>
#include <string_view>

namespace Platform {

// Package names (with an optional variant after "."): lower-case letters, digits, "_", "-", ".",
// "/"; no empty, "." or ".." segment, no leading or trailing "/". On failure `error` says why.
bool IsValidPackageName(std::string_view name, std::string* error = nullptr);

// Asset names inside a package: letters, digits, "_", "-", "."; not "." or "..".
bool IsValidAssetName(std::string_view name, std::string* error = nullptr);

// A SHA-256 content hash as 64 lower-case hexadecimal digits.
bool IsValidContentHash(std::string_view hash);

// The package name split at its first "." into base and variant (variant empty when none).
std::pair<std::string, std::string> SplitVariant(std::string_view name);

} // namespace Platform

/*
 * Checks names by ASCII range and splits off a variant, without state or file access. Each name
 * check stops at the first broken rule and reports it through one helper that fills the optional
 * error text. On success the error text is left as it was, so callers go by the returned bool.
 */
#include "platform/assets/packages/PackageNames.h"

namespace Platform {

namespace {

bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

} // namespace

bool IsValidPackageName(std::string_view name, std::string* error) {
    const std::string quoted = "'" + std::string(name) + "'";
    if (name.empty()) return Fail(error, "empty package name");
    if (name.size() > 200) return Fail(error, "package name too long: " + quoted);
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == '/';
        if (!ok) return Fail(error, "invalid character in package name " + quoted);
    }
    size_t start = 0;
    while (true) {
        // With no slash left, the segment runs to the end of the name. "a//b" yields "a" and then
        // an empty segment. "a/" ends with start equal to the size, where substr still returns an
        // empty view, so both names are refused.
        size_t slash = name.find('/', start);
        std::string_view segment = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (segment.empty()) return Fail(error, "empty segment in package name " + quoted);
        if (segment == "." || segment == "..") return Fail(error, "'.' or '..' segment in package name " + quoted);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

bool IsValidAssetName(std::string_view name, std::string* error) {
    const std::string quoted = "'" + std::string(name) + "'";
    if (name.empty()) return Fail(error, "empty asset name");
    if (name.size() > 200) return Fail(error, "asset name too long: " + quoted);
    // A slash fails the character check below, so the whole name is the only segment to compare
    // with the dot names.
    if (name == "." || name == "..") return Fail(error, "invalid asset name " + quoted);
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!ok) return Fail(error, "invalid character in asset name " + quoted);
    }
    return true;
}

bool IsValidContentHash(std::string_view hash) {
    if (hash.size() != 64) return false;
    for (char c : hash)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::pair<std::string, std::string> SplitVariant(std::string_view name) {
    // "ui/icons.hd.v2" gives "ui/icons" and "hd.v2". A name ending in its only dot gives the same
    // empty variant as a name without one.
    size_t dot = name.find('.');
    if (dot == std::string_view::npos) return {std::string(name), std::string()};
    return {std::string(name.substr(0, dot)), std::string(name.substr(dot + 1))};
}

} // namespace Platform

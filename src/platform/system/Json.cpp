#include "platform/system/Json.h"

#include <cstring>

#include "platform/system/Log.h"

namespace Platform {
namespace {

// The offset where the bracket nesting first goes beyond the limit, if it does. Brackets inside
// strings do not count; malformed text is left for the parser to refuse. Strings are skipped a
// quote at a time: a quote is escaped when an odd run of backslashes stands before it.
std::optional<size_t> TooDeepAt(std::string_view text) {
    int depth = 0;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* p = begin; p < end; ++p) {
        const char c = *p;
        if (c == '"') {
            const char* content = p + 1;
            for (;;) {
                const char* quote = static_cast<const char*>(std::memchr(content, '"', static_cast<size_t>(end - content)));
                if (!quote) return std::nullopt;
                size_t backslashes = 0;
                for (const char* b = quote; b > p + 1 && b[-1] == '\\'; --b) ++backslashes;
                content = quote + 1;
                if (backslashes % 2 == 0) break;
            }
            p = content - 1;
        } else if (c == '[' || c == '{') {
            if (++depth > kJsonMaxDepth) return static_cast<size_t>(p - begin);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

std::optional<Json> Refuse(const std::string& reason, std::string* error) {
    const std::string message = "JSON: " + reason;
    Log::Error(message);
    if (error) *error = message;
    return std::nullopt;
}

} // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    if (text.size() > kJsonMaxBytes) {
        return Refuse("text of " + std::to_string(text.size()) + " bytes is beyond the limit of " +
                          std::to_string(kJsonMaxBytes) + " bytes",
                      error);
    }
    if (auto at = TooDeepAt(text)) {
        return Refuse("nesting deeper than " + std::to_string(kJsonMaxDepth) + " levels at byte " + std::to_string(*at),
                      error);
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        return Refuse(std::string("malformed text: ") + e.what(), error);
    }
}

std::string DumpJson(const Json& json, bool indented) {
    return json.dump(indented ? 4 : -1, ' ', false, Json::error_handler_t::replace);
}

} // namespace Platform

#include "platform/system/Json.h"

#include "platform/system/Log.h"

namespace Platform {
namespace {

// The offset where the bracket nesting first goes beyond the limit, if it does. Brackets inside
// strings do not count; malformed text is left for the parser to refuse.
std::optional<size_t> TooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kJsonMaxDepth) return i;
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

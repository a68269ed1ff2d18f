#include "platform/system/JsonRecord.h"

#include "platform/system/Log.h"

#include <charconv>

namespace Platform {

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        JsonDetail::ReportReadFailure(std::string("JSON: malformed text: ") + e.what(), error);
        return std::nullopt;
    }
}

std::string DumpJson(const Json& json, bool indented) {
    return json.dump(indented ? 4 : -1, ' ', false, Json::error_handler_t::replace);
}

double ShortFloat(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double result = static_cast<double>(value);
    if (written.ec == std::errc()) std::from_chars(buffer, written.ptr, result);
    return result;
}

void to_json(Json& json, const Color& color) {
    json = Json::object();
    json["r"] = ShortFloat(color.r);
    json["g"] = ShortFloat(color.g);
    json["b"] = ShortFloat(color.b);
    json["a"] = ShortFloat(color.a);
}

void from_json(const Json& json, Color& color) {
    if (!JsonDetail::ExpectObject(json)) return;
    JsonDetail::ReadField(json, "r", color.r);
    JsonDetail::ReadField(json, "g", color.g);
    JsonDetail::ReadField(json, "b", color.b);
    JsonDetail::ReadField(json, "a", color.a);
}

namespace {

std::string ErrorText(const std::string& path, const std::string& reason) {
    return path.empty() ? reason : path + ": " + reason;
}

} // namespace

JsonRecordError::JsonRecordError(std::string path, std::string reason)
    : std::runtime_error(ErrorText(path, reason)), _path(std::move(path)), _reason(std::move(reason)) {}

JsonRecordError JsonRecordError::Within(std::string_view segment) const {
    std::string path(segment);
    if (!_path.empty()) path += (_path.front() == '[' ? "" : ".") + _path;
    return JsonRecordError(std::move(path), _reason);
}

namespace JsonDetail {

void TypeMismatch(const char* expected, const Json& json) {
    throw JsonRecordError("", std::string("expected ") + expected + ", got " + json.type_name() + " " +
                                  DumpJson(json, false).substr(0, 40));
}

bool ExpectObject(const Json& json) {
    if (json.is_null()) return false;
    if (!json.is_object()) TypeMismatch("an object", json);
    return true;
}

void ReportReadFailure(const std::string& message, std::string* error) {
    Log::Error(message);
    if (error) *error = message;
}

} // namespace JsonDetail
} // namespace Platform

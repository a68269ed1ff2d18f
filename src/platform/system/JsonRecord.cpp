/*
 * Supports the record templates with float rounding, error paths and scalar printing. An error
 * starts with an empty path where the mismatch is found, and each enclosing level rethrows it
 * through Within with its own segment in front, so the final message names the whole route to the
 * value.
 */
#include "platform/system/JsonRecord.h"

#include "platform/system/Log.h"

#include <charconv>

namespace Platform {

double ShortFloat(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    // The plain widening stands as the result if the decimal text cannot be produced.
    double result = static_cast<double>(value);
    if (written.ec == std::errc()) std::from_chars(buffer, written.ptr, result);
    return result;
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
    // "x" within "Pos" gives "Pos.x", while a path that opens with an index is joined without a
    // dot.
    if (!_path.empty()) path += (_path.front() == '[' ? "" : ".") + _path;
    return JsonRecordError(std::move(path), _reason);
}

namespace JsonDetail {

TextWriter::TextWriter(std::string& out)
    : _out(out), _printer(nlohmann::detail::output_adapter<char>(out), ' ', Json::error_handler_t::replace) {}

void TextWriter::Scalar(const Json& scalar) { _printer.dump(scalar, false, false, 0); }

void TextWriter::Key(std::string_view name) {
    // Printed as a JSON string, so quotes and control characters in a name come out escaped.
    Scalar(Json(std::string(name)));
    Put(':');
}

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

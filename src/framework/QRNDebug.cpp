/*
 * Forwards four severities to the platform log and expands composite format strings in one
 * left-to-right pass. Inserted text is not scanned again, so braces inside an argument come out as
 * they are.
 */
#include "framework/QRNDebug.h"

#include <cctype>

namespace QRN::Common {

void QRNDebug::Log(std::string_view message, Context context) { Platform::Log::Info(message, context); }
void QRNDebug::LogWarning(std::string_view message, Context context) { Platform::Log::Warning(message, context); }
void QRNDebug::LogError(std::string_view message, Context context) { Platform::Log::Error(message, context); }
void QRNDebug::LogException(std::string_view message, Context context) { Platform::Log::Exception(message, context); }

std::string QRNDebug::FormatComposite(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        // Doubled braces are tested before a single one, so "{{0}}" gives "{0}" and takes no
        // argument.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            i += 2;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        size_t close = format.find('}', i);
        // Nothing after an unclosed brace is expanded: "a {0" comes out unchanged.
        if (close == std::string_view::npos) {
            out.append(format.substr(i));
            break;
        }
        std::string_view item = format.substr(i + 1, close - i - 1);
        // Alignment and format specifiers are accepted and ignored.
        size_t end = item.find_first_of(",:");
        // For "{0,5:N2}" the digits are "0"; with no comma or colon, end is npos and the whole
        // item is taken.
        std::string_view digits = item.substr(0, end);
        // At most three digits are accepted, so the largest usable index is 999 and the sum below
        // cannot overflow for a valid item.
        bool valid = !digits.empty() && digits.size() < 4;
        size_t index = 0;
        for (char d : digits) {
            if (!std::isdigit(static_cast<unsigned char>(d))) {
                valid = false;
                break;
            }
            index = index * 10 + static_cast<size_t>(d - '0');
        }
        if (valid && index < args.size()) {
            out += args[index];
        } else {
            out.append(format.substr(i, close - i + 1));
        }
        i = close + 1;
    }
    return out;
}

} // namespace QRN::Common

#include "app/DecimalNumber.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace App {

NumberRead ReadWholeNumber(std::string_view text, long long& out) {
    long long value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec == std::errc::result_out_of_range && r.ptr == text.data() + text.size()) return NumberRead::OutOfRange;
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return NumberRead::NotANumber;
    out = value;
    return NumberRead::Ok;
}

NumberRead ReadDecimalNumber(std::string_view text, double& out) {
    // from_chars in its general form reads decimal only, never "0x", and no leading '+'.
    double value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (r.ptr != text.data() + text.size() || text.empty()) return NumberRead::NotANumber;
    if (r.ec == std::errc::result_out_of_range) return NumberRead::OutOfRange;
    if (r.ec != std::errc()) return NumberRead::NotANumber;
    if (!std::isfinite(value)) return NumberRead::NotANumber;
    // Some libraries hand back a subnormal without a complaint: refuse it the same way.
    if (value != 0 && std::fabs(value) < std::numeric_limits<double>::min()) return NumberRead::OutOfRange;
    out = value;
    return NumberRead::Ok;
}

} // namespace App

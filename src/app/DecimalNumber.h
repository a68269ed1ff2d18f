#pragma once
// The one reader of numbers typed by a user, for the command line and the input scripts alike:
// decimal only (no hexadecimal, no leading sign "+", no spaces), finite, and a value too small for
// a normal double (a subnormal) is out of range like one too large.

#include <string_view>

namespace App {

enum class NumberRead { Ok, NotANumber, OutOfRange };

// A whole number in decimal digits, with an optional leading '-'.
NumberRead ReadWholeNumber(std::string_view text, long long& out);
// A decimal number ("12", "-0.5", "2.5e3"); "nan", "inf" and "0x10" are not numbers.
NumberRead ReadDecimalNumber(std::string_view text, double& out);

} // namespace App

#pragma once
// Text services that follow the current language's conventions (the toolkit's language names:
// "English", "German", "Spanish", "French", "Italian"; any other name, or none, uses English).
//
// Comparison orders shown texts as a reader of the language would: by letters first, ignoring
// case and accents ("apple" < "Banana" < "Éclair" < "zebra"), then the unaccented text before the
// accented one, lower case before upper case, and byte order last. In Spanish "ñ" is a letter of
// its own after "n"; in the other languages it is an accented "n". Input is UTF-8.
//
// Percent formatting is what "{0:P0}" shows: the value times 100, rounded half away from zero to
// the given decimals, with the language's decimal and group separators and percent pattern:
// English "50%", Italian "50%", German, French and Spanish "50 %" (a no-break space, so the sign
// never wraps onto a line of its own).

#include <string>
#include <string_view>

namespace Platform {

class Culture {
public:
    // Negative, 0 or positive.
    static int Compare(std::string_view a, std::string_view b);
    static int Compare(std::string_view a, std::string_view b, std::string_view language);

    // `decimals` is clamped to 0..9.
    static std::string FormatPercent(double value, int decimals = 0);
    static std::string FormatPercent(double value, int decimals, std::string_view language);
};

} // namespace Platform

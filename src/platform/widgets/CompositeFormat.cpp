/*
 * Expands numbered placeholders in a single pass, copying literal text as it goes. Each
 * placeholder is read in a fixed order of number, alignment and format part, then its argument is
 * padded and appended. The first error ends the pass and returns a result without the partial
 * text. Sizes are checked along the way, so the output stays bounded whatever the format asks for.
 */
#include "platform/widgets/CompositeFormat.h"

#include <cctype>

namespace Platform {

namespace {

FormatResult Fail(std::string why, size_t at) {
    FormatResult r;
    r.error = std::move(why) + " at position " + std::to_string(at);
    return r;
}

FormatResult TooLong(size_t at) { return Fail("formatted text beyond " + std::to_string(kMaxFormatOutput) + " bytes", at); }

// Reads a decimal number of at most 6 digits; false when there is none.
bool ReadNumber(std::string_view s, size_t& i, int& value) {
    size_t start = i;
    value = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && i - start < 6) value = value * 10 + (s[i++] - '0');
    // Six digits keep the value well within an int. A longer number fails instead of being cut:
    // "1000000" stops after "100000" with a digit still waiting.
    return i > start && !(i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])));
}

} // namespace

FormatResult CompositeFormat(std::string_view f, const std::vector<std::string>& args) {
    std::string out;
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (c == '}') {
            if (i + 1 < f.size() && f[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            return Fail("unmatched '}'", i);
        }
        if (c != '{') {
            out += c;
            continue;
        }
        // Doubled braces are taken before placeholders are considered, so "{{0}}" comes out as
        // "{0}" and uses no argument.
        if (i + 1 < f.size() && f[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        // Keeps the brace's position for error messages while i moves on to the number.
        size_t open = i++;
        // The number follows the brace directly; spaces may only come after it.
        int index = 0;
        if (!ReadNumber(f, i, index)) return Fail("expected an argument number", open);
        while (i < f.size() && f[i] == ' ') ++i;
        int width = 0;
        bool left = false;
        if (i < f.size() && f[i] == ',') {
            ++i;
            while (i < f.size() && f[i] == ' ') ++i;
            if (i < f.size() && f[i] == '-') left = true, ++i;
            if (!ReadNumber(f, i, width)) return Fail("expected an alignment", open);
            if (width > kMaxFormatAlignment)
                return Fail("alignment " + std::to_string(width) + " beyond " + std::to_string(kMaxFormatAlignment), open);
            while (i < f.size() && f[i] == ' ') ++i;
        }
        if (i < f.size() && f[i] == ':') {
            // The format part runs to the closing brace; "{{" and "}}" inside it are not allowed.
            ++i;
            while (i < f.size() && f[i] != '}') {
                if (f[i] == '{') return Fail("'{' inside a format part", i);
                ++i;
            }
        }
        if (i >= f.size() || f[i] != '}') return Fail("unclosed placeholder", open);
        if (index < 0 || static_cast<size_t>(index) >= args.size())
            return Fail("argument " + std::to_string(index) + " out of range (" + std::to_string(args.size()) + " given)", open);
        const std::string& a = args[static_cast<size_t>(index)];
        // Width counts bytes. "ab" in "{0,5}" gets three spaces before it, in "{0,-5}" three after
        // it; an argument longer than the width is kept whole.
        std::string pad(a.size() < static_cast<size_t>(width) ? static_cast<size_t>(width) - a.size() : 0, ' ');
        // Checked before appending, so that many placeholders repeating a large argument cannot
        // build up a huge string first.
        if (out.size() + pad.size() + a.size() > kMaxFormatOutput) return TooLong(open);
        // i rests on the closing brace here; the loop's own increment steps over it.
        out += left ? a + pad : pad + a;
    }
    // Literal characters are appended without a check, so a long stretch of them is caught here.
    if (out.size() > kMaxFormatOutput) return TooLong(f.size());
    FormatResult r;
    r.ok = true;
    r.text = std::move(out);
    return r;
}

} // namespace Platform

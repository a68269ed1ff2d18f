#include "platform/widgets/Culture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/system/Utf8.h"
#include "platform/widgets/Localization.h"

namespace Platform {
namespace {

// ---- comparison ----

// One character's sort weights: its base letters (accents and case removed; each letter's code
// doubled so that a language can put a letter of its own right after another), and whether it
// carries an accent or is upper case.
struct Weights {
    char32_t base[2] = {0, 0};
    bool accent = false;
    bool upper = false;
};

Weights Letter(char32_t letter, bool upper, bool accent) {
    Weights w;
    w.base[0] = letter * 2;
    w.upper = upper;
    w.accent = accent;
    return w;
}

Weights Pair(char a, char b, bool upper) {
    Weights w;
    w.base[0] = static_cast<char32_t>(a) * 2;
    w.base[1] = static_cast<char32_t>(b) * 2;
    w.upper = upper;
    return w;
}

Weights WeightsOf(char32_t cp, bool spanish) {
    if (cp >= 'A' && cp <= 'Z') return Letter(cp + 32, true, false);
    if (cp == 0x152 || cp == 0x153) return Pair('o', 'e', cp == 0x152); // œ
    if (cp == 0x178) return Letter('y', true, true);                    // Ÿ
    if (cp < 0xC0 || cp > 0xFF || cp == 0xD7 || cp == 0xF7) return Letter(cp, false, false);
    // Latin-1 letters; an upper-case one is its lower-case letter less 0x20 (ß has none).
    const bool upper = cp < 0xDF;
    const char32_t lower = upper ? cp + 0x20 : cp;
    if (lower == 0xE6) return Pair('a', 'e', upper); // æ
    if (lower == 0xDF) return Pair('s', 's', false); // ß
    if (lower == 0xF1 && spanish) {                  // ñ, a letter after n
        Weights w = Letter('n', upper, false);
        w.base[0] += 1;
        return w;
    }
    static constexpr char kBase[] = "aaaaaaaceeeeiiiidnooooo-ouuuuyty"; // 0xE0 to 0xFF
    return Letter(static_cast<unsigned char>(kBase[lower - 0xE0]), upper, true);
}

std::vector<Weights> WeighText(std::string_view s, bool spanish) {
    std::vector<Weights> out;
    // A byte that does not start a whole UTF-8 sequence is weighed alone.
    for (size_t i = 0; i < s.size();) {
        const Utf8::CodePoint cp = Utf8::Decode(s, i);
        out.push_back(WeightsOf(cp.value, spanish));
        i += cp.length;
    }
    return out;
}

std::u32string Letters(const std::vector<Weights>& weights) {
    std::u32string out;
    for (const Weights& w : weights)
        for (char32_t c : w.base)
            if (c) out += c;
    return out;
}

// ---- percent ----

struct PercentStyle {
    const char* decimal;
    const char* group;
    const char* beforeSign; // between the number and "%"
    int minGroupedDigits;   // integer parts shorter than this are not grouped
};

constexpr const char* kNoBreakSpace = "\xC2\xA0";

PercentStyle StyleOf(std::string_view language) {
    if (language == "German") return {",", ".", kNoBreakSpace, 4};
    if (language == "French") return {",", kNoBreakSpace, kNoBreakSpace, 4};
    if (language == "Spanish") return {",", ".", kNoBreakSpace, 5};
    if (language == "Italian") return {",", ".", "", 4};
    return {".", ",", "", 4};
}

// Drops the noise of binary fractions (0.285 * 100 is 28.499999999999996) before rounding.
double Clean(double x) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", x);
    return std::strtod(buf, nullptr);
}

} // namespace

int Culture::Compare(std::string_view a, std::string_view b) { return Compare(a, b, Localization::Language()); }

int Culture::Compare(std::string_view a, std::string_view b, std::string_view language) {
    const bool spanish = language == "Spanish";
    const std::vector<Weights> wa = WeighText(a, spanish), wb = WeighText(b, spanish);
    const std::u32string la = Letters(wa), lb = Letters(wb);
    if (la != lb) return la < lb ? -1 : 1;
    // The same letters: the unaccented text first, then the lower-case one, then byte order.
    const size_t n = std::min(wa.size(), wb.size());
    for (size_t i = 0; i < n; ++i)
        if (wa[i].accent != wb[i].accent) return wa[i].accent ? 1 : -1;
    for (size_t i = 0; i < n; ++i)
        if (wa[i].upper != wb[i].upper) return wa[i].upper ? 1 : -1;
    const int bytes = a.compare(b);
    return bytes < 0 ? -1 : bytes > 0 ? 1 : 0;
}

std::string Culture::FormatPercent(double value, int decimals) { return FormatPercent(value, decimals, Localization::Language()); }

std::string Culture::FormatPercent(double value, int decimals, std::string_view language) {
    const PercentStyle style = StyleOf(language);
    const std::string sign = std::string(style.beforeSign) + "%";
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return std::string(value < 0 ? "-" : "") + "\xE2\x88\x9E" + sign; // ∞
    decimals = std::clamp(decimals, 0, 9);
    const double factor = std::pow(10.0, decimals);
    const double scaled = std::round(Clean(Clean(std::fabs(value) * 100.0) * factor)); // half away from zero
    if (scaled >= 9e15) {
        // Beyond exact integers: plain digits are all that is left to show.
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.0f", std::fabs(value) * 100.0);
        return std::string(value < 0 ? "-" : "") + buf + sign;
    }
    const auto units = static_cast<long long>(scaled);
    const long long whole = units / static_cast<long long>(factor);
    const long long fraction = units % static_cast<long long>(factor);

    std::string digits = std::to_string(whole);
    std::string text;
    const bool grouped = static_cast<int>(digits.size()) >= style.minGroupedDigits;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (grouped && i > 0 && (digits.size() - i) % 3 == 0) text += style.group;
        text += digits[i];
    }
    if (decimals > 0) {
        std::string f = std::to_string(fraction);
        text += style.decimal + std::string(static_cast<size_t>(decimals) - f.size(), '0') + f;
    }
    return std::string(value < 0 && units != 0 ? "-" : "") + text + sign;
}

} // namespace Platform

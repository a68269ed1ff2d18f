#include "platform/system/Utf8.h"

namespace Platform::Utf8 {

CodePoint Decode(std::string_view text, size_t at) {
    if (at >= text.size()) return {};
    const auto lead = static_cast<unsigned char>(text[at]);
    const CodePoint single{lead, 1, lead < 0x80};
    if (lead < 0xC2 || lead > 0xF4) return single; // ASCII, a continuation byte or an overlong lead
    const size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    if (at + extra >= text.size()) return single;
    char32_t value = lead & (0x3F >> extra);
    for (size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return single;
        value = (value << 6) | (next & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return single;
    return {value, extra + 1, true};
}

void Append(std::string& out, char32_t value) {
    if (value < 0x80) {
        out += static_cast<char>(value);
    } else if (value < 0x800) {
        out += static_cast<char>(0xC0 | (value >> 6));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        out += static_cast<char>(0xE0 | (value >> 12));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (value >> 18));
        out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    }
}

char32_t ToUpper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20; // à..þ, not ÷
    if (c == 0xFF) return 0x178;                              // ÿ
    // Latin Extended-A pairs each upper-case letter with the lower-case one after it; the pairs
    // start on even code points except in the two runs from Ĺ and from Ź.
    if (c >= 0x100 && c <= 0x17E && c != 0x131 && c != 0x138 && c != 0x149) {
        const bool oddPairs = (c >= 0x139 && c <= 0x148) || c >= 0x179;
        const bool lower = oddPairs ? (c % 2 == 0) : (c % 2 == 1);
        return lower ? c - 1 : c;
    }
    return c;
}

} // namespace Platform::Utf8

#pragma once
// UTF-8 code points and the letter case of the scripts our languages are written in.

#include <string>
#include <string_view>

namespace Platform::Utf8 {

struct CodePoint {
    char32_t value = 0; // for a byte that starts no whole sequence: the byte itself
    size_t length = 0;  // bytes read; 1 for such a byte, 0 only at the end of the text
    bool valid = false;
};

// The code point starting at byte `at` (overlong forms, surrogates and values past U+10FFFF are
// not valid).
CodePoint Decode(std::string_view text, size_t at);
void Append(std::string& out, char32_t value);

// The upper-case letter of a lower-case one of the Latin scripts (ASCII, Latin-1, Latin
// Extended-A); other code points come back as they are. ß has no single upper-case letter.
char32_t ToUpper(char32_t value);

} // namespace Platform::Utf8

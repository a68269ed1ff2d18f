/*
 * Covers decoding one character at a byte offset, encoding one back, and finding its capital.
 * Decode reports value, byte length and validity together, and the first two tests check all three
 * against hand-written bytes and against Append.
 */
#include "platform/system/Utf8.h"

#include <gtest/gtest.h>

namespace Platform::Utf8 {
namespace {

TEST(Utf8Test, DecodesWholeCharactersAndFlagsBrokenOnes) {
    struct Case {
        std::string text;
        char32_t value;
        size_t length;
        bool valid;
    };
    // A broken sequence yields its first byte as the value and length 1, so a caller can step over
    // it and go on. Empty text has length 0, which would not move a loop forward.
    const Case cases[] = {
        {"a", U'a', 1, true},
        {"\xC3\xA9", 0xE9, 2, true},
        {"\xE2\x82\xAC", 0x20AC, 3, true},
        {"\xF0\x9F\x98\x80", 0x1F600, 4, true},
        {"", 0, 0, false},
        {"\xC3", 0xC3, 1, false},             // cut off
        {"\xE2\x82", 0xE2, 1, false},
        {"\xC3(", 0xC3, 1, false},            // no continuation byte
        {"\xA9", 0xA9, 1, false},             // a continuation byte alone
        {"\xC1\xA1", 0xC1, 1, false},         // overlong 'a'
        {"\xE0\x80\xAF", 0xE0, 1, false},     // overlong '/'
        {"\xED\xA0\x80", 0xED, 1, false},     // a surrogate
        {"\xF4\x90\x80\x80", 0xF4, 1, false}, // past U+10FFFF
    };
    for (const Case& c : cases) {
        const CodePoint cp = Decode(c.text, 0);
        EXPECT_EQ(cp.value, c.value) << c.text;
        EXPECT_EQ(cp.length, c.length) << c.text;
        EXPECT_EQ(cp.valid, c.valid) << c.text;
    }
    EXPECT_EQ(Decode("a\xC3\xA9", 1).value, 0xE9u);
}

TEST(Utf8Test, AppendRoundTripsEveryLength) {
    // Picked at the edges of the encoded lengths: 0x7FF is the last of two bytes, 0x800 the first
    // of three, 0x10000 the first of four.
    for (char32_t value : {char32_t{0x41}, char32_t{0x7FF}, char32_t{0x800}, char32_t{0xFFFD}, char32_t{0x10000}, char32_t{0x10FFFF}}) {
        std::string text;
        Append(text, value);
        const CodePoint cp = Decode(text, 0);
        EXPECT_TRUE(cp.valid) << static_cast<uint32_t>(value);
        EXPECT_EQ(cp.value, value);
        EXPECT_EQ(cp.length, text.size());
    }
}

TEST(Utf8Test, UpperCaseOfTheLatinLetters) {
    // No single offset works: 0xE9 drops by 0x20, but 0x101 and 0x13A drop by 1, one to an even
    // capital and the other to an odd one, and 0xFF goes up to 0x178.
    const std::pair<char32_t, char32_t> cases[] = {
        {U'a', U'A'},   {U'z', U'Z'},   {U'A', U'A'},   {U'1', U'1'},
        {0xE9, 0xC9},   {0xE0, 0xC0},   {0xFE, 0xDE},   {0xFF, 0x178},  // é à þ ÿ
        {0xF7, 0xF7},   {0xDF, 0xDF},   {0xC9, 0xC9},                   // ÷ ß É
        {0x101, 0x100}, {0x100, 0x100}, {0x153, 0x152}, {0x152, 0x152}, // ā œ
        {0x13A, 0x139}, {0x148, 0x147}, {0x17E, 0x17D}, {0x17D, 0x17D}, // ĺ ň ž
        {0x131, 0x131}, {0x138, 0x138}, {0x149, 0x149},                 // no single capital
        {0x3B1, 0x3B1},                                                 // outside the Latin letters
    };
    for (auto [lower, upper] : cases) EXPECT_EQ(ToUpper(lower), upper) << std::hex << static_cast<uint32_t>(lower);
}

} // namespace
} // namespace Platform::Utf8

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/widgets/Culture.h"
#include "platform/widgets/Localization.h"

using namespace Platform;

namespace {

TEST(CultureTest, ShownTextsInReadingOrder) {
    struct Case {
        const char* a;
        const char* b;
        int order;
        const char* language;
    };
    const Case cases[] = {
        {"apple", "Banana", -1, "English"},
        {"\xC3\x89" "clair", "Zebra", -1, "French"}, // Éclair: the accent does not move it past Z
        {"\xC3\x84" "pfel", "Apfel", 1, "German"},   // Äpfel: the same letters, the unaccented first
        {"apfel", "Apfel", -1, "German"},             // the same letters, lower case first
        {"Stra\xC3\x9F" "e", "Strasze", -1, "German"}, // ß weighs as "ss"
        {"\xC5\x93" "uvre", "oeuvre", 1, "French"},   // œ weighs as "oe", after the plain letters
        {"Abc", "Abc", 0, "English"},
        {"Ab", "Abc", -1, "English"},
        {"", "a", -1, "English"},
        {"x\xE2\x82", "x", 1, "English"},             // a cut-off sequence is weighed byte by byte
        {"\xC3", "b", -1, "English"},
        // Spanish has ñ as a letter after n; elsewhere it is an accented n.
        {"pi\xC3\xB1" "a", "pinza", 1, "Spanish"},
        {"pi\xC3\xB1" "a", "pinza", -1, "Italian"},
        {"\xC3\x91" "u", "oca", -1, "Spanish"},        // Ñu before o
        {"pi\xC3\xB1" "a", "pina", 1, "English"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Culture::Compare(c.a, c.b, c.language), c.order) << c.a << " / " << c.b << " in " << c.language;
        EXPECT_EQ(Culture::Compare(c.b, c.a, c.language), -c.order) << c.b << " / " << c.a << " in " << c.language;
    }
}

TEST(CultureTest, TheCurrentLanguageChoosesTheRules) {
    Localization::SetLanguage("Spanish");
    EXPECT_GT(Culture::Compare("pi\xC3\xB1" "a", "pinza"), 0);
    EXPECT_EQ(Culture::FormatPercent(0.5), "50\xC2\xA0%");
    Localization::SetLanguage("English");
    EXPECT_LT(Culture::Compare("pi\xC3\xB1" "a", "pinza"), 0);
    EXPECT_EQ(Culture::FormatPercent(0.5), "50%");
    Localization::Clear(); // no language: English rules
    EXPECT_EQ(Culture::FormatPercent(0.5), "50%");
}

TEST(CultureTest, PercentAsEachLanguageWritesIt) {
    const std::string nbsp = "\xC2\xA0";
    struct Case {
        double value;
        int decimals;
        const char* language;
        std::string expected;
    };
    const Case cases[] = {
        {0.5, 0, "English", "50%"},
        {0.5, 0, "German", "50" + nbsp + "%"},
        {0.5, 0, "French", "50" + nbsp + "%"},
        {0.5, 0, "Spanish", "50" + nbsp + "%"},
        {0.5, 0, "Italian", "50%"},
        {0.5, 0, "Klingon", "50%"},
        {0.125, 0, "English", "13%"},       // halves away from zero
        {0.285, 0, "English", "29%"},       // 28.5, not the 28.4999... of the binary value
        {0.004, 0, "English", "0%"},
        {-0.004, 0, "English", "0%"},       // no minus on a zero
        {-0.25, 0, "German", "-25" + nbsp + "%"},
        {1.0, 0, "English", "100%"},
        {0.12345, 1, "English", "12.3%"},
        {0.12345, 2, "German", "12,35" + nbsp + "%"},
        {0.5, 2, "Italian", "50,00%"},
        {12.345, 0, "English", "1,235%"},
        {12.345, 0, "German", "1.235" + nbsp + "%"},
        {12.345, 0, "French", "1" + nbsp + "235" + nbsp + "%"},
        {12.345, 0, "Spanish", "1235" + nbsp + "%"}, // four digits stay together in Spanish
        {123.45, 0, "Spanish", "12.345" + nbsp + "%"},
        {0.5, 40, "English", "50.000000000%"},    // at most nine decimals
        {0.5, -3, "English", "50%"},
        {std::nan(""), 0, "English", "NaN"},
        {std::numeric_limits<double>::infinity(), 0, "English", "\xE2\x88\x9E%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Culture::FormatPercent(c.value, c.decimals, c.language), c.expected) << c.value << " " << c.decimals << " " << c.language;
}

} // namespace

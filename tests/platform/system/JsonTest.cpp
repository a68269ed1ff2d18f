#include "platform/system/Json.h"

#include "SystemTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/JsonKinds.h"
#include "support/TestRuntime.h"
#include "platform/system/FileSystem.h"

namespace Platform {
namespace {

using JsonTest = Testing::TempFolderTest;

std::string Nested(int depth, char open, char close) { return std::string(depth, open) + std::string(depth, close); }

TEST_F(JsonTest, NestingBeyondTheLimitIsRefusedWithAMessage) {
    struct Case {
        std::string text;
        bool ok;
    };
    const Case cases[] = {
        {Nested(kJsonMaxDepth, '[', ']'), true},
        {Nested(kJsonMaxDepth + 1, '[', ']'), false},
        {std::string(kJsonMaxDepth - 1, '[') + "{\"a\":1}" + std::string(kJsonMaxDepth - 1, ']'), true},
        {std::string(kJsonMaxDepth, '[') + "{\"a\":1}" + std::string(kJsonMaxDepth, ']'), false},
        // Brackets inside strings are text, escaped quotes included.
        {"[\"" + std::string(100000, '[') + "\\\"" + std::string(100000, '{') + "\"]", true},
        // A string ending in an escaped backslash ends at its quote: the brackets after it count.
        {"[\"a\\\\\"," + Nested(kJsonMaxDepth, '[', ']') + "]", false},
        {"[\"a\\\\\\\"" + Nested(kJsonMaxDepth, '[', ']') + "\"]", true},
        // A few hundred kilobytes of openers, never closed: refused at once, not a stack overflow.
        {std::string(400000, '['), false},
        {std::string(400000, '{'), false},
    };
    for (const auto& c : cases) {
        std::string error;
        errors.clear();
        auto json = ParseJson(c.text, &error);
        EXPECT_EQ(json.has_value(), c.ok) << c.text.substr(0, 40);
        if (c.ok) continue;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(errors.size(), 1u);
    }
    // The message names the limit and the byte of the first opener beyond it.
    std::string error;
    ParseJson(Nested(kJsonMaxDepth + 1, '[', ']'), &error);
    EXPECT_EQ(error, "JSON: nesting deeper than " + std::to_string(kJsonMaxDepth) + " levels at byte " +
                         std::to_string(kJsonMaxDepth));
}

// Objects are built at their final size from the parse events: the tree, and the order of each
// object's members, must be the library's own.
TEST_F(JsonTest, ReadsTheTreeTheLibraryBuilds) {
    std::string manyNames = "{";
    for (int i = 0; i < 90; ++i) manyNames += (i ? ",\"" : "\"") + std::string(i % 45 % 2 ? "k" : "a-much-longer-name-k") +
                                              std::to_string(i % 45) + "\":" + std::to_string(i);
    manyNames += "}";
    std::vector<std::string> texts = {
        "null", "true", "0", "-1", "18446744073709551615", "-9223372036854775808", "1.5e300", "-0.0", "\"\"",
        // Numbers of each kind: unsigned, signed and float, at their edges.
        "[0,7,-7,9223372036854775807,9223372036854775808,-9223372036854775808,0.0,-0.0,7.0,1e2,{\"u\":7,\"i\":-7,\"f\":7.5}]",
        "{}", "[]", "[[],{},[{}]]",
        "{\"b\":1,\"a\":[true,false,null],\"c\":{\"z\":\"\\u00e9\\ud83d\\ude00\",\"y\":\"\\\"\\\\\\/\\n\"}}",
        // A repeated name keeps its first place and takes its last value, in small and large objects.
        "{\"a\":1,\"b\":2,\"a\":{\"x\":[1,2]},\"c\":3,\"b\":[]}",
        manyNames,
        "[" + manyNames + "," + manyNames + "]",
        Nested(kJsonMaxDepth, '[', ']'),
        // Text around values, and strings of every width of UTF-8 beside escapes.
        " \t\r\n{ \"a\" : [ 1 , 2 ] ,\"b\":{ } }\n ",
        "[\"caf\\u00e9 \xc3\xa9 \xe2\x82\xac \xed\x9f\xbf \xef\xbf\xbd \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf\",\"\\b\\f\\t\\r\\/\"]",
        "\xef\xbb\xbf{\"bom\":1}",
        "[1.25,-2.5e-3,3E+2,4e-320,0.1,123456789012345678901234567890,-123456789012345678901234567890]",
    };
    // And every bundled JSON file.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TestSupport::SourceDir() / "assets"))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            texts.push_back(FileSystem::ReadText(entry.path()).value_or(""));
    ASSERT_GT(texts.size(), 40u);
    for (const auto& text : texts) {
        auto ours = ParseJson(text);
        ASSERT_TRUE(ours.has_value()) << text.substr(0, 80);
        const Json library = Json::parse(text);
        EXPECT_EQ(*ours, library) << text.substr(0, 80);
        EXPECT_TRUE(TestSupport::SameKinds(*ours, library)) << text.substr(0, 80);
        EXPECT_EQ(DumpJson(*ours, false), DumpJson(library, false)) << text.substr(0, 80);
    }
}

TEST_F(JsonTest, TextsBeyondTheSizeCapAreRefused) {
    std::string big = "\"" + std::string(kJsonMaxBytes - 2, 'x') + "\"";
    EXPECT_TRUE(ParseJson(big).has_value());
    big.insert(1, "x");
    std::string error;
    EXPECT_FALSE(ParseJson(big, &error).has_value());
    EXPECT_NE(error.find("beyond the limit"), std::string::npos) << error;
}

TEST_F(JsonTest, MalformedTextNeverThrows) {
    const char* cases[] = {"", "{", "[1,]", "{\"a\" 1}", "\"\xff\"", "1e400", "-", "[\"\\u12\"]", "nul",
                           // Broken UTF-8: a lone continuation, an overlong form, a surrogate, beyond U+10FFFF, cut short.
                           "\"\x80\"", "\"\xc0\xaf\"", "\"\xe0\x80\xaf\"", "\"\xed\xa0\x80\"", "\"\xf4\x90\x80\x80\"", "\"\xe2\x82\"",
                           // Grammar: leading zeros and signs, bare points and exponents, control characters,
                           // unknown escapes, text after the value, missing colons, commas and names.
                           "01", "+1", "1.", ".5", "1e", "1e+", "-a", "\"a\tb\"", "\"\\x\"", "[1] 2", "{\"a\"}", "[1 2]",
                           "{,}", "{1:2}", "[,1]", "\"open", "tru", "[true false]", "{\"a\":1,}", "\f1"};
    for (const char* text : cases) {
        std::string error;
        std::optional<Json> json;
        EXPECT_NO_THROW(json = ParseJson(text, &error)) << text;
        EXPECT_FALSE(json.has_value()) << text;
        // The refusal is the library's own, word for word.
        std::string library;
        try {
            (void)Json::parse(text);
        } catch (const std::exception& e) {
            library = e.what();
        }
        EXPECT_FALSE(library.empty()) << text;
        EXPECT_EQ(error, "JSON: malformed text: " + library) << text;
    }
}

} // namespace
} // namespace Platform

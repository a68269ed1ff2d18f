#include "platform/system/Json.h"

#include "SystemTestSupport.h"

#include <gtest/gtest.h>

#include <string>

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
    std::string error;
    ParseJson(Nested(kJsonMaxDepth + 1, '[', ']'), &error);
    EXPECT_NE(error.find("nesting deeper than " + std::to_string(kJsonMaxDepth)), std::string::npos) << error;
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
    const char* cases[] = {"", "{", "[1,]", "{\"a\" 1}", "\"\xff\"", "1e400", "-", "[\"\\u12\"]", "nul"};
    for (const char* text : cases) {
        std::string error;
        std::optional<Json> json;
        EXPECT_NO_THROW(json = ParseJson(text, &error)) << text;
        EXPECT_FALSE(json.has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

} // namespace
} // namespace Platform

/*
 * Checks that a plain struct declared as a JSON record is read key by key, keeps members whose
 * keys are absent, and is written with its keys in declaration order.
 */
#include <gtest/gtest.h>

#include "platform/object/Reflection.h"

namespace {

struct Reward {
    int gold = 0;
    std::string item;
    std::vector<int> extras;
};

PLATFORM_JSON_RECORD(Reward, gold, item, extras)

TEST(RecordFieldTest, EmbeddedRecordReadsPresentKeysAndWritesAll) {
    Platform::FieldContext ctx;
    std::vector<std::string> errors;
    ctx.errors = &errors;
    Reward r;
    r.item = "kept";
    ASSERT_TRUE(Platform::FieldCodec<Reward>::Read(Platform::Json::parse(R"({"gold": 5, "extras": [1, 2]})"), r, ctx));
    EXPECT_EQ(r.gold, 5);
    EXPECT_EQ(r.item, "kept"); // absent key keeps its value
    EXPECT_EQ(r.extras, (std::vector<int>{1, 2}));
    EXPECT_EQ(Platform::FieldCodec<Reward>::Write(r, ctx).dump(), R"({"gold":5,"item":"kept","extras":[1,2]})");

    // A value of the wrong type makes the read fail and adds a message to the context's error
    // list.
    EXPECT_FALSE(Platform::FieldCodec<Reward>::Read(Platform::Json::parse(R"({"gold": "many"})"), r, ctx));
    EXPECT_FALSE(errors.empty());
    // A record must be an object, so an array is refused as a whole.
    EXPECT_FALSE(Platform::FieldCodec<Reward>::Read(Platform::Json::parse("[1]"), r, ctx));
}

} // namespace

/*
 * Checks how C++ structs are turned into JSON text and back, against exact strings and expected
 * values. The types at the top stand for the kinds of field a record can hold, and macros list
 * which fields take part. Writing goes from a record to text or to a Json tree; reading goes from
 * either one into a record that already holds values. That starting state matters, because absent
 * keys must keep it and refused input must not disturb it. Most tests walk a table and print the
 * row's text or name on failure, so a new edge case is usually one more row.
 */
#include "platform/system/JsonRecord.h"

#include "SystemTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace JsonRecordTestTypes {

// No names are declared for this one, so it is written as its number: Kind::B becomes 1.
enum class Kind { A, B, C };

// The gap between 0 and 5 is needed: it gives numbers such as 1 that fit the underlying int but
// belong to no member.
enum class Rank : int { Low = 0, High = 5 };
PLATFORM_ENUM_NAMES(Rank, {Rank::Low, "Low"}, {Rank::High, "High"})
enum class Traits : int { Hero = 1, Ally = 2 };
// Flags may be combined, so a number is accepted when all its bits belong to members: 3 is Hero
// and Ally together, while 4 is refused.
PLATFORM_FLAG_NAMES(Traits, {Traits::Hero, "Hero"}, {Traits::Ally, "Ally"})

struct Named {
    Rank Level = Rank::Low;
    Traits Flags = Traits::Hero;
    Kind Plain = Kind::A;
    // A double, so that infinities, NaN and full-precision values reach the writer without passing
    // through a float.
    double Wide = 0.0;
};
PLATFORM_JSON_RECORD(Named, Level, Flags, Plain, Wide)

struct Inner {
    // The defaults are not zero or empty, so a field that was left alone can be told from one that
    // was reset.
    int Value = 7;
    std::string Label = "inner";
    bool operator==(const Inner&) const = default;
};
PLATFORM_JSON_RECORD(Inner, Value, Label)

struct Sample {
    std::string Name = "default";
    int Count = 5;
    float Ratio = 0.1f;
    bool Flag = true;
    Kind Type = Kind::B;
    std::vector<int> Numbers{1, 2};
    Inner Nested;
    std::vector<Inner> List;
    Platform::Color Tint{0.5f, 0.25f, 0.0f, 1.0f};
    glm::vec3 Position{1.0f, 2.0f, 3.0f};
    std::map<std::string, int> Table;
    // Left out of the macro's list below, so it must appear in no output. It still counts in
    // operator==, which compares all fields.
    int NotSerialized = 99;
    bool operator==(const Sample&) const = default;
};
// The order of the names here is the order of the keys in the written text.
PLATFORM_JSON_RECORD(Sample, Name, Count, Ratio, Flag, Type, Numbers, Nested, List, Tint, Position, Table)

struct Base {
    int Id = 1;
    std::string Title = "base";
};
PLATFORM_JSON_RECORD(Base, Id, Title)

struct Derived : Base {
    float Weight = 2.5f;
    std::vector<float> Weights;
};
// Naming the base pulls in its fields as well, in the same flat object and ahead of these.
PLATFORM_JSON_RECORD_DERIVED(Derived, Base, Weight, Weights)

struct WithData {
    std::string Kind = "k";
    // Set to an empty object because a default Json is null, which would be written as null
    // instead of {}.
    Platform::Json Data = Platform::Json::object();
};
PLATFORM_JSON_RECORD(WithData, Kind, Data)

// Values that may be absent, as a save record holds them.
struct Absent {
    std::optional<std::string> Text;
    std::optional<std::vector<int>> Values;
    std::shared_ptr<Inner> Record;
    std::vector<std::shared_ptr<Inner>> Records;
    std::optional<Inner> Maybe;
    // 64 bits wide, to test integers that a double can't hold exactly.
    int64_t Big = 0;
};
PLATFORM_JSON_RECORD(Absent, Text, Values, Record, Records, Maybe, Big)

class Private {
public:
    int Get() const { return _hidden; }

private:
    int _hidden = 4;
    // Placed inside the class, which gives the generated code access to the private field.
    PLATFORM_JSON_RECORD_INTRUSIVE(Private, _hidden)
};

} // namespace JsonRecordTestTypes

namespace Platform {
namespace {

using namespace JsonRecordTestTypes;
using JsonRecordTest = Testing::TempFolderTest;

TEST_F(JsonRecordTest, WritesKeysInDeclarationOrderWithShortFloats) {
    EXPECT_EQ(WriteRecord(Sample{}),
              R"({"Name":"default","Count":5,"Ratio":0.1,"Flag":true,"Type":1,"Numbers":[1,2],)"
              R"("Nested":{"Value":7,"Label":"inner"},"List":[],"Tint":{"r":0.5,"g":0.25,"b":0.0,"a":1.0},)"
              R"("Position":{"x":1.0,"y":2.0,"z":3.0},"Table":{}})");
}

TEST_F(JsonRecordTest, DerivedRecordsWriteTheBaseFirst) {
    Derived d;
    d.Weights = {0.3f};
    EXPECT_EQ(WriteRecord(d), R"({"Id":1,"Title":"base","Weight":2.5,"Weights":[0.3]})");

    Derived read;
    // The keys stand in another order than the fields, and base and derived ones are mixed:
    // reading goes by name, not by position.
    ASSERT_TRUE(ReadRecord(R"({"Weight":1.5,"Title":"t","Id":9})", read));
    EXPECT_EQ(read.Id, 9);
    EXPECT_EQ(read.Title, "t");
    EXPECT_EQ(read.Weight, 1.5f);
}

TEST_F(JsonRecordTest, AbsentValuesAreWrittenAsTheirEmptyForm) {
    struct Case {
        const char* name;
        Absent record;
        const char* text;
    };
    Absent filled;
    filled.Text = "t";
    filled.Values = std::vector<int>{};
    filled.Record = std::make_shared<Inner>(Inner{1, "one"});
    // A null pointer inside a list is also written as a default Inner, so the list keeps its
    // length and the second record its index.
    filled.Records = {nullptr, std::make_shared<Inner>(Inner{2, "two"})};
    filled.Maybe = Inner{3, "three"};
    const Case cases[] = {
        {"nothing set", Absent{},
         R"({"Text":"","Values":[],"Record":{"Value":7,"Label":"inner"},"Records":[],)"
         R"("Maybe":{"Value":7,"Label":"inner"},"Big":0})"},
        {"set, with a null element", filled,
         R"({"Text":"t","Values":[],"Record":{"Value":1,"Label":"one"},)"
         R"("Records":[{"Value":7,"Label":"inner"},{"Value":2,"Label":"two"}],)"
         R"("Maybe":{"Value":3,"Label":"three"},"Big":0})"},
    };
    for (const auto& c : cases) EXPECT_EQ(WriteRecord(c.record), c.text) << c.name;
}

TEST_F(JsonRecordTest, ReadingEngagesAbsentValues) {
    Absent read;
    // A key that is present creates the value, even from an empty form: [] gives an empty list and
    // {} a default Inner. Record is made with the defaults first and then takes its Label, which
    // gives {7, "r"}. Text has no key and stays unset, and the null element stays a null pointer.
    ASSERT_TRUE(ReadRecord(R"({"Values":[],"Record":{"Label":"r"},"Records":[null,{"Value":2}],"Maybe":{}})", read));
    EXPECT_FALSE(read.Text.has_value());
    ASSERT_TRUE(read.Values.has_value());
    EXPECT_TRUE(read.Values->empty());
    ASSERT_TRUE(read.Record);
    EXPECT_EQ(*read.Record, (Inner{7, "r"}));
    ASSERT_EQ(read.Records.size(), 2u);
    EXPECT_FALSE(read.Records[0]);
    ASSERT_TRUE(read.Records[1]);
    EXPECT_EQ(*read.Records[1], (Inner{2, "inner"}));
    EXPECT_EQ(read.Maybe, Inner{});

    // What the writer gives for absent values reads back as the empty values.
    Absent again;
    // The trip is not symmetric: an unset value is written in its empty form, so it comes back
    // set.
    ASSERT_TRUE(ReadRecord(*WriteRecord(Absent{}), again));
    EXPECT_EQ(again.Text, "");
    EXPECT_EQ(again.Values, std::vector<int>{});
    ASSERT_TRUE(again.Record);
    EXPECT_EQ(*again.Record, Inner{});
}

TEST_F(JsonRecordTest, AFailedReadLeavesASharedRecordAlone) {
    auto shared = std::make_shared<Inner>(Inner{5, "kept"});
    Absent read;
    read.Record = shared;
    // Value is valid and comes before the bad Label. Were 9 stored straight into the shared
    // object, other holders of the pointer would see half of a refused read.
    EXPECT_FALSE(ReadRecord(R"({"Record":{"Value":9,"Label":false}})", read));
    EXPECT_EQ(read.Record, shared);
    EXPECT_EQ(*shared, (Inner{5, "kept"}));

    ASSERT_TRUE(ReadRecord(R"({"Record":{"Value":9}})", read));
    // A good read builds on the record already there: Value becomes 9 and Label stays "kept"
    // instead of returning to "inner".
    EXPECT_EQ(*read.Record, (Inner{9, "kept"}));
}

TEST_F(JsonRecordTest, NumbersOutsideTheFieldsRangeAreRefused) {
    struct Case {
        const char* text;
        bool ok;
    };
    // An integer field takes a number with a point or exponent if it is whole and fits:
    // 2147483647.0 is the largest int, and 2147483648.0 is one too many. The 64-bit range is
    // uneven in the same way: -2^63 is its lowest value and is accepted, while +2^63 is just past
    // the top.
    const Case cases[] = {
        {R"({"Ratio":3.4028235e38})", true},
        {R"({"Ratio":3.4028235677e38})", true},  // just below half a step over: the largest float
        {R"({"Ratio":3.4028235678e38})", false},
        {R"({"Ratio":1e39})", false},
        {R"({"Ratio":-1e300})", false},
        {R"({"Big":9223372036854775807})", true},
        {R"({"Big":9.223372036854775807e18})", false},  // 2^63 as a double
        {R"({"Big":-9.223372036854775808e18})", true},
        {R"({"Big":4.0e15})", true},
        {R"({"Count":2147483647.0})", true},
        {R"({"Count":2147483648.0})", false},
    };
    for (const auto& c : cases) {
        Sample sample;
        Absent absent;
        std::string error;
        // Each text goes through both types. Unknown keys are ignored, so Big matters only to
        // Absent, and Ratio and Count only to Sample. The second read is skipped after a failure.
        bool ok = ReadRecord(c.text, sample, &error) && ReadRecord(c.text, absent, &error);
        EXPECT_EQ(ok, c.ok) << c.text << " → " << error;
    }
}

TEST_F(JsonRecordTest, EnumsAreCheckedOnTheWideValueAndReadByName) {
    struct Case {
        const char* text;
        bool ok;
        // These defaults equal those of Named, so a row states only the field its text changes;
        // flags 1 is Hero.
        Rank level = Rank::Low;
        int flags = 1;
        int plain = 0;
    };
    // Large numbers are picked to land on a valid value if they were cut to 32 bits before the
    // check: 4294967301 would become 5, and 4294967296 would become 0.
    const Case cases[] = {
        {R"({"Level":"High"})", true, Rank::High},
        {R"({"Level":5})", true, Rank::High},
        {R"({"Level":1})", false},                  // no member
        {R"({"Level":"high"})", false},             // names are exact
        {R"({"Level":4294967301})", false},         // 2^32 + 5 must not narrow to High
        {R"({"Flags":3})", true, Rank::Low, 3},
        {R"({"Flags":4})", false},                  // a bit outside the members
        {R"({"Flags":-1})", false},
        {R"({"Plain":7})", true, Rank::Low, 1, 7},  // an enum without names keeps any int
        {R"({"Plain":4294967296})", false},
        {R"({"Plain":"A"})", false},
    };
    for (const auto& c : cases) {
        Named read;
        std::string error;
        EXPECT_EQ(ReadRecord(c.text, read, &error), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.text;
            continue;
        }
        EXPECT_EQ(read.Level, c.level) << c.text;
        EXPECT_EQ(static_cast<int>(read.Flags), c.flags) << c.text;
        EXPECT_EQ(static_cast<int>(read.Plain), c.plain) << c.text;
    }
}

TEST_F(JsonRecordTest, NonFiniteNumbersAreNeverReadNorWritten) {
    const double nonFinite[] = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};
    for (double value : nonFinite) {
        // A tree built in code can hold them; a parsed text cannot.
        Json json = {{"Wide", value}};
        Named read;
        std::string error;
        EXPECT_FALSE(ReadRecordFrom(json, read, &error)) << value;
        EXPECT_NE(error.find("Wide"), std::string::npos) << error;

        Named record;
        record.Wide = value;
        // Cleared so that the message from the read above can't satisfy the next search for
        // "Wide".
        error.clear();
        EXPECT_FALSE(WriteRecord(record, false, &error).has_value()) << value;
        EXPECT_NE(error.find("Wide"), std::string::npos) << error;
        Sample sample;
        sample.List = {Inner{}};
        // The cast keeps infinity and NaN as they are. Here the bad number sits inside a vector,
        // so the failure has to travel up from a nested value to the whole record.
        sample.Position.y = static_cast<float>(value);
        EXPECT_FALSE(ToJsonValue(sample).has_value()) << value;
    }
    // 1e400 is too large for a double, and the parser refuses it instead of returning infinity.
    EXPECT_FALSE(ParseJson(R"({"Wide":1e400})").has_value());
}

TEST_F(JsonRecordTest, IntrusiveRecordsReachPrivateFields) {
    Private p;
    EXPECT_EQ(WriteRecord(p), R"({"_hidden":4})");
    ASSERT_TRUE(ReadRecord(R"({"_hidden":12})", p));
    EXPECT_EQ(p.Get(), 12);
}

TEST_F(JsonRecordTest, RoundTripKeepsEveryValue) {
    Sample s;
    s.Name = "Ünïcode \"quoted\"";
    s.Count = -42;
    // One third has no exact decimal form, so it only compares equal afterwards if enough digits
    // were written.
    s.Ratio = 1.0f / 3.0f;
    s.Flag = false;
    s.Type = Kind::C;
    s.Numbers = {};
    s.Nested = {3, "x"};
    s.List = {{1, "a"}, {2, "b"}};
    s.Tint = {0.1f, 0.2f, 0.3f, 0.4f};
    s.Position = {-0.5f, 1e-7f, 123456.789f};
    s.Table = {{"k", 3}, {"a", 1}};
    for (bool indented : {false, true}) {
        Sample read;
        std::string error;
        ASSERT_TRUE(ReadRecord(*WriteRecord(s, indented), read, &error)) << error;
        // This field is not in the text. Copying it keeps the comparison to what was really
        // written and read.
        read.NotSerialized = s.NotSerialized;
        EXPECT_EQ(read, s) << "indented " << indented;
    }
}

TEST_F(JsonRecordTest, FloatsRoundTripExactlyAndShort) {
    struct Case {
        float value;
        const char* text;
    };
    // Shortest is not the same as rounded: 0.33333334 is enough to find the same float again, and
    // 1e-45 leads back to the smallest denormal. A whole number keeps its ".0", so it still reads
    // as a float.
    const Case cases[] = {
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {16777216.0f, "16777216.0"},
        {-0.0f, "-0.0"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
    };
    for (const auto& c : cases) {
        Json json = *ToJsonValue(c.value);
        float back = 0.0f;
        JsonDetail::FromJson(json, back);
        // Bytes are compared because == holds 0.0 and -0.0 to be equal, and a lost sign would go
        // unnoticed.
        EXPECT_EQ(std::memcmp(&back, &c.value, sizeof back), 0) << c.text;
        EXPECT_EQ(DumpJson(json, false), c.text);
    }
}

TEST_F(JsonRecordTest, AbsentKeysKeepConstructorValues) {
    struct Case {
        const char* text;
        Sample expected;
    };
    // Each expected record starts as a default Sample and changes just the part its text names, so
    // equality also proves that the rest was kept.
    Sample countOnly;
    countOnly.Count = 9;
    Sample nestedLabel;
    nestedLabel.Nested.Label = "changed";
    Sample alphaOnly;
    alphaOnly.Tint.a = 0.0f;
    Sample emptyList;
    emptyList.Numbers.clear();
    Sample nullElement;
    nullElement.List = {Inner{}, Inner{2, "inner"}};
    // Null for a field counts as an absent key, so Nested and Name keep their defaults. In a list
    // of plain records a null still takes up a place and becomes a default Inner. Setting only "a"
    // leaves the other three parts of Tint as they were.
    const Case cases[] = {
        {"{}", Sample{}},
        {R"({"Count":9})", countOnly},
        {R"({"Nested":{"Label":"changed"}})", nestedLabel},
        {R"({"Tint":{"a":0}})", alphaOnly},
        {R"({"Numbers":[]})", emptyList},
        {R"({"Nested":null,"Name":null})", Sample{}},
        {R"({"List":[null,{"Value":2}]})", nullElement},
        {R"({"Unknown":1,"Nested":{"Other":[1,2]},"Count":5})", Sample{}},
    };
    for (const auto& c : cases) {
        Sample read;
        std::string error;
        ASSERT_TRUE(ReadRecord(c.text, read, &error)) << c.text << ": " << error;
        EXPECT_EQ(read, c.expected) << c.text;
    }
}

TEST_F(JsonRecordTest, MalformedTextIsReportedAndLeavesTheRecord) {
    // The last two need care. In the first a complete object is followed by a stray brace, so
    // Count must not be set to 1 before the end is checked. The second is valid JSON but no
    // object, and is refused as a record.
    const char* cases[] = {"", "{", R"({"Count": })", "[1,", "nul", R"({"Count":1}})", "null"};
    for (const char* text : cases) {
        Sample read;
        // Neither the default 5 nor the 1 in a case text, so both a reset and an early write would
        // show.
        read.Count = 77;
        std::string error;
        // Each row must log exactly one error, so those of the row before are dropped.
        errors.clear();
        EXPECT_FALSE(ReadRecord(text, read, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(read.Count, 77) << text;
        EXPECT_EQ(errors.size(), 1u) << text;
    }
}

TEST_F(JsonRecordTest, WrongTypesAreReportedWithTheirPath) {
    struct Case {
        const char* text;
        const char* path;
    };
    // Paths join members with a dot and give list positions from zero: the second record's Label
    // is List[1].Label. Map keys are named like members, as in Table.k. Numbers are not converted
    // from strings or booleans, and 1.5 is not rounded for an int.
    const Case cases[] = {
        {R"({"Count":"x"})", "Count"},
        {R"({"Count":1.5})", "Count"},
        {R"({"Count":1e20})", "Count"},
        {R"({"Count":true})", "Count"},
        {R"({"Name":3})", "Name"},
        {R"({"Flag":1})", "Flag"},
        {R"({"Ratio":"0.5"})", "Ratio"},
        {R"({"Numbers":{}})", "Numbers"},
        {R"({"Numbers":[1,"2"]})", "Numbers[1]"},
        {R"({"Nested":5})", "Nested"},
        {R"({"Nested":{"Value":"a"}})", "Nested.Value"},
        {R"({"List":[{"Value":7},{"Label":false}]})", "List[1].Label"},
        {R"({"Tint":{"r":"red"}})", "Tint.r"},
        {R"({"Position":[1,2,3]})", "Position"},
        {R"({"Table":{"k":"v"}})", "Table.k"},
        {R"([1,2])", ""},
    };
    for (const auto& c : cases) {
        Sample read;
        read.Name = "before";
        std::string error;
        EXPECT_FALSE(ReadRecord(c.text, read, &error)) << c.text;
        // The colon must follow the path directly, so a message about Nested.Value can't pass for
        // one about Nested. The top-level array has no path, so no prefix is asked for in that
        // row.
        EXPECT_NE(error.find(std::string(c.path) + (*c.path ? ": " : "")), std::string::npos) << c.text << " → " << error;
        EXPECT_EQ(read.Name, "before") << c.text;
    }
}

TEST_F(JsonRecordTest, FreeFormJsonFieldsAreKeptAsTheyAre) {
    WithData read;
    ASSERT_TRUE(ReadRecord(R"({"Data":{"b":[1,{"c":null}],"a":"x"}})", read));
    EXPECT_EQ(read.Kind, "k");
    // Keys stay in the order they were read, b before a, and the inner null is kept as data,
    // unlike a null given for a record's own field.
    EXPECT_EQ(DumpJson(read.Data, false), R"({"b":[1,{"c":null}],"a":"x"})");
    EXPECT_EQ(WriteRecord(read), R"({"Kind":"k","Data":{"b":[1,{"c":null}],"a":"x"}})");
}

TEST_F(JsonRecordTest, ParsedJsonReadsLikeText) {
    auto json = ParseJson(R"({"Count":3,"Nested":{"Value":4}})");
    ASSERT_TRUE(json);
    Sample read;
    // Reading from a tree follows the same rule for absent keys: Nested takes Value 4 and keeps
    // its default Label.
    ASSERT_TRUE(ReadRecordFrom(*json, read));
    EXPECT_EQ(read.Count, 3);
    EXPECT_EQ(read.Nested.Value, 4);
    EXPECT_EQ(read.Nested.Label, "inner");
}

TEST_F(JsonRecordTest, DumpNeverThrowsOnInvalidUtf8) {
    Json json = Json::object();
    // The literal is split because a hex escape takes in every hex digit after it, and the b would
    // become part of it.
    json["bad"] = std::string("a\xff" "b");
    std::string text;
    EXPECT_NO_THROW(text = DumpJson(json, true));
    // The bad byte can't survive, but what is written in its place must still be text that parses.
    EXPECT_TRUE(ParseJson(text).has_value());
}

TEST(ColorTest, FromHex) {
    struct Case {
        const char* text;
        std::optional<Color> expected;
    };
    // Six digits give an opaque color and eight set the alpha as well, in either letter case: 80
    // is 128, so alpha is 128/255. A leading #, any other length or a non-hex letter gives no
    // value.
    const Case cases[] = {
        {"ff0000", Color(1.0f, 0.0f, 0.0f, 1.0f)},
        {"00FF0080", Color(0.0f, 1.0f, 0.0f, 128.0f / 255.0f)},
        {"000000", Color(0.0f, 0.0f, 0.0f, 1.0f)},
        {"#ff0000", std::nullopt},
        {"ff00", std::nullopt},
        {"gg0000", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Color::FromHex(c.text), c.expected) << c.text;
    EXPECT_EQ(Color(), Color(1.0f, 1.0f, 1.0f, 1.0f));
}


// The compact text is written without the tree; it must be the tree's text to the byte.
TEST_F(JsonRecordTest, CompactTextIsTheTreesText) {
    Sample sample;
    // Mixes what a string writer treats differently: characters with short escapes, a control
    // character without one, valid two-byte UTF-8 and a byte that is not UTF-8 at all.
    sample.Name = "quote \" slash \\ tab \t bell \x07 \xC3\xA9 broken \xFF end";
    sample.Ratio = 1e20f;
    // The lowest int is written as a subtraction because 2147483648 alone does not fit an int.
    sample.Numbers = {-2147483647 - 1, 0, 2147483647};
    sample.List = {Inner{1, "a"}, Inner{-3, ""}};
    sample.Position = glm::vec3(-0.0f, 1e-7f, 3.3f);
    // Keys need escaping just as values do, which the newline checks.
    sample.Table = {{"z|y", 1}, {"\n", 2}};
    Derived derived;
    derived.Weights = {0.1f, -1.5f, 123456.789f, 3.0f};
    WithData data;
    data.Data = Json::parse(R"({"b":[1,{"c":null}],"a":1.25,"e":"\u00e9"})");
    Absent absent;
    absent.Records = {nullptr, std::make_shared<Inner>()};
    // This is -(2^53 + 1), which a double can't hold: a writer that went through one would print a
    // neighboring number.
    absent.Big = -9007199254740993;
    Named named;
    named.Wide = 0.30000000000000004;
    // Generic, so one check serves every record type. WriteRecord gives an optional, so a failed
    // write compares unequal to the tree's text and fails here too.
    auto same = [](const auto& record) { EXPECT_EQ(WriteRecord(record), DumpJson(*ToJsonValue(record), false)); };
    same(sample);
    same(derived);
    same(data);
    same(absent);
    same(named);
    same(Private{});
}

} // namespace
} // namespace Platform

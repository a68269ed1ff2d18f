/*
 * Checks how one JSON settings text fills the layer table and the sorting order, and which
 * messages faulty input logs. Each test writes its text into a temporary directory, loads it
 * through a Resources object and then asks the static functions of Layers and SortingLayers. Those
 * tables outlive a single test, so they are reset after each one to keep its names out of the
 * next.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/assets/resources/Resources.h"
#include "platform/object/Layers.h"
#include "support/TestRuntime.h"

using namespace Platform;

namespace {

class LayersTest : public ::testing::Test {
protected:
    void TearDown() override { Layers::Reset(); }

    // The unnamed stream is destroyed at the end of its statement, which flushes and closes the
    // file before Resources reads it. A later call in the same test overwrites the file and loads
    // it through a new Resources object.
    bool LoadText(const std::string& text) {
        std::ofstream(_dir.Path() / "Layers.json") << text;
        Resources resources(_dir.Path());
        return Layers::Load(resources, "Layers");
    }

    TestSupport::TempDir _dir;
    TestSupport::LogCapture _log;
};

TEST_F(LayersTest, OneSettingsFileGivesBothTables) {
    ASSERT_TRUE(LoadText(R"({"layers": {"Default": 0, "UI": 5, "Nodes": 8}, "sortingLayers": ["Background", "Default", "Enemies"]})"));
    EXPECT_EQ(Layers::NameToLayer("Nodes"), 8);
    EXPECT_EQ(Layers::NameToLayer("UI"), 5);
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("nodes"), -1); // names are exact
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    EXPECT_EQ(Layers::LayerToName(8), "Nodes");
    EXPECT_EQ(Layers::LayerToName(7), "");
    EXPECT_EQ(Layers::LayerToName(32), "");
    EXPECT_EQ(Layers::LayerToName(-1), "");
    const std::vector<std::pair<std::string, int>> names{{"Default", 0}, {"UI", 5}, {"Nodes", 8}};
    EXPECT_EQ(Layers::Names(), names);
    const std::vector<std::string> order{"Background", "Default", "Enemies"};
    EXPECT_EQ(SortingLayers::Layers(), order);
    EXPECT_EQ(SortingLayers::IndexOf("Enemies"), 2);
    EXPECT_EQ(SortingLayers::IndexOf("Nowhere"), 1); // sorts with Default

    // A reset restores the built-in state rather than empty tables: layer 0 and the single sorting
    // layer are both still called Default.
    Layers::Reset();
    EXPECT_EQ(Layers::NameToLayer("Nodes"), -1);
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(SortingLayers::Layers(), std::vector<std::string>{"Default"});
}

TEST_F(LayersTest, FaultyEntriesAreReportedAndTheRestLoads) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"layers": {"Default": 0, "Nodes": 8, "Far": 32}, "sortingLayers": ["Enemies"]})", R"(layer "Far": number 32 is outside 0 to 31)"},
        // 2^32 + 8 and 2^64 - 1: far beyond int, never taken for layer 8 or -1.
        {R"({"layers": {"Default": 0, "Nodes": 8, "Far": 4294967304}, "sortingLayers": ["Enemies"]})", R"(layer "Far": number 4294967304 is outside 0 to 31)"},
        {R"({"layers": {"Default": 0, "Nodes": 8, "Far": 18446744073709551615}, "sortingLayers": ["Enemies"]})", R"(layer "Far": number 18446744073709551615 is outside 0 to 31)"},
        {R"({"layers": {"Default": 0, "Nodes": 8, "Far": -1}, "sortingLayers": ["Enemies"]})", R"(layer "Far": number -1 is outside 0 to 31)"},
        {R"({"layers": {"Default": 0, "Nodes": 8, "Board": 8}, "sortingLayers": ["Enemies"]})", R"(layer "Board": number 8 is already "Nodes")"},
        {R"({"layers": {"Default": 0, "Nodes": 8, "Bad": "9"}, "sortingLayers": ["Enemies"]})", R"(layer "Bad": the number must be an integer)"},
        {R"({"layers": {"Default": 0, "Nodes": 8}, "sortingLayers": ["Enemies", "Enemies"]})", R"(sorting layer "Enemies" is listed twice)"},
        {R"({"layers": {"Default": 0, "Nodes": 8}, "sortingLayers": ["Enemies", 3]})", R"(a sorting layer needs a name: 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        _log.Clear();
        // A false result means that something was wrong, not that nothing was loaded: the good
        // entries must still answer below.
        EXPECT_FALSE(LoadText(c.text));
        EXPECT_TRUE(_log.Contains(c.expected)) << (_log.Errors().empty() ? "" : _log.Errors()[0]);
        EXPECT_EQ(Layers::NameToLayer("Nodes"), 8);
        // No case lists Default, so it takes index 0 and pushes Enemies to 1. The repeated name
        // and the bare 3 come later in the list and cannot shift it.
        EXPECT_EQ(SortingLayers::IndexOf("Enemies"), 1); // after the Default put in front
    }
    _log.Clear();
    Resources empty(_dir.Path() / "none");
    EXPECT_FALSE(Layers::Load(empty, "Layers"));
    EXPECT_TRUE(_log.Contains("the layer settings file is missing: Layers"));
    _log.Clear();
    // This text is valid JSON, so the message must come from the check of the top-level type and
    // not from a parse error.
    EXPECT_FALSE(LoadText("[1, 2]"));
    EXPECT_TRUE(_log.Contains("the layer settings file must be a JSON object"));
}

} // namespace

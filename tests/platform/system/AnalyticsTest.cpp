/*
 * Tests that custom events are kept in memory and also appended, one JSON object per line, to a
 * file under a temporary root. The fixture installs a manual clock, so the time stamps can be
 * compared exactly, and clears the recorded events, which are static and would carry over between
 * tests. A false result alone does not tell whether the event was kept: an event without a name is
 * dropped, while one that could not be written is still recorded.
 */
#include "platform/system/Analytics.h"

#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"

#include "SystemTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace Platform {
namespace {

class AnalyticsTest : public Testing::TempFolderTest {
protected:
    void SetUp() override {
        Testing::TempFolderTest::SetUp();
        Analytics::ClearRecorded();
        clock = std::make_shared<ManualClock>();
        clock->SetNow(Clock::TicksFromDate(2025, 3, 7, 14, 5, 9));
        Clock::SetCurrent(clock);
    }
    void TearDown() override {
        // The current clock is shared by the whole process; null brings back the system clock, so
        // later tests do not run on this fixed time.
        Clock::SetCurrent(nullptr);
        Testing::TempFolderTest::TearDown();
    }
    std::shared_ptr<ManualClock> clock;
};

TEST_F(AnalyticsTest, EventsAreAppendedAsJsonLines) {
    ASSERT_TRUE(Analytics::CustomEvent("RaidFinished-summary", {{"zeta", 3}, {"alpha", "x"}, {"won", true}}));
    clock->Advance(60);
    ASSERT_TRUE(Analytics::CustomEvent("RaidFinished-playtime", {{"seconds", 61}}));

    auto text = FileSystem::ReadText(root / "data" / "analytics.jsonl");
    ASSERT_TRUE(text);
    std::istringstream lines(*text);
    std::string first, second, rest;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_FALSE(std::getline(lines, rest));
    // The fields keep the order in which they were given: "zeta" comes before "alpha", so sorting
    // them would break this.
    EXPECT_EQ(first,
              R"({"event":"RaidFinished-summary","time":"2025-03-07T14:05:09","data":{"zeta":3,"alpha":"x","won":true}})");
    EXPECT_EQ(second, R"({"event":"RaidFinished-playtime","time":"2025-03-07T14:06:09","data":{"seconds":61}})");

    auto recorded = Analytics::Recorded();
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].name, "RaidFinished-summary");
    EXPECT_EQ(recorded[0].data["alpha"], "x");
    EXPECT_EQ(recorded[1].time, "2025-03-07T14:06:09");
}

TEST_F(AnalyticsTest, RepeatedKeysKeepTheLastValue) {
    ASSERT_TRUE(Analytics::CustomEvent("E", {{"k", 1}, {"k", 2}}));
    EXPECT_EQ(Analytics::Recorded().at(0).data.dump(), R"({"k":2})");
}

TEST_F(AnalyticsTest, UnnamedEventsAreRefused) {
    EXPECT_FALSE(Analytics::CustomEvent("", {{"k", 1}}));
    EXPECT_TRUE(Analytics::Recorded().empty());
    // The refusal comes before the file is touched, so not even an empty one is made.
    EXPECT_FALSE(FileSystem::Exists(root / "data" / "analytics.jsonl"));
}

TEST_F(AnalyticsTest, AnUnwritableFileIsReportedButTheEventKept) {
    // A folder in the file's place makes opening it for writing fail, whatever rights the test
    // runs with.
    std::filesystem::create_directories(root / "data" / "analytics.jsonl");
    EXPECT_FALSE(Analytics::CustomEvent("E"));
    EXPECT_EQ(Analytics::Recorded().size(), 1u);
    EXPECT_TRUE(LoggedError("analytics.jsonl"));
}

} // namespace
} // namespace Platform

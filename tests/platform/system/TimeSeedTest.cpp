// Seeds taken from the time: the clock's, or in a seeded run the run's own sequence, which leaves
// the global generator alone.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/system/Clock.h"
#include "platform/system/Random.h"
#include "platform/system/TimeSeed.h"

namespace {

using namespace Platform;

class TimeSeedTest : public ::testing::Test {
protected:
    // Both the run seed and the current clock are global, so they are put back here even when a
    // test stops at a failure; otherwise the next test would start with them.
    void TearDown() override {
        TimeSeed::SetRunSeed(std::nullopt);
        Clock::SetCurrent(nullptr);
    }
};

TEST_F(TimeSeedTest, WithoutARunSeedItIsTheCurrentClocksTicksHashed) {
    auto clock = std::make_shared<ManualClock>();
    clock->SetNow(Clock::TicksFromDate(2026, 12, 28, 13, 30));
    Clock::SetCurrent(clock);
    EXPECT_EQ(TimeSeed::Next(), Clock::TicksHash(clock->NowTicks()));
    clock->Advance(1.0);
    EXPECT_EQ(TimeSeed::Next(), Clock::TicksHash(clock->NowTicks()));
}

TEST_F(TimeSeedTest, ASeededRunGivesItsOwnSequenceWhateverTheTimeAndDrawsNothingGlobal) {
    auto clock = std::make_shared<ManualClock>();
    Clock::SetCurrent(clock);
    // Sets the seed anew on each call, which restarts the run's sequence. The result holds three
    // time seeds and then one global draw, so comparing two runs checks both generators at once.
    auto run = [&clock](int64_t now) {
        clock->SetNow(now);
        Random::InitState(99);
        TimeSeed::SetRunSeed(7u);
        // Elements in braces are evaluated left to right, so the order of the three draws is
        // fixed.
        std::vector<int32_t> seeds{TimeSeed::Next(), TimeSeed::Next(), TimeSeed::Next()};
        seeds.push_back(static_cast<int32_t>(Random::NextUInt()));
        return seeds;
    };
    const std::vector<int32_t> first = run(Clock::TicksFromDate(2025, 1, 1));
    const std::vector<int32_t> second = run(Clock::TicksFromDate(2026, 6, 30, 12));
    EXPECT_EQ(first, second);
    EXPECT_NE(first[0], first[1]);
    Random::InitState(99);
    EXPECT_EQ(first[3], static_cast<int32_t>(Random::NextUInt())) << "the global sequence is untouched";
    TimeSeed::SetRunSeed(std::nullopt);
    // With the run seed cleared, the clock decides again, still standing at the second run's time.
    EXPECT_EQ(TimeSeed::Next(), Clock::TicksHash(clock->NowTicks()));
}

} // namespace

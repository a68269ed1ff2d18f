/*
 * Checks the seeded generators against a sequence worked out by hand, then the range and
 * real-number rules built on it, then the hook that lets a source answer in the generator's place.
 * Random is one global state shared by these tests, so a test that expects particular values calls
 * InitState first. SeededRandom objects carry their own state and must leave the global one alone.
 * An installed source must be taken out again before it goes out of scope, and the generator then
 * goes on from the position it had.
 */
#include "platform/system/Random.h"
#include "support/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <utility>
#include <vector>

namespace Platform {
namespace {

// Reseeds the global generator, so whatever position it had is lost; afterwards it stands count
// draws past the start of the seed's sequence.
std::vector<uint32_t> Draws(uint32_t seed, int count) {
    Random::InitState(seed);
    std::vector<uint32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(Random::NextUInt());
    return values;
}

// An independent statement of the generator, so a change to its sequence is caught.
std::vector<uint32_t> Reference(uint32_t seed, int count) {
    uint32_t s[4] = {seed, 0, 0, 0};
    // The + 1 keeps the state from being all zero, from which the shifts and xors below could
    // produce nothing but zeros. Seed 0 gives 0, 1, 1812433254 and so on.
    for (int i = 1; i < 4; ++i) s[i] = s[i - 1] * 1812433253u + 1u;
    std::vector<uint32_t> values;
    for (int i = 0; i < count; ++i) {
        uint32_t t = s[0] ^ (s[0] << 11);
        s[0] = s[1];
        s[1] = s[2];
        s[2] = s[3];
        s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
        values.push_back(s[3]);
    }
    return values;
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    for (uint32_t seed : {0u, 1u, 12345u, 0xFFFFFFFFu}) {
        auto first = Draws(seed, 50);
        EXPECT_EQ(first, Draws(seed, 50)) << seed;
        EXPECT_EQ(first, Reference(seed, 50)) << seed;
        // Fifty draws on, Seed still answers the number given to InitState and not the moving
        // state.
        EXPECT_EQ(Random::Seed(), seed);
    }
    EXPECT_NE(Draws(1, 10), Draws(2, 10));
}

TEST(RandomTest, SeedZeroDoesNotStick) {
    auto values = Draws(0, 20);
    // A stuck generator would give a set of one value; more than 15 different ones in 20 draws
    // leaves room for a chance repeat.
    EXPECT_GT(std::set<uint32_t>(values.begin(), values.end()).size(), 15u);
}

TEST(RandomTest, SingleValueRangeAnswersItAfterOneDraw) {
    // A seeded game replays draw for draw only when a one-value range costs a draw like any other.
    const int values[] = {-5, 0, 3, INT_MAX, INT_MIN};
    Random::InitState(77);
    // Six values, because the five ranges below use up indexes 0 to 4 and the plain draw after
    // them must then be index 5.
    const auto expected = Reference(77, 6);
    for (int v : values) EXPECT_EQ(Random::Range(v, v), v);
    EXPECT_EQ(Random::NextUInt(), expected[5]);

    SeededRandom own(42), reference(42);
    for (int v : values) EXPECT_EQ(own.Next(v, v), v);
    // Five plain draws stand for the five one-value ranges taken from the other object, so the
    // sixth draw of both must agree.
    for (int i = 0; i < 5; ++i) reference.NextUInt();
    EXPECT_EQ(own.NextUInt(), reference.NextUInt());
}

TEST(RandomTest, IntegerRangesStayInBounds) {
    struct Case {
        int min, max, low, high;  // every draw within [low, high], and both reached
    };
    const Case cases[] = {
        {0, 4, 0, 3},
        {-3, 2, -3, 1},
        {0, 1, 0, 0},
        {10, 5, 6, 10},   // reversed: (max, min]
        {1, -2, -1, 1},
        {0, -1, 0, 0},
    };
    Random::InitState(2024);
    for (const auto& c : cases) {
        // Emptied per case, since its final size is compared with the width of that case alone.
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.low) << c.min << "," << c.max;
            ASSERT_LE(v, c.high) << c.min << "," << c.max;
            seen.insert(v);
        }
        // Bounds are inclusive here: 10, 5 may give 6 to 10, so 10 - 6 + 1 = 5 values must turn
        // up. With at most five values and 2000 draws from a fixed seed, a value not seen means
        // one the range cannot reach.
        EXPECT_EQ(static_cast<int>(seen.size()), c.high - c.low + 1) << c.min << "," << c.max;
    }
}

TEST(RandomTest, ExtremeRangesDoNotOverflow) {
    Random::InitState(5);
    for (int i = 0; i < 1000; ++i) {
        // The span from INT_MIN to INT_MAX is 2^32 - 1, too wide for an int, so a width computed
        // in int would overflow. The excluded end is the second argument, in this order and in the
        // reversed one below.
        int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        int r = Random::Range(INT_MAX, INT_MIN);
        ASSERT_GT(r, INT_MIN);
    }
}

TEST(RandomTest, UnitRealsReachBothEnds) {
    struct Case {
        uint32_t bits;
        float expected;
    };
    // Only the low 23 bits count, divided by 8388607, which is 2^23 - 1. 0x7FFFFF therefore gives
    // exactly 1, 0x800000 has those bits clear and gives 0, and 0xFFFFFFFF gives 1 again.
    const Case cases[] = {
        {0u, 0.0f}, {0x7FFFFFu, 1.0f}, {0xFFFFFFFFu, 1.0f}, {0x800000u, 0.0f}, {0x3FFFFFu, 4194303.0f / 8388607.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(Random::UnitInclusiveFromBits(c.bits), c.expected) << c.bits;
}

TEST(RandomTest, RealRangesStayInsideBothEnds) {
    struct Case {
        float min, max;
    };
    const Case cases[] = {{0.0f, 100.0f}, {0.0f, 0.5f}, {-1.0f, 1.0f}, {5.0f, 2.0f}, {3.0f, 3.0f}};
    Random::InitState(9);
    for (const auto& c : cases) {
        // Sorted because 5, 2 is a legal reversed range; unlike the integer ranges, both ends are
        // allowed results.
        float low = std::min(c.min, c.max), high = std::max(c.min, c.max);
        for (int i = 0; i < 1000; ++i) {
            float v = Random::Range(c.min, c.max);
            ASSERT_GE(v, low);
            ASSERT_LE(v, high);
        }
    }
    for (int i = 0; i < 1000; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(RandomTest, UnsetSeedIsReadableAndReproduces) {
    // No InitState comes first. If an earlier test in the process has seeded the generator, this
    // reads that seed, and the check holds either way.
    uint32_t seed = Random::Seed();
    auto first = Draws(seed, 5);
    EXPECT_EQ(first, Reference(seed, 5));
}

TEST(SeededRandomTest, IsDeterministicAndSeparateFromTheGlobalGenerator) {
    Random::InitState(3);
    auto expectedGlobal = Reference(3, 3);
    SeededRandom a(42), b(42);
    for (int i = 0; i < 100; ++i) {
        int x = a.Next(-10, 10);
        EXPECT_EQ(x, b.Next(-10, 10));
        EXPECT_GE(x, -10);
        EXPECT_LT(x, 10);
        double d = a.NextDouble();
        EXPECT_EQ(d, b.NextDouble());
        EXPECT_GE(d, 0.0);
        EXPECT_LT(d, 1.0);
    }
    // The 200 draws from a and b above must not have moved the global generator, so its first
    // three values are still to come.
    for (uint32_t expected : expectedGlobal) EXPECT_EQ(Random::NextUInt(), expected);
}

} // namespace
} // namespace Platform

namespace Platform {
namespace {

// Answers a fixed value per kind and counts the calls it sees.
class CountingSource : public RandomSource {
public:
    // Answers min where the float overload answers max, so the result shows which of the two was
    // called.
    int Range(int min, int max) override {
        ints.push_back({min, max});
        return min;
    }
    float Range(float min, float max) override {
        floats.push_back({min, max});
        return max;
    }
    uint32_t NextUInt() override { return 7u; }
    std::vector<std::pair<int, int>> ints;
    std::vector<std::pair<float, float>> floats;
};

TEST(RandomTest, ASourceAnswersEveryDrawAndLeavesTheSequenceWhereItWas) {
    Random::InitState(5);
    const auto expected = Reference(5, 2);
    EXPECT_EQ(Random::NextUInt(), expected[0]);
    CountingSource source;
    Random::SetSource(&source);
    EXPECT_EQ(Random::Range(2, 9), 2);
    EXPECT_EQ(Random::Range(3, 3), 3);
    EXPECT_FLOAT_EQ(Random::Range(0.0f, 100.0f), 100.0f);
    EXPECT_FLOAT_EQ(Random::Value(), 1.0f) << "a unit draw is a real range of [0, 1]";
    EXPECT_EQ(Random::NextUInt(), 7u);
    // The source lives on this test's stack, so it is removed before the test can end. The checks
    // above are EXPECTs, which do not return early and skip this.
    Random::SetSource(nullptr);
    EXPECT_EQ(source.ints, (std::vector<std::pair<int, int>>{{2, 9}, {3, 3}}));
    ASSERT_EQ(source.floats.size(), 2u);
    EXPECT_FLOAT_EQ(source.floats[1].second, 1.0f);
    EXPECT_EQ(Random::NextUInt(), expected[1]) << "the generator did not move while the source answered";
}

TEST(RandomTest, AScriptedSourceAnswersInOrderRecordsAndStaysInRange) {
    Random::InitState(9);
    const auto expected = Reference(9, 1);
    {
        // Installed as the source for the length of this block. The numbers are the answers
        // themselves and not fractions of a range: 0.25 comes back as 0.25 from 0 to 100.
        TestSupport::ScriptedRandom scripted({3, 12, 0.25, 5});
        EXPECT_EQ(Random::Range(0, 8), 3);
        EXPECT_EQ(Random::Range(0, 8), 7) << "an impossible answer is clamped into the range";
        EXPECT_FLOAT_EQ(Random::Range(0.0f, 100.0f), 0.25f);
        EXPECT_EQ(Random::Range(4, 4), 4) << "an empty range answers min and still takes its value";
        EXPECT_EQ(Random::Range(9, 2), 9) << "the script ran out: the min argument, as an empty range would give";
        // The call made after the script ran out is recorded too, hence five calls for four
        // scripted numbers.
        ASSERT_EQ(scripted.Calls().size(), 5u);
        EXPECT_EQ(scripted.Calls()[1].kind, TestSupport::ScriptedRandom::Kind::Int);
        EXPECT_EQ(scripted.Calls()[1].max, 8);
        EXPECT_EQ(scripted.Calls()[2].kind, TestSupport::ScriptedRandom::Kind::Float);
        EXPECT_EQ(scripted.Clamped(), 2) << "12 in [0, 8) and 5 in the empty range at 4";
        EXPECT_EQ(scripted.Unscripted(), 1);
    }
    EXPECT_EQ(Random::Source(), nullptr);
    EXPECT_EQ(Random::NextUInt(), expected[0]) << "the generator is back, where it was";
}

} // namespace
} // namespace Platform

/*
 * Pins down how the random helpers of QRNTools consume the shared Platform::Random generator, and
 * what its list and dictionary helpers return. Seeding the generator with InitState before a call
 * makes the outcome repeatable, while GlobalDrawsOf runs a callable and gives the number of draws
 * it took. The draw count is part of the contract: a helper that took one number more or less
 * would shift every later result of a seeded sequence. The collection tests at the end use no
 * randomness and look at null, empty and duplicate input.
 */
#include <gtest/gtest.h>

#include <set>

#include "FrameworkTestSupport.h"
#include "framework/QRNTools.h"

using FrameworkTests::GlobalDrawsOf;
using QRN::Common::QRNTools;

TEST(QRNToolsRandomTest, DrawCountsAndRanges) {
    struct Case {
        const char* name;
        // Answers that are not int are mapped to one by the lambda, so a single range check serves
        // the whole table.
        std::function<int()> draw; // one call, answering the value to range-check
        int draws;
        int lo, hi; // inclusive range of the answer
    };
    // Edge cases differ in cost as well as in answer. An empty list costs GetRandomIndex one draw
    // and gives 0, while GetRandomElement takes no draw for zero or one item. Weighted picks draw
    // once even when all weights are zero (index 0) or there are none (index -1).
    const Case cases[] = {
        {"RandomInt(3,3)", [] { return QRNTools::RandomInt(3, 3); }, 1, 3, 3},
        {"RandomInt(1,6)", [] { return QRNTools::RandomInt(1, 6); }, 1, 1, 6},
        {"RandomVariance(5,0)", [] { return QRNTools::RandomVariance(5, 0); }, 1, 5, 5},
        {"RandomVariance(5,2)", [] { return QRNTools::RandomVariance(5, 2); }, 1, 3, 7},
        {"RandomBool", [] { return QRNTools::RandomBool() ? 1 : 0; }, 1, 0, 1},
        {"RandomPercent*100", [] { return static_cast<int>(QRNTools::RandomPercent() * 100); }, 1, 0, 100},
        {"GetRandomIndex(null)", [] { return QRNTools::GetRandomIndex<int>(nullptr); }, 0, -1, -1},
        {"GetRandomIndex(empty)", [] { return QRNTools::GetRandomIndex(std::vector<int>{}); }, 1, 0, 0},
        {"GetRandomIndex(4)", [] { return QRNTools::GetRandomIndex(std::vector<int>{1, 2, 3, 4}); }, 1, 0, 3},
        {"GetRandomElement(empty)", [] { return QRNTools::GetRandomElement(std::vector<int>{}); }, 0, 0, 0},
        {"GetRandomElement(one)", [] { return QRNTools::GetRandomElement(std::vector<int>{9}); }, 0, 9, 9},
        {"GetRandomElement(three)", [] { return QRNTools::GetRandomElement(std::vector<int>{7, 8, 9}); }, 1, 7, 9},
        {"GetRandomElementAndRemove(one)",
         [] {
             std::vector<int> one{4};
             // The list has to be empty afterwards; otherwise -100 is returned, which lies outside
             // the 4 to 4 range and fails the check below.
             int v = QRNTools::GetRandomElementAndRemove(one);
             return one.empty() ? v : -100;
         },
         1, 4, 4},
        {"GetRandomWeightedIndex(1,0,2)", [] { return QRNTools::GetRandomWeightedIndex(std::vector<float>{1, 0, 2}); }, 1, 0, 2},
        {"GetRandomWeightedIndex(0,0,0)", [] { return QRNTools::GetRandomWeightedIndex(std::vector<float>{0, 0, 0}); }, 1, 0, 0},
        {"GetRandomWeightedIndex(empty)", [] { return QRNTools::GetRandomWeightedIndex(std::vector<float>{}); }, 1, -1, -1},
    };
    for (const auto& c : cases) {
        int value = 0;
        // The count is taken once from whatever state the generator is in, since it must not
        // depend on the seed.
        EXPECT_EQ(GlobalDrawsOf([&] { value = c.draw(); }), c.draws) << c.name;
        for (int seed = 1; seed <= 200; ++seed) {
            // Reseeding before the call ties a failure to one seed, which the message prints.
            Platform::Random::InitState(static_cast<uint32_t>(seed));
            int v = c.draw();
            ASSERT_GE(v, c.lo) << c.name << " seed " << seed;
            ASSERT_LE(v, c.hi) << c.name << " seed " << seed;
        }
    }
}

TEST(QRNToolsRandomTest, RangesReachBothEnds) {
    // Comparing whole sets proves two things at once: no value falls outside the range, and both
    // inclusive ends are reached. For a variance of 2 around 5 that means 3, 4, 5, 6 and 7.
    std::set<int> dice, variance;
    for (int seed = 1; seed <= 300; ++seed) {
        Platform::Random::InitState(static_cast<uint32_t>(seed));
        dice.insert(QRNTools::RandomInt(1, 6));
        // Uses the second draw after the seed, because the die above took the first.
        variance.insert(QRNTools::RandomVariance(5, 2));
    }
    EXPECT_EQ(dice, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(variance, (std::set<int>{3, 4, 5, 6, 7}));
}

TEST(QRNToolsRandomTest, WeightedPickNeverChoosesAZeroWeightAfterAPositiveOne) {
    std::set<int> seen;
    for (int seed = 1; seed <= 300; ++seed) {
        Platform::Random::InitState(static_cast<uint32_t>(seed));
        // Index 1 has weight 0 and must stay out of the set, while 0 and 2 must both turn up
        // within 300 seeds.
        seen.insert(QRNTools::GetRandomWeightedIndex(std::vector<float>{1, 0, 2}));
    }
    EXPECT_EQ(seen, (std::set<int>{0, 2}));
}

TEST(QRNToolsRandomTest, WeightedPickRefusesBadArgumentsWithoutADraw) {
    // Arguments have to be checked before the generator is touched, so a refused call leaves the
    // random sequence where it was.
    int draws = GlobalDrawsOf([] {
        EXPECT_THROW(QRNTools::GetRandomWeightedIndex(std::vector<float>{1, -1}), std::invalid_argument);
        EXPECT_THROW(QRNTools::GetRandomWeightedIndex(nullptr), std::invalid_argument);
    });
    EXPECT_EQ(draws, 0);
}

TEST(QRNToolsRandomTest, RandomizeDrawsOncePerItemOverTheWholeList) {
    for (size_t n : {size_t{0}, size_t{1}, size_t{5}}) {
        std::vector<int> items(n);
        // Filling with 0 to n-1 lets the sorted copy show that shuffling lost and doubled nothing:
        // position i must hold i again.
        for (size_t i = 0; i < n; ++i) items[i] = static_cast<int>(i);
        EXPECT_EQ(GlobalDrawsOf([&] { QRNTools::Randomize(items); }), static_cast<int>(n)) << n;
        std::vector<int> sorted = items;
        std::sort(sorted.begin(), sorted.end());
        for (size_t i = 0; i < n; ++i) EXPECT_EQ(sorted[i], static_cast<int>(i));
    }
    EXPECT_EQ(GlobalDrawsOf([] { QRNTools::Randomize<int>(nullptr); }), 0);
}

TEST(QRNToolsRandomTest, RandomizeSwapsWithTheDrawnPosition) {
    // Replays the draws: position i swaps with j = Range(0, Count) over the whole list.
    std::vector<int> items{10, 20, 30, 40};
    std::vector<int> expected = items;
    Platform::Random::InitState(77);
    for (size_t i = 0; i < expected.size(); ++i) {
        // The upper bound is the size itself, so this relies on Range leaving it out: four items
        // give j from 0 to 3.
        size_t j = static_cast<size_t>(Platform::Random::Range(0, static_cast<int>(expected.size())));
        std::swap(expected[i], expected[j]);
    }
    // Back to the same seed, so that Randomize sees the very numbers the loop above used. A draw
    // in between would break the comparison.
    Platform::Random::InitState(77);
    QRNTools::Randomize(items);
    EXPECT_EQ(items, expected);
}

TEST(QRNToolsCollectionsTest, CountsAndSearches) {
    int a = 1, b = 2;
    std::vector<int*> pointers{nullptr, &a, nullptr, &b};
    // For plain ints zero is a value, not a null, so all three count.
    EXPECT_EQ(QRNTools::CountNotNull(std::vector<int>{0, 0, 0}), 3);
    EXPECT_EQ(QRNTools::CountNotNull(pointers), 2);
    EXPECT_EQ(QRNTools::CountNotNull<int>(nullptr), 0);
    EXPECT_EQ(QRNTools::CountNotNullEmpty(std::vector<std::string>{"", "x", "", "y"}), 2);
    EXPECT_EQ(QRNTools::CountNotNullEmpty(nullptr), 0);
    EXPECT_EQ(QRNTools::FirstNotNull(pointers), &a);
    EXPECT_EQ(QRNTools::FirstNotNull(std::vector<int*>{nullptr, nullptr}), nullptr);
    // With duplicates the lowest index wins, here 1 and not 2.
    EXPECT_EQ(QRNTools::GetIndexOfElement(std::vector<std::string>{"a", "b", "b"}, std::string("b")), 1);
    EXPECT_EQ(QRNTools::GetIndexOfElement(std::vector<std::string>{"a"}, std::string("z")), -1);
}

TEST(QRNToolsCollectionsTest, UniqueAddsAndSafeRanges) {
    std::vector<int> us{1, 2};
    QRNTools::AddUniqueItem(us, 2);
    QRNTools::AddUniqueItem(us, 3);
    EXPECT_EQ(us, (std::vector<int>{1, 2, 3}));
    // Unlike AddUniqueItem, adding a range does not filter duplicates: both 3s are appended after
    // the one already there.
    QRNTools::AddRangeSafe(us, std::vector<int>{3, 3});
    EXPECT_EQ(us, (std::vector<int>{1, 2, 3, 3, 3}));
    // A null source leaves the five items alone. The template arguments are spelled out because
    // nullptr gives nothing to deduce them from.
    QRNTools::AddRangeSafe<int, std::vector<int>>(&us, nullptr);
    EXPECT_EQ(us.size(), 5u);

    std::map<std::string, int> dictionary{{"k", 1}};
    // An existing key keeps its value unless the last argument asks for overwriting, as the next
    // call does.
    QRNTools::AddUniqueItem(dictionary, std::string("k"), 2);
    EXPECT_EQ(dictionary["k"], 1);
    QRNTools::AddUniqueItem(dictionary, std::string("k"), 3, true);
    EXPECT_EQ(dictionary["k"], 3);
    QRNTools::AddUniqueItem(dictionary, std::string("n"), 4);
    EXPECT_EQ(dictionary["n"], 4);
}

/*
 * Checks the fixed-size array template, whose indices start at 1, and the random numbers: their
 * range, evenness, repeatability and speed. The generator is shared state behind free functions,
 * so the tests that draw from it call seed_random first and do not depend on the order in which
 * tests run. After a seed the whole sequence is fixed; reseed_random moves on to another stream,
 * which depends on the seed and the reseeds so far but not on the draws between them. The block
 * function philox4x32_10 is checked on its own against fixed vectors.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <climits>
#include <set>
#include <vector>

#include "core/array.h"
#include "core/random.h"

namespace orv {

TEST(Array, IsOneBasedAndKeepsDimensionsApart) {
    Array<int, 3, 4> a;
    a(1, 1) = 11;
    a(3, 4) = 34;
    a(2, 1) = 21;
    EXPECT_EQ(a(1, 1), 11);
    EXPECT_EQ(a(3, 4), 34);
    EXPECT_EQ(a(2, 1), 21);
    // This element was never written: it shows that a new array holds zeros and that the write to
    // (2, 1) did not land on the mirrored index.
    EXPECT_EQ(a(1, 2), 0);
    a.fill(7);
    EXPECT_EQ(a(2, 3), 7);
}

// Each index is checked against its own dimension. A check of the flat position alone would miss
// a(1, 5): counted row by row it is the fifth of twelve elements and still lies inside the
// storage.
TEST(ArrayDeathTest, IndexOutsideBoundsIsAFault) {
    Array<int, 3, 4> a;
    EXPECT_DEATH(a(0, 1), "outside 1..3");
    EXPECT_DEATH(a(4, 1), "outside 1..3");
    EXPECT_DEATH(a(1, 5), "outside 1..4");
    EXPECT_DEATH(a(1, 0), "outside 1..4");
}

TEST(Random, DrawsStayInRangeAndCoverIt) {
    seed_random(42);
    std::set<int> seen;
    // With 2000 draws the chance of missing one of six values is negligible, and the fixed seed
    // makes each run see the same draws.
    for (int i = 0; i < 2000; ++i) {
        int v = orv::rand(6);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(orv::rand(0), 0);
}

TEST(Random, SeedRepeatsAndReseedNeverReplays) {
    auto draw = [] {
        std::vector<int> v;
        for (int i = 0; i < 20; ++i) v.push_back(orv::rand(1000000));
        return v;
    };
    seed_random(7);
    auto first = draw();
    seed_random(7);
    EXPECT_EQ(draw(), first);

    seed_random(7);
    auto a = draw();
    reseed_random();
    auto b = draw();
    reseed_random();
    auto c = draw();
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, c);
    // A seeded run stays repeatable across reseeds.
    seed_random(7);
    // These draws are thrown away; they only repeat the path that led to b: seed 7, twenty draws,
    // one reseed.
    draw();
    reseed_random();
    EXPECT_EQ(draw(), b);
}

// Fixed vectors catch a wrong constant or round count, which could still give numbers that look
// random enough for the statistical tests below.
TEST(Random, BlockFunctionMatchesThePublishedKnownAnswers) {
    struct Case {
        std::array<std::uint32_t, 4> counter;
        std::uint32_t key0, key1;
        std::array<std::uint32_t, 4> expected;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, 0, 0, {0x6627e8d5, 0xe169c58d, 0xbc57ac4c, 0x9b00dbd8}},
        {{0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff}, 0xffffffff, 0xffffffff,
         {0x408f276d, 0x41c83b0e, 0xa20bc7c6, 0x6d5451fd}},
        {{0x243f6a88, 0x85a308d3, 0x13198a2e, 0x03707344}, 0xa4093822, 0x299f31d0,
         {0xd16cfe09, 0x94fdcceb, 0x5001e420, 0x24126ea1}},
    };
    for (const Case& c : cases) EXPECT_EQ(philox4x32_10(c.counter, c.key0, c.key1), c.expected);
}

TEST(Random, DrawsStayWithinOneToNAndGiveZeroBelowOne) {
    seed_random(3);
    for (int n : {0, -1, INT_MIN}) EXPECT_EQ(orv::rand(n), 0) << n;
    // INT_MAX is the widest bound an int can give, so the shift from a zero-based draw to 1..n
    // must not overflow there.
    for (int n : {1, 2, 7, 1000, INT_MAX}) {
        for (int i = 0; i < 2000; ++i) {
            const int v = orv::rand(n);
            ASSERT_GE(v, 1) << n;
            ASSERT_LE(v, n) << n;
        }
    }
    for (int i = 0; i < 100; ++i) ASSERT_EQ(orv::rand(1), 1);
}

TEST(Random, DrawsAreUniform) {
    seed_random(11);
    // Small range: chi-square over 6 values (5 degrees of freedom; 20.5 is the 0.1 % tail).
    constexpr int kDraws = 60000;
    // Seven counters let a drawn value index its own one; counter 0 stays unused.
    std::array<int, 7> count{};
    for (int i = 0; i < kDraws; ++i) ++count[static_cast<size_t>(orv::rand(6))];
    double chi2 = 0;
    for (int v = 1; v <= 6; ++v) {
        const double diff = count[static_cast<size_t>(v)] - kDraws / 6.0;
        // Each value is expected 10000 times, so a count of 10100 adds 100 * 100 / 10000 = 1 to
        // the sum.
        chi2 += diff * diff / (kDraws / 6.0);
    }
    EXPECT_LT(chi2, 20.5);

    // Large range: taking a 32-bit word modulo n = 3 * 2^29 would put half the draws in the lowest
    // third; an unbiased draw puts a third there.
    constexpr int kLarge = 3 << 29;
    int low = 0;
    for (int i = 0; i < 30000; ++i) low += orv::rand(kLarge) <= kLarge / 3;
    // For 30000 draws the standard deviation of this share is about 0.0027, so the tolerance is
    // more than five times that.
    EXPECT_NEAR(low / 30000.0, 1.0 / 3.0, 0.015);
}

TEST(Random, NoReseedStartsWhereAnEarlierDrawWent) {
    // Every run of four draws seen so far; a reseeded stream must not begin with any of them,
    // neither after a long stream nor after many short ones.
    seed_random(5);
    std::vector<int> drawn;
    std::set<std::array<int, 4>> windows;
    auto draw = [&](int n) {
        for (int i = 0; i < n; ++i) {
            drawn.push_back(orv::rand(INT_MAX));
            if (drawn.size() >= 4) windows.insert({drawn[drawn.size() - 4], drawn[drawn.size() - 3],
                                                   drawn[drawn.size() - 2], drawn[drawn.size() - 1]});
        }
    };
    draw(4096);
    for (int reseed = 0; reseed < 3000; ++reseed) {
        reseed_random();
        std::array<int, 4> start{};
        for (int& v : start) v = orv::rand(INT_MAX);
        // The look-up must come before the insert below, or every start would find itself.
        ASSERT_EQ(windows.count(start), 0u) << "reseed " << reseed;
        drawn.insert(drawn.end(), start.begin(), start.end());
        windows.insert(start);
        // Between 0 and 6 further draws make the streams end at different lengths, from 4 to 10
        // numbers.
        draw(reseed % 7);
    }
}

TEST(Random, AReseedsStreamDoesNotDependOnWhatWasDrawnBeforeIt) {
    // The 7-day passes rely on this to skip searches in attempts whose outcome is known.
    auto after_reseeds = [](int drawn_between) {
        seed_random(9);
        for (int i = 0; i < 3; ++i) {
            // The count grows with each round, so drawn_between = 3 puts 3, 6 and 9 draws before
            // the three reseeds.
            for (int k = 0; k < drawn_between * (i + 1); ++k) orv::rand(100);
            reseed_random();
        }
        std::vector<int> v;
        for (int i = 0; i < 8; ++i) v.push_back(orv::rand(1000000));
        return v;
    };
    const auto none = after_reseeds(0);
    for (int drawn : {1, 3, 4, 1000}) EXPECT_EQ(after_reseeds(drawn), none) << drawn;
}

TEST(Random, AReseedCostsWellUnderAMicrosecond) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' checks make every call slow: this build times nothing";
#endif
    seed_random(1);
    constexpr int kReseeds = 200000;
    int sink = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kReseeds; ++i) {
        reseed_random();
        // Summing the draws keeps the compiler from dropping them; the sum is at most 1400000 and
        // fits an int.
        sink += orv::rand(7);
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_GT(sink, 0);
    EXPECT_LT(us / kReseeds, 1.0) << "a reseed and a draw took " << us / kReseeds << " us";
}

}  // namespace orv

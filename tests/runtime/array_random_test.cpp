#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "runtime/array.h"
#include "runtime/random.h"

namespace orv {

TEST(Array, IsOneBasedAndKeepsDimensionsApart) {
    Array<int, 3, 4> a;
    a(1, 1) = 11;
    a(3, 4) = 34;
    a(2, 1) = 21;
    EXPECT_EQ(a(1, 1), 11);
    EXPECT_EQ(a(3, 4), 34);
    EXPECT_EQ(a(2, 1), 21);
    EXPECT_EQ(a(1, 2), 0);
    a.fill(7);
    EXPECT_EQ(a(2, 3), 7);
}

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
    draw();
    reseed_random();
    EXPECT_EQ(draw(), b);
}

}  // namespace orv

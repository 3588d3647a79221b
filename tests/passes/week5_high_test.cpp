// The placement passes of 5-day sets for records of 7 or more lessons a week.
#include <algorithm>
#include <utility>

#include "passes/run_fixture.h"
#include "scheduling/passes/week5_high.h"

namespace orv::test {
namespace {

// Adds nothing to RunFixture. It gives these tests a suite name of their own, while per_day, ready
// and expect_rules_hold come from the base.
class Week5HighPass : public RunFixture {};

// Counts the days that hold exactly n lessons, so a test can check the shape of a week without
// knowing which days were drawn.
int count_of(const std::vector<int>& v, int n) { return static_cast<int>(std::count(v.begin(), v.end(), n)); }

// Two lessons on each of five days make ten, and the rest go one to a day as thirds. With 13
// lessons, three days end with three and two stay at two: 3 * 3 + 2 * 2 = 13.
TEST_F(Week5HighPass, MoreThanTenLessonsTwoADayThenUpToThree) {
    struct Case {
        int lessons;
        int placed;
        int days_with_three;
    };
    // 16 lessons: every day reaches three and the sixteenth has nowhere to go.
    for (const Case& c : {Case{11, 11, 1}, Case{13, 13, 3}, Case{16, 15, 5}}) {
        for (int seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(c.lessons);
            seed_random(seed);
            SchoolBuilder b(5, 8);
            b.classes(1).teachers(2).subjects({"语文", "数学"});
            // The second record has exactly 10 lessons, the highest count this pass must leave
            // alone, so it guards the lower limit of "more than ten".
            b.lesson(1, 1, c.lessons, 1).lesson(1, 2, 10, 2);
            ready();
            cb_5other();
            const std::vector<int> days = per_day(1, 1);
            EXPECT_EQ(ws().class_use(1, 1), c.placed);
            EXPECT_EQ(count_of(days, 3), c.days_with_three);
            // Together with the count of threes this accounts for all five days, so no day may end
            // with fewer than two lessons or more than three.
            EXPECT_EQ(count_of(days, 2), 5 - c.days_with_three);
            EXPECT_TRUE(ws().th_data(1).has_sort);
            EXPECT_FALSE(ws().th_data(2).has_sort);
            expect_rules_hold();
        }
    }
}

TEST_F(Week5HighPass, MoreThanTenLessonsADayWithAFixedLessonGetsItsSecondInTheSecondSweep) {
    for (int seed = 1; seed <= 5; ++seed) {
        seed_random(seed);
        SchoolBuilder b(5, 8);
        b.classes(1).teachers(1).subjects({"语文"}).lesson(1, 1, 11, 1).fixed(1, 2, 4, 1);
        ready();
        cb_5other();
        EXPECT_EQ(ws().class_use(1, 1), 11);
        // With 11 lessons in total and two or three on every day, the only possible split is four
        // days of two and one of three. The day with the fixed lesson therefore has to catch up to
        // at least two.
        for (int n : per_day(1, 1)) {
            EXPECT_GE(n, 2);
            EXPECT_LE(n, 3);
        }
        expect_rules_hold();
    }
}

TEST_F(Week5HighPass, TenLessonsTwoADayAroundWhatIsAlreadyThere) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> fixed;  // (day, period)
        int closed;                              // a day without room, 0 for none
        std::vector<int> expected;
    };
    // The expected weeks follow from the weekly count. With three fixed on day 3, seven lessons
    // are missing; days 1, 2 and 4 take two each, which leaves one for day 5. With day 3 closed,
    // four days of two make eight and the last two lessons stay unplaced.
    const Case cases[] = {
        {"nothing placed before", {}, 0, {2, 2, 2, 2, 2}},
        {"one fixed on day 1", {{1, 3}}, 0, {2, 2, 2, 2, 2}},
        {"two fixed on day 2", {{2, 1}, {2, 2}}, 0, {2, 2, 2, 2, 2}},
        {"three fixed on day 3: day 5 ends with one", {{3, 1}, {3, 2}, {3, 3}}, 0, {2, 2, 3, 2, 1}},
        {"day 3 without room: no day takes a third", {}, 3, {2, 2, 0, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seed_random(11);
        SchoolBuilder b(5, 8);
        b.classes(1).teachers(1).subjects({"数学", "语文"});
        // Records 2 and 3, with 9 and 11 lessons, sit on either side of the count the pass takes,
        // and both must remain untaken.
        b.lesson(1, 1, 10, 1, kOwnRoom, 5).lesson(1, 2, 9, 1).lesson(1, 2, 11, 1);
        for (auto [d, p] : c.fixed) b.fixed(1, d, p, 1);
        if (c.closed) close_day(b, 1, c.closed);
        ready();
        cb_week510();
        EXPECT_EQ(per_day(1, 1), c.expected);
        EXPECT_TRUE(ws().th_data(1).has_sort);
        EXPECT_FALSE(ws().th_data(2).has_sort);
        EXPECT_FALSE(ws().th_data(3).has_sort);
        expect_rules_hold();
    }
}

// Day 3 fails in both sweeps while it keeps free cells (the teacher is away there in the sweeps'
// periods); the two lessons still missing qualify only for day 3, whose slot search still fails.
TEST_F(Week5HighPass, TenLessonsLeftoverNeverGivesADayAThird) {
    for (int seed = 1; seed <= 5; ++seed) {
        seed_random(seed);
        SchoolBuilder b(5, 4);
        b.classes(1).teachers(1).subjects({"数学", "班会"}).lesson(1, 1, 10, 1, kOwnRoom, 5);
        // Only the teacher is blocked here, not the class's cells as close_day would do, so day 3
        // still looks open to a check for free cells.
        for (int p = 1; p <= 4; ++p) b.teacher_unavailable(1, 3, p);
        ready();
        cb_week510();
        // Each of the other days has four periods and only two of them used, so a third lesson
        // would fit. Its absence comes from the limit of two a day, not from lack of room.
        EXPECT_EQ(per_day(1, 1), (std::vector<int>{2, 2, 0, 2, 2}));
        EXPECT_EQ(ws().class_use(1, 1), 8);
        expect_rules_hold();
    }
}

TEST_F(Week5HighPass, SevenToNineLessonsOneADayThenAtMostTwo) {
    struct Case {
        void (*pass)();
        int lessons;
    };
    for (const Case& c : {Case{cb_week59, 9}, Case{cb_week58, 8}, Case{cb_week57, 7}}) {
        for (int seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(c.lessons);
            seed_random(seed);
            SchoolBuilder b(5, 8);
            b.classes(1).teachers(2).subjects({"语文", "数学"});
            b.lesson(1, 1, c.lessons, 1);
            // Adds one record for each other count from 6 to 10, so that a pass taking a
            // neighbouring count as well is caught by the has_sort loop below.
            for (int other : {6, 7, 8, 9, 10}) {
                if (other != c.lessons) b.lesson(1, 2, other, 2);
            }
            ready();
            c.pass();
            const std::vector<int> days = per_day(1, 1);
            EXPECT_EQ(ws().class_use(1, 1), c.lessons);
            // One lesson on each of five days leaves lessons - 5 to be second lessons, and 10 -
            // lessons days stay at one. For 9 lessons that is four days of two and one of one.
            EXPECT_EQ(count_of(days, 2), c.lessons - 5);
            EXPECT_EQ(count_of(days, 1), 10 - c.lessons);
            EXPECT_TRUE(ws().th_data(1).has_sort);
            for (int i = 2; i <= ws().total_th_subject; ++i) EXPECT_FALSE(ws().th_data(i).has_sort);
            expect_rules_hold();
        }
    }
}

TEST_F(Week5HighPass, SevenToNineLessonsAroundFixedLessonsAndClosedDays) {
    struct Case {
        const char* what;
        void (*pass)();
        std::vector<std::pair<int, int>> fixed;  // (day, period)
        int closed;
        std::vector<int> expected;  // lessons per day, or empty to check only the total and the cap
        int total;
    };
    // Only the closed-day case has a settled week: eight lessons on four days with at most two
    // each must be two on every open day. In the others the days that get a second lesson may vary
    // with the seed, so expected stays empty.
    const Case cases[] = {
        {"two fixed on day 2 never become three", cb_week59, {{2, 1}, {2, 2}}, 0, {}, 9},
        {"day 4 without room", cb_week58, {}, 4, {2, 2, 2, 0, 2}, 8},
        {"one fixed on day 3", cb_week57, {{3, 5}}, 0, {}, 7},
    };
    for (const Case& c : cases) {
        for (int seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(c.what);
            seed_random(seed);
            SchoolBuilder b(5, 8);
            // The total serves both as the record's weekly count and as the number expected at the
            // end, so every case requires the full count to be reached, fixed lessons included.
            b.classes(1).teachers(1).subjects({"物理"}).lesson(1, 1, c.total, 1);
            for (auto [d, p] : c.fixed) b.fixed(1, d, p, 1);
            if (c.closed) close_day(b, 1, c.closed);
            // The fixed lessons and the closed day have to be in place before ready(), because
            // expect_rules_hold judges the result against the state before the pass.
            ready();
            c.pass();
            EXPECT_EQ(ws().class_use(1, 1), c.total);
            for (int n : per_day(1, 1)) EXPECT_LE(n, 2);
            if (!c.expected.empty()) {
                EXPECT_EQ(per_day(1, 1), c.expected);
            }
            expect_rules_hold();
        }
    }
}

TEST_F(Week5HighPass, AClassWithoutFreeCellsEndsThePassWithNothingPlaced) {
    for (void (*pass)() : {cb_5other, cb_week510, cb_week59, cb_week58, cb_week57}) {
        seed_random(1);
        SchoolBuilder b(5, 2);
        b.classes(1).teachers(1).subjects({"物理"});
        // One record for each count from 7 to 11 gives each of the five passes a record it takes,
        // so none of them ends merely for want of work.
        for (int n : {7, 8, 9, 10, 11}) b.lesson(1, 1, n, 1);
        for (int d = 1; d <= 5; ++d) close_day(b, 1, d);
        ready();
        pass();
        // All five records share this class and subject, so a single zero covers them all.
        // Reaching this line also shows that the pass ended although no day could take a lesson.
        EXPECT_EQ(ws().class_use(1, 1), 0);
        expect_rules_hold();
    }
}

}  // namespace
}  // namespace orv::test

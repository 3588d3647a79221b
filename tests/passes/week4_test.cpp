// The placement passes of 4-day sets and the double lessons of consecutive mode.
#include <algorithm>
#include <set>
#include <utility>

#include "passes/run_fixture.h"
#include "scheduling/passes/frame.h"
#include "scheduling/passes/week4.h"

namespace orv::test {
namespace {

class Week4Pass : public RunFixture {};

TEST_F(Week4Pass, OneLessonRecordsGetTheirLessonOthersStayUntaken) {
    for (int seed = 1; seed <= 10; ++seed) {
        seed_random(seed);
        SchoolBuilder b(4, 6);
        b.classes(2).teachers(2).subjects({"语文", "数学"});
        b.lesson(1, 1, 1, 1).lesson(1, 2, 2, 2).lesson(2, 1, 1, 1);
        ready();
        cb_week41();
        EXPECT_EQ(ws().class_use(1, 1), 1);
        EXPECT_EQ(ws().class_use(2, 1), 1);
        EXPECT_EQ(ws().class_use(1, 2), 0);
        EXPECT_TRUE(ws().th_data(1).has_sort);
        EXPECT_FALSE(ws().th_data(2).has_sort);
        EXPECT_TRUE(ws().th_data(3).has_sort);
        expect_rules_hold();
    }
}

TEST_F(Week4Pass, OneLessonAlreadyFixedGetsNoSecond) {
    seed_random(3);
    SchoolBuilder b(4, 6);
    b.classes(1).teachers(1).subjects({"音乐"}).lesson(1, 1, 1, 1).fixed(1, 2, 3, 1);
    ready();
    cb_week41();
    EXPECT_TRUE(ws().th_data(1).has_sort);
    EXPECT_EQ(ws().class_use(1, 1), 1);
    EXPECT_EQ(per_day(1, 1), (std::vector<int>{0, 1, 0, 0}));
}

TEST_F(Week4Pass, OneLessonOnlyOnADayWithAFreeCell) {
    for (int seed = 1; seed <= 10; ++seed) {
        seed_random(seed);
        SchoolBuilder b(4, 5);
        b.classes(1).teachers(1).subjects({"美术"}).lesson(1, 1, 1, 1);
        for (int d : {1, 2, 4}) close_day(b, 1, d);
        ready();
        cb_week41();
        EXPECT_EQ(days_with(1, 1), (std::vector<int>{3}));
        expect_rules_hold();
    }
}

// Without any cell for the lesson the pass still ends: the lesson is left unplaced, the record taken.
TEST_F(Week4Pass, OneLessonWithoutAnyPlaceIsLeftUnplaced) {
    struct Case {
        const char* what;
        void (*block)(SchoolBuilder&);
    };
    const Case cases[] = {
        {"no free cell in the week",
         [](SchoolBuilder& b) { for (int d = 1; d <= 4; ++d) for (int p = 1; p <= 3; ++p) b.no_lesson(1, d, p); }},
        {"teacher never available",
         [](SchoolBuilder& b) { for (int d = 1; d <= 4; ++d) for (int p = 1; p <= 3; ++p) b.teacher_unavailable(1, d, p); }},
        {"subject forbidden in every period",
         [](SchoolBuilder& b) { for (int p = 1; p <= 3; ++p) b.forbid(1, p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seed_random(5);
        SchoolBuilder b(4, 3);
        b.classes(1).teachers(1).subjects({"体育"}).lesson(1, 1, 1, 1);
        c.block(b);
        ready();
        cb_week41();
        EXPECT_TRUE(ws().th_data(1).has_sort);
        EXPECT_EQ(ws().class_use(1, 1), 0);
        expect_rules_hold();
    }
}

TEST_F(Week4Pass, TwoLessonsGoOntoDaysThatAreNotNeighbours) {
    std::set<std::vector<int>> seen;
    for (int seed = 1; seed <= 30; ++seed) {
        seed_random(seed);
        SchoolBuilder b(4, 6);
        b.classes(1).teachers(2).subjects({"物理", "化学"});
        b.lesson(1, 1, 2, 1).lesson(1, 2, 1, 2).lesson(1, 2, 3, 2);
        ready();
        cb_week42();
        EXPECT_EQ(ws().class_use(1, 1), 2);
        const std::vector<int> days = days_with(1, 1);
        EXPECT_TRUE(days == std::vector<int>({1, 3}) || days == std::vector<int>({2, 4}) ||
                    days == std::vector<int>({1, 4}))
            << days.size();
        seen.insert(days);
        EXPECT_FALSE(ws().th_data(2).has_sort);
        EXPECT_FALSE(ws().th_data(3).has_sort);
        expect_rules_hold();
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(Week4Pass, TwoLessonsFollowTheOnlyPairThatFits) {
    struct Case {
        std::vector<int> closed;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{1}, {2, 4}},     // only the pair 2-4 avoids day 1
        {{1, 4}, {}},      // days 2 and 3 are neighbours: nothing is placed
    };
    for (const Case& c : cases) {
        for (int seed = 1; seed <= 5; ++seed) {
            seed_random(seed);
            SchoolBuilder b(4, 5);
            b.classes(1).teachers(1).subjects({"历史"}).lesson(1, 1, 2, 1);
            for (int d : c.closed) close_day(b, 1, d);
            ready();
            cb_week42();
            EXPECT_TRUE(ws().th_data(1).has_sort);
            EXPECT_EQ(days_with(1, 1), c.expected);
            expect_rules_hold();
        }
    }
}

// A class that already has some lessons of the subject gets the rest one by one on days without it.
TEST_F(Week4Pass, TwoOrThreeLessonsAfterAFixedOneGoOntoOtherDays) {
    struct Case {
        void (*pass)();
        int lessons;
    };
    for (const Case& c : {Case{cb_week42, 2}, Case{cb_week43, 3}}) {
        for (int seed = 1; seed <= 10; ++seed) {
            seed_random(seed);
            SchoolBuilder b(4, 6);
            b.classes(1).teachers(1).subjects({"地理"}).lesson(1, 1, c.lessons, 1).fixed(1, 3, 2, 1);
            ready();
            c.pass();
            EXPECT_EQ(ws().class_use(1, 1), c.lessons);
            EXPECT_EQ(ws().class_days_used(1, 1, 3), 1);
            for (int n : per_day(1, 1)) EXPECT_LE(n, 1);
            expect_rules_hold();
        }
    }
}

TEST_F(Week4Pass, ThreeLessonsOnThreeDifferentDays) {
    for (int seed = 1; seed <= 10; ++seed) {
        seed_random(seed);
        SchoolBuilder b(4, 6);
        b.classes(1).teachers(1).subjects({"英语", "政治"});
        b.lesson(1, 1, 3, 1).lesson(1, 2, 4, 1);
        ready();
        cb_week43();
        EXPECT_EQ(ws().class_use(1, 1), 3);
        EXPECT_EQ(days_with(1, 1).size(), 3u);
        EXPECT_FALSE(ws().th_data(2).has_sort);
        expect_rules_hold();
    }
}

// With two days closed no try finds three days; the last try's days that had a plan get a lesson.
TEST_F(Week4Pass, ThreeLessonsAroundClosedDays) {
    struct Case {
        std::vector<int> closed;
        std::vector<int> open;  // the only days that may get a lesson
        int least, most;        // lessons placed
    };
    const Case cases[] = {
        {{2}, {1, 3, 4}, 3, 3},
        {{1, 2}, {3, 4}, 1, 2},
    };
    for (const Case& c : cases) {
        for (int seed = 1; seed <= 5; ++seed) {
            seed_random(seed);
            SchoolBuilder b(4, 4);
            b.classes(1).teachers(1).subjects({"生物"}).lesson(1, 1, 3, 1);
            for (int d : c.closed) close_day(b, 1, d);
            ready();
            cb_week43();
            EXPECT_GE(ws().class_use(1, 1), c.least);
            EXPECT_LE(ws().class_use(1, 1), c.most);
            for (int d : days_with(1, 1)) EXPECT_NE(std::find(c.open.begin(), c.open.end(), d), c.open.end()) << d;
            expect_rules_hold();
        }
    }
}

TEST_F(Week4Pass, FourLessonsOneADayAroundWhatIsAlreadyThere) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> fixed;  // (day, period)
        std::vector<int> closed;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"nothing placed before", {}, {}, {1, 1, 1, 1}},
        {"one fixed on day 2", {{2, 1}}, {}, {1, 1, 1, 1}},
        {"two fixed on day 1: the limit stops day 4", {{1, 1}, {1, 2}}, {}, {2, 1, 1, 0}},
        {"day 3 without room: no other day is tried", {}, {3}, {1, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seed_random(9);
        SchoolBuilder b(4, 6);
        b.classes(1).teachers(1).subjects({"数学", "语文"}).lesson(1, 1, 4, 1).lesson(1, 2, 3, 1).lesson(1, 2, 5, 1);
        for (auto [d, p] : c.fixed) b.fixed(1, d, p, 1);
        for (int d : c.closed) close_day(b, 1, d);
        ready();
        cb_week44();
        EXPECT_EQ(per_day(1, 1), c.expected);
        EXPECT_FALSE(ws().th_data(2).has_sort);
        EXPECT_FALSE(ws().th_data(3).has_sort);
        expect_rules_hold();
    }
}

TEST_F(Week4Pass, FiveOrMoreLessonsGetOneADayAndOneDoubleLesson) {
    for (int lessons : {5, 7}) {
        for (int seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(lessons);
            seed_random(seed);
            SchoolBuilder b(4, 8);
            b.classes(1).teachers(2).subjects({"语文", "数学"});
            b.lesson(1, 1, lessons, 1).lesson(1, 2, 4, 2);
            ready();
            cb_week45();
            EXPECT_EQ(ws().class_use(1, 1), 5);  // never more than five from this pass
            for (int n : per_day(1, 1)) EXPECT_GE(n, 1);
            EXPECT_EQ(ws().class_double_used(1, 1), 1);
            EXPECT_FALSE(ws().th_data(2).has_sort);
            expect_rules_hold();
        }
    }
}

TEST_F(Week4Pass, FiveOrMoreLessonsNoExtraLessonOnceADoubleExists) {
    seed_random(4);
    SchoolBuilder b(4, 8);
    b.classes(1).teachers(1).subjects({"语文"}).lesson(1, 1, 6, 1).fixed(1, 1, 1, 1).fixed(1, 1, 2, 1);
    ready();
    cb_week45();
    EXPECT_EQ(per_day(1, 1), (std::vector<int>{2, 1, 1, 1}));
}

TEST_F(Week4Pass, FiveLessonsWithADayClosedPutTheExtraOnAnOpenDay) {
    for (int seed = 1; seed <= 5; ++seed) {
        seed_random(seed);
        SchoolBuilder b(4, 6);
        b.classes(1).teachers(1).subjects({"语文"}).lesson(1, 1, 5, 1);
        close_day(b, 1, 2);
        ready();
        cb_week45();
        EXPECT_EQ(ws().class_use(1, 1), 4);
        EXPECT_EQ(ws().class_days_used(1, 1, 2), 0);
        EXPECT_EQ(ws().class_double_used(1, 1), 1);
        expect_rules_hold();
    }
}

// The extra-lesson tries are counted over the whole pass. A record whose extra lesson fits on no
// day must give up once every day has been searched, so that it leaves the tries to the records
// after it: here class 2's extra lesson fits on day 2 only and must land there in any order.
TEST_F(Week4Pass, FiveLessonsAnExtraLessonThatFitsNowhereLeavesTheTriesToOthers) {
    for (int seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        seed_random(seed);
        SchoolBuilder b(4, 3);
        b.classes(2).teachers(2).subjects({"语文"});
        b.lesson(1, 1, 5, 1).lesson(2, 1, 5, 2);
        // Both teachers teach in period 1 only, except teacher 2 on day 2.
        for (int d = 1; d <= 4; ++d)
            for (int p = 2; p <= 3; ++p) {
                b.teacher_unavailable(1, d, p);
                if (d != 2) b.teacher_unavailable(2, d, p);
            }
        ready();
        cb_week45();
        EXPECT_EQ(per_day(1, 1), (std::vector<int>{1, 1, 1, 1}));
        EXPECT_EQ(per_day(2, 1), (std::vector<int>{1, 2, 1, 1}));
        expect_rules_hold();
    }
}

// The try loop searches a day at most once: it ends when every day with a free cell has been
// searched, long before its budget, and finds the one day that takes the lesson.
TEST_F(Week4Pass, TryLoopSearchesEachDayAtMostOnce) {
    struct Case {
        const char* what;
        int open_day;  // the day the teacher is available on; 0 for none
        bool placed;
    };
    const Case cases[] = {{"no day takes the lesson", 0, false}, {"only day 3 takes it", 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seed_random(6);
        SchoolBuilder b(4, 3);
        b.classes(1).teachers(1).subjects({"体育"}).lesson(1, 1, 1, 1);
        for (int d = 1; d <= 4; ++d)
            if (d != c.open_day)
                for (int p = 1; p <= 3; ++p) b.teacher_unavailable(1, d, p);
        ready();
        const th_data_rec& rec = ws().th_data(1);
        const PassRecord r{1, rec.th_no, rec.subject_no, rec.class_count, rec.week_count, rec.classroom_no};
        int tries = 0;
        EXPECT_EQ(try_loop(r, tries, 10000), c.placed);
        EXPECT_LE(tries, 4);
        EXPECT_EQ(days_with(1, 1), c.placed ? std::vector<int>{3} : std::vector<int>{});
        expect_rules_hold();
    }
}

class DoubleLessons : public RunFixture {
protected:
    // Periods of the class's lessons of the subject on the day.
    static std::vector<int> periods_on(int cls, int subject_no, int day) {
        std::vector<int> out;
        for (int p = 1; p <= kMaxPeriods; ++p)
            if (ws().class_(day, p, cls) == ws().subject(subject_no) + QLatin1Char('1')) out.push_back(p);
        return out;
    }
};

TEST_F(DoubleLessons, PlacedInNeighbouringPeriodsOnDifferentDaysAndEveryRecordMarked) {
    for (int periods : {2, 6}) {
        for (int seed = 1; seed <= 10; ++seed) {
            seed_random(seed);
            SchoolBuilder b(5, periods);
            b.classes(1).teachers(2).subjects({"语文", "数学"});
            b.lesson(1, 1, 7, 1).lesson(1, 2, 3, 2);
            ready();
            place_double_lessons();
            EXPECT_TRUE(ws().th_data(1).has_sort);
            EXPECT_TRUE(ws().th_data(2).has_sort);
            EXPECT_EQ(ws().class_use(1, 2), 0);
            EXPECT_EQ(ws().class_use(1, 1), 4);
            EXPECT_EQ(ws().class_double_used(1, 1), 2);
            int days = 0;
            for (int d = 1; d <= 5; ++d) {
                const std::vector<int> ps = periods_on(1, 1, d);
                if (ps.empty()) continue;
                ++days;
                ASSERT_EQ(ps.size(), 2u);
                EXPECT_EQ(ps[1], ps[0] + 1);
                EXPECT_LE(ps[1], periods);  // the last period pairs with the one before it
            }
            EXPECT_EQ(days, 2);
            expect_rules_hold();
        }
    }
}

// Lessons fixed in advance count: double lessons never take a class past its planned lessons.
TEST_F(DoubleLessons, NeverMoreLessonsThanPlanned) {
    for (int seed = 1; seed <= 10; ++seed) {
        seed_random(seed);
        SchoolBuilder b(5, 6);
        b.classes(1).teachers(1).subjects({"语文"}).lesson(1, 1, 7, 1);
        b.fixed(1, 1, 1, 1).fixed(1, 1, 2, 1).fixed(1, 2, 1, 1).fixed(1, 2, 2, 1);
        ready();
        place_double_lessons();
        EXPECT_EQ(ws().class_use(1, 1), 6);
        expect_rules_hold();
    }
}

// Every pair of neighbouring periods contains an even period; blocking the even periods one way
// or another leaves no place for a double lesson.
TEST_F(DoubleLessons, APairIsRefusedWhenEitherPeriodIsBlocked) {
    struct Case {
        const char* what;
        void (*block)(SchoolBuilder&, int day, int period);
    };
    const Case cases[] = {
        {"teacher busy", [](SchoolBuilder& b, int d, int p) { b.placed(2, d, p, 2); }},
        {"teacher unavailable", [](SchoolBuilder& b, int d, int p) { b.teacher_unavailable(1, d, p); }},
        {"room unavailable", [](SchoolBuilder& b, int d, int p) { b.room_unavailable(1, d, p); }},
        {"room full", [](SchoolBuilder& b, int d, int p) { b.placed(2, d, p, 3); }},
        {"subject forbidden", [](SchoolBuilder& b, int d, int p) { b.forbid(1, p); }},
        {"class has no lesson there", [](SchoolBuilder& b, int d, int p) { b.no_lesson(1, d, p); }},
        {"class busy", [](SchoolBuilder& b, int d, int p) { b.placed(1, d, p, 4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seed_random(2);
        SchoolBuilder b(4, 4);
        // Class 1 wants two double lessons of subject 1 (teacher 1, room 1). The other lessons only
        // serve to occupy the teacher, the room or the class.
        b.classes(2).teachers(2).rooms({1}).subjects({"实验", "数学", "实验二", "语文"});
        b.lesson(1, 1, 6, 1, 1).lesson(2, 2, 8, 1).lesson(2, 3, 8, 2, 1).lesson(1, 4, 8, 2);
        for (int d = 1; d <= 4; ++d)
            for (int p : {2, 4}) c.block(b, d, p);
        ready();
        place_double_lessons();
        EXPECT_EQ(ws().class_double_used(1, 1), 0);
        EXPECT_EQ(ws().class_use(1, 1), 0);
        for (int i = 1; i <= ws().total_th_subject; ++i) EXPECT_TRUE(ws().th_data(i).has_sort);
        expect_rules_hold();
    }
}

TEST_F(DoubleLessons, NoneWithOnePeriodADay) {
    seed_random(1);
    SchoolBuilder b(3, 1);
    b.classes(1).teachers(1).subjects({"语文"}).lesson(1, 1, 4, 1);
    ready();
    place_double_lessons();
    EXPECT_EQ(ws().class_use(1, 1), 0);
    EXPECT_TRUE(ws().th_data(1).has_sort);
}

}  // namespace
}  // namespace orv::test

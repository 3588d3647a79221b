// The earlier placement passes: the single-lesson pass with moves (where the lesson lands, the one-
// and two-step moves, days of 10 periods), the single-lesson pass through the slot search, the
// two-lesson pass and the six-lesson pass of four-day weeks: which records each takes, how it
// spreads lessons over the days, and what it leaves alone. Every case ends with the hard-rule
// checker finding nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "passes/run_fixture.h"
#include "scheduling/passes/passes.h"
#include "scheduling/passes/run.h"
#include "support/random_school.h"
#include "support/working_state.h"

namespace orv::test {
namespace {

const QStringList kNames = {"语文", "数学", "英语", "物理", "化学"};
enum { kYu = 1, kShu, kYing, kWu, kHua };

class Earlier : public RunFixture {
protected:
    // The periods of day `d` of class `c` that hold `text`.
    static std::vector<int> periods_holding(int c, int d, const QString& text) {
        std::vector<int> out;
        for (int p = 1; p <= ws().class_count; ++p)
            if (ws().class_(d, p, c) == text) out.push_back(p);
        return out;
    }
};

// ---- Single lessons with moves (" 2_1") ----

// One day of 6 periods; class 1 needs one 语文 (teacher 1); class 2 exists for room and teacher cases.
SchoolBuilder single_day_school(int periods = 6) {
    SchoolBuilder b(1, periods);
    b.classes(2).teachers(5).subjects(kNames).rooms({1});
    b.lesson(1, kYu, 1, 1);
    return b;
}

TEST_F(Earlier, SingleLessonGoesToTheLowestFreePreferredPeriodElseTheLowestAllowedOne) {
    struct Case {
        const char* name;
        std::function<void(SchoolBuilder&)> setup;
        int period;
    };
    const Case cases[] = {
        {"preferred periods 3 and 5", [](SchoolBuilder& b) { b.prefer(kYu, 3).prefer(kYu, 5); }, 3},
        {"the teacher teaches class 2 in period 3",
         [](SchoolBuilder& b) { b.prefer(kYu, 3).prefer(kYu, 5).lesson(2, kYu, 1, 1).placed(2, 1, 3, kYu); }, 5},
        {"the teacher is unavailable in period 3",
         [](SchoolBuilder& b) { b.prefer(kYu, 3).prefer(kYu, 5).teacher_unavailable(1, 1, 3); }, 5},
        {"the special room is full in period 3",
         [](SchoolBuilder& b) {
             b.prefer(kYu, 3).prefer(kYu, 5).lesson(2, kYu, 1, 2, 1).placed(2, 1, 3, kYu);
             set_room(1, kYu, 1);
         },
         5},
        {"no preferred period: the lowest allowed", [](SchoolBuilder&) {}, 1},
        {"period 1 forbidden", [](SchoolBuilder& b) { b.forbid(kYu, 1); }, 2},
        {"the preferred period holds a lesson", [](SchoolBuilder& b) { b.prefer(kYu, 4).lesson(1, kShu, 1, 2).placed(1, 1, 4, kShu); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SchoolBuilder b = single_day_school();
        c.setup(b);
        ready();
        fire("cb_week21");
        EXPECT_EQ(periods_holding(1, 1, "语文1"), std::vector<int>{c.period});
        EXPECT_TRUE(ws().th_data(1).has_sort);
        expect_rules_hold();
    }
}

TEST_F(Earlier, SingleLessonMakesRoomByAOneStepOrATwoStepMove) {
    // Three periods: 1 free but barred to 语文's teacher, 英语 in 2 (its teacher barred from 1),
    // 物理 in 3. One step: 物理 to 1, 语文 into 3.
    SchoolBuilder b = single_day_school(3);
    b.lesson(1, kYing, 1, 3).lesson(1, kWu, 1, 4).placed(1, 1, 2, kYing).placed(1, 1, 3, kWu);
    b.teacher_unavailable(1, 1, 1).teacher_unavailable(3, 1, 1);
    ready();
    fire("cb_week21");
    EXPECT_EQ(ws().class_(1, 1, 1), "物理9");
    EXPECT_EQ(ws().class_(1, 3, 1), "语文9");
    expect_rules_hold();

    // Four periods: free 1 (barred to 语文's teacher), 英语 2, 化学 3, 物理 4. Only 物理 may go to 1,
    // and 语文's rule forbids 3 and 4: no one-step move. Two steps: 物理 4 -> 1, 英语 2 -> 4, 语文 into 2.
    SchoolBuilder b2 = single_day_school(4);
    b2.lesson(1, kYing, 1, 3).lesson(1, kWu, 1, 4).lesson(1, kHua, 1, 5);
    b2.placed(1, 1, 2, kYing).placed(1, 1, 3, kHua).placed(1, 1, 4, kWu);
    b2.teacher_unavailable(1, 1, 1).forbid(kYu, 3).forbid(kYu, 4);
    b2.teacher_unavailable(3, 1, 1).teacher_unavailable(5, 1, 1);
    ready();
    fire("cb_week21");
    EXPECT_EQ(ws().class_(1, 1, 1), "物理m");
    EXPECT_EQ(ws().class_(1, 4, 1), "英语n");
    EXPECT_EQ(ws().class_(1, 2, 1), "语文f");
    EXPECT_EQ(ws().th_used(1, 1), 1);
    expect_rules_hold();
}

TEST_F(Earlier, SingleLessonMovesThroughPeriodsTenAndUp) {
    // Ten periods, all but period 10 full; 语文 may stand only in period 9, its teacher is barred
    // from 10: the lesson of period 9 moves to 10.
    SchoolBuilder b = single_day_school(10);
    b.lesson(1, kShu, 5, 2).lesson(1, kYing, 4, 3);
    for (int p = 1; p <= 9; ++p) b.placed(1, 1, p, p % 2 ? kShu : kYing);
    for (int p = 1; p <= 10; ++p)
        if (p != 9) b.forbid(kYu, p);
    b.teacher_unavailable(1, 1, 10);
    ready();
    fire("cb_week21");
    EXPECT_EQ(ws().class_(1, 9, 1), "语文9");
    EXPECT_EQ(ws().class_(1, 10, 1), "数学9");
    expect_rules_hold();
}

TEST_F(Earlier, SingleLessonPassTakesOnlyUntakenOneLessonRecords) {
    SchoolBuilder b(2, 4);
    b.classes(3).teachers(3).subjects(kNames);
    b.lesson(1, kYu, 1, 1).lesson(2, kYu, 2, 2).lesson(3, kYu, 1, 3).lesson(1, kShu, 1, 2);
    b.placed(3, 1, 1, kYu);  // class 3 already has its lesson
    ws().th_data(4).has_sort = true;  // class 1's 数学 was taken by an earlier pass
    ready();
    fire("cb_week21");
    EXPECT_EQ(ws().class_use(1, kYu), 1);
    EXPECT_EQ(ws().class_use(2, kYu), 0);
    EXPECT_EQ(ws().class_use(3, kYu), 1);
    EXPECT_EQ(ws().class_use(1, kShu), 0);
    EXPECT_EQ((std::vector<bool>{ws().th_data(1).has_sort, ws().th_data(2).has_sort, ws().th_data(3).has_sort}),
              (std::vector<bool>{true, false, true}));
}

TEST_F(Earlier, ALessonThatFindsNothingStaysUnplacedAndItsRecordIsTaken) {
    // The class's only free cell is barred to the teacher and nothing may move.
    SchoolBuilder b = single_day_school(2);
    b.lesson(1, kShu, 1, 2).fixed(1, 1, 2, kShu).teacher_unavailable(1, 1, 1);
    ready();
    const auto before = capture_working_state();
    for (const char* pass : {"cb_week21", "cb_week31"}) {
        ws().th_data(1).has_sort = false;
        fire(pass);
        EXPECT_EQ(changes_since(*before), std::vector<std::string>{}) << pass;
        EXPECT_TRUE(ws().th_data(1).has_sort) << pass;
    }
}

// ---- Single lessons through the slot search (" 3_1") ----

TEST_F(Earlier, SlotSearchSingleLessonPassPlacesEachClassAndSubjectOnce) {
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        SchoolBuilder b(3, 3);
        b.classes(2).teachers(2).subjects(kNames);
        b.lesson(1, kYu, 1, 1).record(1, kYu, 1, 1, 1).lesson(2, kShu, 1, 2);
        close_day(b, 2, 1);
        close_day(b, 2, 3);
        ready();
        seed_random(seed);
        fire("cb_week31");
        EXPECT_EQ(ws().class_use(1, kYu), 1) << "two records of one class and subject: one lesson";
        EXPECT_EQ(days_with(2, kShu), std::vector<int>{2}) << "the only day with a free cell";
        EXPECT_TRUE(ws().th_data(1).has_sort && ws().th_data(2).has_sort && ws().th_data(3).has_sort);
        expect_rules_hold();
    }
}

// ---- Two lessons a week ("3_2") ----

TEST_F(Earlier, TwoLessonPassPutsBothOnDifferentDaysOrTheSecondTwoDaysAway) {
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        SchoolBuilder b(5, 3);
        b.classes(2).teachers(2).subjects(kNames);
        b.lesson(1, kYu, 2, 1).lesson(2, kYu, 2, 2).placed(2, 2, 1, kYu);
        ready();
        seed_random(seed);
        fire("cb_week32");
        const auto fresh = days_with(1, kYu);
        EXPECT_EQ(fresh.size(), 2u);
        const auto second = days_with(2, kYu);
        ASSERT_EQ(second.size(), 2u);
        EXPECT_EQ(second[0], 2);
        EXPECT_TRUE(second[1] == 4 || second[1] == 5) << second[1];
        EXPECT_TRUE(ws().th_data(1).has_sort && ws().th_data(2).has_sort);
        expect_rules_hold();
    }
}

TEST_F(Earlier, TwoLessonPassInAThreeDayWeek) {
    struct Case {
        const char* name;
        int first_day;          // day of the lesson already placed
        std::vector<int> days;  // the class's days with the subject afterwards
    };
    const Case cases[] = {
        {"first lesson on day 1: the second on day 3", 1, {1, 3}},
        {"first lesson on day 2: no day qualifies", 2, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SchoolBuilder b(3, 3);
        b.classes(1).teachers(1).subjects(kNames).lesson(1, kYu, 2, 1).placed(1, c.first_day, 1, kYu);
        ready();
        fire("cb_week32");
        EXPECT_EQ(days_with(1, kYu), c.days);
        EXPECT_TRUE(ws().th_data(1).has_sort);
    }
}

TEST_F(Earlier, TwoLessonPassLeavesOtherRecordsUntaken) {
    SchoolBuilder b(3, 3);
    b.classes(3).teachers(3).subjects(kNames);
    b.lesson(1, kYu, 2, 1).placed(1, 1, 1, kYu).placed(1, 2, 1, kYu);  // both placed already
    b.lesson(2, kYu, 3, 2);                                          // three lessons
    b.lesson(3, kYu, 2, 3);
    ws().th_data(3).has_sort = true;  // taken by an earlier pass
    ready();
    const auto before = capture_working_state();
    fire("cb_week32");
    EXPECT_EQ(changes_since(*before), std::vector<std::string>{});
    EXPECT_EQ((std::vector<bool>{ws().th_data(1).has_sort, ws().th_data(2).has_sort, ws().th_data(3).has_sort}),
              (std::vector<bool>{false, false, true}));
}

// ---- Six lessons in a four-day week ("4_6") ----

TEST_F(Earlier, SixLessonPassGivesEachDayOneAndTwoDaysASecond) {
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        SchoolBuilder b(4, 4);
        b.classes(1).teachers(2).subjects(kNames).lesson(1, kYu, 6, 1, kOwnRoom, 2).lesson(1, kShu, 5, 2);
        ready();
        seed_random(seed);
        fire("cb_week46");
        auto days = per_day(1, kYu);
        std::sort(days.begin(), days.end());
        EXPECT_EQ(days, (std::vector<int>{1, 1, 2, 2}));
        EXPECT_TRUE(ws().th_data(1).has_sort);
        EXPECT_FALSE(ws().th_data(2).has_sort) << "five lessons: not this pass's";
        EXPECT_EQ(ws().class_use(1, kShu), 0);
        expect_rules_hold();
    }
}

TEST_F(Earlier, SixLessonPassAddsOneSecondLessonWhenADayHoldsTwoAlready) {
    SchoolBuilder b(5, 4);
    b.classes(1).teachers(1).subjects(kNames).lesson(1, kYu, 6, 1, kOwnRoom, 2);
    b.fixed(1, 2, 1, kYu).fixed(1, 2, 2, kYu);
    ready();
    fire("cb_week46");
    const auto days = per_day(1, kYu);
    EXPECT_EQ(days[1], 2);
    EXPECT_EQ(ws().class_use(1, kYu), 6);
    EXPECT_EQ(ws().class_double_used(1, kYu), 2);
    EXPECT_EQ(days[4], 0) << "day 5 held no lesson, so it can take no second one";
}

TEST_F(Earlier, SixLessonPassNeverGoesAboveThePlan) {
    // Five lessons already stand, one on each day of a five-day week: the pair of second lessons
    // would bring seven; only one is placed.
    SchoolBuilder b(5, 4);
    b.classes(1).teachers(1).subjects(kNames).lesson(1, kYu, 6, 1, kOwnRoom, 2);
    for (int d = 1; d <= 5; ++d) b.placed(1, d, 1, kYu);
    ready();
    fire("cb_week46");
    EXPECT_EQ(ws().class_use(1, kYu), 6);
}

// ---- Not fired by the run ----

TEST_F(Earlier, TheRunFiresNoneOfTheHiddenPassesItDoesNotName) {
    const QStringList unfired = {"cb_end", "cb_3adjust", "cb_teach", "cb_classroom", "cb_keshi", "cb_diffcult_keshi",
                                 "cb_check", "cb_week21", "cb_week31", "cb_week32", "cb_week46"};
    for (const QString& name : unfired) EXPECT_NE(pass_by_name(name), nullptr) << name.toStdString();
    for (int days = 1; days <= 7; ++days) {
        SchoolBuilder b(days, 4);
        QStringList fired;
        fire_passes(false, [&](const QString& name) -> std::function<void()> {
            fired << name;
            return {};
        });
        for (const QString& name : unfired) EXPECT_FALSE(fired.contains(name)) << days << " days: " << name.toStdString();
    }
}

// ---- On random schools ----

TEST_F(Earlier, PassesKeepTheRulesOnRandomSchools) {
    for (const char* pass : {"cb_week21", "cb_week31", "cb_week32", "cb_week46"})
        for (std::uint64_t seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(std::string(pass) + " school " + std::to_string(seed));
            RandomSchool spec;
            spec.days = std::string(pass) == "cb_week46" ? 4 : 3;
            spec.periods = 8;
            spec.classes = 10;
            spec.subjects = 8;
            spec.teachers = 12;
            spec.rooms = 2;
            spec.fixed = 2;
            spec.seed = seed;
            build_random_school(spec);
            ready();
            const int before = missing_lessons();
            seed_random(seed);
            fire(pass);
            expect_rules_hold();
            EXPECT_LE(missing_lessons(), before);
        }
}

}  // namespace
}  // namespace orv::test

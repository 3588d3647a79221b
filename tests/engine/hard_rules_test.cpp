// The hard-rule checker finds each kind of fault it is meant to find, and nothing on a sound state.
#include <gtest/gtest.h>

#include <functional>

#include "engine/working_state.h"
#include "engine/engine.h"
#include "support/hard_rules.h"
#include "support/school_builder.h"

namespace orv {
namespace {

using test::SchoolBuilder;

// Two classes, three teachers, one room of capacity 1; a few lessons placed and one fixed.
void small_school() {
    // Two days of four periods. The builder is a local, yet the school outlives it: what it sets
    // up stays in the shared state behind ws(), which the tests then read and break.
    SchoolBuilder b(2, 4);
    b.classes(2).teachers(3).subjects({"语文", "数学", "音乐"}).rooms({1});
    // Arguments start with class, subject, number of lessons, teacher, room. Both classes share
    // each subject's teacher, and 音乐 also shares room 1, so the same subject in both classes at
    // one period is enough for a clash.
    b.lesson(1, 1, 3, 1).lesson(1, 2, 2, 2).lesson(1, 3, 1, 3, 1);
    b.lesson(2, 1, 2, 1).lesson(2, 2, 2, 2).lesson(2, 3, 1, 3, 1, 0);
    b.forbid(3, 4).no_lesson(2, 2, 4).teacher_unavailable(2, 1, 4).room_unavailable(1, 2, 1);
    // Teacher 2 now stands in class 1 at period 2 and in class 2 at period 1 of day 1, the 2 that
    // the th_used row expects.
    b.fixed(1, 1, 1, 1).placed(1, 1, 2, 2).placed(2, 1, 1, 2).placed(2, 1, 3, 3, QLatin1Char('4'));
}

TEST(HardRules, ASoundStateIsClean) {
    small_school();
    const auto snap = test::take_snapshot();
    EXPECT_TRUE(test::hard_rules_hold(&snap));
}

TEST(HardRules, EachKindOfFaultIsReported) {
    struct Case {
        const char* name;
        std::function<void()> breaks;
        const char* expected;
    };
    auto put = [](int d, int p, int c, int s) { test::place_lesson(c, d, p, s); };
    // Rows that call put place one more lesson where a rule bars it; rows that write through ws()
    // change a single cell or counter and leave the rest as it was. Overwriting class 1's 数学 on
    // day 1 period 2 leaves class_use at 1 while no cell holds the subject, so the timetable
    // implies 0.
    const Case cases[] = {
        {"teacher in two classes", [&] { put(1, 2, 2, 2); }, "teacher 2 day 1 period 2: double-booked"},
        {"room over capacity", [&] { put(1, 3, 1, 3); }, "room 1 day 1 period 3: 2 classes, capacity 1"},
        {"forbidden period", [&] { put(1, 4, 2, 3); }, "class 2 day 1 period 4: 音乐 in a period its subject forbids"},
        {"teacher unavailable", [&] { put(1, 4, 2, 2); }, "teacher 2 is unavailable there"},
        {"room unavailable", [&] { put(2, 1, 1, 3); }, "room 1 is unavailable there"},
        {"above plan", [&] { put(2, 1, 2, 3); }, "class 2 subject 3: 2 lessons, plan 1"},
        {"unknown text", [] { ws().class_(2, 3, 1) = "物理1"; }, "text \"物理1\" is no lesson of a known subject"},
        {"fixed lesson moved", [] { ws().class_(1, 1, 1) = "语文3"; }, "fixed lesson \"语文*\" now \"语文3\""},
        {"no-lesson cell used", [&] { ws().class_(2, 4, 2) = kFree; }, "no-lesson cell now \"未安排\""},
        {"lesson overwritten", [] { ws().class_(1, 2, 1) = "语文1"; }, "class 1 subject 2: class_use is 1, timetable implies 0"},
        {"th_using left set", [] { ws().th_using(1, 2, 2) = true; }, "teacher 1 day 2 period 2: th_using is true"},
        {"th_using cleared on an unavailable cell", [] { ws().th_using(2, 1, 4) = false; }, "th_using is false"},
        {"th_used", [] { ws().th_used(2, 1) = 5; }, "teacher 2 day 1: th_used is 5, timetable implies 2"},
        {"classroom_used", [] { ws().classroom_used(1, 2, 2) = 1; }, "room 1 day 2 period 2: classroom_used is 1"},
        {"class_days_used", [] { ws().class_days_used(2, 2, 1) = 0; }, "class 2 subject 2 day 1: class_days_used is 0"},
        {"class_double_used", [] { ws().class_double_used(1, 1) = 1; }, "class 1 subject 1: class_double_used is 1"},
    };
    for (const auto& c : cases) {
        // Rebuilt for each row, because the previous break is still in the shared state.
        small_school();
        // Must come before the break: a changed fixed or no-lesson cell shows only against its
        // earlier text.
        const auto snap = test::take_snapshot();
        c.breaks();
        const auto v = test::hard_rule_violations(&snap);
        bool found = false;
        // One break may cause several faults: 音乐 for class 2 on day 2 period 1 exceeds the plan
        // and also uses room 1 while it is unavailable. The expected text therefore need only
        // occur within some line.
        for (const auto& line : v) found = found || line.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << c.name << ": expected \"" << c.expected << "\" in\n" << ::testing::PrintToString(v);
    }
}

TEST(HardRules, FixedLessonsAreNotJudgedByTheRulesTheUserOverrode) {
    SchoolBuilder b(1, 2);
    b.classes(1).teachers(1).subjects({"语文"}).rooms({1});
    // Period 1 is forbidden to the subject, and in period 2 both teacher and room are unavailable,
    // so the two fixed lessons meet all three bans.
    b.lesson(1, 1, 2, 1, 1).forbid(1, 1).teacher_unavailable(1, 1, 2).room_unavailable(1, 1, 2);
    b.fixed(1, 1, 1, 1).fixed(1, 1, 2, 1);
    // The unavailable cell keeps th_using true whether or not the fixed lesson stands there.
    EXPECT_TRUE(test::hard_rules_hold());
}

}  // namespace
}  // namespace orv

// The placement passes of 7-day weeks: which records each takes, how it spreads their lessons over
// the days, what it leaves alone, and a whole 7-day run in firing order followed by the repair.
// Every case ends with the hard-rule checker finding nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/working_state.h"
#include "core/random.h"
#include "scheduling/passes/passes.h"
#include "scheduling/passes/repair.h"
#include "scheduling/passes/week7.h"
#include "support/hard_rules.h"
#include "support/random_school.h"
#include "support/school_builder.h"

namespace orv {
namespace {

using test::SchoolBuilder;
using PassAction = void (*)();

// The days on which the class has lessons of the subject, ascending.
std::vector<int> lesson_days(int c, int s) {
    std::vector<int> days;
    for (int d = 1; d <= 7; ++d)
        if (ws().class_days_used(c, s, d) > 0) days.push_back(d);
    return days;
}

std::string show(const std::vector<int>& days) {
    std::string out;
    for (int d : days) out += std::to_string(d) + " ";
    return out;
}

void run_checked(PassAction pass) {
    const auto snap = test::take_snapshot();
    pass();
    EXPECT_TRUE(test::hard_rules_hold(&snap));
}

// `classes` classes of a 7-day week of `periods` periods, each with one subject of `lessons` lessons
// taught by its own teacher, plus a second subject of 1 lesson so that the slot search has company.
SchoolBuilder one_record_per_class(int classes, int periods, int lessons, int doubles = 0) {
    SchoolBuilder b(7, periods);
    b.classes(classes).teachers(2 * classes).subjects({QStringLiteral("语文"), QStringLiteral("美术")});
    for (int c = 1; c <= classes; ++c) b.lesson(c, 1, lessons, c, test::kOwnRoom, doubles).lesson(c, 2, 1, classes + c);
    return b;
}

// ---------------------------------------------------------------------------------------------
// The passes with a table of day patterns

TEST(Week7TablePasses, AnEmptyWeekGetsOneLessonADayOnAPatternOfTheTable) {
    struct Case {
        const char* name;
        PassAction pass;
        int lessons;
        std::function<bool(const std::vector<int>&)> pattern_ok;
    };
    const Case cases[] = {
        {"cb_week72", cb_week72, 2, [](const std::vector<int>& d) { return d[1] - d[0] >= 3; }},
        {"cb_week73", cb_week73, 3,
         [](const std::vector<int>& d) { return d[0] <= 2 && d[1] - d[0] >= 2 && d[2] - d[1] >= 2; }},
        {"cb_week74", cb_week74, 4, [](const std::vector<int>& d) { return d[3] == 7; }},
    };
    for (const Case& c : cases) {
        std::set<std::vector<int>> seen;
        for (std::uint64_t seed = 1; seed <= 10; ++seed) {
            seed_random(seed);
            one_record_per_class(6, 4, c.lessons);
            run_checked(c.pass);
            for (int k = 1; k <= 6; ++k) {
                const auto days = lesson_days(k, 1);
                ASSERT_EQ(days.size(), static_cast<size_t>(c.lessons)) << c.name << " class " << k;
                EXPECT_TRUE(c.pattern_ok(days)) << c.name << ": days " << show(days);
                seen.insert(days);
            }
            // The pass took its own records only: the 1-lesson records are left for cb_week71.
            for (int k = 1; k <= 6; ++k) {
                EXPECT_TRUE(ws().th_data(2 * k - 1).has_sort) << c.name;
                EXPECT_FALSE(ws().th_data(2 * k).has_sort) << c.name;
                EXPECT_EQ(ws().class_use(k, 2), 0) << c.name;
            }
        }
        EXPECT_GT(seen.size(), 2u) << c.name << ": the patterns are drawn";
    }
}

TEST(Week7TablePasses, WhenAPatternDayHasNoPlanNothingOfTheRecordIsPlaced) {
    // Every pair of the 2-lesson table uses one of days 4 to 7; the class has no lessons there.
    seed_random(7);
    one_record_per_class(1, 3, 2);
    for (int d = 4; d <= 7; ++d)
        for (int p = 1; p <= 3; ++p) ws().class_(d, p, 1) = kNoLesson;
    run_checked(cb_week72);
    EXPECT_EQ(ws().class_use(1, 1), 0);
    EXPECT_TRUE(ws().th_data(1).has_sort);
}

TEST(Week7TablePasses, LessonsFixedInAdvanceLeaveTheRestToRandomFreeDays) {
    struct Case {
        const char* name;
        PassAction pass;
        int lessons;
        std::vector<int> fixed_days;
    };
    const Case cases[] = {
        {"cb_week72, one fixed", cb_week72, 2, {3}},
        {"cb_week73, one fixed", cb_week73, 3, {1}},
        {"cb_week74, two fixed", cb_week74, 4, {2, 7}},
        {"cb_week75, two fixed", cb_week75, 5, {4, 5}},
        {"cb_week76, two fixed", cb_week76, 6, {1, 6}},
        {"cb_week73, all fixed", cb_week73, 3, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        for (std::uint64_t seed = 1; seed <= 5; ++seed) {
            seed_random(seed);
            SchoolBuilder b = one_record_per_class(1, 4, c.lessons);
            for (int d : c.fixed_days) b.fixed(1, d, 1, 1);
            run_checked(c.pass);
            EXPECT_EQ(ws().class_use(1, 1), c.lessons) << c.name;
            const auto days = lesson_days(1, 1);
            EXPECT_EQ(days.size(), static_cast<size_t>(c.lessons)) << c.name << ": one lesson a day, " << show(days);
            EXPECT_TRUE(ws().th_data(1).has_sort);
        }
    }
}

TEST(Week7TablePasses, ARecordAlreadyTakenIsSkipped) {
    seed_random(3);
    one_record_per_class(2, 3, 2);
    ws().th_data(1).has_sort = true;
    run_checked(cb_week72);
    EXPECT_EQ(ws().class_use(1, 1), 0);
    EXPECT_EQ(ws().class_use(2, 1), 2);
}

// ---------------------------------------------------------------------------------------------
// cb_week71

TEST(Week71, TheLessonGoesToADayWithAFreePeriodOrNowhere) {
    struct Case {
        const char* name;
        std::vector<int> open_days;  // days on which the class has free periods
        bool fixed;                  // the lesson is fixed in advance on day 1
        int expected_day;            // 0: no lesson placed by the pass
    };
    const Case cases[] = {
        {"only day 3 open", {3}, false, 3},
        {"only day 6 open", {6}, false, 6},
        {"no free period anywhere", {}, false, 0},
        {"fixed in advance", {1, 2, 3, 4, 5, 6, 7}, true, 1},
    };
    for (const Case& c : cases) {
        seed_random(11);
        SchoolBuilder b(7, 3);
        b.classes(1).teachers(1).subjects({QStringLiteral("音乐")}).lesson(1, 1, 1, 1);
        for (int d = 1; d <= 7; ++d) {
            const bool open = std::find(c.open_days.begin(), c.open_days.end(), d) != c.open_days.end();
            for (int p = 1; p <= 3; ++p)
                if (!open) b.no_lesson(1, d, p);
        }
        if (c.fixed) b.fixed(1, 1, 2, 1);
        run_checked(cb_week71);
        EXPECT_TRUE(ws().th_data(1).has_sort) << c.name;
        EXPECT_EQ(ws().class_use(1, 1), c.expected_day ? 1 : 0) << c.name;
        if (c.expected_day) {
            EXPECT_EQ(ws().class_days_used(1, 1, c.expected_day), 1) << c.name;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// cb_week75, cb_week76, cb_week77

TEST(Week7DrawnPatterns, FreeDaysAreDrawnAndFiveLessonDaysNeverLeaveNeighboursFree) {
    struct Case {
        const char* name;
        PassAction pass;
        int lessons;
    };
    const Case cases[] = {{"cb_week75", cb_week75, 5}, {"cb_week76", cb_week76, 6}};
    for (const Case& c : cases) {
        std::set<std::vector<int>> seen;
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            seed_random(seed);
            one_record_per_class(5, 3, c.lessons);
            run_checked(c.pass);
            for (int k = 1; k <= 5; ++k) {
                const auto days = lesson_days(k, 1);
                ASSERT_EQ(days.size(), static_cast<size_t>(c.lessons)) << c.name;
                std::vector<int> free_days;
                for (int d = 1; d <= 7; ++d)
                    if (ws().class_days_used(k, 1, d) == 0) free_days.push_back(d);
                if (free_days.size() == 2) {
                    EXPECT_GE(free_days[1] - free_days[0], 2) << c.name << ": " << show(free_days);
                }
                seen.insert(free_days);
            }
        }
        EXPECT_GT(seen.size(), 2u) << c.name;
    }
}

TEST(Week7DrawnPatterns, DaysWithoutAPlanAreAvoidedOrElseTheLastAttemptsPlansStand) {
    // The record's teacher is away all day on the blocked days. With one blocked day an attempt
    // leaving it free is found; with more, no attempt has plans for all its days and the plans of
    // the last attempt are carried out: one lesson on each of its days that is not blocked.
    struct Case {
        const char* name;
        PassAction pass;
        int lessons;
        std::vector<int> blocked;
        std::set<size_t> placed;  // lessons the record may end with
    };
    const Case cases[] = {
        {"6 lessons, day 3 blocked", cb_week76, 6, {3}, {6}},
        {"6 lessons, days 2 and 5 blocked", cb_week76, 6, {2, 5}, {4, 5}},
        {"5 lessons, day 4 blocked", cb_week75, 5, {4}, {5}},
        {"5 lessons, days 1, 2 and 7 blocked", cb_week75, 5, {1, 2, 7}, {2, 3, 4}},
    };
    const int periods = 3;
    for (const Case& c : cases) {
        for (std::uint64_t seed = 1; seed <= 4; ++seed) {
            seed_random(seed);
            SchoolBuilder b = one_record_per_class(3, periods, c.lessons);
            for (int k = 1; k <= 3; ++k)
                for (int d : c.blocked)
                    for (int p = 1; p <= periods; ++p) b.teacher_unavailable(k, d, p);
            run_checked(c.pass);
            for (int k = 1; k <= 3; ++k) {
                const auto days = lesson_days(k, 1);
                EXPECT_EQ(ws().class_use(k, 1), static_cast<int>(days.size())) << c.name << ": one lesson a day";
                EXPECT_EQ(c.placed.count(days.size()), 1u) << c.name << ", seed " << seed << ": " << show(days);
                for (int d : c.blocked)
                    EXPECT_EQ(std::count(days.begin(), days.end(), d), 0) << c.name << ": " << show(days);
            }
        }
    }
}

TEST(Week77, OneLessonOnEveryDayWithoutOne) {
    struct Case {
        const char* name;
        std::vector<int> fixed_days;
        std::vector<int> blocked_days;  // days without lesson cells for the class
        int expected_use;
    };
    const Case cases[] = {
        {"empty week", {}, {}, 7},
        {"fixed on days 2 and 5", {2, 5}, {}, 7},
        {"day 4 has no lesson cells", {}, {4}, 6},
        {"all seven fixed", {1, 2, 3, 4, 5, 6, 7}, {}, 7},
    };
    for (const Case& c : cases) {
        seed_random(5);
        SchoolBuilder b = one_record_per_class(1, 3, 7);
        for (int d : c.fixed_days) b.fixed(1, d, 3, 1);
        for (int d : c.blocked_days)
            for (int p = 1; p <= 3; ++p) ws().class_(d, p, 1) = kNoLesson;
        run_checked(cb_week77);
        EXPECT_EQ(ws().class_use(1, 1), c.expected_use) << c.name;
        for (int d = 1; d <= 7; ++d) EXPECT_LE(ws().class_days_used(1, 1, d), 1) << c.name << " day " << d;
        EXPECT_TRUE(ws().th_data(1).has_sort) << c.name;

        // The record is taken: cb_78 leaves it alone even with a lesson missing.
        const int before = ws().class_use(1, 1);
        run_checked(cb_78);
        EXPECT_EQ(ws().class_use(1, 1), before) << c.name;
    }
}

// ---------------------------------------------------------------------------------------------
// cb_78

TEST(Week78, EveryDayFirstThenDoubleLessonsOnRandomDays) {
    struct Case {
        const char* name;
        int lessons;
        int doubles;
        int expected_use;
    };
    const Case cases[] = {
        {"7 lessons not taken by cb_week77", 7, 0, 7},
        {"9 lessons, 2 double lessons allowed", 9, 2, 9},
        {"10 lessons, 2 double lessons allowed", 10, 2, 9},
    };
    for (const Case& c : cases) {
        for (std::uint64_t seed = 1; seed <= 5; ++seed) {
            seed_random(seed);
            one_record_per_class(1, 4, c.lessons, c.doubles);
            run_checked(cb_78);
            EXPECT_EQ(ws().class_use(1, 1), c.expected_use) << c.name;
            int double_days = 0;
            for (int d = 1; d <= 7; ++d) {
                EXPECT_GE(ws().class_days_used(1, 1, d), 1) << c.name << " day " << d;
                double_days += ws().class_days_used(1, 1, d) == 2;
            }
            EXPECT_EQ(double_days, c.expected_use - 7) << c.name;
        }
    }
}

TEST(Week78, NeverPlacesMoreLessonsThanTheRecordHas) {
    // 8 lessons, all fixed in advance on days 1 to 6 (two of them double): day 7 stays empty.
    seed_random(9);
    SchoolBuilder b = one_record_per_class(1, 4, 8, 2);
    for (int d = 1; d <= 6; ++d) b.fixed(1, d, 1, 1);
    b.fixed(1, 1, 2, 1).fixed(1, 2, 2, 1);
    run_checked(cb_78);
    EXPECT_EQ(ws().class_use(1, 1), 8);
    EXPECT_EQ(ws().class_days_used(1, 1, 7), 0);
}

// ---------------------------------------------------------------------------------------------
// A whole 7-day run

const char* const kFiringOrder[] = {"cb_week72", "cb_week73", "cb_week74", "cb_week71", "cb_week75",
                                    "cb_week76", "cb_week77", "cb_78",     "cb_unsortkeshi"};

TEST(Week7Run, PassesInFiringOrderThenTheRepairKeepEveryRule) {
    const auto missing = [] {
        int m = 0;
        for (int c = 1; c <= ws().ban_shu; ++c)
            for (int s = 1; s <= ws().subject_count; ++s) m += std::max(0, ws().class_subject(c, s) - ws().class_use(c, s));
        return m;
    };
    int left_by_passes = 0, left_by_repair = 0;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        seed_random(seed);
        // Six classes of 7 x 6 cells; ten subjects of 1 to 9 lessons (40 a class), teachers
        // shared by two classes, one special room of capacity 1 for 美术 and 音乐, some
        // forbidden periods, an unavailable teacher and lessons fixed in advance.
        SchoolBuilder b(7, 6);
        b.classes(6).teachers(30).rooms({1});
        b.subjects({"语文", "数学", "英语", "物理", "化学", "历史", "地理", "美术", "音乐", "体育"});
        const int per_week[10] = {9, 8, 7, 5, 2, 3, 2, 1, 1, 2};
        for (int c = 1; c <= 6; ++c)
            for (int s = 1; s <= 10; ++s) {
                const int teacher = 3 * (s - 1) + (c + 1) / 2;
                const int room = (s == 8 || s == 9) ? 1 : test::kOwnRoom;
                b.lesson(c, s, per_week[s - 1], teacher, room, s <= 2 ? 2 : 0);
            }
        b.forbid(10, 1).forbid(8, 6).forbid(9, 6).teacher_unavailable(1, 3, 1).teacher_unavailable(1, 3, 2);
        b.no_lesson(6, 7, 6).no_lesson(6, 7, 5);
        b.fixed(1, 1, 1, 1).fixed(2, 1, 1, 2).fixed(3, 5, 3, 4);

        const auto snap = test::take_snapshot();
        for (const char* name : kFiringOrder) {
            const PassFn pass = pass_by_name(QString::fromLatin1(name));
            ASSERT_NE(pass, nullptr) << name;
            if (pass == &cb_unsortkeshi) left_by_passes += missing();
            pass();
            ASSERT_TRUE(test::hard_rules_hold(&snap)) << name << " seed " << seed;
        }
        for (int i = 1; i <= ws().total_th_subject; ++i) EXPECT_TRUE(ws().th_data(i).has_sort) << "record " << i;
        left_by_repair += missing();
    }
    // The passes place the bulk of the 240 lessons of every run, and the repair places some of
    // what they leave.
    EXPECT_LT(left_by_passes, 6 * 240 / 10);
    EXPECT_LT(left_by_repair, left_by_passes);
}

TEST(Week7Run, RandomSevenDaySchoolsKeepEveryRule) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        test::RandomSchool spec;
        spec.days = 7;
        spec.periods = 5 + static_cast<int>(seed % 4);
        spec.classes = 6;
        spec.subjects = 8;
        spec.teachers = 10;
        spec.rooms = 2;
        spec.fixed = 2;
        spec.seed = seed;
        test::build_random_school(spec);
        seed_random(seed);
        const auto snap = test::take_snapshot();
        for (const char* name : kFiringOrder) {
            pass_by_name(QString::fromLatin1(name))();
            ASSERT_TRUE(test::hard_rules_hold(&snap)) << name << " seed " << seed;
        }
    }
}

}  // namespace
}  // namespace orv

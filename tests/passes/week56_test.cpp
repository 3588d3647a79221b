// The 5-day passes for one to six lessons a week and the 6-day passes, each fired by its button
// name on small schools whose outcome is known: which records they take, on which days a fresh
// record's lessons land, how they top up a class that already has lessons of the subject (fixed
// in advance), and that they end when no day qualifies. Every case ends with the hard-rule check.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "passes/run_fixture.h"
#include "scheduling/passes/passes.h"

namespace orv::test {
namespace {

using DaySet = std::set<int>;

const QStringList kSubjectNames = {"语文", "数学", "英语"};
constexpr int kSubj = 1;
constexpr int kPeriods = 8;

std::string show(const DaySet& s) {
    std::string out = "{";
    for (int d : s) out += std::to_string(d) + " ";
    return out + "}";
}

// A school of `days` days with one class whose subject 1 has `lessons` a week (teacher 1), and
// the double-lesson days that many lessons need.
SchoolBuilder one_record(int days, int lessons) {
    SchoolBuilder b(days, kPeriods);
    b.classes(1).teachers(1).subjects(kSubjectNames);
    b.lesson(1, kSubj, lessons, 1, kOwnRoom, lessons > days ? lessons - days : 0);
    return b;
}

class Week56Passes : public RunFixture {
protected:
    static DaySet days_of(int cls, int subj) {
        const std::vector<int> days = days_with(cls, subj);
        return DaySet(days.begin(), days.end());
    }

    // Fires the pass by its button name, then checks the hard rules against the state before it.
    void fire(const char* name) {
        const PassFn pass = pass_by_name(QString::fromLatin1(name));
        ASSERT_NE(pass, nullptr) << name;
        ready();
        pass();
        expect_rules_hold();
    }
};

// ---- Which records a pass takes ----

struct Selection {
    const char* pass;
    int days;
    int lessons;              // the lessons per week the pass takes (a value it takes, for cb_week67)
    std::vector<int> others;  // lessons per week it leaves alone
};

// Class 1 holds a record the pass takes; class 2 one of the same count already taken; the other
// classes records of other counts. In an open week the taken record gets all its lessons, one a
// day as far as the week has days.
TEST_F(Week56Passes, TakeTheirRecordsOnlyAndPlaceThemInAnOpenWeek) {
    const Selection cases[] = {
        {"cb_week56", 5, 6, {5, 7}}, {"cb_week55", 5, 5, {4, 6}}, {"cb_week54", 5, 4, {3, 5}},
        {"cb_week53", 5, 3, {2, 4}}, {"cb_week52", 5, 2, {1, 3}}, {"cb_week51", 5, 1, {2}},
        {"cb_week63", 6, 3, {2, 4}}, {"cb_week62", 6, 2, {1, 3}}, {"cb_week67", 6, 7, {6}},
        {"cb_week67", 6, 9, {5}},    {"cb_week66", 6, 6, {5, 7}}, {"cb_week65", 6, 5, {4, 6}},
        {"cb_week64", 6, 4, {3, 5}}, {"cb_week61", 6, 1, {2}},
    };
    for (const Selection& c : cases) {
        SCOPED_TRACE(std::string(c.pass) + " taking " + std::to_string(c.lessons));
        seed_random(7);
        const int classes = 2 + static_cast<int>(c.others.size());
        SchoolBuilder b(c.days, kPeriods);
        b.classes(classes).teachers(classes).subjects(kSubjectNames);
        const int doubles = c.lessons > c.days ? c.lessons - c.days : 0;
        b.lesson(1, kSubj, c.lessons, 1, kOwnRoom, doubles);
        b.lesson(2, kSubj, c.lessons, 2, kOwnRoom, doubles);
        for (size_t i = 0; i < c.others.size(); ++i)
            b.lesson(3 + static_cast<int>(i), kSubj, c.others[i], 3 + static_cast<int>(i));
        ws().th_data(2).has_sort = true;

        fire(c.pass);

        EXPECT_TRUE(ws().th_data(1).has_sort);
        EXPECT_EQ(ws().class_use(1, kSubj), c.lessons);
        EXPECT_EQ(static_cast<int>(days_of(1, kSubj).size()), std::min(c.lessons, c.days));
        EXPECT_TRUE(ws().th_data(2).has_sort);
        EXPECT_EQ(ws().class_use(2, kSubj), 0);
        for (int r = 3; r <= classes; ++r) {
            EXPECT_FALSE(ws().th_data(r).has_sort) << "record " << r;
            EXPECT_EQ(ws().class_use(r, kSubj), 0) << "record " << r;
        }
    }
}

// ---- Days of a fresh record ----

struct DayCase {
    const char* pass;
    int days;
    int lessons;
    std::vector<int> blocked;  // days without a free cell for the class
    std::set<DaySet> outcomes;  // every day set the record may end with; each must come up
};

// Over many seeds a fresh record ends on one of the listed day sets and on each of them at least
// once. The pattern passes draw from their tables, all or nothing; the left-out-day passes redraw
// the free day on every try and carry out the last try's plans when no try served every day.
TEST_F(Week56Passes, FreshRecordsLandOnTheirDayPatterns) {
    const DayCase cases[] = {
        {"cb_week53", 5, 3, {}, {{1, 3, 5}, {1, 4, 5}, {1, 2, 4}, {1, 2, 5}, {2, 3, 5}, {2, 4, 5}}},
        {"cb_week53", 5, 3, {4, 5}, {{}}},  // no pattern within days 1-3: nothing
        {"cb_week52", 5, 2, {}, {{1, 3}, {2, 4}, {3, 5}, {1, 4}, {2, 5}}},
        {"cb_week52", 5, 2, {3, 4, 5}, {{}}},  // days 1 and 2 are no pattern
        {"cb_week63", 6, 3, {},
         {{1, 3, 5}, {2, 4, 6}, {1, 2, 5}, {2, 4, 5}, {2, 3, 5}, {3, 4, 5}, {3, 4, 6}, {1, 3, 6}}},
        {"cb_week63", 6, 3, {5}, {{2, 4, 6}, {3, 4, 6}, {1, 3, 6}}},
        {"cb_week62", 6, 2, {}, {{1, 4}, {2, 5}, {3, 6}, {2, 6}, {1, 5}}},
        {"cb_week62", 6, 2, {3, 6}, {{1, 4}, {2, 5}, {1, 5}}},
        {"cb_week54", 5, 4, {}, {{2, 3, 4, 5}, {1, 3, 4, 5}, {1, 2, 4, 5}, {1, 2, 3, 5}, {1, 2, 3, 4}}},
        {"cb_week54", 5, 4, {5}, {{1, 2, 3, 4}}},  // found as soon as a try leaves day 5 free
        {"cb_week54", 5, 4, {4, 5}, {{1, 2, 3}, {2, 3}, {1, 3}, {1, 2}}},  // last try's plans
        {"cb_week64", 6, 4, {}, {{2, 3, 4, 5}, {1, 3, 4, 5}, {1, 2, 4, 5}, {1, 2, 3, 5}, {1, 2, 3, 4}}},
        {"cb_week64", 6, 4, {6}, {{2, 3, 4, 5}, {1, 3, 4, 5}, {1, 2, 4, 5}, {1, 2, 3, 5}, {1, 2, 3, 4}}},
        {"cb_week64", 6, 4, {3}, {{1, 2, 4, 5}}},
        {"cb_week65", 6, 5, {},
         {{2, 3, 4, 5, 6}, {1, 3, 4, 5, 6}, {1, 2, 4, 5, 6}, {1, 2, 3, 5, 6}, {1, 2, 3, 4, 6}, {1, 2, 3, 4, 5}}},
        {"cb_week65", 6, 5, {2}, {{1, 3, 4, 5, 6}}},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(std::string(c.pass) + " blocked " + show(DaySet(c.blocked.begin(), c.blocked.end())));
        std::set<DaySet> seen;
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            SchoolBuilder b = one_record(c.days, c.lessons);
            for (int d : c.blocked) close_day(b, 1, d);
            seed_random(seed);
            fire(c.pass);
            const DaySet got = days_of(1, kSubj);
            EXPECT_TRUE(c.outcomes.count(got)) << "seed " << seed << ": " << show(got);
            EXPECT_EQ(ws().class_use(1, kSubj), static_cast<int>(got.size())) << "one lesson a day";
            EXPECT_TRUE(ws().th_data(1).has_sort);
            seen.insert(got);
        }
        EXPECT_EQ(seen, c.outcomes);
    }
}

// ---- Classes with lessons of the subject fixed in advance ----

struct FixedCase {
    const char* name;
    const char* pass;
    int days;
    int lessons;
    std::vector<std::pair<int, int>> fixed;  // (day, period) of each fixed lesson
    int total;                               // lessons of the subject the class ends with
    std::vector<int> exact;                  // lessons per day when they are settled, else empty
    int min_per_day;                         // bounds per day when they are not
    int max_per_day;
};

TEST_F(Week56Passes, TopUpAClassWithFixedLessonsNeverBeyondItsPlan) {
    const FixedCase cases[] = {
        // The one-a-day loops stop once the class has its lessons: day 5 (day 6) stays empty.
        {"three fixed on day 1", "cb_week56", 5, 6, {{1, 1}, {1, 2}, {1, 3}}, 6, {3, 1, 1, 1, 0}, 0, 0},
        {"one fixed on day 2", "cb_week56", 5, 6, {{2, 4}}, 6, {}, 1, 2},
        {"two fixed on day 1", "cb_week55", 5, 5, {{1, 1}, {1, 2}}, 5, {2, 1, 1, 1, 0}, 0, 0},
        {"two fixed on day 1", "cb_week66", 6, 6, {{1, 1}, {1, 2}}, 6, {2, 1, 1, 1, 1, 0}, 0, 0},
        {"all seven fixed on days 1-5", "cb_week67", 6, 7, {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {4, 1}, {5, 1}},
         7, {2, 2, 1, 1, 1, 0}, 0, 0},
        {"one fixed on day 2", "cb_week67", 6, 7, {{2, 3}}, 7, {}, 1, 2},
        // The top-ups place the missing lessons on days without a lesson of the subject.
        {"fixed on days 1 and 2", "cb_week54", 5, 4, {{1, 1}, {2, 1}}, 4, {}, 0, 1},
        {"fixed on day 2", "cb_week53", 5, 3, {{2, 5}}, 3, {}, 0, 1},
        {"fixed on day 4", "cb_week52", 5, 2, {{4, 2}}, 2, {}, 0, 1},
        {"fixed on day 3", "cb_week51", 5, 1, {{3, 3}}, 1, {0, 0, 1, 0, 0}, 0, 0},
        {"fixed on day 2", "cb_week63", 6, 3, {{2, 5}}, 3, {}, 0, 1},
        {"fixed on day 6", "cb_week62", 6, 2, {{6, 2}}, 2, {}, 0, 1},
        {"fixed on days 1 and 2", "cb_week65", 6, 5, {{1, 1}, {2, 1}}, 5, {}, 0, 1},
        {"fixed on day 6", "cb_week64", 6, 4, {{6, 8}}, 4, {}, 0, 1},
        {"fixed on day 1", "cb_week61", 6, 1, {{1, 1}}, 1, {1, 0, 0, 0, 0, 0}, 0, 0},
        {"all three fixed", "cb_week53", 5, 3, {{1, 1}, {2, 1}, {3, 1}}, 3, {1, 1, 1, 0, 0}, 0, 0},
    };
    for (const FixedCase& c : cases) {
        SCOPED_TRACE(std::string(c.pass) + ": " + c.name);
        for (std::uint64_t seed : {3u, 11u, 29u}) {
            SchoolBuilder b = one_record(c.days, c.lessons);
            for (auto [day, period] : c.fixed) b.fixed(1, day, period, kSubj);
            seed_random(seed);
            fire(c.pass);
            EXPECT_TRUE(ws().th_data(1).has_sort);
            EXPECT_EQ(ws().class_use(1, kSubj), c.total) << "seed " << seed;
            const std::vector<int> got = per_day(1, kSubj);
            if (!c.exact.empty()) {
                EXPECT_EQ(got, c.exact) << "seed " << seed;
            } else {
                for (int d = 1; d <= c.days; ++d) {
                    EXPECT_GE(got[static_cast<size_t>(d - 1)], c.min_per_day) << "seed " << seed << " day " << d;
                    EXPECT_LE(got[static_cast<size_t>(d - 1)], c.max_per_day) << "seed " << seed << " day " << d;
                }
            }
        }
    }
}

// ---- Second lessons on a day ----

// Day 3 has no free cell: the six-lesson pass gives days 1, 2, 4 and 5 one lesson each and the two
// missing lessons to two different of those days, never a third lesson to one day.
TEST_F(Week56Passes, SixInFiveDaysDoublesUpWhereADayFails) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SchoolBuilder b = one_record(5, 6);
        close_day(b, 1, 3);
        seed_random(seed);
        fire("cb_week56");
        const std::vector<int> got = per_day(1, kSubj);
        EXPECT_EQ(ws().class_use(1, kSubj), 6) << "seed " << seed;
        EXPECT_EQ(got[2], 0);
        EXPECT_EQ(std::count(got.begin(), got.end(), 2), 2) << "seed " << seed;
    }
}

// Beyond one lesson a day the seven-or-more pass gives second lessons only while the class's
// double-lesson days last.
TEST_F(Week56Passes, SevenOrMoreInSixDaysKeepToTheDoubleLessonDays) {
    struct Case {
        int lessons;
        int doubles;
        int total;
    } const cases[] = {{7, 0, 6}, {7, 1, 7}, {10, 4, 10}, {10, 2, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lessons) + " lessons, " + std::to_string(c.doubles) + " double days");
        one_record(6, c.lessons);
        ws().class_double(1, kSubj) = c.doubles;
        seed_random(13);
        fire("cb_week67");
        const std::vector<int> got = per_day(1, kSubj);
        EXPECT_EQ(ws().class_use(1, kSubj), c.total);
        EXPECT_EQ(ws().class_double_used(1, kSubj), c.total - 6);
        EXPECT_EQ(*std::max_element(got.begin(), got.end()), c.total > 6 ? 2 : 1);
        EXPECT_EQ(*std::min_element(got.begin(), got.end()), 1);
    }
}

// ---- Passes end when no day qualifies ----

struct NoDayCase {
    const char* name;
    const char* pass;
    int days;
    int lessons;
    std::function<void(SchoolBuilder&)> setup;
    int total;
};

// Where the draw of a day would wait for a day that never comes, the lesson is given up and the
// pass goes on; the record is taken all the same.
TEST_F(Week56Passes, EndWhenNoDayQualifies) {
    auto block_all = [](int days) {
        return [days](SchoolBuilder& b) {
            for (int d = 1; d <= days; ++d) close_day(b, 1, d);
        };
    };
    auto teacher_away_all_week = [](SchoolBuilder& b) {
        for (int d = 1; d <= ws().week_count; ++d)
            for (int p = 1; p <= ws().class_count; ++p) b.teacher_unavailable(1, d, p);
    };
    // `each_day` lessons fixed on each of the first days, no free cell on the others; no double
    // lesson days left.
    auto fixed_then_blocked = [](int fixed_days, int each_day = 1) {
        return [fixed_days, each_day](SchoolBuilder& b) {
            for (int d = 1; d <= fixed_days; ++d)
                for (int p = 1; p <= each_day; ++p) b.fixed(1, d, p, kSubj);
            for (int d = fixed_days + 1; d <= ws().week_count; ++d) close_day(b, 1, d);
            ws().class_double(1, kSubj) = 0;
        };
    };
    const NoDayCase cases[] = {
        {"no free cell all week", "cb_week51", 5, 1, block_all(5), 0},
        {"no free cell all week", "cb_week61", 6, 1, block_all(6), 0},
        {"teacher away all week", "cb_week61", 6, 1, teacher_away_all_week, 0},
        {"no free cell all week", "cb_week53", 5, 3, block_all(5), 0},
        {"no free cell all week", "cb_week65", 6, 5, block_all(6), 0},
        {"teacher away all week", "cb_week64", 6, 4, teacher_away_all_week, 0},
        {"top-up without a day", "cb_week65", 6, 5, fixed_then_blocked(4), 4},
        {"top-up without a day", "cb_week64", 6, 4, fixed_then_blocked(3), 3},
        {"top-up without a day", "cb_week54", 5, 4, fixed_then_blocked(2), 2},
        {"top-up without a day", "cb_week56", 5, 6, fixed_then_blocked(2, 2), 4},
        {"top-up without a day", "cb_week67", 6, 7, fixed_then_blocked(5), 5},
    };
    for (const NoDayCase& c : cases) {
        SCOPED_TRACE(std::string(c.pass) + ": " + c.name);
        SchoolBuilder b = one_record(c.days, c.lessons);
        c.setup(b);
        seed_random(5);
        fire(c.pass);
        EXPECT_TRUE(ws().th_data(1).has_sort);
        EXPECT_EQ(ws().class_use(1, kSubj), c.total);
    }
}

}  // namespace
}  // namespace orv::test

// The difficult-lesson passes and the consistency check: which records, rooms and cells each pass
// takes up, the day patterns of its placements, what it leaves alone, and the check's findings.
// Every pass case ends with the hard-rule checker finding nothing.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "passes/run_fixture.h"
#include "scheduling/passes/difficult.h"
#include "scheduling/passes/passes.h"
#include "support/random_school.h"
#include "support/working_state.h"

namespace orv::test {
namespace {

const QStringList kNames = {"语文", "数学", "英语", "物理", "化学", "生物", "历史"};

class Difficult : public RunFixture {
protected:
    // The has_sort flag of each record in record order, from index 0 for record 1. The
    // changes_since comparison does not show this flag (a pass can set it and still report no
    // change), so tests look at it apart.
    static std::vector<bool> taken() {
        std::vector<bool> out;
        for (int r = 1; r <= ws().total_th_subject; ++r) out.push_back(ws().th_data(r).has_sort);
        return out;
    }
};

// ---- Restricted-teacher pass ----

// `days` days of 8 periods. Teacher 1 teaches subject 1 in classes 1..`records`, `lessons` a week;
// teacher 2 teaches subject 2 in class 1 (one record).
SchoolBuilder teacher_school(int days, int records, int lessons) {
    // The builder writes into the working state that ws() answers, so callers may drop the
    // returned object and go on; they keep it to add more.
    SchoolBuilder b(days, 8);
    b.classes(records).teachers(2).subjects(kNames);
    for (int c = 1; c <= records; ++c) b.lesson(c, 1, lessons, 1);
    b.lesson(1, 2, 2, 2);
    return b;
}

TEST_F(Difficult, RestrictedTeacherPassPicksTeachersWithFourRecordsOrFiveRestrictions) {
    struct Case {
        const char* name;
        int records;
        int restriction;
        bool picked;
    };
    // A teacher is taken up from four records on, or from a restriction count of 5; one below on
    // both sides, 3 records and a count of 4, is not enough.
    const Case cases[] = {
        {"three records", 3, 0, false},
        {"four records", 4, 0, true},
        {"three records, restriction count 5", 3, 5, true},
        {"three records, restriction count 4", 3, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        teacher_school(5, c.records, 1);
        ws().disable_teacher(1) = c.restriction;
        ready();
        fire("cb_teach");
        for (int r = 1; r <= c.records; ++r) {
            EXPECT_EQ(ws().th_data(r).has_sort, c.picked) << r;
            EXPECT_EQ(ws().class_use(r, 1), c.picked ? 1 : 0) << r;
        }
        EXPECT_FALSE(ws().th_data(c.records + 1).has_sort) << "teacher 2's record";
        expect_rules_hold();
    }
}

TEST_F(Difficult, RestrictedTeacherPassPlacesOnlyInFiveDayWeeks) {
    for (int days : {4, 6, 7}) {
        SCOPED_TRACE(days);
        teacher_school(days, 4, 2);
        ready();
        const auto before = capture_working_state();
        fire("cb_teach");
        // The four records of teacher 1 are flagged although no lesson is placed, so has_sort here
        // means that the pass took the record up, not that it succeeded.
        EXPECT_EQ(taken(), (std::vector<bool>{true, true, true, true, false}));
        EXPECT_EQ(changes_since(*before), std::vector<std::string>{});
    }
}

TEST_F(Difficult, RestrictedTeacherPassSpreadsLessonsByTheirNumber) {
    // Of the ten pairs of days, those two or three days apart are allowed: {1,5} is out at four,
    // and neighbours are out. Of the ten triples, the three runs of consecutive days and {1,3,4}
    // are missing.
    const std::set<std::vector<int>> pairs = {{1, 3}, {2, 4}, {3, 5}, {1, 4}, {2, 5}};
    const std::set<std::vector<int>> triples = {{1, 3, 5}, {1, 4, 5}, {1, 2, 4}, {1, 2, 5}, {2, 3, 5}, {2, 4, 5}};
    std::set<std::vector<int>> pairs_seen, triples_seen;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        for (int lessons = 1; lessons <= 8; ++lessons) {
            SCOPED_TRACE(std::to_string(lessons) + " lessons, seed " + std::to_string(seed));
            teacher_school(5, 4, lessons);
            for (int c = 1; c <= 4; ++c) ws().class_double(c, 1) = 2;
            ready();
            seed_random(seed);
            fire("cb_teach");
            for (int c = 1; c <= 4; ++c) {
                const std::vector<int> days = days_with(c, 1);
                switch (lessons) {
                    case 2:
                        EXPECT_TRUE(pairs.count(days)) << c;
                        pairs_seen.insert(days);
                        break;
                    case 3:
                        EXPECT_TRUE(triples.count(days)) << c;
                        triples_seen.insert(days);
                        break;
                    case 4:
                        EXPECT_EQ(days.size(), 4u) << c;
                        break;
                    case 5:
                        EXPECT_EQ(per_day(c, 1), (std::vector<int>{1, 1, 1, 1, 1})) << c;
                        break;
                    default:
                        break;
                }
                // Every record of up to 7 lessons gets all of them on this open week; 8 gets none.
                EXPECT_EQ(ws().class_use(c, 1), lessons <= 7 ? lessons : 0) << c;
            }
            expect_rules_hold();
        }
    }
    // Equality works both ways: no pattern outside the set, and each pattern in it met at least
    // once. Twelve seeds times four classes give 48 chances per lesson count; with fewer seeds a
    // rare pattern may not come up.
    EXPECT_EQ(pairs_seen, pairs);
    EXPECT_EQ(triples_seen, triples);
}

TEST_F(Difficult, RestrictedTeacherPassCompletesWhatARecordAlreadyHas) {
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        // Two of four lessons already on days 2 and 3: the other two go to two of days 1, 4, 5.
        SchoolBuilder b = teacher_school(5, 4, 4);
        b.placed(1, 2, 1, 1).placed(1, 3, 1, 1);
        ready();
        seed_random(seed);
        fire("cb_teach");
        const std::vector<int> days = days_with(1, 1);
        // per_day starts at index 0 for day 1, so [1] and [2] are days 2 and 3. One lesson there
        // means that the pass added nothing to the days already used.
        EXPECT_EQ(per_day(1, 1)[1], 1);
        EXPECT_EQ(per_day(1, 1)[2], 1);
        EXPECT_EQ(days.size(), 4u);
        EXPECT_EQ(ws().class_use(1, 1), 4);
        expect_rules_hold();
    }
}

// ---- Restricted-room pass ----

// Five days of 4 periods; room 1 takes `capacity` classes at once. Classes 1..`records` take
// subject 1 in room 1 (`lessons` a week), each from its own teacher.
SchoolBuilder room_school(int records, int capacity, int lessons) {
    SchoolBuilder b(5, 4);
    b.classes(records).teachers(records).subjects(kNames).rooms({capacity});
    for (int c = 1; c <= records; ++c) b.lesson(c, 1, lessons, c, 1);
    return b;
}

TEST_F(Difficult, RestrictedRoomPassTakesRoomsByLoadOrUnavailableCells) {
    struct Case {
        const char* name;
        int records, capacity, closed_cells;
        bool restricted;
    };
    // The load limit is capacity times days: 1 × 5 = 5 records restrict the room and 4 do not; 2 ×
    // 5 = 10 do and 9 do not. Unavailable cells count by themselves from four on, even with 2
    // records. Capacity 0 would make the limit 0, so the load rule is left out there.
    const Case cases[] = {
        {"5 records for one class at a time in 5 days", 5, 1, 0, true},
        {"4 records", 4, 1, 0, false},
        {"9 records for two classes at a time", 9, 2, 0, false},
        {"10 records for two classes at a time", 10, 2, 0, true},
        {"3 unavailable cells", 2, 1, 3, false},
        {"4 unavailable cells", 2, 1, 4, true},
        {"a room that takes no class: only unavailable cells count", 6, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SchoolBuilder b = room_school(c.records, c.capacity, 1);
        for (int i = 1; i <= c.closed_cells; ++i) b.room_unavailable(1, i, 4);
        ready();
        fire("cb_classroom");
        for (int r = 1; r <= c.records; ++r) {
            // With capacity 0 nothing may be placed in the room anyway.
            const bool placed = c.restricted && c.capacity > 0;
            EXPECT_EQ(ws().class_use(r, 1), placed ? 1 : 0) << r;
            // Here the flag goes with a real placement, unlike the teacher pass, which can flag a
            // record it places nothing for.
            EXPECT_EQ(ws().th_data(r).has_sort, placed) << r;
        }
        expect_rules_hold();
    }
}

TEST_F(Difficult, RestrictedRoomPassPutsTwoLessonsAcrossTheMiddleOfTheWeek) {
    // The first day is 1 or 2 and the second at least two days later. Against the teacher pass,
    // {1,5} is allowed here and {3,5} is not, as it starts in the middle.
    const std::set<std::vector<int>> allowed = {{1, 3}, {1, 4}, {1, 5}, {2, 4}, {2, 5}};
    std::set<std::vector<int>> seen;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        room_school(5, 1, 2);
        ready();
        seed_random(seed);
        fire("cb_classroom");
        for (int c = 1; c <= 5; ++c) {
            const auto days = days_with(c, 1);
            EXPECT_TRUE(allowed.count(days)) << "class " << c << " seed " << seed;
            seen.insert(days);
            EXPECT_TRUE(ws().th_data(c).has_sort);
        }
        expect_rules_hold();
    }
    EXPECT_EQ(seen, allowed);
}

TEST_F(Difficult, RestrictedRoomPassLeavesOtherRecordsAlone) {
    // Three lessons a week, or a class that already has the subject: untouched, flag kept.
    room_school(5, 1, 3);
    ready();
    auto before = capture_working_state();
    fire("cb_classroom");
    // The room is restricted by its five records, so three lessons a week is the reason the pass
    // leaves them out.
    EXPECT_EQ(changes_since(*before), std::vector<std::string>{});
    EXPECT_EQ(taken(), std::vector<bool>(5, false));

    SchoolBuilder b2 = room_school(5, 1, 1);
    b2.placed(2, 1, 1, 1);
    ready();
    fire("cb_classroom");
    EXPECT_EQ(ws().class_use(2, 1), 1);
    EXPECT_FALSE(ws().th_data(2).has_sort);
    EXPECT_TRUE(ws().th_data(1).has_sort);
    expect_rules_hold();
}

TEST_F(Difficult, RestrictedRoomPassGivesUpWhenNoDayOrPairQualifies) {
    // Class 1 has free cells only on days 1 and 2: no pair of days lies across the middle.
    SchoolBuilder b = room_school(5, 1, 2);
    for (int d = 3; d <= 5; ++d) close_day(b, 1, d);
    ready();
    fire("cb_classroom");
    // Both lessons or none: a single lesson on day 1 or 2 would be possible but is not left
    // behind.
    EXPECT_EQ(ws().class_use(1, 1), 0);
    EXPECT_FALSE(ws().th_data(1).has_sort);
    EXPECT_EQ(ws().class_use(2, 1), 2);
}

// ---- Special-lesson and general difficult-lesson passes ----

// One class, three days of three periods, 数学 (teacher 2) missing three lessons.
SchoolBuilder marked_school() {
    SchoolBuilder b(3, 3);
    b.classes(1).teachers(2).subjects(kNames).lesson(1, 2, 3, 2);
    return b;
}

TEST_F(Difficult, MarkedCellPassesPlaceNothingWithoutMarks) {
    for (const char* pass : {"cb_keshi", "cb_diffcult_keshi"}) {
        marked_school();
        ready();
        const auto before = capture_working_state();
        fire(pass);
        EXPECT_EQ(changes_since(*before), std::vector<std::string>{}) << pass;
    }
}

TEST_F(Difficult, MarkedCellPassesFillMarkedFreeCellsWithinTheRules) {
    struct Case {
        const char* name;
        std::function<void(SchoolBuilder&)> setup;
        std::vector<std::pair<int, int>> filled;  // (day, period) expected to hold 数学
    };
    // dis_bankeshi is indexed by class, day and period, and the value 2 marks the cell while 1
    // does not. A mark does not override the rules. In the last case period 1 gets the lesson and
    // period 3 stays free, since it would be a second one that day.
    const Case special[] = {
        {"a cell marked 2", [](SchoolBuilder&) { ws().dis_bankeshi(1, 2, 3) = 2; }, {{2, 3}}},
        {"a cell marked 1", [](SchoolBuilder&) { ws().dis_bankeshi(1, 2, 3) = 1; }, {}},
        {"a marked cell without lesson", [](SchoolBuilder& b) { ws().dis_bankeshi(1, 2, 3) = 2; b.no_lesson(1, 2, 3); }, {}},
        {"a marked cell where the teacher is unavailable",
         [](SchoolBuilder& b) { ws().dis_bankeshi(1, 2, 3) = 2; b.teacher_unavailable(2, 2, 3); }, {}},
        {"a marked cell in a forbidden period", [](SchoolBuilder& b) { ws().dis_bankeshi(1, 2, 3) = 2; b.forbid(2, 3); }, {}},
        {"two marked cells of one day, no double lesson allowed",
         [](SchoolBuilder&) { ws().dis_bankeshi(1, 1, 1) = ws().dis_bankeshi(1, 1, 3) = 2; }, {{1, 1}}},
    };
    // dis_subject is indexed by period and holds for that period on each day; here 3 is the mark
    // and 2 is not. With three lessons missing and three days, a marked period fills up completely
    // unless a cell is barred or taken, as on day 2 in the last two cases.
    const Case difficult[] = {
        {"period 3 marked 3", [](SchoolBuilder&) { ws().dis_subject(3) = 3; }, {{1, 3}, {2, 3}, {3, 3}}},
        {"period 3 marked 2", [](SchoolBuilder&) { ws().dis_subject(3) = 2; }, {}},
        {"the teacher unavailable on day 2", [](SchoolBuilder& b) { ws().dis_subject(3) = 3; b.teacher_unavailable(2, 2, 3); },
         {{1, 3}, {3, 3}}},
        {"a fixed lesson in a marked period stays",
         [](SchoolBuilder& b) { ws().dis_subject(1) = 3; b.lesson(1, 1, 1, 1).fixed(1, 2, 1, 1); }, {{1, 1}, {3, 1}}},
    };
    // The arrays have 6 and 4 cases and so are different types; copied into vectors they can share
    // one loop.
    for (const auto& [pass, cases] : {std::pair{"cb_keshi", std::vector<Case>(std::begin(special), std::end(special))},
                                      std::pair{"cb_diffcult_keshi", std::vector<Case>(std::begin(difficult), std::end(difficult))}})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(pass) + ": " + c.name);
            SchoolBuilder b = marked_school();
            c.setup(b);
            ready();
            fire(pass);
            // Collected day by day and period by period, so filled has to list its cells in that
            // order.
            std::vector<std::pair<int, int>> got;
            for (int d = 1; d <= 3; ++d)
                for (int p = 1; p <= 3; ++p)
                    if (ws().class_(d, p, 1) == "数学1") got.emplace_back(d, p);
            EXPECT_EQ(got, c.filled);
            expect_rules_hold();
        }
}

// ---- Consistency check ----

TEST_F(Difficult, ConsistencyCheckNamesEveryClassWhoseFreeCellsDifferFromItsMissingLessons) {
    const QString more = QStringLiteral("未安排的课时数多于未安排的课程数，即某些课程重复安排");
    const QString fewer = QStringLiteral("未安排的课时数少于未安排的课程数");
    SchoolBuilder b(1, 3);
    b.classes(4).teachers(4).subjects(kNames);
    // Class 1: one free cell, one lesson missing. Class 2: one free cell, nothing missing (and a
    // cell without lesson, which does not count). Class 3: three free cells, four missing.
    // Class 4: one of 语文 too many, one of 数学 missing, one free cell: net 0 against 1.
    b.lesson(1, 1, 3, 1).placed(1, 1, 1, 1).placed(1, 1, 2, 1);
    b.lesson(2, 1, 1, 2).placed(2, 1, 1, 1).no_lesson(2, 1, 2);
    b.lesson(3, 1, 4, 3);
    b.lesson(4, 1, 1, 4).lesson(4, 2, 1, 4).placed(4, 1, 1, 1).placed(4, 1, 2, 1);
    // Class 1 has 3 - 2 = 1 free cell against 3 - 2 = 1 missing lesson and gives no finding, so
    // the list starts with class 2; classes 2 and 4 have more free cells, class 3 fewer.
    EXPECT_EQ(consistency_findings(), (QStringList{more, fewer, more}));

    // Static so that the lambda below can reach it without a capture; cleared because a static
    // keeps its content when the test is repeated in one process.
    static QStringList shown;
    shown.clear();
    set_pass_message_sink([](const QString& title, const QString& text) { shown << title + "|" + text; });
    fire("cb_check");
    // Taken away again, so that later tests do not write into this list.
    set_pass_message_sink(nullptr);
    EXPECT_EQ(shown, (QStringList{"错误提示|" + more, "错误提示|" + fewer, "错误提示|" + more}));

    ws().ban_shu = 0;
    EXPECT_TRUE(consistency_findings().isEmpty());
}

// ---- On random schools ----

TEST_F(Difficult, PassesKeepTheRulesOnRandomSchools) {
    for (const char* pass : {"cb_teach", "cb_classroom", "cb_keshi", "cb_diffcult_keshi"})
        for (std::uint64_t seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(std::string(pass) + " school " + std::to_string(seed));
            RandomSchool spec;
            spec.days = 5;
            spec.periods = 7;
            spec.classes = 10;
            spec.subjects = 8;
            spec.teachers = 8;
            spec.rooms = 2;
            spec.max_room_capacity = 1;
            spec.room_off = 0.2;
            spec.special_room = 0.4;
            spec.fixed = 2;
            spec.seed = seed;
            build_random_school(spec);
            // Marks one cell per class for cb_keshi and period 2 for cb_diffcult_keshi, without
            // which these two passes place nothing. The remainders keep the cell inside the week:
            // class 10 gets day 1 + 0 = 1 and period 1 + 3 = 4. It follows build_random_school, as
            // the loop needs the class count.
            for (int c = 1; c <= ws().ban_shu; ++c) ws().dis_bankeshi(c, 1 + c % 5, 1 + c % 7) = 2;
            ws().dis_subject(2) = 3;
            ready();
            const int before = missing_lessons();
            seed_random(seed);
            fire(pass);
            expect_rules_hold();
            // Strictly fewer: a pass that placed nothing would keep the rules too, and this
            // catches it.
            EXPECT_LT(missing_lessons(), before);
        }
}

}  // namespace
}  // namespace orv::test

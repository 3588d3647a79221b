// The leftover repair: its work lists, each of its six sweeps on a small school built so that the
// sweep has work to do, and the whole repair after a partial placement. Every case ends with the
// hard-rule checker finding nothing against the fixed lessons and no-lesson cells of the start.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/working_state.h"
#include "engine/engine.h"
#include "core/random.h"
#include "scheduling/passes/repair.h"
#include "scheduling/passes/worklists.h"
#include "support/hard_rules.h"
#include "support/school_builder.h"
#include "support/working_state.h"

namespace orv {
namespace {

using test::SchoolBuilder;
using Sweep = void (*)(WorkLists&);

const QString kYu = QStringLiteral("语文");
const QString kShu = QStringLiteral("数学");
const QString kYing = QStringLiteral("英语");

QString repaired(const QString& subject_name) { return subject_name + QLatin1Char('3'); }
QString placed_as(const QString& subject_name) { return subject_name + QLatin1Char('1'); }
QString fixed_as(const QString& subject_name) { return subject_name + QLatin1Char('*'); }

// Runs one sweep (or the whole repair) on the state built so far and checks the hard rules.
void run_checked(const std::function<void()>& run) {
    const auto snap = test::take_snapshot();
    run();
    EXPECT_TRUE(test::hard_rules_hold(&snap));
}

void run_sweep(Sweep sweep) {
    run_checked([sweep] {
        WorkLists lists;
        sweep(lists);
    });
}

int missing_lessons() {
    int n = 0;
    for (int c = 1; c <= ws().ban_shu; ++c)
        for (int s = 1; s <= ws().subject_count; ++s)
            if (ws().class_subject(c, s) > ws().class_use(c, s)) n += ws().class_subject(c, s) - ws().class_use(c, s);
    return n;
}

// Expected texts of class 1's cells, by (day, period).
using Cells = std::map<std::pair<int, int>, QString>;

void expect_cells(const Cells& expected, const std::string& label) {
    for (const auto& [at, text] : expected)
        EXPECT_EQ(ws().class_(at.first, at.second, 1), text)
            << label << ": day " << at.first << " period " << at.second;
}

// ---------------------------------------------------------------------------------------------
// Work lists

TEST(RepairWorkLists, CollectInClassDayPeriodOrderAndSkipWhatIsNotFree) {
    SchoolBuilder b(3, 5);
    b.classes(2).teachers(2).subjects({kYu, kShu});
    b.lesson(1, 1, 4, 1).lesson(1, 2, 1, 2).lesson(2, 1, 1, 1).lesson(2, 2, 1, 2);
    // Class 1: only day 3 period 5 free; class 2: only day 1 period 1 free.
    for (int d = 1; d <= 3; ++d)
        for (int p = 1; p <= 5; ++p) {
            if (!(d == 3 && p == 5)) ws().class_(d, p, 1) = kNoLesson;
            if (!(d == 1 && p == 1)) ws().class_(d, p, 2) = kNoLesson;
        }
    b.placed(1, 1, 1, 1).placed(2, 1, 2, 1).placed(2, 1, 3, 2);
    b.placed(1, 2, 1, 2).placed(1, 2, 2, 2);  // class 1 has 2 lessons of 数学 against a plan of 1
    ws().class_(1, 6, 2) = kFree;                   // beyond the periods of the day: never visited

    WorkLists lists;
    lists.collect();
    ASSERT_EQ(lists.free_cells.size(), 2u);
    EXPECT_EQ(lists.free_cells[0].banji_no, 1);
    EXPECT_EQ(lists.free_cells[0].week_no, 3);
    EXPECT_EQ(lists.free_cells[0].keshi_no, 5);
    EXPECT_EQ(lists.free_cells[1].banji_no, 2);
    EXPECT_EQ(lists.free_cells[1].week_no, 1);
    EXPECT_EQ(lists.free_cells[1].keshi_no, 1);

    // Class 1 lacks 3 of 语文 (one entry, not three); its surplus of 数学 lowers nothing; class 2
    // lacks nothing.
    ASSERT_EQ(lists.unplaced.size(), 1u);
    EXPECT_EQ(lists.unplaced[0].banji_no, 1);
    EXPECT_EQ(lists.unplaced[0].subject_no, 1);
    EXPECT_EQ(lists.unplaced[0].unsort_count, 3);
}

TEST(RepairWorkLists, GrowBeyondAThousandEntries) {
    // 200 classes of 7 x 14 free cells and 50 subjects each lacking lessons.
    SchoolBuilder b(7, 14);
    QStringList names;
    for (int s = 1; s <= kMaxSubjects; ++s) names << QStringLiteral("科目%1").arg(s);
    b.classes(kMaxClasses).teachers(1).subjects(names);
    for (int c = 1; c <= kMaxClasses; ++c)
        for (int s = 1; s <= kMaxSubjects; ++s) ws().class_subject(c, s) = 1;

    WorkLists lists;
    lists.collect();
    EXPECT_EQ(lists.free_cells.size(), static_cast<size_t>(kMaxClasses * 7 * 14));
    EXPECT_EQ(lists.unplaced.size(), static_cast<size_t>(kMaxClasses * kMaxSubjects));
    EXPECT_EQ(lists.free_cells.back().banji_no, kMaxClasses);
    EXPECT_EQ(lists.free_cells.back().week_no, 7);
    EXPECT_EQ(lists.free_cells.back().keshi_no, 14);
    EXPECT_EQ(lists.unplaced.back().subject_no, kMaxSubjects);
}

// ---------------------------------------------------------------------------------------------
// Sweep 1: free cell by free cell

// Class 1, one day of two free periods, lacking one 语文 (teacher 1, room 1 of capacity 1) and
// one 数学 (teacher 2). Class 2 has the same two periods for the cases to fill.
void two_cell_school(SchoolBuilder& b) {
    b.classes(2).teachers(3).subjects({kYu, kShu, kYing}).rooms({1});
    b.lesson(1, 1, 1, 1, 1).lesson(1, 2, 1, 2);
}

TEST(RepairSweep1, TheLowestFittingSubjectTakesEachFreeCell) {
    struct Case {
        const char* name;
        std::function<void(SchoolBuilder&)> tweak;
        QString first, second;  // class 1's periods 1 and 2 after the sweep
    };
    const Case cases[] = {
        {"both fit: subject order", [](SchoolBuilder&) {}, repaired(kYu), repaired(kShu)},
        {"语文 forbidden in period 1", [](SchoolBuilder& b) { b.forbid(1, 1); }, repaired(kShu), repaired(kYu)},
        {"语文's teacher busy in class 2",
         [](SchoolBuilder& b) { b.lesson(2, 1, 1, 1).placed(2, 1, 1, 1); }, repaired(kShu), repaired(kYu)},
        {"语文's teacher unavailable", [](SchoolBuilder& b) { b.teacher_unavailable(1, 1, 1); }, repaired(kShu),
         repaired(kYu)},
        {"语文's room full", [](SchoolBuilder& b) { b.lesson(2, 3, 1, 3, 1).placed(2, 1, 1, 3); }, repaired(kShu),
         repaired(kYu)},
        {"语文's room unavailable", [](SchoolBuilder& b) { b.room_unavailable(1, 1, 1); }, repaired(kShu),
         repaired(kYu)},
    };
    for (const Case& c : cases) {
        SchoolBuilder b(1, 2);
        two_cell_school(b);
        c.tweak(b);
        run_sweep(repair_sweep_1);
        expect_cells({{{1, 1}, c.first}, {{1, 2}, c.second}}, c.name);
        EXPECT_EQ(missing_lessons(), 0) << c.name;
    }
}

TEST(RepairSweep1, ASecondLessonOnADayNeedsADoubleLessonLeft) {
    for (int doubles : {0, 1}) {
        SchoolBuilder b(1, 2);
        b.classes(1).teachers(1).subjects({kYu}).lesson(1, 1, 2, 1, test::kOwnRoom, doubles);
        run_sweep(repair_sweep_1);
        EXPECT_EQ(ws().class_use(1, 1), 1 + doubles) << "doubles " << doubles;
        EXPECT_EQ(ws().class_double_used(1, 1), doubles);
        EXPECT_EQ(ws().class_(1, 2, 1), doubles ? repaired(kYu) : kFree);
    }
}

TEST(RepairSweep1, ATeacherOrRoomNumberOutsideTheSetBooksNothing) {
    struct Case {
        int teacher, room;
    };
    // teach_count = 1 and classroom_count = 1: one past the count is how loading marks "none";
    // the others are numbers no array may be indexed with.
    const Case cases[] = {{2, 2}, {0, 0}, {-4, -1}, {5000, 900}};
    for (const Case& c : cases) {
        SchoolBuilder b(1, 2);
        b.classes(2).teachers(1).subjects({kYu}).rooms({1});
        b.lesson(1, 1, 1, 1).lesson(2, 1, 1, 1);
        ws().data_class(1, 1) = class_data{c.teacher, c.room};
        ws().data_class(2, 1) = class_data{c.teacher, c.room};
        run_sweep(repair_sweep_1);
        // Without a teacher to share, both classes take period 1.
        EXPECT_EQ(ws().class_(1, 1, 1), repaired(kYu)) << c.teacher;
        EXPECT_EQ(ws().class_(1, 1, 2), repaired(kYu)) << c.teacher;
        EXPECT_FALSE(ws().th_using(1, 1, 1));
        EXPECT_EQ(ws().classroom_used(1, 1, 1), 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Sweep 2: lesson by lesson

TEST(RepairSweep2, ARecordGetsHalfItsMissingLessonsInTheEarliestCells) {
    for (int missing = 1; missing <= 5; ++missing) {
        SchoolBuilder b(5, 1);
        b.classes(1).teachers(1).subjects({kYu}).lesson(1, 1, missing, 1);
        run_sweep(repair_sweep_2);
        const int placed = (missing + 1) / 2;
        EXPECT_EQ(ws().class_use(1, 1), placed) << "missing " << missing;
        for (int d = 1; d <= 5; ++d)
            EXPECT_EQ(ws().class_(d, 1, 1), d <= placed ? repaired(kYu) : kFree) << "missing " << missing << " day " << d;
    }
}

TEST(RepairSweep2, ARecordSkipsCellsWhereItsRoomOrRulesRefuseIt) {
    // 语文 (room 1 of capacity 1) lacks one lesson. Day 1 period 1: the room is full with class 2;
    // period 2: forbidden for 语文; day 2 period 1: its teacher is unavailable.
    SchoolBuilder b(3, 2);
    b.classes(2).teachers(2).subjects({kYu, kYing}).rooms({1});
    b.lesson(1, 1, 1, 1, 1).lesson(2, 2, 1, 2, 1);
    for (int d = 1; d <= 3; ++d) b.no_lesson(2, d, 1).no_lesson(2, d, 2);
    b.placed(2, 1, 1, 2).forbid(1, 2).teacher_unavailable(1, 2, 1);
    run_sweep(repair_sweep_2);
    expect_cells({{{1, 1}, kFree}, {{1, 2}, kFree}, {{2, 1}, kFree}, {{2, 2}, kFree}, {{3, 1}, repaired(kYu)}},
                 "room, rule and availability");
}

// ---------------------------------------------------------------------------------------------
// Sweeps 3 and 4: exchange within the day

// Class 1 on one day of three periods: period 1 free, 数学 (teacher 2) in period 2 and 英语
// (teacher 3) in period 3; it lacks one 语文, whose teacher 1 teaches class 2 in period 1.
struct ExchangeSchool {
    int yu_room = test::kOwnRoom;
    int shu_room = test::kOwnRoom;
    bool shu_fixed = false;
    bool ying_placed = true;
    bool teacher_busy = true;  // 语文's teacher teaches class 2 in period 1
};

void build_exchange_school(SchoolBuilder& b, const ExchangeSchool& o) {
    b.classes(2).teachers(3).subjects({kYu, kShu, kYing}).rooms({1});
    b.lesson(1, 1, 1, 1, o.yu_room).lesson(1, 2, 1, 2, o.shu_room).lesson(1, 3, o.ying_placed ? 1 : 0, 3);
    b.no_lesson(2, 1, 2).no_lesson(2, 1, 3);
    if (o.teacher_busy) b.lesson(2, 1, 1, 1).placed(2, 1, 1, 1);
    if (o.shu_fixed) b.fixed(1, 1, 2, 2);
    else b.placed(1, 1, 2, 2);
    if (o.ying_placed) b.placed(1, 1, 3, 3);
}

TEST(RepairSweep3, TheMissingLessonTradesPlacesWithALessonOfTheSameDay) {
    struct Case {
        const char* name;
        ExchangeSchool school;
        std::function<void(SchoolBuilder&)> tweak;
        QString p1, p2, p3;
    };
    const auto none = [](SchoolBuilder&) {};
    const Case cases[] = {
        {"数学 moves to period 1", {}, none, repaired(kShu), repaired(kYu), placed_as(kYing)},
        {"fixed 数学 stays: 英语 moves", {.shu_fixed = true}, none, repaired(kYing), fixed_as(kShu), repaired(kYu)},
        {"数学 forbidden in period 1", {}, [](SchoolBuilder& b) { b.forbid(2, 1); }, repaired(kYing),
         placed_as(kShu), repaired(kYu)},
        {"数学's teacher unavailable in period 1", {}, [](SchoolBuilder& b) { b.teacher_unavailable(2, 1, 1); },
         repaired(kYing), placed_as(kShu), repaired(kYu)},
        {"语文 forbidden in period 2", {}, [](SchoolBuilder& b) { b.forbid(1, 2); }, repaired(kYing),
         placed_as(kShu), repaired(kYu)},
        {"语文's room taken by 数学 in period 2", {.yu_room = 1, .shu_room = 1}, none, repaired(kYing),
         placed_as(kShu), repaired(kYu)},
        {"period 3 free: 语文 goes there, period 1 stays free", {.shu_fixed = true, .ying_placed = false}, none,
         kFree, fixed_as(kShu), repaired(kYu)},
        {"no period qualifies", {.shu_fixed = true}, [](SchoolBuilder& b) { b.forbid(1, 3); }, kFree,
         fixed_as(kShu), placed_as(kYing)},
    };
    for (const Case& c : cases) {
        SchoolBuilder b(1, 3);
        build_exchange_school(b, c.school);
        c.tweak(b);
        run_sweep(repair_sweep_3);
        expect_cells({{{1, 1}, c.p1}, {{1, 2}, c.p2}, {{1, 3}, c.p3}}, c.name);
    }
}

TEST(RepairSweep3, AMissingLessonWhoseTeacherIsFreeThereIsLeftToTheOtherSweeps) {
    SchoolBuilder b(1, 3);
    build_exchange_school(b, {.teacher_busy = false});
    run_sweep(repair_sweep_3);
    expect_cells({{{1, 1}, kFree}, {{1, 2}, placed_as(kShu)}, {{1, 3}, placed_as(kYing)}}, "teacher free");
}

TEST(RepairSweep4, OneWalkRepairsEveryFreeCellOfTheRecord) {
    // Two days of two periods: class 1 lacks two 语文, whose teacher teaches class 2 in period 1 of
    // both days; 数学 stands in period 2 of both days.
    for (bool second_day_fixed : {false, true}) {
        SchoolBuilder b(2, 2);
        b.classes(2).teachers(2).subjects({kYu, kShu});
        b.lesson(1, 1, 2, 1).lesson(1, 2, 2, 2).lesson(2, 1, 2, 1);
        b.no_lesson(2, 1, 2).no_lesson(2, 2, 2);
        b.placed(2, 1, 1, 1).placed(2, 2, 1, 1).placed(1, 1, 2, 2);
        if (second_day_fixed) b.fixed(1, 2, 2, 2);
        else b.placed(1, 2, 2, 2);
        run_sweep(repair_sweep_4);
        expect_cells({{{1, 1}, repaired(kShu)}, {{1, 2}, repaired(kYu)}}, "day 1");
        if (second_day_fixed)
            expect_cells({{{2, 1}, kFree}, {{2, 2}, fixed_as(kShu)}}, "day 2 fixed");
        else
            expect_cells({{{2, 1}, repaired(kShu)}, {{2, 2}, repaired(kYu)}}, "day 2");
        EXPECT_EQ(ws().class_use(1, 1), second_day_fixed ? 1 : 2);
    }
}

// ---------------------------------------------------------------------------------------------
// Sweeps 5 and 6: a placed lesson moves into a free cell for a missing one

// Class 1 on two days of two periods: day 1 period 2 free, day 1 period 1 without lessons; 数学
// (teacher 2) in day 2 period 1 and 英语 (teacher 3) in day 2 period 2; it lacks one 语文.
struct MoveSchool {
    int shu_teacher = 2;
    int shu_room = test::kOwnRoom;
    int shu_lessons = 1;  // 2: a double lesson, the second in day 2 period 2 instead of 英语
    bool shu_fixed = false;
    int yu_teacher = 1;
};

void build_move_school(SchoolBuilder& b, const MoveSchool& o) {
    b.classes(1).teachers(3).subjects({kYu, kShu, kYing}).rooms({1});
    b.lesson(1, 1, 1, o.yu_teacher).lesson(1, 2, o.shu_lessons, o.shu_teacher, o.shu_room, 1);
    b.lesson(1, 3, o.shu_lessons == 1 ? 1 : 0, 3);
    b.no_lesson(1, 1, 1);
    if (o.shu_fixed) b.fixed(1, 2, 1, 2);
    else b.placed(1, 2, 1, 2);
    b.placed(1, 2, 2, o.shu_lessons == 2 ? 2 : 3);
}

struct MoveCase {
    const char* name;
    MoveSchool school;
    std::function<void(SchoolBuilder&)> tweak;
    QString free_cell, d2p1, d2p2;  // day 1 period 2, day 2 periods 1 and 2 after the sweep
};

void check_move_cases(Sweep sweep, const std::vector<MoveCase>& cases) {
    for (const MoveCase& c : cases) {
        SchoolBuilder b(2, 2);
        build_move_school(b, c.school);
        c.tweak(b);
        run_sweep(sweep);
        expect_cells({{{1, 2}, c.free_cell}, {{2, 1}, c.d2p1}, {{2, 2}, c.d2p2}}, c.name);
    }
}

// Cases that sweeps 5 and 6 settle alike: the first lesson of the class (by subject in sweep 5, by
// cell in sweep 6) that may move into the free cell and whose cell the missing lesson may take.
std::vector<MoveCase> common_move_cases() {
    const auto none = [](SchoolBuilder&) {};
    const QString shu_moved = repaired(kShu), ying_moved = repaired(kYing), yu_in = repaired(kYu);
    return {
        {"数学 moves to day 1, 语文 takes its cell", {}, none, shu_moved, yu_in, placed_as(kYing)},
        {"a fixed 数学 never moves: 英语 does", {.shu_fixed = true}, none, ying_moved, fixed_as(kShu), yu_in},
        {"数学 forbidden in the free cell's period", {}, [](SchoolBuilder& b) { b.forbid(2, 2); }, ying_moved,
         placed_as(kShu), yu_in},
        {"数学's teacher unavailable in the free cell", {},
         [](SchoolBuilder& b) { b.teacher_unavailable(2, 1, 2); }, ying_moved, placed_as(kShu), yu_in},
        {"数学's room unavailable in the free cell", {.shu_room = 1},
         [](SchoolBuilder& b) { b.room_unavailable(1, 1, 2); }, ying_moved, placed_as(kShu), yu_in},
        {"语文 taught by 数学's teacher", {.yu_teacher = 2}, none, ying_moved, placed_as(kShu), yu_in},
        {"语文 forbidden in 数学's period", {}, [](SchoolBuilder& b) { b.forbid(1, 1); }, ying_moved,
         placed_as(kShu), yu_in},
        {"语文 forbidden wherever a lesson could leave", {},
         [](SchoolBuilder& b) { b.forbid(1, 1).forbid(1, 2); }, kFree, placed_as(kShu), placed_as(kYing)},
        {"one lesson of a double 数学 moves to another day", {.shu_lessons = 2}, none, shu_moved, yu_in,
         placed_as(kShu)},
        {"数学 without a teacher of the set, in room 0", {.shu_teacher = test::kNoTeacher},
         [](SchoolBuilder&) { ws().data_class(1, 2).classroom_no = 0; }, shu_moved, yu_in, placed_as(kYing)},
        {"数学 with teacher number 5000", {.shu_teacher = 5000}, none, shu_moved, yu_in, placed_as(kYing)},
    };
}

TEST(RepairSweep5, APlacedLessonMovesIntoTheFreeCellForAMissingOne) {
    check_move_cases(repair_sweep_5, common_move_cases());
}

// The move school with both periods of day 1 free.
void two_free_cells_move_school() {
    SchoolBuilder b(2, 2);
    build_move_school(b, {});
    ws().class_(1, 1, 1) = kFree;
}

TEST(RepairSweep5, EachFreeCellTakesOneMoveWhileTheRecordLasts) {
    // One lesson of 语文 missing: only the first free cell is used.
    two_free_cells_move_school();
    run_sweep(repair_sweep_5);
    expect_cells({{{1, 1}, repaired(kShu)}, {{1, 2}, kFree}, {{2, 1}, repaired(kYu)}}, "one record");
}

TEST(RepairSweep6, AMissingLessonTakesTheCellOfALessonThatMovesAside) {
    check_move_cases(repair_sweep_6, common_move_cases());
}

TEST(RepairSweep6, ARecordLackingTwoLessonsGetsOneMove) {
    two_free_cells_move_school();
    ws().class_subject(1, 1) = 2;
    run_sweep(repair_sweep_6);
    EXPECT_EQ(ws().class_use(1, 1), 1);
    expect_cells({{{1, 1}, repaired(kShu)}, {{1, 2}, kFree}, {{2, 1}, repaired(kYu)}}, "two missing");
}

TEST(RepairSweep6, AfterItsFirstMoveARecordTriesOnlyDayOnePeriodOneAndTheFirstTarget) {
    // Three days of two periods. Day 1: period 1 without lessons, period 2 free (the first target,
    // forbidden for 数学). Day 2: 数学, 英语. Day 3: period 1 free, period 2 without lessons.
    // 语文 lacks 3 lessons and may be doubled once. The first move sends 数学 to day 3 and puts 语文
    // in its cell; a second move (英语 to day 1 period 2, 语文 in its cell) would fit, but day 1
    // period 1 is the only cell a later attempt looks at, and it holds no lesson.
    SchoolBuilder b(3, 2);
    b.classes(1).teachers(3).subjects({kYu, kShu, kYing});
    b.lesson(1, 1, 3, 1, test::kOwnRoom, 1).lesson(1, 2, 1, 2).lesson(1, 3, 1, 3);
    b.no_lesson(1, 1, 1).no_lesson(1, 3, 2).forbid(2, 2);
    b.placed(1, 2, 1, 2).placed(1, 2, 2, 3);
    run_sweep(repair_sweep_6);
    expect_cells({{{1, 2}, kFree}, {{2, 1}, repaired(kYu)}, {{2, 2}, placed_as(kYing)}, {{3, 1}, repaired(kShu)}},
                 "one move");
    EXPECT_EQ(ws().class_use(1, 1), 1);
}

TEST(RepairSweep6, TargetCellsComeInTheOrderTheyFirstAppearInTheFreeCellList) {
    // Class 1 is free only in day 3 period 2; class 2 in day 1 period 1 and day 3 period 2, with
    // 数学 in day 2 period 1 and 语文 missing. Class 1's entry puts day 3 period 2 first.
    SchoolBuilder b(3, 2);
    b.classes(2).teachers(2).subjects({kYu, kShu});
    b.lesson(2, 1, 1, 1).lesson(2, 2, 1, 2);
    for (int d = 1; d <= 3; ++d)
        for (int p = 1; p <= 2; ++p) {
            if (!(d == 3 && p == 2)) b.no_lesson(1, d, p);
            if (!(d == 3 && p == 2) && !(d == 1 && p == 1) && !(d == 2 && p == 1)) b.no_lesson(2, d, p);
        }
    b.placed(2, 2, 1, 2);
    run_sweep(repair_sweep_6);
    EXPECT_EQ(ws().class_(3, 2, 2), repaired(kShu));
    EXPECT_EQ(ws().class_(2, 1, 2), repaired(kYu));
    EXPECT_EQ(ws().class_(1, 1, 2), kFree);
}

// ---------------------------------------------------------------------------------------------
// The whole repair

TEST(RepairWhole, ChangesNothingWhenNothingIsMissingOrNothingIsFree) {
    for (bool nothing_free : {false, true}) {
        SchoolBuilder b(2, 2);
        b.classes(1).teachers(2).subjects({kYu, kShu});
        b.lesson(1, 1, nothing_free ? 3 : 1, 1).lesson(1, 2, 1, 2);
        b.placed(1, 1, 1, 1).placed(1, 1, 2, 2);
        if (nothing_free) b.no_lesson(1, 2, 1).no_lesson(1, 2, 2);
        const auto before = test::capture_working_state();
        run_checked(cb_unsortkeshi);
        EXPECT_EQ(test::changes_since(*before), std::vector<std::string>{}) << "nothing free: " << nothing_free;
    }
}

// A 5-day school of two periods a day whose placement stopped short; each class lacks one lesson
// that needs another kind of repair (0 marks the free cell):
//   class 1: 体育 missing; its teacher is free in the free cell                    -> sweep 1
//   class 2: 语文 missing; its teacher (shared with class 1) teaches class 1 in the free cell,
//            数学 beside it may trade places                                       -> sweep 3
//   class 3: 英语 missing; 英语 is forbidden in the free cell's period, 数学 may move there and
//            英语 take 数学's cell                                                  -> sweep 5
TEST(RepairWhole, PlacesWhatAFiveDayPlacementLeftUnplaced) {
    const QString ti = QStringLiteral("体育");
    SchoolBuilder b(5, 2);
    b.classes(3).teachers(11).subjects({kYu, kShu, kYing, ti});
    b.lesson(1, 1, 3, 1).lesson(1, 2, 3, 2).lesson(1, 3, 2, 5).lesson(1, 4, 2, 6);
    b.lesson(2, 1, 3, 1).lesson(2, 2, 3, 3).lesson(2, 3, 2, 7).lesson(2, 4, 2, 8);
    b.lesson(3, 1, 3, 9).lesson(3, 2, 3, 4).lesson(3, 3, 2, 10).lesson(3, 4, 2, 11);
    b.forbid(3, 1);  // 英语 never in period 1
    const int week[3][5][2] = {
        {{1, 2}, {2, 3}, {1, 4}, {2, 1}, {0, 3}},
        {{0, 2}, {1, 3}, {2, 4}, {2, 3}, {1, 4}},
        {{1, 2}, {2, 3}, {1, 4}, {0, 1}, {2, 4}},
    };
    for (int c = 1; c <= 3; ++c)
        for (int d = 1; d <= 5; ++d)
            for (int p = 1; p <= 2; ++p)
                if (const int s = week[c - 1][d - 1][p - 1]) b.placed(c, d, p, s);
    ASSERT_TRUE(test::hard_rules_hold());
    ASSERT_EQ(missing_lessons(), 3);

    run_checked(cb_unsortkeshi);
    EXPECT_EQ(missing_lessons(), 0);
    EXPECT_EQ(ws().class_(5, 1, 1), repaired(ti));
    EXPECT_EQ(ws().class_(1, 1, 2), repaired(kShu));
    EXPECT_EQ(ws().class_(1, 2, 2), repaired(kYu));
    EXPECT_EQ(ws().class_(4, 1, 3), repaired(kShu));
    EXPECT_EQ(ws().class_(1, 2, 3), repaired(kYing));
}

TEST(RepairWhole, KeepsTheHardRulesAfterRandomPartialPlacements) {
    // Random partial timetables of a 5-day school with shared teachers, a small special room, a
    // forbidden period, unavailable cells and fixed lessons; the repair may only improve them.
    int placed_by_repair = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        seed_random(seed);
        SchoolBuilder b(5, 4);
        b.classes(4).teachers(5).subjects({kYu, kShu, kYing, QStringLiteral("体育"), QStringLiteral("音乐")});
        b.rooms({1});
        for (int c = 1; c <= 4; ++c) {
            b.lesson(c, 1, 5, 1 + (c - 1) / 2, test::kOwnRoom, 1);
            b.lesson(c, 2, 5, 3, test::kOwnRoom, 1);
            b.lesson(c, 3, 4, 4);
            b.lesson(c, 4, 3, 5);
            b.lesson(c, 5, 2, test::kNoTeacher, 1);
        }
        b.forbid(4, 1).teacher_unavailable(3, 1, 4).room_unavailable(1, 2, 2).no_lesson(4, 5, 4);
        b.fixed(1, 1, 1, 1).fixed(3, 3, 3, 2);
        // Place each remaining lesson in a random free cell that keeps every rule, or leave it.
        for (int c = 1; c <= 4; ++c)
            for (int s = 1; s <= 5; ++s)
                while (ws().class_use(c, s) < ws().class_subject(c, s) && orv::rand(4) > 1) {
                    std::vector<std::pair<int, int>> cells;
                    for (int d = 1; d <= 5; ++d)
                        for (int p = 1; p <= 4; ++p)
                            if (ws().class_(d, p, c) == kFree && keshi_fix(c, s, d) && ws().subject_level(s, p) != "禁止安排" &&
                                classroom_using(ws().data_class(c, s).classroom_no, d, p) &&
                                !(ws().data_class(c, s).th_no <= ws().teach_count &&
                                  ws().th_using(ws().data_class(c, s).th_no, d, p)))
                                cells.push_back({d, p});
                    if (cells.empty()) break;
                    const auto [d, p] = cells[static_cast<size_t>(orv::rand(static_cast<int>(cells.size())) - 1)];
                    b.placed(c, d, p, s);
                }
        ASSERT_TRUE(test::hard_rules_hold()) << "seed " << seed;
        const int before = missing_lessons();
        run_checked(cb_unsortkeshi);
        EXPECT_LE(missing_lessons(), before) << "seed " << seed;
        placed_by_repair += before - missing_lessons();
    }
    EXPECT_GT(placed_by_repair, 0);
}

}  // namespace
}  // namespace orv

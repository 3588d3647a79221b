// Loading a set into the working state: every step on a seeded database, over both backends.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/limits.h"
#include "load_fixture.h"
#include "runtime/grid/datawindow.h"
#include "timetable/set_load.h"
#include "schema/griddefs.h"

namespace orv::test {
namespace {

using LoadTest = LoadDbTest;

// Runs a statement on the test database (committed).
void run(const QString& sql, const QVariantList& params) { ASSERT_TRUE(seed_exec(sql, params)); }

TEST_P(LoadTest, CompleteSetFillsTheWorkingState) {
    SetSeed seed = small_set();
    // Only "禁止" makes a teacher unavailable: not "允许 " (a cleared box), nor a cell never set.
    seed.teacher_cell_text(QStringLiteral("张老师"), 9, QStringLiteral("允许 ")).teacher_cell_text(QStringLiteral("张老师"), 10, QVariant());
    ASSERT_TRUE(seed.write());
    SetLoad load;
    load.load(kSet, nullptr);

    EXPECT_EQ(load.missing, QStringList());
    EXPECT_EQ(load.name, kSet);
    EXPECT_EQ(ws().week_count, 5);
    EXPECT_EQ(ws().class_count, 7);
    EXPECT_EQ(ws().subject_count, 3);
    EXPECT_EQ(ws().subject(1), QStringLiteral("语文"));
    EXPECT_EQ(ws().subject(3), QStringLiteral("物理"));
    EXPECT_EQ(ws().subject_level(3, 1), QStringLiteral("禁止安排"));
    EXPECT_EQ(ws().subject_level(1, 2), QStringLiteral("优先安排"));
    EXPECT_EQ(ws().subject_level(2, 7), QStringLiteral("允许安排"));

    EXPECT_EQ(ws().ban_shu, 2);
    EXPECT_EQ(ws().teach_count, 3);
    EXPECT_EQ(ws().classroom_count, 2);
    EXPECT_EQ(ws().limit_count(1), 2);
    EXPECT_EQ(ws().limit_count(2), 1);

    // Plan and double-lesson allowance (5 days).
    EXPECT_EQ(ws().class_subject(1, 1), 6);
    EXPECT_EQ(ws().class_double(1, 1), 1);
    EXPECT_EQ(ws().class_subject(1, 2), 5);
    EXPECT_EQ(ws().class_double(1, 2), 0);
    EXPECT_EQ(ws().class_subject(2, 2), 0);

    // Teacher and room of every class and subject; no teacher is teach_count + 1, own room count + 1.
    EXPECT_EQ(ws().data_class(1, 1).th_no, 1);
    EXPECT_EQ(ws().data_class(1, 2).th_no, 2);
    EXPECT_EQ(ws().data_class(1, 3).th_no, 3);
    EXPECT_EQ(ws().data_class(1, 3).classroom_no, 1);
    EXPECT_EQ(ws().data_class(1, 1).classroom_no, 3);
    EXPECT_EQ(ws().data_class(2, 3).th_no, 4);
    EXPECT_EQ(ws().data_class(2, 2).th_no, 4);  // no lessons, written all the same

    // One record per class and subject with lessons, class by class, subject by subject.
    struct Rec { int cls, subj, per_week, th, room; };
    const std::vector<Rec> want = {{1, 1, 6, 1, 3}, {1, 2, 5, 2, 3}, {1, 3, 2, 3, 1}, {2, 1, 5, 1, 3}, {2, 3, 1, 4, 3}};
    ASSERT_EQ(ws().total_th_subject, static_cast<int>(want.size()));
    for (int n = 1; n <= ws().total_th_subject; ++n) {
        const th_data_rec& r = ws().th_data(n);
        const Rec& e = want[static_cast<size_t>(n - 1)];
        EXPECT_EQ(r.class_count, e.cls) << n;
        EXPECT_EQ(r.subject_no, e.subj) << n;
        EXPECT_EQ(r.week_count, e.per_week) << n;
        EXPECT_EQ(r.th_no, e.th) << n;
        EXPECT_EQ(r.classroom_no, e.room) << n;
        EXPECT_FALSE(r.has_sort) << n;
    }

    // 李老师 is unavailable on day 2, period 2 (cell 9).
    EXPECT_TRUE(ws().th_using(2, 2, 2));
    EXPECT_TRUE(ws().disabled_teacher(2, 2, 2));
    EXPECT_FALSE(ws().disabled_teacher(2, 2, 1));
    EXPECT_FALSE(ws().th_using(1, 2, 2));
    EXPECT_FALSE(ws().th_using(1, 2, 3));
    EXPECT_EQ(ws().disable_teacher(2), 0);
    // 实验室 in cell 3; cell 40 lies beyond a 35-cell week.
    EXPECT_TRUE(ws().disable_classroom(1, 1, 3));
    EXPECT_EQ(ws().disable_room(1), 1);
    EXPECT_EQ(ws().disable_room(2), 0);
    // 二班 has no lesson in cell 35 (day 5, period 7).
    EXPECT_EQ(ws().class_(5, 7, 2), kNoLesson);
    EXPECT_EQ(ws().class_(5, 6, 2), kFree);

    // 语文 fixed in cells 1 and 2 of 一班: a double on day 1, booked for 张老师.
    EXPECT_EQ(ws().class_(1, 1, 1), QStringLiteral("语文*"));
    EXPECT_EQ(ws().class_(1, 2, 1), QStringLiteral("语文*"));
    EXPECT_EQ(ws().class_use(1, 1), 2);
    EXPECT_EQ(ws().class_days_used(1, 1, 1), 2);
    EXPECT_EQ(ws().class_double_used(1, 1), 1);
    EXPECT_TRUE(ws().th_using(1, 1, 1));
    EXPECT_TRUE(ws().th_using(1, 1, 2));
    EXPECT_EQ(ws().th_used(1, 1), 2);
    EXPECT_EQ(ws().classroom_used(1, 1, 1), 0);
    EXPECT_EQ(ws().class_(1, 3, 1), kFree);
}

TEST_P(LoadTest, RowsOfPerSetTablesArePairedByNameNotByPosition) {
    // Classes numbered by their row order 3, 1, 2: 甲 is class 1, 乙 class 2, 丙 class 3.
    SetSeed s(kSet, 5, 7);
    s.subjects({QStringLiteral("语文"), QStringLiteral("数学")})
        .room(QStringLiteral("实验室"), 1, 2)
        .room(QStringLiteral("机房"), 3, 1)
        .klass(QStringLiteral("丙"), QStringLiteral("初二"), 3)
        .klass(QStringLiteral("甲"), QStringLiteral("初一"), 1)
        .klass(QStringLiteral("乙"), QStringLiteral("初一"), 2)
        .teacher(QStringLiteral("赵"), 2)
        .teacher(QStringLiteral("钱"), 1)
        .lessons(QStringLiteral("甲"), QStringLiteral("语文"), 1, QStringLiteral("赵"), QStringLiteral("实验室"))
        .lessons(QStringLiteral("乙"), QStringLiteral("语文"), 2, QStringLiteral("钱"))
        .lessons(QStringLiteral("丙"), QStringLiteral("语文"), 3, QStringLiteral("钱"), QStringLiteral("机房"))
        .teacher_off(QStringLiteral("赵"), 4)
        .room_off(QStringLiteral("机房"), 5)
        .no_lesson(QStringLiteral("甲"), 6)
        .fixed(QStringLiteral("丙"), 7, QStringLiteral("语文"))
        .rule(QStringLiteral("语文"), 1, QStringLiteral("禁止安排"));
    ASSERT_TRUE(s.write());
    // Every per-set table lists its rows in another order than the classes, teachers and rooms.
    for (const char* table : {"class_subject", "class_teacher", "class_classroom", "class_classes", "class_kecheng_prior"}) {
        for (const auto& [name, row] : {std::pair{"甲", 3}, {"乙", 1}, {"丙", 2}})
            run(QStringLiteral("UPDATE %1 SET hanghao = ? WHERE class_name = ?").arg(QLatin1String(table)),
                {row, QString::fromUtf8(name)});
    }
    run(QStringLiteral("UPDATE subject_class SET hanghao = 9 WHERE subject_name = ?"), {QStringLiteral("语文")});
    run(QStringLiteral("UPDATE disable_teacher SET hanghao = 5 WHERE th_name = ?"), {QStringLiteral("钱")});
    run(QStringLiteral("UPDATE disable_classroom SET hanghao = 9 WHERE classroom_name = ?"), {QStringLiteral("机房")});

    SetLoad load;
    load.load(kSet, nullptr);
    ASSERT_EQ(load.missing, QStringList());
    ASSERT_EQ(ws().ban_shu, 3);
    EXPECT_EQ(load.ds_class->getitemstring(1, QStringLiteral("class_name")), QStringLiteral("甲"));
    EXPECT_EQ(load.ds_class->getitemstring(3, QStringLiteral("class_name")), QStringLiteral("丙"));
    // Teachers: 钱 is 1, 赵 is 2. Rooms: 机房 is 1, 实验室 is 2.
    EXPECT_EQ(ws().subject_level(1, 1), QStringLiteral("禁止安排"));  // 语文's row, though it is listed last
    EXPECT_EQ(ws().subject_level(2, 1), QStringLiteral("允许安排"));
    EXPECT_EQ(ws().class_subject(1, 1), 1);
    EXPECT_EQ(ws().class_subject(2, 1), 2);
    EXPECT_EQ(ws().class_subject(3, 1), 3);
    EXPECT_EQ(ws().data_class(1, 1).th_no, 2);
    EXPECT_EQ(ws().data_class(1, 1).classroom_no, 2);
    EXPECT_EQ(ws().data_class(2, 1).th_no, 1);
    EXPECT_EQ(ws().data_class(3, 1).classroom_no, 1);
    EXPECT_EQ(ws().limit_count(1), 3);
    EXPECT_TRUE(ws().disabled_teacher(2, 1, 4));
    EXPECT_FALSE(ws().disabled_teacher(1, 1, 4));
    EXPECT_TRUE(ws().disable_classroom(1, 1, 5));
    EXPECT_EQ(ws().disable_room(2), 0);
    EXPECT_EQ(ws().class_(1, 6, 1), kNoLesson);
    EXPECT_EQ(ws().class_(1, 6, 2), kFree);
    EXPECT_EQ(ws().class_(1, 7, 3), QStringLiteral("语文*"));
    EXPECT_EQ(ws().class_use(3, 1), 1);
    EXPECT_TRUE(ws().th_using(1, 1, 7));      // 钱 teaches 丙 语文
    EXPECT_EQ(ws().classroom_used(1, 1, 7), 1);  // in 机房
}

TEST_P(LoadTest, ARowMissingForAClassOrSubjectReadsAsEmptyAndIsListed) {
    ASSERT_TRUE(small_set().write());
    run(QStringLiteral("DELETE FROM class_subject WHERE class_name = ?"), {QStringLiteral("二班")});
    run(QStringLiteral("DELETE FROM class_classroom WHERE class_name = ?"), {QStringLiteral("一班")});
    run(QStringLiteral("UPDATE class_teacher SET class_name = ? WHERE class_name = ?"), {QStringLiteral("三班"), QStringLiteral("二班")});
    run(QStringLiteral("UPDATE subject_class SET subject_name = ? WHERE subject_name = ?"), {QStringLiteral("化学"), QStringLiteral("物理")});
    SetLoad load;
    load.load(kSet, nullptr);
    EXPECT_EQ(load.missing, (QStringList{missing::kRules, missing::kCounts, missing::kRooms, missing::kAssignments}));
    // 二班 has no lesson counts: no lessons, no records.
    EXPECT_EQ(ws().class_subject(2, 1), 0);
    ASSERT_EQ(ws().total_th_subject, 3);
    EXPECT_EQ(ws().th_data(3).class_count, 1);
    // 一班 has no room row: its own room everywhere; 二班's teacher row names another class: no teacher.
    EXPECT_EQ(ws().data_class(1, 3).classroom_no, ws().classroom_count + 1);
    EXPECT_EQ(ws().data_class(1, 1).th_no, 1);
    EXPECT_EQ(ws().data_class(2, 1).th_no, ws().teach_count + 1);
}

// Lessons per week are taken from 0 to the week's cells (35 here), as where they are typed: a count
// stored past them by other means is listed and the set is not run.
TEST_P(LoadTest, LessonCountsOutsideTheWeekAreListed) {
    ASSERT_TRUE(small_set().write());
    const QString set_count = QStringLiteral("UPDATE class_subject SET subject_1 = ? WHERE class_name = ?");
    for (const long long count : {-5LL, 36LL, 999LL, 2147483647LL}) {
        SCOPED_TRACE(count);
        run(set_count, {count, QStringLiteral("一班")});
        SetLoad load;
        load.load(kSet, nullptr);
        EXPECT_EQ(load.missing, QStringList{missing::kCountsLimit.arg(35)});
        EXPECT_FALSE(load.complete());
    }
    run(set_count, {35, QStringLiteral("一班")});
    SetLoad load;
    load.load(kSet, nullptr);
    EXPECT_EQ(load.missing, QStringList());
    EXPECT_EQ(ws().class_subject(1, 1), 35);
}

TEST_P(LoadTest, RoomCapacityNeverEnteredCountsAsOne) {
    ASSERT_TRUE(small_set().room(QStringLiteral("音乐室"), QVariant()).write());
    SetLoad load;
    load.load(kSet, nullptr);
    ASSERT_EQ(load.missing, QStringList());
    ASSERT_EQ(ws().classroom_count, 3);
    EXPECT_EQ(ws().limit_count(3), 1);
}

// A room's capacity is taken from 1 to 200, as where it is typed: one stored outside by other means
// is listed and the set is not run.
TEST_P(LoadTest, RoomCapacitiesOutsideTheirRangeAreListed) {
    ASSERT_TRUE(small_set().write());
    const QString set_capacity = QStringLiteral("UPDATE class_room SET limit_count = ? WHERE name = ?");
    for (const long long capacity : {-5LL, 0LL, 201LL, 2147483647LL}) {
        SCOPED_TRACE(capacity);
        run(set_capacity, {capacity, QStringLiteral("机房")});
        SetLoad load;
        load.load(kSet, nullptr);
        EXPECT_EQ(load.missing, QStringList{missing::kCapacityLimit});
        EXPECT_FALSE(load.complete());
    }
    run(set_capacity, {200, QStringLiteral("机房")});
    SetLoad load;
    load.load(kSet, nullptr);
    EXPECT_EQ(load.missing, QStringList());
    EXPECT_EQ(ws().limit_count(2), 200);
}

// Each case: a set that lacks one kind of data, and what the missing-data list then holds.
struct MissingCase {
    SeedPart part;
    QStringList items;
};

TEST_P(LoadTest, EachKindOfMissingDataIsListedAndTheGridKeepsNoRowOfAnotherSet) {
    const std::vector<MissingCase> cases = {
        {SeedPart::SetRow, {missing::kSetRow}},
        // The subject count of the set loaded before stays, and the set's rule rows still match it.
        {SeedPart::Subjects, {missing::kSubjects}},
        {SeedPart::Rules, {missing::kRules}},
        {SeedPart::Classes, {missing::kClasses, missing::kCounts, missing::kRooms, missing::kAssignments, missing::kLessonCells}},
        {SeedPart::Teachers, {missing::kTeachers, missing::kTeacherCells}},
        {SeedPart::TeacherCells, {missing::kTeacherCells}},
        {SeedPart::Rooms, {missing::kRooms, missing::kRoomCells}},
        {SeedPart::RoomCells, {missing::kRoomCells}},
        {SeedPart::Counts, {missing::kCounts}},
        {SeedPart::TeacherOfClass, {missing::kAssignments}},
        {SeedPart::RoomOfClass, {missing::kRooms}},
        {SeedPart::LessonCells, {missing::kLessonCells}},
        {SeedPart::Fixed, {}},  // fixed lessons are optional
    };
    const QString complete = QStringLiteral("完整");
    ASSERT_TRUE(small_set(complete).write());
    int n = 0;
    for (const MissingCase& c : cases) {
        const QString name = QStringLiteral("缺%1").arg(++n);
        SCOPED_TRACE(name.toStdString());
        // The grid holds the complete set's rows (with a change not saved) when the next set loads.
        reset_working_state();
        DataWindow grid(griddef(QStringLiteral("dw_kechengbiao")));
        SetLoad first;
        first.load(complete, &grid);
        ASSERT_EQ(first.missing, QStringList());
        ASSERT_EQ(grid.rowcount(), 2);
        grid.setitem(1, QStringLiteral("class_1"), QStringLiteral("语文"));

        // The subject list and the rooms are shared by all sets: they are taken away for their case.
        if (c.part == SeedPart::Subjects) run(QStringLiteral("DELETE FROM subject_new"), {});
        if (c.part == SeedPart::Rooms) run(QStringLiteral("DELETE FROM class_room"), {});
        ASSERT_TRUE(small_set(name).without(c.part).write());

        SetLoad load;
        load.load(name, &grid);
        EXPECT_EQ(load.missing, c.items);
        EXPECT_EQ(load.complete(), c.items.isEmpty());
        if (c.items.isEmpty()) {
            ASSERT_EQ(grid.rowcount(), 2);
            EXPECT_EQ(grid.getitemstring(1, QStringLiteral("term_name")), name);
        } else {
            EXPECT_EQ(grid.rowcount(), 0);
            EXPECT_EQ(grid.modifiedcount() + grid.deletedcount() + grid.filteredcount(), 0);
        }
        if (c.part == SeedPart::Subjects || c.part == SeedPart::Rooms) {
            ASSERT_TRUE(small_set(QString()).only({SeedPart::Subjects, SeedPart::Rooms}).write());
        }
    }
}

TEST_P(LoadTest, SetWhoseNameHoldsAQuoteLoadsExactlyItsOwnRows) {
    const QString quoted = QStringLiteral("高一' OR '1'='1");
    const QString other = QStringLiteral("高一");
    SetSeed a(quoted, 5, 7), b(other, 6, 8);
    a.subjects({QStringLiteral("语文")}).room(QStringLiteral("实验室")).klass(QStringLiteral("一班")).teacher(QStringLiteral("张"))
        .lessons(QStringLiteral("一班"), QStringLiteral("语文"), 3, QStringLiteral("张"));
    b.subjects({QStringLiteral("语文")}).room(QStringLiteral("实验室")).klass(QStringLiteral("一班")).klass(QStringLiteral("二班"))
        .teacher(QStringLiteral("李")).teacher(QStringLiteral("张"))
        .lessons(QStringLiteral("一班"), QStringLiteral("语文"), 4, QStringLiteral("李"));
    ASSERT_TRUE(a.write());
    ASSERT_TRUE(b.write());
    ASSERT_TRUE(seed_timetable_row(other, QStringLiteral("二班"), 2, QStringLiteral("初一")));

    DataWindow grid(griddef(QStringLiteral("dw_kechengbiao")));
    SetLoad load;
    load.load(quoted, &grid);
    ASSERT_EQ(load.missing, QStringList());
    EXPECT_EQ(load.name, quoted);
    EXPECT_EQ(ws().week_count, 5);
    EXPECT_EQ(ws().class_count, 7);
    EXPECT_EQ(ws().ban_shu, 1);
    EXPECT_EQ(ws().teach_count, 1);
    EXPECT_EQ(ws().class_subject(1, 1), 3);
    EXPECT_EQ(ws().data_class(1, 1).th_no, 1);
    ASSERT_EQ(grid.rowcount(), 1);
    EXPECT_EQ(grid.getitemstring(1, QStringLiteral("class_name")), QStringLiteral("一班"));
    EXPECT_EQ(grid.getitemstring(1, QStringLiteral("term_name")), quoted);
    EXPECT_EQ(grid.filteredcount(), 0);
}

TEST_P(LoadTest, SetBeyondTheLimitsIsListedAndNothingIsWrittenPastTheBounds) {
    struct Case {
        int days, periods;
        QStringList items;
    };
    const std::vector<Case> cases = {
        {8, 7, {missing::kDaysLimit}},
        {0, 7, {missing::kDaysLimit}},
        {5, 15, {missing::kPeriodsLimit}},
        {9, 20, {missing::kDaysLimit, missing::kPeriodsLimit}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("超%1").arg(++n);
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(small_set(name).without(SeedPart::SetRow).write());
        ASSERT_TRUE(seed_insert(QStringLiteral("biao_name"), {QStringLiteral("biao_name"), QStringLiteral("week_count"), QStringLiteral("class_count")},
                                {name, c.days, c.periods}));
        ws().week_count = 4;
        ws().class_count = 6;
        SetLoad load;
        load.load(name, nullptr);
        EXPECT_EQ(load.missing, c.items);
        // The set's geometry is not taken; the load ran with the one before, within the bounds.
        EXPECT_EQ(ws().week_count, 4);
        EXPECT_EQ(ws().class_count, 6);
    }
}

TEST_P(LoadTest, TooManySubjectsClassesOrTeachersAreListedWithTheirLimit) {
    // 51 subjects in the shared list: the list is not taken.
    QStringList many;
    for (int s = 1; s <= kMaxSubjects + 1; ++s) many << QStringLiteral("科%1").arg(s);
    ASSERT_TRUE(small_set().write());
    {
        SetSeed extra{QString()};
        ASSERT_TRUE(extra.subjects(QStringList{QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral("物理")} + many.mid(3))
                        .only({SeedPart::Subjects}).write());
    }
    // 201 classes and 1,001 teachers in the set, in one transaction each.
    for (int b = 1; b <= kMaxClasses + 1; ++b)
        ASSERT_TRUE(sqlca.execute(QStringLiteral("INSERT INTO data_class (class_name, grade_name, term, hanghao) VALUES (?, ?, ?, ?)"),
                                  {QStringLiteral("c%1").arg(b), QStringLiteral("g"), kSet, 100 + b}));
    for (int t = 1; t <= kMaxTeachers + 1; ++t)
        ASSERT_TRUE(sqlca.execute(QStringLiteral("INSERT INTO th_subject (th_name, biao_name, hanghao) VALUES (?, ?, ?)"),
                                  {QStringLiteral("t%1").arg(t), kSet, 100 + t}));
    ASSERT_TRUE(sqlca.commit());

    SetLoad load;
    load.load(kSet, nullptr);
    EXPECT_TRUE(load.missing.contains(missing::kSubjectsLimit));
    EXPECT_TRUE(load.missing.contains(missing::kClassesLimit));
    EXPECT_TRUE(load.missing.contains(missing::kTeachersLimit));
    EXPECT_EQ(ws().subject_count, 0);
    EXPECT_EQ(ws().ban_shu, kMaxClasses);
    EXPECT_EQ(ws().teach_count, kMaxTeachers);
    // The store keeps every class; the classes numbered are the first 200 in row order.
    EXPECT_EQ(load.ds_class->rowcount(), kMaxClasses + 3);
    EXPECT_EQ(load.ds_class->getitemstring(1, QStringLiteral("class_name")), QStringLiteral("一班"));
}

TEST_P(LoadTest, SwitchResetsTheWholeWorkingTimetableAndUsage) {
    ASSERT_TRUE(small_set().write());
    // What an earlier set and its run left, also beyond the current set's subjects and days, and
    // with the globals cleared by a window that closed.
    ws().class_(7, 14, 200) = QStringLiteral("数学1");
    ws().class_days_used(5, 40, 7) = 3;
    ws().class_use(200, 50) = 2;
    ws().th_using(750, 3, 3) = true;
    ws().disabled_teacher(750, 3, 3) = true;
    ws().th_used(1000, 7) = 4;
    ws().classroom_used(150, 2, 2) = 1;
    ws().disable_classroom(200, 7, 14) = true;
    ws().subject_count = ws().week_count = 0;

    SetLoad load;
    load.load(kSet, nullptr);
    EXPECT_EQ(ws().class_(7, 14, 200), kFree);
    EXPECT_EQ(ws().class_days_used(5, 40, 7), 0);
    EXPECT_EQ(ws().class_use(200, 50), 0);
    EXPECT_FALSE(ws().th_using(750, 3, 3));
    EXPECT_FALSE(ws().disabled_teacher(750, 3, 3));
    EXPECT_EQ(ws().th_used(1000, 7), 0);
    EXPECT_EQ(ws().classroom_used(150, 2, 2), 0);
    EXPECT_FALSE(ws().disable_classroom(200, 7, 14));
    // Loading the same set again gives the same bookings, not twice as many.
    load.load(kSet, nullptr);
    EXPECT_EQ(ws().class_use(1, 1), 2);
    EXPECT_EQ(ws().class_days_used(1, 1, 1), 2);
    EXPECT_EQ(ws().class_double_used(1, 1), 1);
    EXPECT_EQ(ws().th_used(1, 1), 2);
}

TEST_P(LoadTest, FixedLessonsAreWrittenAndBookedLikePlacedOnes) {
    SetSeed s(kSet, 5, 7);
    s.subjects({QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral("物理")})
        .room(QStringLiteral("实验室"), 2)
        .klass(QStringLiteral("一班")).klass(QStringLiteral("二班"))
        .teacher(QStringLiteral("张")).teacher(QStringLiteral("李"))
        .lessons(QStringLiteral("一班"), QStringLiteral("语文"), 6, QStringLiteral("张"))
        .lessons(QStringLiteral("一班"), QStringLiteral("物理"), 2, QStringLiteral("李"), QStringLiteral("实验室"))
        .lessons(QStringLiteral("二班"), QStringLiteral("物理"), 2, QStringLiteral("李"), QStringLiteral("实验室"))
        .lessons(QStringLiteral("二班"), QStringLiteral("数学"), 2)
        // 一班: three 语文 on day 1, two on day 2; 物理 in a cell without lesson.
        .fixed(QStringLiteral("一班"), 1, QStringLiteral("语文")).fixed(QStringLiteral("一班"), 2, QStringLiteral("语文"))
        .fixed(QStringLiteral("一班"), 3, QStringLiteral("语文"))
        .fixed(QStringLiteral("一班"), 8, QStringLiteral("语文")).fixed(QStringLiteral("一班"), 9, QStringLiteral("语文"))
        .no_lesson(QStringLiteral("一班"), 10).fixed(QStringLiteral("一班"), 10, QStringLiteral("物理"))
        // 二班: 物理 with the same teacher and room in the same cell as 一班; 数学 without a teacher.
        .fixed(QStringLiteral("二班"), 10, QStringLiteral("物理"))
        .fixed(QStringLiteral("二班"), 11, QStringLiteral("数学"))
        // Cells that name no subject of the list, as typed, with blanks, or beyond the week.
        .fixed(QStringLiteral("二班"), 12, QStringLiteral("化学"))
        .fixed(QStringLiteral("二班"), 13, QStringLiteral("   "))
        .fixed(QStringLiteral("二班"), 14, QStringLiteral(" 数学"))
        .fixed(QStringLiteral("二班"), 15, QStringLiteral("数学 "))
        .fixed(QStringLiteral("二班"), 36, QStringLiteral("数学"));
    ASSERT_TRUE(s.write());
    SetLoad load;
    load.load(kSet, nullptr);
    // The lesson fixed where the class has none is named (the set is not run), and booked as the
    // cell shows it, like the others.
    EXPECT_EQ(load.missing, QStringList{QStringLiteral("预先安排:一班星期二第3节的“物理”排在不安排课程的时间")});

    EXPECT_EQ(ws().class_use(1, 1), 5);
    EXPECT_EQ(ws().class_days_used(1, 1, 1), 3);
    EXPECT_EQ(ws().class_days_used(1, 1, 2), 2);
    EXPECT_EQ(ws().class_double_used(1, 1), 2);  // one per day that reached two
    EXPECT_EQ(ws().th_used(1, 1), 3);
    EXPECT_EQ(ws().class_(2, 3, 1), QStringLiteral("物理*"));  // over the "不安排" mark
    // Same teacher and room at day 2, period 3 for both classes: both booked.
    EXPECT_TRUE(ws().th_using(2, 2, 3));
    EXPECT_EQ(ws().th_used(2, 2), 2);
    EXPECT_EQ(ws().classroom_used(1, 2, 3), 2);
    // 数学 of 二班 has no teacher: written and counted, nobody booked.
    EXPECT_EQ(ws().class_(2, 4, 2), QStringLiteral("数学*"));
    // Blanks around the name: the subject shown and booked is 数学 all the same.
    EXPECT_EQ(ws().class_use(2, 2), 3);  // cells 11, 14 (" 数学") and 15 ("数学 ")
    EXPECT_EQ(ws().class_(2, 7, 2), QStringLiteral("数学*"));
    EXPECT_EQ(ws().class_(3, 1, 2), QStringLiteral("数学*"));
    // A subject not in the list: the cell is blocked, nothing is booked. Blanks only: the cell holds
    // nothing and stays as free as a cell without a fixed lesson.
    EXPECT_EQ(ws().class_(2, 5, 2), QStringLiteral("化学*"));
    EXPECT_EQ(ws().class_(2, 6, 2), ws().class_(5, 7, 2));
    int booked = 0;
    for (int s2 = 1; s2 <= kMaxSubjects; ++s2) booked += ws().class_use(2, s2);
    EXPECT_EQ(booked, 1 + 3);  // 物理 once, 数学 three times (cell 36 lies beyond the 35-cell week)
    // The bookings are those of the subjects the cells show: read back from the timetable, every
    // class has as many lessons of each subject as it has booked.
    for (int c = 1; c <= 2; ++c) {
        std::vector<int> shown(kMaxSubjects + 2, 0);
        for (int d = 1; d <= 5; ++d)
            for (int p = 1; p <= 7; ++p)
                if (is_fixed(ws().class_(d, p, c))) ++shown[static_cast<size_t>(get_subjectno(d, p, c))];
        for (int s2 = 1; s2 <= ws().subject_count; ++s2) EXPECT_EQ(shown[static_cast<size_t>(s2)], ws().class_use(c, s2)) << c << " " << s2;
    }
}

// Lessons whose teacher is not of the set's teacher list (renamed or deleted since) are named with
// their class and subject, and the set is not run; a subject without lessons names nobody.
TEST_P(LoadTest, TeacherAndRoomCellsThatNameNobodyMeanNoTeacherAndTheOwnRoom) {
    SetSeed s(kSet, 5, 7);
    s.subjects({QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral("物理"), QStringLiteral("化学")})
        .room(QStringLiteral("实验室"))
        .room(QStringLiteral("固定"))  // a room that bears the own room's word
        .klass(QStringLiteral("一班"))
        .teacher(QStringLiteral("张")).teacher(QStringLiteral("李"))
        .lessons(QStringLiteral("一班"), QStringLiteral("语文"), 1, QStringLiteral("王"))                      // not of the set
        .lessons(QStringLiteral("一班"), QStringLiteral("数学"), 1, QStringLiteral("张 李"), QStringLiteral("音乐室"))  // two names; unknown room
        .lessons(QStringLiteral("一班"), QStringLiteral("物理"), 0, QStringLiteral("李"), QStringLiteral("固定"))
        .lessons(QStringLiteral("一班"), QStringLiteral("化学"), 1, QStringLiteral("李"))
        .room_cell(QStringLiteral("一班"), QStringLiteral("化学"), QVariant());  // never entered
    ASSERT_TRUE(s.write());
    SetLoad load;
    load.load(kSet, nullptr);
    EXPECT_EQ(load.missing, (QStringList{missing::kUnknownTeacher.arg(QStringLiteral("一班"), QStringLiteral("语文"), QStringLiteral("“王”")),
                                         missing::kUnknownTeacher.arg(QStringLiteral("一班"), QStringLiteral("数学"), QStringLiteral("“张 李”"))}));
    EXPECT_EQ(load.missing.front(), QStringLiteral("科任教师设置:一班语文课的教师“王”不在教师资料中"));
    const int none = ws().teach_count + 1, own = ws().classroom_count + 1;
    EXPECT_EQ(ws().data_class(1, 1).th_no, none);
    EXPECT_EQ(ws().data_class(1, 2).th_no, none);
    EXPECT_EQ(ws().data_class(1, 2).classroom_no, own);
    EXPECT_EQ(ws().data_class(1, 3).th_no, 2);
    EXPECT_EQ(ws().data_class(1, 3).classroom_no, own);  // "固定" is the class's own room
    EXPECT_EQ(ws().data_class(1, 4).classroom_no, own);
    // A negative count makes no record.
    ASSERT_EQ(ws().total_th_subject, 3);
    EXPECT_EQ(ws().th_data(3).subject_no, 4);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(ws().th_data(n).classroom_no, own) << n;
}

TEST_P(LoadTest, ResultGridShowsTheSetsWeekWithHeadingsAndSubjectChoices) {
    SetSeed s(kSet, 5, 8);
    s.subjects({QStringLiteral("语文"), QStringLiteral("数学")}).room(QStringLiteral("实验室"))
        .klass(QStringLiteral("A"), QStringLiteral("初一"), 2).klass(QStringLiteral("B"), QStringLiteral("初二"), 5)
        .klass(QStringLiteral("C"), QStringLiteral("初三"), 9).teacher(QStringLiteral("张"));
    ASSERT_TRUE(s.write());
    DataWindow grid(griddef(QStringLiteral("dw_kechengbiao")));
    SetLoad load;
    load.load(kSet, &grid);
    ASSERT_EQ(load.missing, QStringList());

    struct Heading { int cell; const char* text; };
    for (const Heading& h : {Heading{1, "1\n星期一"}, {8, "8\n星期一"}, {9, "1\n星期二"}, {40, "8\n星期五"}})
        EXPECT_EQ(grid.heading(h.cell + 1), QString::fromUtf8(h.text)) << h.cell;
    EXPECT_TRUE(grid.visible(QStringLiteral("class_40")));
    EXPECT_FALSE(grid.visible(QStringLiteral("class_41")));
    EXPECT_FALSE(grid.visible(QStringLiteral("class_100")));
    EXPECT_EQ(grid.values(QStringLiteral("class_40")), (QStringList{QStringLiteral(" "), QStringLiteral("语文"), QStringLiteral("数学")}));

    // No stored timetable: one new row per class in class order, numbered 1, 2, 3.
    ASSERT_EQ(grid.rowcount(), 3);
    const char* names[] = {"A", "B", "C"};
    const char* grades[] = {"初一", "初二", "初三"};
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(grid.getitemstring(r, QStringLiteral("class_name")), QString::fromUtf8(names[r - 1]));
        EXPECT_EQ(grid.getitemstring(r, QStringLiteral("grade_name")), QString::fromUtf8(grades[r - 1]));
        EXPECT_EQ(grid.getitemnumber(r, QStringLiteral("hanghao")), r);
        EXPECT_EQ(grid.getitemstring(r, QStringLiteral("term_name")), kSet);
        EXPECT_TRUE(grid.isnull(r, QStringLiteral("class_1")));
    }

    // A set of 7 days x 14 periods: the last cell is period 14 of "星期七"; the 98 cells show.
    SetSeed wide(QStringLiteral("七天"), 7, 14);
    wide.subjects({QStringLiteral("语文"), QStringLiteral("数学")}).room(QStringLiteral("实验室")).klass(QStringLiteral("A"))
        .teacher(QStringLiteral("张"));
    ASSERT_TRUE(wide.write());
    load.load(QStringLiteral("七天"), &grid);
    EXPECT_EQ(grid.heading(QStringLiteral("class_98")), QStringLiteral("14\n星期七"));
    EXPECT_TRUE(grid.visible(QStringLiteral("class_98")));
    EXPECT_FALSE(grid.visible(QStringLiteral("class_99")));
}

TEST_P(LoadTest, StoredTimetableRowsFollowTheClassesByName) {
    // Classes now: A (2), D (4, new), C (6, reordered before B), B (8). Stored rows: A, B, C, X
    // (a class that is gone), with other row numbers.
    SetSeed s(kSet, 5, 7);
    s.subjects({QStringLiteral("语文")}).room(QStringLiteral("实验室")).teacher(QStringLiteral("张"))
        .klass(QStringLiteral("A"), QStringLiteral("初一"), 2).klass(QStringLiteral("D"), QStringLiteral("初四"), 4)
        .klass(QStringLiteral("C"), QStringLiteral("初三"), 6).klass(QStringLiteral("B"), QStringLiteral("初二"), 8);
    ASSERT_TRUE(s.write());
    ASSERT_TRUE(seed_timetable_row(kSet, QStringLiteral("A"), 1, QStringLiteral("旧"), {{1, QStringLiteral("语文")}}));
    ASSERT_TRUE(seed_timetable_row(kSet, QStringLiteral("B"), 2, QStringLiteral("初二"), {{2, QStringLiteral("语文")}}));
    ASSERT_TRUE(seed_timetable_row(kSet, QStringLiteral("C"), 3, QStringLiteral("初三"), {{3, QStringLiteral("语文")}}));
    ASSERT_TRUE(seed_timetable_row(kSet, QStringLiteral("X"), 4, QStringLiteral("初五"), {{4, QStringLiteral("语文")}}));
    ASSERT_TRUE(seed_timetable_row(QStringLiteral("别的"), QStringLiteral("A"), 1, QStringLiteral("初一")));

    DataWindow grid(griddef(QStringLiteral("dw_kechengbiao")));
    SetLoad load;
    load.load(kSet, &grid);
    ASSERT_EQ(load.missing, QStringList());
    ASSERT_EQ(grid.rowcount(), 4);
    struct Row { const char* cls; int hanghao; const char* grade; int cell; };
    const Row want[] = {{"A", 2, "旧", 1}, {"D", 4, "初四", 0}, {"C", 6, "初三", 3}, {"B", 8, "初二", 2}};
    for (int r = 1; r <= 4; ++r) {
        const Row& w = want[r - 1];
        EXPECT_EQ(grid.getitemstring(r, QStringLiteral("class_name")), QString::fromUtf8(w.cls)) << r;
        EXPECT_EQ(grid.getitemnumber(r, QStringLiteral("hanghao")), w.hanghao) << r;
        EXPECT_EQ(grid.getitemstring(r, QStringLiteral("grade_name")), QString::fromUtf8(w.grade)) << r;
        for (int k = 1; k <= 4; ++k) {
            if (k == w.cell) {
                EXPECT_EQ(grid.getitemstring(r, k + 1), QStringLiteral("语文")) << r;
            } else {
                EXPECT_TRUE(grid.isnull(r, k + 1)) << r << " " << k;
            }
        }
    }
    EXPECT_EQ(grid.deletedcount(), 1);       // X waits for the save
    EXPECT_EQ(grid.modifiedcount(), 4);      // D inserted; A, B, C renumbered

    // Stored as the grid now shows it, the next load changes nothing.
    ASSERT_EQ(grid.update(), 1);
    ASSERT_TRUE(sqlca.commit());
    load.load(kSet, &grid);
    EXPECT_EQ(grid.rowcount(), 4);
    EXPECT_EQ(grid.modifiedcount() + grid.deletedcount(), 0);
}

ORVANE_DB_BACKENDS(LoadTest);

}  // namespace
}  // namespace orv::test

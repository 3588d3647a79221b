// The library edition's earlier scheduling window: 36 controls without the later passes' buttons,
// "5_8", the run offered from the start but refused without a whole set and never offered again
// after a run, double lessons always on, fixed lessons read from the set-less table by class name,
// and a teacher's unavailable cells kept as busy marks only (no unavailability arrays of its own).
#include <gtest/gtest.h>

#include <tuple>

#include "app/current_set.h"
#include "core/random.h"
#include "engine/engine.h"
#include "runtime/ui/window.h"
#include "scheduling/scheduling_window_fixture.h"
#include "scheduling/run_button.h"
#include "timetable/save_timetable.h"
#include "support/hard_rules.h"
#include "scheduling/w_class_kechengbiao.h"
#include "support/script.h"
#include "support/snapshot.h"
#include "support/stored_rows.h"
#include "support/window_fixture.h"

namespace orv::test {
namespace {

class LibrarySchedulingWindowTest : public SchedulingWindowDbTest {
protected:
    // Runs the loaded set as the user does.
    static void run(w_class_kechengbiao* w) {
        Script script;
        script.expect_box(kRunTitle, kRunStartText);
        script.expect_box(kRunTitle, kRunDoneText);
        w->cb_11->trigger(QStringLiteral("clicked"));
    }
};

// 5 days x 4 periods, six classes, the subjects and rooms of small_set. 甲 teaches 物理 once a week
// in every class and is unavailable in periods 1 to 3 of every day: only five cells are left for
// six lessons. The earlier run places single lessons by " 2_1".
const QString kBlocked = QStringLiteral("甲不在");
SetSeed blocked_teacher_set() {
    const QString ph = QStringLiteral("物理"), teacher = QStringLiteral("甲");
    SetSeed s(kBlocked, 5, 4);
    s.subjects({QStringLiteral("语文"), QStringLiteral("数学"), ph});
    s.room(QStringLiteral("实验室"), 2).room(QStringLiteral("机房"), 1).teacher(teacher);
    for (int c = 1; c <= 6; ++c) s.klass(QStringLiteral("%1组").arg(c)).lessons(QStringLiteral("%1组").arg(c), ph, 1, teacher);
    for (int d = 1; d <= 5; ++d)
        for (int p = 1; p <= 3; ++p) s.teacher_off(teacher, (d - 1) * 4 + p);
    return s;
}

TEST_P(LibrarySchedulingWindowTest, OpensWithTheEarlierWindowsControls) {
    ASSERT_TRUE(small_set().write());
    w_class_kechengbiao* w = open();
    ASSERT_NE(w, nullptr);
    QStringList names;
    for (Control* c : w->controls()) names << c->name();
    EXPECT_EQ(names.size(), 36);
    EXPECT_EQ(names.first(), QStringLiteral("cb_week58"));
    EXPECT_EQ(names.last(), QStringLiteral("gb_1"));

    struct Case {
        const char* control;
        bool present;
        const char* caption;  // when present
    };
    const Case cases[] = {
        {"cb_week58", true, "5_8"},     {"cb_week57", true, "5_7"},   {"cb_week51", true, " 5_1"},
        {"cb_week21", true, " 2_1"},    {"cb_last", false, nullptr},  {"cb_5other", false, nullptr},
        {"cb_week77", false, nullptr},  {"cb_end", false, nullptr},   {"cb_teach", false, nullptr},
        {"cb_week46", false, nullptr},  {"cb_check", false, nullptr}, {"cb_unsortkeshi", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        Control* ctl = w->control(QString::fromLatin1(c.control));
        EXPECT_EQ(ctl != nullptr, c.present);
        if (ctl && c.caption) EXPECT_EQ(ctl->text(), QString::fromUtf8(c.caption));
    }
    EXPECT_TRUE(w->cb_11->enabled());  // before any set is loaded
    EXPECT_TRUE(w->cbx_1->checked());
    EXPECT_FALSE(w->cbx_1->visible());
}

TEST_P(LibrarySchedulingWindowTest, TheRunNeedsAWholeSetAndTheLoadLeavesTheRunButtonAlone) {
    ASSERT_TRUE(small_set().write());
    ASSERT_TRUE(SetSeed(QStringLiteral("空")).only({SeedPart::SetRow}).write());
    w_class_kechengbiao* w = open();
    ASSERT_NE(w, nullptr);
    {  // No set loaded: the run says what it needs and changes nothing.
        Script script;
        script.expect_box(QStringLiteral("提示"), kRunNeedsASetText);
        w->cb_11->trigger(QStringLiteral("clicked"));
    }
    // An incomplete set lists what is missing; the run button stays enabled, the run still refuses.
    ASSERT_TRUE(choose(*w->ddlb_1, QStringLiteral("空")));
    EXPECT_GT(w->lb_1->total_items(), 0);
    EXPECT_TRUE(w->cb_11->enabled());
    EXPECT_FALSE(w->cb_2->enabled());
    {
        Script script;
        script.expect_box(QStringLiteral("提示"), kRunNeedsASetText);
        w->cb_11->trigger(QStringLiteral("clicked"));
    }
    for (int b = 1; b <= 2; ++b) EXPECT_TRUE(ws().class_(1, 1, b).isEmpty() || ws().class_(1, 1, b) == kFree) << b;
}

TEST_P(LibrarySchedulingWindowTest, FixedLessonsComeFromTheSetlessTableByClassName) {
    ASSERT_TRUE(small_set().write());  // 一班 has 语文 fixed in cells 1 and 2
    w_class_kechengbiao* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(choose(*w->ddlb_1, kSet));
    ASSERT_TRUE(w->loaded()->complete());
    EXPECT_EQ(ws().class_(1, 1, 1), QStringLiteral("语文*"));
    EXPECT_EQ(ws().class_(1, 2, 1), QStringLiteral("语文*"));
    EXPECT_EQ(ws().class_(1, 1, 2), kFree);
}

// The run fires the passes the earlier window has buttons for and skips the rest; it keeps every
// hard rule and the fixed lessons.
TEST_P(LibrarySchedulingWindowTest, TheRunFiresThePassesItHasAndKeepsTheHardRules) {
    ASSERT_TRUE(small_set().write());
    w_class_kechengbiao* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(choose(*w->ddlb_1, kSet));
    const FixedSnapshot before = take_snapshot();
    {
        Script script;
        script.expect_box(kRunTitle, kRunStartText);
        script.expect_box(kRunTitle, kRunDoneText);
        w->cb_11->trigger(QStringLiteral("clicked"));
    }
    EXPECT_TRUE(hard_rule_violations(&before).empty());
    EXPECT_EQ(w->dw_1->getitemstring(1, QStringLiteral("class_1")), QStringLiteral("语文"));  // shown without its marker
}

// "保存" also rebuilds the special-room timetable: one row per special room, the class's name in
// every cell where one of its lessons is taught in that room; a lesson in the class's own room
// ("固定") goes to no room.
TEST_P(LibrarySchedulingWindowTest, SaveStoresTheSpecialRoomTimetableInTheSameTransaction) {
    ASSERT_TRUE(small_set().write());
    w_class_kechengbiao* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(choose(*w->ddlb_1, kSet));
    // A timetable as the grid holds it: 一班's 物理 is taught in 实验室, 二班's in its own room.
    for (const auto& [row, cell, subject] : {std::tuple{1, 5, "物理"}, {1, 12, "物理"}, {1, 13, "数学"}, {2, 6, "物理"}})
        w->dw_1->setitem(row, QStringLiteral("class_%1").arg(cell), QString::fromUtf8(subject));
    {
        Script script;
        script.expect_box(kSavedTitle, kSavedText);
        w->cb_2->trigger(QStringLiteral("clicked"));
    }
    std::vector<QVariantList> rows;
    QString cols;
    for (int k = 1; k <= 35; ++k) cols += QStringLiteral(", class_%1").arg(k);
    ASSERT_TRUE(sqlca.select(QStringLiteral("SELECT class_room%1 FROM classroom_subject WHERE biao_name = ? ORDER BY hanghao").arg(cols),
                             {kSet}, rows))
        << sqlca.sqlerrtext.toStdString();
    ASSERT_EQ(rows.size(), 2u);
    struct Expect {
        QString room;
        int cells_of_class_1;  // 一班's 物理 lessons are taught in 实验室
    };
    const Expect expected[] = {{QStringLiteral("实验室"), 2}, {QStringLiteral("机房"), 0}};
    for (std::size_t r = 0; r < 2; ++r) {
        SCOPED_TRACE(expected[r].room.toStdString());
        EXPECT_EQ(rows[r][0].toString(), expected[r].room);
        int ones = 0, others = 0;
        for (int k = 1; k <= 35; ++k) {
            const QString cell = rows[r][k].toString();
            if (cell == QStringLiteral("一班")) ++ones;
            else if (!cell.isEmpty()) ++others;
        }
        EXPECT_EQ(ones, expected[r].cells_of_class_1);
        EXPECT_EQ(others, 0);
    }
    // The classroom cells match the grid: each 物理 lesson of 一班 stands in the room's same cell.
    for (int k = 1; k <= 35; ++k)
        EXPECT_EQ(rows[0][k].toString() == QStringLiteral("一班"),
                  w->dw_1->getitemstring(1, QStringLiteral("class_%1").arg(k)) == QStringLiteral("物理"))
            << k;
}

// Another copy's lesson in a cell this save does not write (一班's 物理 in cell 7, taught in 实验室)
// is in the special-room timetable that the next save rebuilds: the earlier build's room timetable
// too comes from the class rows as stored, not from the grid.
TEST_P(LibrarySchedulingWindowTest, TheSpecialRoomTimetableFollowsTheClassRowsAsStored) {
    ASSERT_TRUE(small_set().write());
    w_class_kechengbiao* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(choose(*w->ddlb_1, kSet));
    const QString ph = QStringLiteral("物理");
    const auto save = [&] {
        Script script;
        script.expect_box(kSavedTitle, kSavedText);
        w->cb_2->trigger(QStringLiteral("clicked"));
    };
    w->dw_1->setitem(1, QStringLiteral("class_5"), ph);
    save();
    ASSERT_EQ(lesson_change_elsewhere(db(), kSet, QStringLiteral("一班"), 7, ph, 35), QString());
    w->dw_1->setitem(2, QStringLiteral("class_6"), ph);  // 二班's 物理 is taught in its own room
    save();
    const QString N, c1 = QStringLiteral("一班");
    EXPECT_EQ(stored_cells(QStringLiteral("classroom_subject"), QStringLiteral("class_room"), QStringLiteral("实验室"), kSet, 7),
              (QStringList{N, N, N, N, c1, N, c1}));
    EXPECT_EQ(stored_cells(QStringLiteral("class_kecheng"), QStringLiteral("class_name"), QStringLiteral("二班"), kSet, 7).value(5), ph);
    expect_teachers_derived(kSet, 35);
}

// A teacher's unavailable cell is only marked busy; a room's is marked but not counted. The
// restriction counts and the teachers' unavailability, which the earlier build does not have, are
// neither filled by the load nor reset by a switch; the busy marks are.
TEST_P(LibrarySchedulingWindowTest, UnavailableCellsAreBusyMarksOnlyAndTheSwitchResetsNoCounts) {
    ASSERT_TRUE(small_set().write());  // 李老师 (teacher 2) is off in cell 9, 实验室 (room 1) in cell 3
    w_class_kechengbiao* w = open();
    ASSERT_NE(w, nullptr);
    // What something else left in those arrays.
    ws().disabled_teacher(750, 3, 3) = true;
    ws().disable_teacher(2) = 7;
    ws().disable_room(1) = 4;
    ws().th_using(750, 3, 3) = true;
    for (int round = 1; round <= 2; ++round) {  // the first load, then the same set chosen again
        SCOPED_TRACE(round);
        pick(w, kSet);
        ASSERT_TRUE(w->loaded()->complete());
        EXPECT_TRUE(ws().th_using(2, 2, 2));
        for (int t = 1; t <= 3; ++t)
            for (int d = 1; d <= 5; ++d)
                for (int p = 1; p <= 7; ++p) EXPECT_FALSE(ws().disabled_teacher(t, d, p)) << t << "/" << d << "/" << p;
        EXPECT_TRUE(ws().disable_classroom(1, 1, 3));
        EXPECT_EQ(ws().disable_room(1), 4);
        EXPECT_EQ(ws().disable_teacher(2), 7);
        EXPECT_TRUE(ws().disabled_teacher(750, 3, 3));
        EXPECT_FALSE(ws().th_using(750, 3, 3));
    }
}

// With the unavailable cells marked only as busy, the run still puts no lesson there, and the
// marks stay.
TEST_P(LibrarySchedulingWindowTest, TheRunPutsNoLessonWhereATeacherIsUnavailable) {
    ASSERT_TRUE(blocked_teacher_set().write());
    w_class_kechengbiao* w = open();
    ASSERT_NE(w, nullptr);
    pick(w, kBlocked);
    ASSERT_TRUE(w->loaded()->complete()) << w->loaded()->missing.join(QLatin1Char(',')).toStdString();
    const FixedSnapshot before = take_snapshot();
    EXPECT_EQ(before.teacher_off.size(), 15u);
    seed_random(2024);
    run(w);

    EXPECT_TRUE(hard_rules_hold(&before));
    int placed = 0;
    for (int d = 1; d <= 5; ++d) {
        for (int p = 1; p <= 3; ++p) {
            EXPECT_TRUE(ws().th_using(1, d, p)) << d << "/" << p;
            for (int c = 1; c <= 6; ++c) EXPECT_NE(get_subjectno(d, p, c), 3) << c << ": " << d << "/" << p;
        }
        for (int c = 1; c <= 6; ++c) placed += get_subjectno(d, 4, c) == 3;
    }
    int booked = 0;
    for (int c = 1; c <= 6; ++c) booked += ws().class_use(c, 3);
    EXPECT_EQ(placed, booked);
    EXPECT_GT(placed, 0);
    EXPECT_EQ(w->lb_1->total_items(), 6 - placed);  // the lessons that found no place
}

// The load never changes the run button: once a run has disabled it, choosing the same set or
// another leaves it disabled, and pressing it runs nothing.
TEST_P(LibrarySchedulingWindowTest, AfterARunNoChoiceOfSetOffersTheRunAgain) {
    ASSERT_TRUE(small_set().write());
    // The fixed lessons' table serves every set by class name: the second set has no rows of its own.
    ASSERT_TRUE(small_set(QStringLiteral("第二套")).without(SeedPart::Fixed).write());
    w_class_kechengbiao* w = open();
    ASSERT_NE(w, nullptr);
    pick(w, kSet);
    ASSERT_TRUE(w->cb_11->enabled());
    run(w);
    EXPECT_FALSE(w->cb_11->enabled());
    for (const QString& name : {kSet, QStringLiteral("第二套")}) {
        SCOPED_TRACE(name.toStdString());
        pick(w, name);
        ASSERT_TRUE(w->loaded()->complete());
        EXPECT_FALSE(w->cb_11->enabled());
        const int booked = total_lessons(ws().class_use);
        {
            Script script;  // no message: nothing runs
            w->cb_11->trigger(QStringLiteral("clicked"));
        }
        EXPECT_EQ(total_lessons(ws().class_use), booked);
    }
    save_png(*w, QStringLiteral("library_scheduling_chosen_again"));
}

// A switch empties the list (missing data, or the lessons a run left unplaced) and shows the grid,
// as the program does, so that a whole set chosen after an incomplete one shows its rows.
TEST_P(LibrarySchedulingWindowTest, ASwitchClearsTheListAndShowsTheGrid) {
    ASSERT_TRUE(small_set().write());
    ASSERT_TRUE(blocked_teacher_set().write());
    ASSERT_TRUE(small_set(QStringLiteral("缺教师")).without(SeedPart::Teachers).without(SeedPart::Fixed).write());
    w_class_kechengbiao* w = open();
    ASSERT_NE(w, nullptr);

    pick(w, QStringLiteral("缺教师"));
    ASSERT_GT(w->lb_1->total_items(), 0);
    EXPECT_TRUE(w->lb_1->visible());
    EXPECT_FALSE(w->grid_shown());
    pick(w, kSet);
    EXPECT_EQ(w->lb_1->total_items(), 0);
    EXPECT_FALSE(w->lb_1->visible());
    EXPECT_TRUE(w->grid_shown());
    EXPECT_EQ(w->dw_1->rowcount(), 2);

    // After a run that left lessons unplaced, choosing a set again empties that list too.
    pick(w, kBlocked);
    run(w);
    ASSERT_GT(w->lb_1->total_items(), 0);
    pick(w, kBlocked);
    EXPECT_EQ(w->lb_1->total_items(), 0);
    EXPECT_FALSE(w->lb_1->visible());
    EXPECT_TRUE(w->grid_shown());
}

ORVANE_DB_BACKENDS(LibrarySchedulingWindowTest);

}  // namespace
}  // namespace orv::test

// The scheduling window's handling of its result: the hand edit of the grid, the grid's pop-up
// menu, "保存" and "关闭".
#include <gtest/gtest.h>

#include "app/current_set.h"
#include "engine/working_state.h"
#include "runtime/ui/environment.h"
#include "runtime/ui/units.h"
#include "timetable/hand_edit.h"
#include "timetable/save_timetable.h"
#include "scheduling/w_class_kechengbiao.h"
#include "support/school_builder.h"
#include "support/script.h"
#include "timetable_fixture.h"

namespace orv::test {
namespace {

const QString kSet = QStringLiteral("初一 '上'");
const QString B = QStringLiteral(" ");

class WindowResultTest : public SchedulingWindowTest {
protected:
    void SetUp() override {
        SchedulingWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(small_timetable_set(kSet).write());
        w = open_and_pick(kSet);
        ASSERT_NE(w, nullptr);
    }

    // What a run leaves: the lessons placed and booked in the working state, their subjects shown
    // in the grid (" " where there is none), the run button disabled.
    void run_with_result(const std::vector<QStringList>& cells) {
        for (int c = 1; c <= static_cast<int>(cells.size()); ++c) {
            const QStringList& row = cells[static_cast<size_t>(c - 1)];
            for (int k = 1; k <= row.size(); ++k) {
                const int s = kSubjectsOf.indexOf(row[k - 1]) + 1;
                if (s > 0) place_lesson(c, cell_day(k, ws().class_count), cell_period(k, ws().class_count), s);
                w->dw_1->setitem(c, QStringLiteral("class_%1").arg(k), row[k - 1]);
            }
        }
        w->cb_11->set_enabled(false);
    }

    bool choose(int row, int cell, const QString& value) { return SchedulingWindowTest::choose(w, row, cell, value); }
    QString shown(int row, int cell) const { return w->dw_1->getitemstring(row, QStringLiteral("class_%1").arg(cell)); }

    void press(CommandButton* b) { ASSERT_TRUE(b->trigger(QStringLiteral("clicked"))); }

    const QStringList kSubjectsOf = {kZh, kMa, kEn, kPe};
    w_class_kechengbiao* w = nullptr;
};

// 张 teaches 一班 语文 in cell 1, 李 二班 数学 there; cell 2 the other way round (李 for 一班).
const std::vector<QStringList> kRun = {{kZh, kMa, B, kEn, kPe, kZh}, {kMa, kZh, kEn, B, kZh, kPe}};

TEST_P(WindowResultTest, HandEditAfterTheRunIsCheckedAndSaved) {
    // Before the run edits are checked too: while 李 is busy in cell 1, 一班 may not take 数学
    // there; once 李 is free it may, and the blank takes the lesson out again.
    ws().th_using(2, 1, 1) = true;
    {
        Script script;
        script.expect_box(kConflictTitle, kConflictText);
        EXPECT_FALSE(choose(1, 1, kMa));
    }
    ws().th_using(2, 1, 1) = false;
    EXPECT_TRUE(choose(1, 1, kMa));
    EXPECT_TRUE(ws().th_using(2, 1, 1));
    EXPECT_TRUE(choose(1, 1, B));
    EXPECT_FALSE(ws().th_using(2, 1, 1));
    EXPECT_EQ(ws().class_(1, 1, 1), kFree);

    run_with_result(kRun);
    {
        Script script;  // 李 teaches 二班 in cell 1
        script.expect_box(kConflictTitle, kConflictText);
        EXPECT_FALSE(choose(1, 1, kMa));
    }
    EXPECT_EQ(shown(1, 1), kZh);
    EXPECT_TRUE(ws().th_using(1, 1, 1));

    // 一班's one 英语 lesson moves from cell 4 to its free cell 3 in two steps (王 is free there):
    // while it stands in cell 4 a second one is refused.
    {
        Script script;
        script.expect_box(kConflictTitle, kPlanFullText);
        EXPECT_FALSE(choose(1, 3, kEn));
    }
    EXPECT_TRUE(choose(1, 4, B));
    EXPECT_FALSE(ws().th_using(3, 2, 1));
    EXPECT_TRUE(choose(1, 3, kEn));
    EXPECT_TRUE(ws().th_using(3, 1, 3));
    EXPECT_EQ(ws().class_(1, 3, 1), kEn + QStringLiteral("1"));
    {
        Script script;
        script.expect_box(kSavedTitle, kSavedText);
        press(w->cb_2);
    }
    sqlca.rollback();
    EXPECT_EQ(stored_cells(QStringLiteral("class_kecheng"), QStringLiteral("class_name"), QStringLiteral("一班"), kSet, 3),
              (QStringList{kZh, kMa, kEn}));
    EXPECT_EQ(stored_cells(QStringLiteral("teacher_subject"), QStringLiteral("th_name"), QStringLiteral("王"), kSet, 3),
              (QStringList{QString(), QStringLiteral("二班"), QStringLiteral("一班")}));
}

TEST_P(WindowResultTest, SaveEmptiesTheUnplacedListAndWritesNothingTwice) {
    run_with_result(kRun);
    w->lb_1->add_item(QStringLiteral("一班 语文 1"));
    {
        Script script;
        script.expect_box(kSavedTitle, kSavedText);
        press(w->cb_2);
    }
    EXPECT_EQ(w->lb_1->total_items(), 0);
    EXPECT_EQ(current_pointer(), Pointer::Arrow);
    EXPECT_EQ(stored_rows(QStringLiteral("class_kecheng"), kSet), 2);
    EXPECT_EQ(stored_rows(QStringLiteral("teacher_subject"), kSet), 4);
    press(w->cb_2);  // nothing changed: no message (the standing script fails on any)
    EXPECT_EQ(stored_rows(QStringLiteral("teacher_subject"), kSet), 4);
}

TEST_P(WindowResultTest, PopUpMenuMovesRowsAndSetsOneWidthUnlessTheDialogIsClosed) {
    ASSERT_EQ(w->dw_1->rowcount(), 2);
    {
        Script script;
        script.expect_popup(QStringLiteral("m_4"));
        w->dw_1->rbuttondown(1, 2);
        ASSERT_EQ(script.popups().size(), 1u);
        EXPECT_FALSE(script.popups()[0].enabled(QStringLiteral("m_5")));
        EXPECT_TRUE(script.popups()[0].enabled(QStringLiteral("m_1")));
        EXPECT_TRUE(script.popups()[0].enabled(QStringLiteral("m_4")));
    }
    EXPECT_EQ(w->dw_1->getrow(), 2);
    {
        Script script;
        script.expect_popup(QStringLiteral("m_3"));
        script.expect_response(QStringLiteral("w_defination"), QStringLiteral("300"));
        w->dw_1->rbuttondown(0, 0);
    }
    ASSERT_EQ(w->dw_1->columncount(), 104);
    for (int col = 1; col <= 104; ++col) EXPECT_EQ(w->dw_1->width(col), units_to_pixels_x(300)) << col;
    EXPECT_FALSE(w->dw_1->visible(QStringLiteral("hanghao")));
    // Closed through its close box, the dialog gives no width; the "300" of the last answer is not
    // taken again.
    for (int col = 1; col <= 104; ++col) w->dw_1->setwidth(col, 77);
    {
        Script script;
        script.expect_popup(QStringLiteral("m_3"));
        script.expect_response(QStringLiteral("w_defination"), [](Window&) {});
        w->dw_1->rbuttondown(0, 0);
    }
    for (int col = 1; col <= 104; ++col) EXPECT_EQ(w->dw_1->width(col), 77) << col;
}

TEST_P(WindowResultTest, CloseButtonDropsTheSetAndUnsavedChanges) {
    run_with_result(kRun);
    {
        Script script;
        script.expect_box(kSavedTitle, kSavedText);
        press(w->cb_2);
    }
    EXPECT_TRUE(choose(1, 1, B));  // 一班's 语文 taken out, not saved
    press(w->cb_3);
    EXPECT_EQ(find_window(QStringLiteral("w_class_kechengbiao")), nullptr);
    EXPECT_EQ(current_set(), CurrentSet{});
    sqlca.rollback();
    EXPECT_EQ(stored_cells(QStringLiteral("class_kecheng"), QStringLiteral("class_name"), QStringLiteral("一班"), kSet, 3),
              (QStringList{kZh, kMa, B}));
}

TEST_P(WindowResultTest, CloseBoxKeepsTheCurrentSet) {
    EXPECT_EQ(w->close(), 1);
    EXPECT_EQ(current_set(), (CurrentSet{kSet, kDays, kPeriods, 4}));
}

ORVANE_DB_BACKENDS(WindowResultTest);

}  // namespace
}  // namespace orv::test

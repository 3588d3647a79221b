// The whole road through the scheduling window: a small set written with SQL, the window opened,
// the set picked and scheduled, a cell changed by hand, the result saved, the window closed, and
// the stored timetable shown again when the window is opened anew.
#include <gtest/gtest.h>

#include "app/current_set.h"
#include "engine/working_state.h"
#include "core/random.h"
#include "timetable/hand_edit.h"
#include "scheduling/run_button.h"
#include "timetable/save_timetable.h"
#include "scheduling/w_class_kechengbiao.h"
#include "support/hard_rules.h"
#include "support/school_builder.h"
#include "support/script.h"
#include "support/seed_set.h"
#include "timetable_fixture.h"

namespace orv::test {
namespace {

const QString kSet = QStringLiteral("初二 \"下\" 50%_课表");
const QString kC1 = QStringLiteral("一班"), kC2 = QStringLiteral("二班");
constexpr int kWeekDays = 5, kDayPeriods = 4, kCells = kWeekDays * kDayPeriods;

class WholeRoadTest : public SchedulingWindowTest {
protected:
    static QStringList grid_cells(const w_class_kechengbiao* w, int row) {
        QStringList out;
        for (int k = 1; k <= kCells; ++k) out << w->dw_1->getitemstring(row, QStringLiteral("class_%1").arg(k));
        return out;
    }
};

TEST_P(WholeRoadTest, ScheduleEditSaveAndReopen) {
    // 5 days of 4 periods; 李 teaches 数学 in both classes, 赵 only 一班's one 体育 lesson.
    SetSeed s(kSet, kWeekDays, kDayPeriods);
    s.subjects({kZh, kMa, kEn, kPe}).room(QStringLiteral("操场"), 2).klass(kC1).klass(kC2);
    for (const char* t : {"张", "李", "王", "赵"}) s.teacher(QString::fromUtf8(t));
    s.lessons(kC1, kZh, 5, QStringLiteral("张")).lessons(kC1, kMa, 4, QStringLiteral("李"))
        .lessons(kC1, kEn, 3, QStringLiteral("王")).lessons(kC1, kPe, 1, QStringLiteral("赵"));
    s.lessons(kC2, kZh, 5, QStringLiteral("王")).lessons(kC2, kMa, 4, QStringLiteral("李"))
        .lessons(kC2, kEn, 3, QStringLiteral("张"));
    ASSERT_TRUE(s.write());

    w_class_kechengbiao* w = open_and_pick(kSet);
    ASSERT_NE(w, nullptr);
    const FixedSnapshot before = take_snapshot();
    {
        Script script;
        script.expect_box(kRunTitle, kRunStartText).expect_box(kRunTitle, kRunDoneText);
        seed_random(20240901);
        ASSERT_TRUE(w->cb_11->trigger(QStringLiteral("clicked")));
    }
    ASSERT_FALSE(w->cb_11->enabled());
    EXPECT_TRUE(hard_rules_hold(&before));
    EXPECT_EQ(w->lb_1->total_items(), 0);  // everything placed

    // By hand: 二班 takes 数学 where 一班 has it (李 is busy there: refused), and 一班's one 体育
    // lesson (赵) moves to a cell it has free: taken out of its cell first, then put in the other.
    const int maths = grid_cells(w, 1).indexOf(kMa) + 1;
    ASSERT_GT(maths, 0);
    const QString kept = w->dw_1->getitemstring(2, QStringLiteral("class_%1").arg(maths));
    {
        Script script;
        script.expect_box(kConflictTitle, kConflictText);
        EXPECT_FALSE(choose(w, 2, maths, kMa));
    }
    EXPECT_EQ(w->dw_1->getitemstring(2, QStringLiteral("class_%1").arg(maths)), kept);
    const QStringList class1 = grid_cells(w, 1);
    int free_cell = 0;
    for (int k = 1; k <= kCells && !free_cell; ++k)
        if (class1[k - 1] == QStringLiteral(" ") && !ws().th_using(4, cell_day(k, kDayPeriods), cell_period(k, kDayPeriods)))
            free_cell = k;
    ASSERT_GT(free_cell, 0);
    const int sports = class1.indexOf(kPe) + 1;
    ASSERT_GT(sports, 0);
    EXPECT_TRUE(choose(w, 1, sports, QStringLiteral(" ")));
    EXPECT_TRUE(choose(w, 1, free_cell, kPe));
    EXPECT_TRUE(ws().th_using(4, cell_day(free_cell, kDayPeriods), cell_period(free_cell, kDayPeriods)));
    EXPECT_FALSE(ws().th_using(4, cell_day(sports, kDayPeriods), cell_period(sports, kDayPeriods)));
    EXPECT_TRUE(hard_rules_hold(&before));

    const QStringList saved1 = grid_cells(w, 1), saved2 = grid_cells(w, 2);
    {
        Script script;
        script.expect_box(kSavedTitle, kSavedText);
        ASSERT_TRUE(w->cb_2->trigger(QStringLiteral("clicked")));
    }
    ASSERT_TRUE(w->cb_3->trigger(QStringLiteral("clicked")));
    EXPECT_FALSE(current_set().chosen());
    close_windows();

    // Opened anew, the set shows the stored timetable, and the teacher timetable agrees with it.
    w = open_and_pick(kSet);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->dw_1->rowcount(), 2);
    EXPECT_EQ(grid_cells(w, 1), saved1);
    EXPECT_EQ(grid_cells(w, 2), saved2);
    ASSERT_EQ(saved1.count(kPe), 1);  // the run's lesson, in the cell chosen by hand
    EXPECT_EQ(saved1[free_cell - 1], kPe);
    QStringList zhao(kCells, QString());
    for (int k = 1; k <= kCells; ++k)
        if (saved1[k - 1] == kPe) zhao[k - 1] = kC1;
    EXPECT_EQ(stored_cells(QStringLiteral("teacher_subject"), QStringLiteral("th_name"), QStringLiteral("赵"), kSet, kCells), zhao);
    QStringList li(kCells, QString());
    for (int k = 1; k <= kCells; ++k) {
        if (saved1[k - 1] == kMa) li[k - 1] = kC1;
        if (saved2[k - 1] == kMa) li[k - 1] = kC2;
    }
    EXPECT_EQ(stored_cells(QStringLiteral("teacher_subject"), QStringLiteral("th_name"), QStringLiteral("李"), kSet, kCells), li);
}

ORVANE_DB_BACKENDS(WholeRoadTest);

}  // namespace
}  // namespace orv::test

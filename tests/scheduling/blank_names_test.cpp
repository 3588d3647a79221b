// Subject names stored with blanks around them (as another program may leave them) are read
// consistently: fixed lessons naming such a subject, with or without the blanks, are booked under
// it; the run adds only what the plan still asks; the save finds the subject of every cell the grid
// shows trimmed, so the teacher timetable holds every lesson.
#include <gtest/gtest.h>

#include "engine/working_state.h"
#include "timetable/save_timetable.h"
#include "scheduling/w_class_kechengbiao.h"
#include "support/hard_rules.h"
#include "support/script.h"
#include "support/seed_set.h"
#include "timetable_fixture.h"

namespace orv::test {
namespace {

const QString kSet = QStringLiteral("带空格的课程");
const QString kEnB = QStringLiteral("英语 "), kPeB = QStringLiteral(" 体育");
const QString kC1 = QStringLiteral("一班"), kC2 = QStringLiteral("二班");
constexpr int kWeekDays = 5, kDayPeriods = 4, kCells = kWeekDays * kDayPeriods;

class BlankNamesTest : public SchedulingWindowTest {};

TEST_P(BlankNamesTest, FixedLessonsRunAndSaveReadTheSubjectsAlike) {
    SetSeed s(kSet, kWeekDays, kDayPeriods);
    s.subjects({kZh, kEnB, kPeB}).room(QStringLiteral("操场"), 2).klass(kC1).klass(kC2);
    for (const char* t : {"张", "王", "赵"}) s.teacher(QString::fromUtf8(t));
    s.lessons(kC1, kZh, 5, QStringLiteral("张")).lessons(kC1, kEnB, 3, QStringLiteral("王")).lessons(kC1, kPeB, 1, QStringLiteral("赵"));
    s.lessons(kC2, kZh, 5, QStringLiteral("王")).lessons(kC2, kEnB, 3, QStringLiteral("张"));
    // One fixed lesson names the subject without its blank, the other with it.
    s.fixed(kC1, 1, kEn).fixed(kC2, 2, kEnB);
    ASSERT_TRUE(s.write());

    w_class_kechengbiao* w = open_and_pick(kSet);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ws().class_(1, 1, 1), kEnB + QStringLiteral("*"));
    EXPECT_EQ(ws().class_(1, 2, 2), kEnB + QStringLiteral("*"));
    EXPECT_EQ(ws().class_use(1, 2), 1);
    EXPECT_EQ(ws().class_use(2, 2), 1);
    EXPECT_TRUE(ws().th_using(2, 1, 1));  // 王, for 一班
    EXPECT_TRUE(ws().th_using(1, 1, 2));  // 张, for 二班
    const FixedSnapshot before = take_snapshot();

    ASSERT_TRUE(run_seeded(w, 20241130));
    EXPECT_TRUE(hard_rules_hold(&before));
    EXPECT_EQ(w->lb_1->total_items(), 0);
    EXPECT_EQ(ws().class_use(1, 2), 3);  // the fixed lesson and two more, not a full plan on top of it

    // The grid shows the names trimmed.
    QStringList shown1, shown2;
    for (int k = 1; k <= kCells; ++k) {
        shown1 << w->dw_1->getitemstring(1, QStringLiteral("class_%1").arg(k));
        shown2 << w->dw_1->getitemstring(2, QStringLiteral("class_%1").arg(k));
    }
    EXPECT_EQ(shown1.count(kEn), 3);
    EXPECT_EQ(shown1.count(QStringLiteral("体育")), 1);
    EXPECT_EQ(shown2.count(kEn), 3);
    {
        Script script;
        script.expect_box(kSavedTitle, kSavedText);
        ASSERT_TRUE(w->cb_2->trigger(QStringLiteral("clicked")));
    }
    sqlca.rollback();
    // Every lesson with a teacher is in that teacher's row.
    QStringList zhang(kCells, QString()), wang(kCells, QString()), zhao(kCells, QString());
    for (int k = 1; k <= kCells; ++k) {
        if (shown1[k - 1] == kZh) zhang[k - 1] = kC1;
        if (shown2[k - 1] == kEn) zhang[k - 1] = kC2;
        if (shown1[k - 1] == kEn) wang[k - 1] = kC1;
        if (shown2[k - 1] == kZh) wang[k - 1] = kC2;
        if (shown1[k - 1] == QStringLiteral("体育")) zhao[k - 1] = kC1;
    }
    EXPECT_EQ(stored_cells(QStringLiteral("teacher_subject"), QStringLiteral("th_name"), QStringLiteral("张"), kSet, kCells), zhang);
    EXPECT_EQ(stored_cells(QStringLiteral("teacher_subject"), QStringLiteral("th_name"), QStringLiteral("王"), kSet, kCells), wang);
    EXPECT_EQ(stored_cells(QStringLiteral("teacher_subject"), QStringLiteral("th_name"), QStringLiteral("赵"), kSet, kCells), zhao);

    // Reopened, the stored timetable is booked under the same subjects: the checker finds it whole.
    close_windows();
    w = open_and_pick(kSet);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ws().class_use(1, 2), 3);
    EXPECT_EQ(ws().class_use(1, 3), 1);
    EXPECT_EQ(missing_lessons(), 0);
    EXPECT_TRUE(hard_rules_hold(&before));
}

// A fixed-lesson cell that another program left holding only blanks holds nothing: the load leaves
// it as free as a cell without a fixed lesson, and books nothing for it.
TEST_P(BlankNamesTest, AFixedLessonCellOfBlanksIsFree) {
    SetSeed s(kSet, kWeekDays, kDayPeriods);
    s.subjects({kZh}).room(QStringLiteral("操场"), 1).klass(kC1).teacher(QStringLiteral("张"));
    s.lessons(kC1, kZh, 5, QStringLiteral("张"));
    s.fixed(kC1, 1, QStringLiteral("  ")).fixed(kC1, 2, kZh);
    ASSERT_TRUE(s.write());

    ASSERT_NE(open_and_pick(kSet), nullptr);
    EXPECT_EQ(ws().class_(1, 1, 1), ws().class_(2, 1, 1));  // day 2, period 1: no fixed lesson
    EXPECT_FALSE(ws().th_using(1, 1, 1));
    EXPECT_EQ(ws().class_(1, 2, 1), kZh + QStringLiteral("*"));  // the real fixed lesson beside it
    EXPECT_EQ(ws().class_use(1, 1), 1);
}

ORVANE_DB_BACKENDS(BlankNamesTest);

}  // namespace
}  // namespace orv::test

// The earlier build of the exam windows (library edition): the availability window is
// w_teacher_anpai with its fixed frame and "保存" named cb_2; the rooms window proposes nothing from
// the classes; the plan window copies the slots of the first row above with the same grade instead
// of copying a chosen subject down the rooms. The drawing and the result window are the same.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include "exams/exam_data.h"
#include "exams/setup_windows.h"
#include "exams/w_anpai.h"
#include "runtime/grid/datawindow.h"
#include "core/edition.h"
#include "support/snapshot.h"
#include "support/window_fixture.h"
#include "../exams/exam_fixture.h"

namespace orv::test {
namespace {

static_assert(kLibraryEdition);

class LibraryExamTest : public WindowFixture {};

QStringList column_texts(const DataWindow& dw, const QString& column) {
    QStringList out;
    for (int r = 1; r <= dw.rowcount(); ++r) out << (dw.isnull(r, column) ? QStringLiteral("<null>") : dw.getitemstring(r, column));
    return out;
}

TEST_P(LibraryExamTest, AvailabilityWindowIsTeacherAnpaiWithItsOwnFrame) {
    EXPECT_FALSE(window_registered("w_jiankao_anpai"));
    ASSERT_TRUE(seed_exam("期中", 2, QDateTime(QDate(2024, 3, 1), QTime(9, 0))));
    ASSERT_TRUE(seed_set_row("表", 1));
    ASSERT_TRUE(seed_teacher("表", "甲", 1));
    ASSERT_TRUE(seed_teacher("表", "乙", 2));
    auto* w = open_as<w_jiankao_anpai>("w_teacher_anpai");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title(), "监考教师数据管理");
    EXPECT_EQ(column_texts(*w->dw_1, "th_name"), (QStringList{"甲", "乙"}));
    EXPECT_TRUE(w->dw_1->visible("anpai_2"));
    EXPECT_FALSE(w->dw_1->visible("anpai_3"));
    EXPECT_FALSE(w->dw_1->visible("hanghao"));  // hidden with the slots the exam does not use
    EXPECT_EQ(w->control("cb_1"), nullptr);
    // It opens where the fixed windows of its size open, not centred (the program's window of the
    // same use is centred), and lies whole on the screen.
    EXPECT_EQ(w->x(), 512);
    EXPECT_EQ(w->y(), 152);
    const QRect screen = w->widget()->screen()->availableGeometry(), shown = w->widget()->frameGeometry();
    EXPECT_TRUE(screen.contains(shown) || (shown.width() > screen.width() && shown.left() == screen.left()));
    ASSERT_TRUE(choose_cell(*w->dw_1, 2, "anpai_class", "禁止"));  // the same forbid-all rule
    EXPECT_EQ(w->dw_1->getitemstring(2, "anpai_15"), "禁止");
    click(*w, "cb_2");
    EXPECT_EQ(table_texts("SELECT th_name, anpai_class, anpai_9 FROM th_anpai ORDER BY hanghao"),
              (std::vector<QStringList>{{"甲", "平均安排", "允许"}, {"乙", "禁止", "禁止"}}));
    click(*w, "cb_3");
    EXPECT_EQ(find_window("w_teacher_anpai"), nullptr);
}

TEST_P(LibraryExamTest, RoomsAreNotProposedFromTheClasses) {
    ASSERT_TRUE(seed_set_row("表", 1));
    ASSERT_TRUE(seed_class("表", "一班", 1));
    auto* w = open_as<w_kaoshi_name>("w_kaoshi_name");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dw_1->rowcount(), 0);
    click(*w, "cb_2");
    EXPECT_EQ(column_texts(*w->dw_1, "hanghao"), QStringList{"1"});
    EXPECT_TRUE(w->dw_1->visible("hanghao"));
}

TEST_P(LibraryExamTest, PlanRowsTakeTheSlotsOfTheFirstRowAboveWithTheSameGrade) {
    ASSERT_TRUE(seed_exam("期中", 3, QDateTime(QDate(2024, 3, 1), QTime(9, 0))));
    for (int i = 1; i <= 4; ++i) ASSERT_TRUE(seed_room(QStringLiteral("考场%1").arg(i), i));
    ASSERT_TRUE(seed_plan("考场1", 1, 1, {"语文", "数学", "不安排"}));
    ASSERT_TRUE(seed_plan("考场2", 1, 2, {"英语", "物理", "化学"}));
    ASSERT_TRUE(seed_plan("考场3", 1, 3, {"生物", QVariant(), QVariant()}));
    ASSERT_TRUE(seed_plan("考场4", 1, 4, {}));
    ASSERT_TRUE(seed_exec("UPDATE kaoshi_anpai SET grade_name = ? WHERE kaoshi_name = ?", {QStringLiteral("高二"), QStringLiteral("考场2")}));
    auto* w = open_as<w_kaoshi_anpai>("w_kaoshi_anpai");
    ASSERT_NE(w, nullptr);
    // Row 4 becomes "高二": the first row above with that grade is row 2.
    ASSERT_TRUE(choose_cell(*w->dw_1, 4, "grade_name", "高二"));
    EXPECT_EQ(column_texts(*w->dw_1, "anpai_2"), (QStringList{"数学", "物理", "<null>", "物理"}));
    EXPECT_EQ(column_texts(*w->dw_1, "anpai_3"), (QStringList{"不安排", "化学", "<null>", "化学"}));
    // A grade no row above has copies nothing; a slot chosen copies nothing either.
    ASSERT_TRUE(choose_cell(*w->dw_1, 3, "grade_name", "高三"));
    EXPECT_EQ(w->dw_1->getitemstring(3, "anpai_1"), "生物");
    ASSERT_TRUE(choose_cell(*w->dw_1, 1, "anpai_1", "物理"));
    EXPECT_EQ(column_texts(*w->dw_1, "anpai_1"), (QStringList{"物理", "英语", "生物", "英语"}));
}

TEST_P(LibraryExamTest, TheExamListClosesFromItsButton) {
    auto* w = open_as<w_kaoshi_data>("w_kaoshi_data");
    ASSERT_NE(w, nullptr);
    click(*w, "cb_4");
    EXPECT_EQ(find_window("w_kaoshi_data"), nullptr);
}

// Pictures for looking at under a real X display: run with ORVANE_SNAPSHOT_DIR set (skipped
// otherwise), e.g.
//   ORVANE_SNAPSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run -s "-screen 0 1024x768x24"
//       build/test_library --gtest_filter='*LibraryExamTest.Pictures*SQLite'
TEST_P(LibraryExamTest, Pictures) {
    if (qEnvironmentVariableIsEmpty("ORVANE_SNAPSHOT_DIR")) GTEST_SKIP() << "ORVANE_SNAPSHOT_DIR is not set";
    ASSERT_TRUE(seed_exam("期中", 4, QDateTime(QDate(2024, 3, 1), QTime(9, 0))));
    ASSERT_TRUE(seed_set_row("表", 1));
    for (int i = 1; i <= 8; ++i) ASSERT_TRUE(seed_teacher("表", QStringLiteral("教师%1").arg(i), i));
    auto* w = open_as<w_jiankao_anpai>("w_teacher_anpai");
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(save_png(*w, "w_teacher_anpai").isEmpty());
    save_screen_png("w_teacher_anpai_screen");  // where it lies on the screen
}

ORVANE_DB_BACKENDS(LibraryExamTest);

}  // namespace
}  // namespace orv::test

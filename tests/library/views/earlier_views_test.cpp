// The earlier build of the timetable views that the shared library carries: the week of a class
// shows the stored cells as they are under one title, the teacher overview lists the sets as read,
// shows a set as soon as it is selected and drills down by the teacher's name into the stored
// teacher timetable, the query buttons do nothing, and the class overview's "另存为" writes every
// shown column with a heading as tab-separated text.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "runtime/ui/controls.h"
#include "runtime/grid/datawindow.h"
#include "core/edition.h"
#include "runtime/text/textcodec.h"
#include "support/file_answers.h"
#include "support/script.h"
#include "support/seed_set.h"
#include "support/view_output.h"
#include "support/window_fixture.h"
#include "views/class_views.h"
#include "views/teacher_views.h"

namespace orv::test {
namespace {

static_assert(kLibraryEdition);

const QString kSet = QStringLiteral("甲, \"O'x\"");
const QString kOld = QStringLiteral("乙");

class EarlierViews : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        SetSeed a(kSet, 5, 7);
        a.subjects({"语文", "数学"}).klass("一,班", "高一").teacher("张,'老'").teacher("李")
            .lessons("一,班", "语文", 5, "张,'老'").lessons("一,班", "数学", 5, "李");
        ASSERT_TRUE(a.write());
        SetSeed b(kOld, 6, 8);
        b.only({SeedPart::SetRow});
        ASSERT_TRUE(b.write());
        // Stored newest first: the earlier build lists the sets as read.
        ASSERT_TRUE(seed_created(kSet, 2));
        ASSERT_TRUE(seed_created(kOld, 1));
        ASSERT_TRUE(seed_timetable_row(kSet, "一,班", 1, "高一", {{1, "语文"}, {2, " "}, {9, "数学"}}));
        ASSERT_TRUE(seed_teacher_timetable_row(kSet, "李", 2, {{9, "一,班"}}));
        ASSERT_TRUE(seed_teacher_timetable_row(kSet, "张,'老'", 1, {{1, "一,班"}, {3, " "}}));
    }
};

TEST_P(EarlierViews, TheWeekOfAClassShowsTheStoredCellsUnderOneTitle) {
    w_single_class* v = open_single_class(kSet, QStringLiteral("一,班"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->t_3, nullptr);
    EXPECT_EQ(v->t_6, nullptr);
    ASSERT_NE(v->t_1, nullptr);
    EXPECT_EQ(v->t_1->text(), "一,班  课程安排");
    ASSERT_EQ(v->dw_1->rowcount(), 7);
    // Subjects without their teachers, a stored blank as it is.
    EXPECT_EQ(v->dw_1->getitemstring(1, 2), "语文");
    EXPECT_EQ(v->dw_1->getitemstring(2, 2), " ");
    EXPECT_EQ(v->dw_1->getitemstring(2, 3), "数学");
    EXPECT_EQ(v->dw_1->getitemstring(3, 2), QString());
    // The printed week carries its one title too.
    QTemporaryDir dir;
    ASSERT_TRUE(prints_to_pdf(*v, "cb_5", dir.filePath("week.pdf")));
    expect_printed(dir.filePath("week.pdf"), {QStringLiteral("一,班"), QStringLiteral("课程安排"), QStringLiteral("语文"),
                                              QStringLiteral("数学")});
}

TEST_P(EarlierViews, TheTeacherOverviewShowsASetWhenSelectedAndDrillsDownByName) {
    auto* w = open_as<w_teacher_kechengbiao>(QStringLiteral("w_teacher_kechengbiao"));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->lv_1->total_items(), 2);
    EXPECT_EQ(w->lv_1->item_label(1), kSet);  // as read, not by creation time
    w->lv_1->trigger("doubleclicked", 1);
    EXPECT_EQ(w->dw_1->rowcount(), 0);  // a double-click is no choice here
    w->lv_1->trigger("itemchanged", 1);
    EXPECT_EQ(w->term, kSet);
    ASSERT_EQ(w->dw_1->rowcount(), 2);
    EXPECT_EQ(w->dw_1->getitemstring(1, "th_name"), "张,'老'");

    // "查询" does nothing, not even on a current row.
    w->dw_1->setrow(2);
    click(*w, "cb_4");
    EXPECT_FALSE(w->dw_1->isselected(2));
    EXPECT_EQ(find_window(QStringLiteral("w_single_teacher")), nullptr);

    // A double-click opens the teacher's stored week by name.
    w->dw_1->doubleclicked(1, 1);
    auto* v = dynamic_cast<w_single_teacher*>(find_window(QStringLiteral("w_single_teacher")));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->th_name, "张,'老'");
    EXPECT_EQ(v->t_1->text(), "张,'老'  课程安排");
    ASSERT_EQ(v->dw_1->rowcount(), 7);
    EXPECT_EQ(v->dw_1->getitemstring(1, 2), "一,班");
    EXPECT_EQ(v->dw_1->getitemstring(3, 2), " ");
    EXPECT_EQ(v->dw_1->getitemstring(2, 3), QString());
    w->dw_1->doubleclicked(2, 1);
    EXPECT_EQ(v->dw_1->getitemstring(2, 3), "一,班");
    // A teacher without a stored row: the set's week, empty.
    v = open_single_teacher(kSet, QStringLiteral("无名"));
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->dw_1->rowcount(), 7);
    EXPECT_EQ(v->dw_1->getitemstring(1, 2), QString());
}

TEST_P(EarlierViews, TheClassQueryButtonDoesNothing) {
    auto* w = open_as<w_class_query>(QStringLiteral("w_class_query"));
    ASSERT_NE(w, nullptr);
    const long root = w->tv_1->children(0).front();
    long set_item = 0;
    for (long h : w->tv_1->children(root))
        if (w->tv_1->item(h)->label == kSet) set_item = h;
    ASSERT_NE(set_item, 0);
    w->tv_1->trigger("doubleclicked", set_item);
    ASSERT_EQ(w->dw_1->rowcount(), 1);
    w->dw_1->selectrow(1, true);
    click(*w, "cb_4");
    EXPECT_EQ(find_window(QStringLiteral("w_single_class")), nullptr);
    w->dw_1->doubleclicked(1, 1);  // the double-click still drills down
    EXPECT_NE(find_window(QStringLiteral("w_single_class")), nullptr);
}

TEST_P(EarlierViews, TheClassOverviewSavesEveryLessonColumnAsText) {
    auto* w = open_as<w_class_query>(QStringLiteral("w_class_query"));
    ASSERT_NE(w, nullptr);
    const long root = w->tv_1->children(0).front();
    for (long h : w->tv_1->children(root))
        if (w->tv_1->item(h)->label == kSet) w->tv_1->trigger("doubleclicked", h);
    ASSERT_EQ(w->dw_1->rowcount(), 1);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("overview.txt"));
    FileAnswers files;
    files.path(path);
    {
        Script script;
        script.expect_box(QStringLiteral("提示信息"), QStringLiteral("导出数据成功!"));
        click(*w, "cb_6");
    }
    // The class and the set's 35 week cells under the headings the window gave them (period and
    // day, on one line); the row order and grade have no heading and stay out, the set column is
    // hidden.
    QString heading = QStringLiteral(" 班级\t"), row = QStringLiteral("一,班\t");
    const QStringList days = {"星期一", "星期二", "星期三", "星期四", "星期五"};
    for (int k = 1; k <= 35; ++k) {
        heading += QString::number((k - 1) % 7 + 1) + QLatin1Char(' ') + days[(k - 1) / 7] + QLatin1Char('\t');
        row += (k == 1 ? QStringLiteral("语文") : k == 2 ? QStringLiteral(" ") : k == 9 ? QStringLiteral("数学") : QString()) +
               QLatin1Char('\t');
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toHex(' '), encode_gbk(heading + QStringLiteral("\r\n") + row + QStringLiteral("\r\n")).toHex(' '));
}

ORVANE_DB_BACKENDS(EarlierViews);

}  // namespace
}  // namespace orv::test

// The teacher timetable views over the real database: the overview of the stored teacher
// timetable compared cell by cell, drill-down by row number with names holding commas and quotes,
// the week of one teacher built from the class tables, the assignment query's headings, and the
// print and export buttons of all three.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include "runtime/ui/controls.h"
#include "runtime/grid/datawindow.h"
#include "runtime/print/print_surface.h"
#include "support/file_answers.h"
#include "support/seed_set.h"
#include "support/snapshot.h"
#include "support/view_output.h"
#include "support/window_fixture.h"
#include "support/xlsx_reader.h"
#include "views/teacher_views.h"

namespace orv::test {
namespace {

const QString kSetA = QStringLiteral("甲, \"O'x\"");
const QString kSetB = QStringLiteral("乙");
const QString kZhang = QStringLiteral("张,'老'");
const QString kClass1 = QStringLiteral("一,班\"");

class TeacherViewsTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Set A: 5 days of 7 periods. 王 has row number 12, so positions and row numbers differ.
        SetSeed a(kSetA, 5, 7);
        a.subjects({"语文", "数学", "物理"})
            .klass(kClass1, "高一")
            .klass("二班", "高一")
            .teacher(kZhang, 1)
            .teacher("李", 2)
            .teacher("王", 12)
            .lessons(kClass1, "语文", 5, kZhang)
            .lessons(kClass1, "数学", 4, "李")
            .lessons(kClass1, "物理", 0, kZhang)  // no lessons: no record, whoever is assigned
            .lessons("二班", "语文", 5, kZhang)
            .lessons("二班", "数学", 4, "王");
        ASSERT_TRUE(a.write());
        SetSeed b(kSetB, 6, 8);
        b.subjects({"语文"}).klass("一班", "高一").teacher("赵").lessons("一班", "语文", 4, "赵");
        ASSERT_TRUE(b.write());
        ASSERT_TRUE(seed_created(kSetA, 3));
        ASSERT_TRUE(seed_created(kSetB, 2));
        ASSERT_TRUE(seed_timetable_row(kSetA, kClass1, 1, "高一", {{1, "语文"}, {2, "数学"}, {8, "语文"}, {9, "物理"}}));
        ASSERT_TRUE(seed_timetable_row(kSetA, "二班", 2, "高一", {{1, "语文"}, {3, "数学"}, {35, "语文"}}));
        // The stored teacher timetable, stored out of row order.
        ASSERT_TRUE(seed_teacher_timetable_row(kSetA, "王", 12, {{3, "二班"}}));
        ASSERT_TRUE(seed_teacher_timetable_row(kSetA, kZhang, 1, {{1, "二班"}, {8, kClass1}, {35, "二班"}}));
        ASSERT_TRUE(seed_teacher_timetable_row(kSetA, "李", 2, {{2, kClass1}}));
        ASSERT_TRUE(seed_teacher_timetable_row(kSetB, "赵", 1, {{48, "一班"}}));
    }

    w_teacher_kechengbiao* open_overview() {
        return open_as<w_teacher_kechengbiao>(QStringLiteral("w_teacher_kechengbiao"));
    }
    void show(w_teacher_kechengbiao& w, const QString& set) { w.lv_1->trigger("doubleclicked", item_named(*w.lv_1, set)); }
};

TEST_P(TeacherViewsTest, OverviewShowsTheStoredTeacherTimetableOfTheChosenSet) {
    w_teacher_kechengbiao* w = open_overview();
    ASSERT_NE(w, nullptr);
    DataWindow& dw = *w->dw_1;
    ASSERT_EQ(w->lv_1->total_items(), 2);
    EXPECT_EQ(w->lv_1->item_label(1), kSetB);  // oldest first
    EXPECT_EQ(w->lv_1->item_label(2), kSetA);
    EXPECT_EQ(dw.rowcount(), 0);
    for (int c = 1; c <= dw.columncount(); ++c) EXPECT_EQ(dw.protect(c), Protect::Yes) << c;

    show(*w, kSetB);  // 48 cells
    EXPECT_EQ(w->curren_week, 6);
    EXPECT_EQ(w->curren_class, 8);
    for (int k = 1; k <= 100; ++k) EXPECT_EQ(dw.visible(k + 1), k <= 48) << k;
    EXPECT_EQ(dw.heading(10), "1\n星期二");

    show(*w, kSetA);  // 35 cells: the columns after them hidden again
    EXPECT_EQ(w->term, kSetA);
    EXPECT_EQ(w->curren_week, 5);
    EXPECT_EQ(w->curren_class, 7);
    EXPECT_EQ(w->curren_teach, 3);
    for (int k = 1; k <= 100; ++k) EXPECT_EQ(dw.visible(k + 1), k <= 35) << k;
    EXPECT_FALSE(dw.visible("term_name"));
    EXPECT_EQ(dw.heading(2), "1\n星期一");
    EXPECT_EQ(dw.heading(9), "1\n星期二");
    EXPECT_EQ(dw.heading(36), "7\n星期五");
    ASSERT_EQ(dw.rowcount(), 3);
    const QStringList order = {kZhang, "李", "王"};
    const std::map<std::pair<int, int>, QString> stored = {
        {{1, 1}, "二班"}, {{1, 8}, kClass1}, {{1, 35}, "二班"}, {{2, 2}, kClass1}, {{3, 3}, "二班"}};
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(dw.getitemstring(r, "th_name"), order[r - 1]);
        for (int k = 1; k <= 100; ++k) {
            const auto it = stored.find({r, k});
            EXPECT_EQ(dw.getitemstring(r, k + 1), it == stored.end() ? QString() : it->second) << r << "/" << k;
        }
    }
    // A double-click that hits no set changes nothing.
    w->lv_1->trigger("doubleclicked", 0);
    EXPECT_EQ(w->term, kSetA);
    EXPECT_EQ(dw.rowcount(), 3);
}

// The week of 张 in set A: the later class wins a doubled cell; a subject without lessons shows nothing.
void expect_week_of_zhang(w_single_teacher& v) {
    EXPECT_EQ(v.biao, kSetA);
    EXPECT_EQ(v.th_name, kZhang);
    EXPECT_EQ(v.t_3->text(), kSetA);
    EXPECT_EQ(v.t_6->text(), kZhang);
    DataWindow& dw = *v.dw_1;
    ASSERT_EQ(dw.rowcount(), 7);
    EXPECT_EQ(dw.getitemstring(1, 1), "一");
    EXPECT_EQ(dw.getitemstring(7, 1), "七");
    const std::map<std::pair<int, int>, QString> cells = {
        {{1, 1}, "二班\n\r语文"}, {{1, 2}, kClass1 + "\n\r语文"}, {{7, 5}, "二班\n\r语文"}};
    expect_week(dw, cells, 5);
}

TEST_P(TeacherViewsTest, DrillDownFindsTheTeacherByRowNumber) {
    w_teacher_kechengbiao* w = open_overview();
    ASSERT_NE(w, nullptr);
    DataWindow& dw = *w->dw_1;
    // Nothing shown yet: neither a double-click nor "查询" opens anything.
    dw.doubleclicked(0, 0);
    click(*w, "cb_4");
    EXPECT_EQ(find_window(QStringLiteral("w_single_teacher")), nullptr);

    show(*w, kSetA);
    dw.doubleclicked(0, 2);  // the header row
    EXPECT_EQ(find_window(QStringLiteral("w_single_teacher")), nullptr);
    dw.doubleclicked(3, 2);  // 王, row number 12
    EXPECT_TRUE(dw.isselected(3));
    EXPECT_EQ(dw.getrow(), 3);
    auto* v = dynamic_cast<w_single_teacher*>(find_window(QStringLiteral("w_single_teacher")));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->th_name, "王");
    EXPECT_EQ(v->dw_1->getitemstring(3, 2), "二班\n\r数学");

    // "查询" drills into the current row.
    dw.setrow(1);
    click(*w, "cb_4");
    EXPECT_TRUE(dw.isselected(1));
    EXPECT_FALSE(dw.isselected(3));
    expect_week_of_zhang(*v);
}

TEST_P(TeacherViewsTest, WeekOfATeacherComesFromTheClassTables) {
    w_single_teacher* v = open_single_teacher(kSetA, 2);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->th_name, "李");
    for (int p = 1; p <= 7; ++p)
        for (int d = 1; d <= 5; ++d)
            EXPECT_EQ(v->dw_1->getitemstring(p, d + 1), p == 2 && d == 1 ? kClass1 + "\n\r数学" : QString()) << p << "/" << d;

    // Numbers and sets that match nothing: the set's week, empty, and no teacher named.
    for (int hanghao : {0, 3, -1, 13}) {
        v = open_single_teacher(kSetA, hanghao);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->th_name, QString()) << hanghao;
        ASSERT_EQ(v->dw_1->rowcount(), 7) << hanghao;
        for (int p = 1; p <= 7; ++p)
            for (int d = 1; d <= 7; ++d) EXPECT_EQ(v->dw_1->getitemstring(p, d + 1), QString()) << hanghao;
    }
    v = open_single_teacher(QStringLiteral("甲"), 1);  // the text before the comma is no set
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->dw_1->rowcount(), 0);
    for (int d = 1; d <= 7; ++d) EXPECT_FALSE(v->dw_1->visible(d + 1)) << d;

    v = open_single_teacher(kSetB, 1);  // 6 days of 8 periods
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->dw_1->rowcount(), 8);
    EXPECT_EQ(v->dw_1->getitemstring(8, 1), "八");
    for (int d = 1; d <= 7; ++d) EXPECT_EQ(v->dw_1->visible(d + 1), d <= 6) << d;

    v = open_single_teacher(kSetA, 1);
    ASSERT_NE(v, nullptr);
    expect_week_of_zhang(*v);
}

TEST_P(TeacherViewsTest, AssignmentQueryHeadsTheSubjectsInNumberOrder) {
    // A subject list stored out of number order: the headings follow the numbers.
    ASSERT_TRUE(seed_exec(QStringLiteral("UPDATE subject_new SET subject_no = 9 WHERE subject_name = ?"), {"语文"}));
    ASSERT_TRUE(seed_exec(QStringLiteral("UPDATE subject_new SET subject_no = 1 WHERE subject_name = ?"), {"物理"}));
    ASSERT_TRUE(seed_exec(QStringLiteral("UPDATE subject_new SET subject_no = 3 WHERE subject_name = ?"), {"语文"}));
    auto* w = open_as<w_kerenjiao_query>(QStringLiteral("w_kerenjiao_query"));
    ASSERT_NE(w, nullptr);
    DataWindow& dw = *w->dw_1;
    EXPECT_EQ(dw.rowcount(), 0);
    EXPECT_FALSE(dw.visible("term_name"));
    EXPECT_FALSE(dw.visible("hanghao"));

    w->lv_1->trigger("itemchanged", item_named(*w->lv_1, kSetA));
    EXPECT_EQ(w->subject_name, (QStringList{"物理", "数学", "语文"}));
    EXPECT_EQ(dw.heading("subject_1"), "1\n物理");
    EXPECT_EQ(dw.heading("subject_3"), "3\n语文");
    for (int n = 1; n <= 50; ++n) EXPECT_EQ(dw.visible(n + 1), n <= 3) << n;
    ASSERT_EQ(dw.rowcount(), 2);
    EXPECT_EQ(dw.getitemstring(1, "class_name"), kClass1);
    // The columns hold what the assignment step stored, by subject number.
    EXPECT_EQ(dw.getitemstring(1, "subject_2"), "李");
    EXPECT_EQ(dw.getitemstring(2, "subject_2"), "王");
    for (int c = 1; c <= dw.columncount(); ++c) EXPECT_EQ(dw.protect(c), Protect::Yes) << c;

    w->lv_1->trigger("itemchanged", item_named(*w->lv_1, kSetB));
    ASSERT_EQ(dw.rowcount(), 1);
    EXPECT_EQ(dw.getitemstring(1, "class_name"), "一班");
}

TEST_P(TeacherViewsTest, ExportsAndPrintOfTheThreeViews) {
    QTemporaryDir dir;
    FileAnswers files;
    w_teacher_kechengbiao* w = open_overview();
    ASSERT_NE(w, nullptr);
    // Before a set is shown the workbook holds the title and the corner alone.
    XlsxBook book = export_workbook(*w, "cb_6", files, dir.filePath("none.xlsx"));
    ASSERT_TRUE(book.ok) << book.error.toStdString();
    ASSERT_EQ(book.sheets.size(), 1u);
    EXPECT_EQ(book.sheet("sheet1")->value("A1"), QVariant("(竖排)"));
    EXPECT_EQ(book.sheet("sheet1")->value("A2"), QVariant("教师 课时"));
    EXPECT_EQ(book.sheet("sheet1")->filled(), (std::vector<QString>{"A1", "A2"}));
    show(*w, kSetA);
    book = export_workbook(*w, "cb_6", files, dir.filePath("overview.xlsx"));
    ASSERT_TRUE(book.ok) << book.error.toStdString();
    ASSERT_NE(book.sheet("sheet1"), nullptr);
    EXPECT_EQ(book.sheet("sheet1")->value("A4"), QVariant(kZhang));
    EXPECT_EQ(book.sheet("sheet1")->value("B4"), QVariant("二班"));
    EXPECT_EQ(book.sheet("sheet1")->value("A6"), QVariant("王"));
    EXPECT_TRUE(prints_to_pdf(*w, "cb_5", dir.filePath("overview.pdf")));

    w->dw_1->doubleclicked(1, 1);
    auto* v = dynamic_cast<w_single_teacher*>(find_window(QStringLiteral("w_single_teacher")));
    ASSERT_NE(v, nullptr);
    // The week read back cell by cell: each lesson's class and subject on two lines.
    book = export_workbook(*v, "cb_2", files, dir.filePath("week.xlsx"));
    expect_week_sheet(book, kSetA, kZhang + "老师", 5, 7,
                      {{{1, 1}, "二班\n语文"}, {{1, 2}, kClass1 + "\n语文"}, {{7, 5}, "二班\n语文"}});
    // The printed week says which set and teacher it is, and its text reads as stored; the
    // empty periods keep their rows.
    ASSERT_TRUE(prints_to_pdf(*v, "cb_5", dir.filePath("week.pdf")));
    expect_printed(dir.filePath("week.pdf"), {kSetA, kZhang, kClass1, QStringLiteral("二班"), QStringLiteral("语文"),
                                              QStringLiteral("节数"), QStringLiteral("星期五")});

    auto* q = open_as<w_kerenjiao_query>(QStringLiteral("w_kerenjiao_query"));
    ASSERT_NE(q, nullptr);
    // Before a set: the headings of the grid as it stands, and no row.
    QStringList lines = export_lines(*q, "cb_4", files, dir.filePath("none.txt"));
    ASSERT_EQ(lines.size(), 2) << lines.join("|").toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral(" 班级\t 1\t 2\t"))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QString());
    q->lv_1->trigger("itemchanged", item_named(*q->lv_1, kSetA));
    ASSERT_TRUE(seed_exec(QStringLiteral("UPDATE class_teacher SET grade_name = ? WHERE class_name = ?"), {"高一", kClass1}));
    q->lv_1->trigger("itemchanged", item_named(*q->lv_1, kSetA));
    lines = export_lines(*q, "cb_4", files, dir.filePath("teachers.txt"));
    // One line a row: the two-line subject headings on one line each, and the grade column that
    // the grid shows under its blank heading.
    ASSERT_EQ(lines.size(), 4) << lines.join("|").toStdString();
    EXPECT_EQ(lines[0], QStringLiteral(" 班级\t1 语文\t2 数学\t3 物理\t \t"));
    EXPECT_EQ(lines[1], kClass1 + "\t张,'老'\t李\t张,'老'\t高一\t");
    EXPECT_EQ(lines[2], QStringLiteral("二班\t张,'老'\t王\t\t\t"));
    EXPECT_EQ(lines[3], QString());
    // "打印" prints with the panel's copies and closes the window.
    EXPECT_TRUE(prints_to_pdf(*q, "cb_5", dir.filePath("teachers.pdf")));
    EXPECT_EQ(find_window(QStringLiteral("w_kerenjiao_query")), nullptr);
}

// Pictures for looking at under a real X display: run with ORVANE_SNAPSHOT_DIR set (skipped
// otherwise), e.g.
//   ORVANE_SNAPSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run -s "-screen 0 1024x768x24"
//       build/test_views --gtest_filter='*TeacherViewsTest.Pictures*'
TEST_P(TeacherViewsTest, Pictures) {
    if (qEnvironmentVariableIsEmpty("ORVANE_SNAPSHOT_DIR")) GTEST_SKIP() << "ORVANE_SNAPSHOT_DIR is not set";
    w_teacher_kechengbiao* w = open_overview();
    ASSERT_NE(w, nullptr);
    show(*w, kSetA);
    w->dw_1->doubleclicked(1, 1);
    EXPECT_FALSE(save_png(*w, "w_teacher_kechengbiao").isEmpty());
    auto* v = dynamic_cast<w_single_teacher*>(find_window(QStringLiteral("w_single_teacher")));
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(save_png(*v, "w_single_teacher").isEmpty());
    auto* q = open_as<w_kerenjiao_query>(QStringLiteral("w_kerenjiao_query"));
    ASSERT_NE(q, nullptr);
    q->lv_1->trigger("itemchanged", item_named(*q->lv_1, kSetA));
    EXPECT_FALSE(save_png(*q, "w_kerenjiao_query").isEmpty());
    // The printed pages, for looking at with pdftoppm, the week's workbook, for looking at in a
    // spreadsheet program, and the assignment query's text, for reading back.
    const QString shots = qEnvironmentVariable("ORVANE_SNAPSHOT_DIR");
    FileAnswers files;
    EXPECT_TRUE(export_workbook(*v, "cb_2", files, shots + "/w_single_teacher.xlsx").ok);
    EXPECT_FALSE(export_lines(*q, "cb_4", files, shots + "/w_kerenjiao_query.txt").isEmpty());
    EXPECT_TRUE(prints_to_pdf(*w, "cb_5", shots + "/w_teacher_kechengbiao.pdf"));
    EXPECT_TRUE(prints_to_pdf(*v, "cb_5", shots + "/w_single_teacher.pdf"));
    EXPECT_TRUE(prints_to_pdf(*q, "cb_5", shots + "/w_kerenjiao_query.pdf"));
}

// The lists of sets read the sets again whenever their window comes to the front: a set stored
// since is listed, one deleted is gone, and the item chosen stays chosen without showing anew.
TEST_P(TeacherViewsTest, SetListsShowTheSetsStoredSinceWhenTheirWindowComesToTheFront) {
    struct View {
        const char* window;
        ListView* (*list)(Window*);
    };
    const View views[] = {
        {"w_teacher_kechengbiao", [](Window* w) { return static_cast<w_teacher_kechengbiao*>(w)->lv_1; }},
        {"w_kerenjiao_query", [](Window* w) { return static_cast<w_kerenjiao_query*>(w)->lv_1; }},
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.window);
        ASSERT_TRUE(seed_exec(QStringLiteral("DELETE FROM biao_name WHERE biao_name <> ?"), {kSetB}));
        Window* w = open_as<Window>(QString::fromLatin1(v.window));
        ASSERT_NE(w, nullptr);
        ListView& lv = *v.list(w);
        ASSERT_EQ(lv.total_items(), 1);
        lv.select_item(1);
        SetSeed c(QStringLiteral("丙"));
        ASSERT_TRUE(c.only({SeedPart::SetRow}).write());
        ASSERT_NE(open_as<Window>(QStringLiteral("w_initlize")), nullptr);  // the user works elsewhere
        QCoreApplication::processEvents();
        ASSERT_EQ(open_as<Window>(QString::fromLatin1(v.window)), w);  // and comes back
        QCoreApplication::processEvents();
        ASSERT_EQ(lv.total_items(), 2);
        EXPECT_GT(item_named(lv, QStringLiteral("丙")), 0);
        EXPECT_EQ(lv.item_label(lv.selected_index()), kSetB);
        close_windows();
        ASSERT_TRUE(seed_exec(QStringLiteral("DELETE FROM biao_name WHERE biao_name = ?"), {QStringLiteral("丙")}));
    }
}

ORVANE_DB_BACKENDS(TeacherViewsTest);

}  // namespace
}  // namespace orv::test

// The class timetable views over the real database: the tree of sets and grades, the overview of
// a set or a grade and the week of one class compared cell by cell with the stored timetables,
// drill-down with names that hold commas and quotes, and the print and export buttons.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include "app/read_failure.h"
#include "runtime/ui/controls.h"
#include "runtime/grid/datawindow.h"
#include "runtime/print/print_surface.h"
#include "support/file_answers.h"
#include "support/script.h"
#include "support/seed_set.h"
#include "support/snapshot.h"
#include "support/view_output.h"
#include "support/window_fixture.h"
#include "support/xlsx_reader.h"
#include "views/class_views.h"

namespace orv::test {
namespace {

// Names that a filter built from text would break on.
const QString kSetA = QStringLiteral("O'Neil, \"甲\"");
const QString kSetB = QStringLiteral("乙");

void set_created(const QString& set, int day) { ASSERT_TRUE(seed_created(set, day)); }

void add_class(const QString& set, const QString& cls, const QVariant& grade, int hanghao) {
    ASSERT_TRUE(seed_insert(QStringLiteral("data_class"),
                            {QStringLiteral("class_name"), QStringLiteral("grade_name"), QStringLiteral("term"),
                             QStringLiteral("hanghao")},
                            {cls, grade, set, hanghao}));
}

// Labels of the children of a tree item.
QStringList child_labels(const TreeView& tv, long parent) {
    QStringList labels;
    for (long h : tv.children(parent)) labels << tv.item(h)->label;
    return labels;
}

long child_named(const TreeView& tv, long parent, const QString& label, int nth = 1) {
    for (long h : tv.children(parent))
        if (tv.item(h)->label == label && --nth == 0) return h;
    ADD_FAILURE() << "no tree item " << label.toStdString();
    return 0;
}

class ClassViewsTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Set A: 5 days of 7 periods, three classes, stored out of row order.
        SetSeed a(kSetA, 5, 7);
        a.subjects({"语文", "数学", "物理"})
            .klass("1,班'\"x", "高一")
            .klass("二班", "高一")
            .klass("三班", "高二")
            .lessons("1,班'\"x", "语文", 5, "张, \"老\"")
            .lessons("1,班'\"x", "数学", 5, "  ")
            .lessons("二班", "语文", 5, "李老师");
        ASSERT_TRUE(a.write());
        SetSeed b(kSetB, 6, 8);
        b.subjects({"语文"}).klass("一班", "高一").lessons("一班", "语文", 4, "王老师");
        ASSERT_TRUE(b.write());
        set_created(kSetA, 2);
        set_created(kSetB, 3);
        ASSERT_TRUE(seed_timetable_row(kSetA, "三班", 3, "高二", {{1, "数学"}}));
        ASSERT_TRUE(seed_timetable_row(kSetA, "1,班'\"x", 1, "高一",
                                       {{1, "语文"}, {2, " "}, {9, "数学"}, {35, "化学"}, {36, "语文"}}));
        ASSERT_TRUE(seed_timetable_row(kSetA, "二班", 2, "高一", {{7, "语文"}}));
        ASSERT_TRUE(seed_timetable_row(kSetB, "一班", 1, "高一", {{48, "语文"}}));
    }
    w_class_query* open_query() { return open_as<w_class_query>(QStringLiteral("w_class_query")); }
};

TEST_P(ClassViewsTest, TreeListsSetsNewestFirstWithTheirGradeRuns) {
    // Set C: grades in row order null, "高三", "高三", null, "高二", "高三": the leading null starts
    // nothing, a null inside a run ends nothing. Set D: its first class has an empty grade, which
    // is a grade of its own. Set E: no classes.
    SetSeed c(QStringLiteral("丙"));
    c.only({SeedPart::SetRow});
    ASSERT_TRUE(c.write());
    set_created(QStringLiteral("丙"), 1);
    int n = 0;
    for (const QVariant& g : {QVariant(), QVariant("高三"), QVariant("高三"), QVariant(), QVariant("高二"), QVariant("高三")})
    {
        ++n;
        add_class(QStringLiteral("丙"), QStringLiteral("c%1").arg(n), g, n);
    }
    SetSeed d(QStringLiteral("丁"));
    d.only({SeedPart::SetRow});
    ASSERT_TRUE(d.write());
    set_created(QStringLiteral("丁"), 5);
    add_class(QStringLiteral("丁"), QStringLiteral("d1"), QString(""), 1);
    add_class(QStringLiteral("丁"), QStringLiteral("d2"), QStringLiteral("初一"), 2);
    SetSeed e(QStringLiteral("戊"));
    e.only({SeedPart::SetRow});
    ASSERT_TRUE(e.write());
    set_created(QStringLiteral("戊"), 4);

    w_class_query* w = open_query();
    ASSERT_NE(w, nullptr);
    const TreeView& tv = *w->tv_1;
    ASSERT_EQ(child_labels(tv, 0), QStringList{"全部课程表"});
    const long root = tv.children(0).front();
    EXPECT_EQ(child_labels(tv, root), (QStringList{"丁", "戊", kSetB, kSetA, "丙"}));
    EXPECT_EQ(child_labels(tv, child_named(tv, root, "丙")), (QStringList{"高三", "高二", "高三"}));
    EXPECT_EQ(child_labels(tv, child_named(tv, root, "丁")), (QStringList{"", "初一"}));
    EXPECT_TRUE(child_labels(tv, child_named(tv, root, "戊")).isEmpty());
    EXPECT_EQ(child_labels(tv, child_named(tv, root, kSetA)), (QStringList{"高一", "高二"}));
    EXPECT_EQ(w->dw_1->rowcount(), 0);
    for (int c = 1; c <= w->dw_1->columncount(); ++c) EXPECT_EQ(w->dw_1->protect(c), Protect::Yes) << c;
}

// The tree reads the sets again when the window comes to the front and they have changed: a set
// stored since is listed with its grades.
TEST_P(ClassViewsTest, TheTreeShowsASetStoredSinceWhenTheWindowComesToTheFront) {
    w_class_query* w = open_query();
    ASSERT_NE(w, nullptr);
    const TreeView& tv = *w->tv_1;
    ASSERT_EQ(child_labels(tv, tv.children(0).front()), (QStringList{kSetB, kSetA}));
    SetSeed c(QStringLiteral("丙"));
    ASSERT_TRUE(c.only({SeedPart::SetRow}).write());
    set_created(QStringLiteral("丙"), 4);
    add_class(QStringLiteral("丙"), QStringLiteral("c1"), QStringLiteral("高三"), 1);
    ASSERT_NE(open_as<Window>(QStringLiteral("w_initlize")), nullptr);  // the user works elsewhere
    QCoreApplication::processEvents();
    ASSERT_EQ(open_query(), w);  // and comes back
    QCoreApplication::processEvents();
    const long root = tv.children(0).front();
    EXPECT_EQ(child_labels(tv, root), (QStringList{"丙", kSetB, kSetA}));
    EXPECT_EQ(child_labels(tv, child_named(tv, root, "丙")), QStringList{"高三"});
}

TEST_P(ClassViewsTest, OverviewOfASetOrAGradeMatchesTheStoredTimetable) {
    w_class_query* w = open_query();
    ASSERT_NE(w, nullptr);
    DataWindow& dw = *w->dw_1;
    const TreeView& tv = *w->tv_1;
    const long root = tv.children(0).front();

    w->tv_1->trigger("doubleclicked", root);  // the root changes nothing
    EXPECT_EQ(w->ls_select_term, QString());
    EXPECT_EQ(w->curren_banji, 0);

    const long set_a = child_named(tv, root, kSetA);
    w->tv_1->trigger("doubleclicked", set_a);
    EXPECT_EQ(w->ls_select_term, kSetA);
    EXPECT_EQ(w->curren_week, 5);
    EXPECT_EQ(w->curren_class, 7);
    EXPECT_EQ(w->curren_banji, 3);
    ASSERT_EQ(dw.rowcount(), 3);
    const QStringList order = {"1,班'\"x", "二班", "三班"};
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(dw.getitemstring(r, "class_name"), order[r - 1]);
    // Every cell of every row as stored.
    const std::map<std::pair<int, int>, QString> stored = {{{1, 1}, "语文"}, {{1, 2}, " "},  {{1, 9}, "数学"},
                                                           {{1, 35}, "化学"}, {{1, 36}, "语文"}, {{2, 7}, "语文"},
                                                           {{3, 1}, "数学"}};
    for (int r = 1; r <= 3; ++r)
        for (int k = 1; k <= 100; ++k) {
            const auto it = stored.find({r, k});
            EXPECT_EQ(dw.getitemstring(r, k + 1), it == stored.end() ? QString() : it->second) << r << "/" << k;
        }
    const std::vector<std::pair<int, QString>> headings = {
        {1, "1\n星期一"}, {7, "7\n星期一"}, {8, "1\n星期二"}, {10, "3\n星期二"}, {35, "7\n星期五"}};
    for (const auto& [k, text] : headings) EXPECT_EQ(dw.heading(k + 1), text) << k;
    for (int k = 1; k <= 100; ++k) EXPECT_EQ(dw.visible(k + 1), k <= 35) << k;
    EXPECT_FALSE(dw.visible("term_name"));

    // Another set: its own week.
    w->tv_1->trigger("doubleclicked", child_named(tv, root, kSetB));
    EXPECT_EQ(w->ls_select_term, kSetB);
    for (int k = 1; k <= 100; ++k) EXPECT_EQ(dw.visible(k + 1), k <= 48) << k;
    EXPECT_EQ(dw.heading(9), "8\n星期一");
    ASSERT_EQ(dw.rowcount(), 1);
    EXPECT_EQ(dw.getitemstring(1, 49), "语文");

    // A grade of set A: its set's week and that grade's classes only.
    w->tv_1->trigger("doubleclicked", child_named(tv, set_a, "高一"));
    EXPECT_EQ(w->ls_select_term, kSetA);
    for (int k = 1; k <= 100; ++k) EXPECT_EQ(dw.visible(k + 1), k <= 35) << k;
    ASSERT_EQ(dw.rowcount(), 2);
    EXPECT_EQ(w->curren_banji, 2);
    EXPECT_EQ(dw.getitemstring(1, "class_name"), order[0]);
    EXPECT_EQ(dw.getitemstring(2, "class_name"), order[1]);
    w->tv_1->trigger("doubleclicked", child_named(tv, set_a, "高二"));
    ASSERT_EQ(dw.rowcount(), 1);
    EXPECT_EQ(dw.getitemstring(1, "class_name"), "三班");
}

// The week of class "1,班'\"x" in set A: subject, LF CR, teacher; "无" where no teacher or an
// unknown subject; a stored blank stays empty.
void expect_week_of_first_class(w_single_class& v) {
    EXPECT_EQ(v.biao, kSetA);
    EXPECT_EQ(v.class_query, "1,班'\"x");
    EXPECT_EQ(v.t_3->text(), kSetA);
    EXPECT_EQ(v.t_6->text(), "1,班'\"x");
    DataWindow& dw = *v.dw_1;
    ASSERT_EQ(dw.rowcount(), 7);
    EXPECT_EQ(dw.getitemstring(1, 1), "一");
    EXPECT_EQ(dw.getitemstring(7, 1), "七");
    const std::map<std::pair<int, int>, QString> cells = {
        {{1, 1}, "语文\n\r张, \"老\""}, {{2, 2}, "数学\n\r无"}, {{7, 5}, "化学\n\r无"}};
    expect_week(dw, cells, 5);
}

TEST_P(ClassViewsTest, DrillDownPassesSetAndClassWhole) {
    w_class_query* w = open_query();
    ASSERT_NE(w, nullptr);
    DataWindow& dw = *w->dw_1;
    // Nothing shown yet: neither way opens anything.
    dw.doubleclicked(0, 0);
    click(*w, "cb_4");
    EXPECT_EQ(find_window(QStringLiteral("w_single_class")), nullptr);

    const long root = w->tv_1->children(0).front();
    w->tv_1->trigger("doubleclicked", child_named(*w->tv_1, root, kSetA, 1));
    dw.doubleclicked(3, 2);
    EXPECT_FALSE(dw.isselected(1));
    EXPECT_TRUE(dw.isselected(3));
    EXPECT_EQ(dw.getrow(), 3);
    dw.doubleclicked(1, 2);
    EXPECT_TRUE(dw.isselected(1));
    EXPECT_FALSE(dw.isselected(3));
    auto* v = dynamic_cast<w_single_class*>(open_window(QStringLiteral("w_single_class")));
    ASSERT_NE(v, nullptr);
    expect_week_of_first_class(*v);

    // The query button acts on the highlighted row and leaves the current row where it was.
    dw.selectrow(0, false);
    dw.selectrow(2, true);
    click(*w, "cb_4");
    EXPECT_EQ(dw.getrow(), 1);
    EXPECT_EQ(v->class_query, "二班");
    EXPECT_EQ(v->dw_1->getitemstring(7, 2), "语文\n\r李老师");
}

TEST_P(ClassViewsTest, WeekOfAnUnknownSetOrClassIsEmpty) {
    w_single_class* v = open_single_class(QStringLiteral("无此表"), QStringLiteral("一班"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->dw_1->rowcount(), 0);
    for (int d = 1; d <= 7; ++d) EXPECT_FALSE(v->dw_1->visible(d + 1)) << d;
    v = open_single_class(kSetA, QStringLiteral("1,班"));  // the text before a quote is no class
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->dw_1->rowcount(), 7);
    for (int p = 1; p <= 7; ++p)
        for (int d = 1; d <= 7; ++d) EXPECT_EQ(v->dw_1->getitemstring(p, d + 1), QString()) << p << "/" << d;
    v = open_single_class(kSetA, QStringLiteral("1,班'\"x"));
    ASSERT_NE(v, nullptr);
    expect_week_of_first_class(*v);
}

// A read that fails is no timetable: both views say so and keep the set, the rows and the week
// they showed.
TEST_P(ClassViewsTest, AFailedReadKeepsWhatTheViewsShow) {
    w_class_query* w = open_query();
    ASSERT_NE(w, nullptr);
    const long root = w->tv_1->children(0).front();
    w->tv_1->trigger("doubleclicked", child_named(*w->tv_1, root, kSetA));
    ASSERT_EQ(w->dw_1->rowcount(), 3);
    w_single_class* v = open_single_class(kSetA, QStringLiteral("1,班'\"x"));
    ASSERT_NE(v, nullptr);
    expect_week_of_first_class(*v);

    ASSERT_TRUE(seed_exec(QStringLiteral("ALTER TABLE class_kecheng RENAME TO gone"), {}));
    {
        Script script;
        script.expect_box(QStringLiteral("警告"), kReadFailedText);
        w->tv_1->trigger("doubleclicked", child_named(*w->tv_1, root, kSetB));
    }
    EXPECT_EQ(w->ls_select_term, kSetA);
    EXPECT_EQ(w->curren_week, 5);
    ASSERT_EQ(w->dw_1->rowcount(), 3);
    EXPECT_EQ(w->dw_1->getitemstring(1, QStringLiteral("term_name")), kSetA);
    {
        Script script;
        script.expect_box(QStringLiteral("警告"), kReadFailedText);
        v->show_week(kSetA, QStringLiteral("二班"));
    }
    expect_week_of_first_class(*v);
    ASSERT_TRUE(seed_exec(QStringLiteral("ALTER TABLE gone RENAME TO class_kecheng"), {}));
}

TEST_P(ClassViewsTest, ExportsAndPrintOfBothViews) {
    QTemporaryDir dir;
    FileAnswers files;
    w_class_query* w = open_query();
    ASSERT_NE(w, nullptr);
    // Before a set is shown both sheets hold their title and corner alone.
    XlsxBook book = export_workbook(*w, "cb_6", files, dir.filePath("none.xlsx"));
    ASSERT_TRUE(book.ok) << book.error.toStdString();
    ASSERT_EQ(book.sheets.size(), 2u);
    EXPECT_EQ(book.sheet("sheet1")->value("A1"), QVariant("(竖排)"));
    EXPECT_EQ(book.sheet("sheet1")->value("A2"), QVariant("班级 课时"));
    EXPECT_EQ(book.sheet("sheet1")->filled(), (std::vector<QString>{"A1", "A2"}));
    EXPECT_EQ(book.sheet("sheet2")->value("A1"), QVariant("(横排)"));
    EXPECT_EQ(book.sheet("sheet2")->value("A2"), QVariant("课时 班级"));
    EXPECT_EQ(book.sheet("sheet2")->filled(), (std::vector<QString>{"A1", "A2"}));
    const long root = w->tv_1->children(0).front();
    w->tv_1->trigger("doubleclicked", child_named(*w->tv_1, root, kSetA));
    book = export_workbook(*w, "cb_6", files, dir.filePath("overview.xlsx"));
    ASSERT_TRUE(book.ok) << book.error.toStdString();
    ASSERT_NE(book.sheet("sheet1"), nullptr);
    EXPECT_EQ(book.sheet("sheet1")->value("A4"), QVariant("1,班'\"x"));
    EXPECT_EQ(book.sheet("sheet1")->value("B4"), QVariant("语文"));
    EXPECT_EQ(book.sheet("sheet1")->value("A6"), QVariant("三班"));
    EXPECT_TRUE(prints_to_pdf(*w, "cb_5", dir.filePath("overview.pdf")));

    w->dw_1->doubleclicked(1, 1);
    auto* v = dynamic_cast<w_single_class*>(open_window(QStringLiteral("w_single_class")));
    ASSERT_NE(v, nullptr);
    // The week read back cell by cell: each lesson's subject and teacher on two lines.
    book = export_workbook(*v, "cb_4", files, dir.filePath("week.xlsx"));
    expect_week_sheet(book, kSetA, QStringLiteral("1,班'\"x"), 5, 7,
                      {{{1, 1}, "语文\n张, \"老\""}, {{2, 2}, "数学\n无"}, {{7, 5}, "化学\n无"}});
    // The printed week says which set and class it is, and its text reads as stored.
    ASSERT_TRUE(prints_to_pdf(*v, "cb_5", dir.filePath("week.pdf")));
    expect_printed(dir.filePath("week.pdf"), {kSetA, QStringLiteral("1,班'\"x"), QStringLiteral("语文"),
                                              QStringLiteral("张, \"老\""), QStringLiteral("数学"), QStringLiteral("化学"),
                                              QStringLiteral("星期一"), QStringLiteral("星期五")});
}

// Pictures for looking at under a real X display: run with ORVANE_SNAPSHOT_DIR set (skipped
// otherwise), e.g.
//   ORVANE_SNAPSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run -s "-screen 0 1024x768x24"
//       build/test_views --gtest_filter='*Pictures*'
TEST_P(ClassViewsTest, Pictures) {
    if (qEnvironmentVariableIsEmpty("ORVANE_SNAPSHOT_DIR")) GTEST_SKIP() << "ORVANE_SNAPSHOT_DIR is not set";
    w_class_query* w = open_query();
    ASSERT_NE(w, nullptr);
    const long root = w->tv_1->children(0).front();
    w->tv_1->expand(root);
    const long set_a = child_named(*w->tv_1, root, kSetA);
    w->tv_1->expand(set_a);
    w->tv_1->trigger("doubleclicked", set_a);
    w->dw_1->doubleclicked(1, 1);
    EXPECT_FALSE(save_png(*w, "w_class_query").isEmpty());
    auto* v = dynamic_cast<w_single_class*>(find_window(QStringLiteral("w_single_class")));
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(save_png(*v, "w_single_class").isEmpty());
    // The printed pages, for looking at with pdftoppm, and the week's workbook, for looking at in a
    // spreadsheet program.
    const QString shots = qEnvironmentVariable("ORVANE_SNAPSHOT_DIR");
    FileAnswers files;
    EXPECT_TRUE(export_workbook(*v, "cb_4", files, shots + "/w_single_class.xlsx").ok);
    EXPECT_TRUE(prints_to_pdf(*w, "cb_5", shots + "/w_class_query.pdf"));
    EXPECT_TRUE(prints_to_pdf(*v, "cb_5", shots + "/w_single_class.pdf"));
}

ORVANE_DB_BACKENDS(ClassViewsTest);

}  // namespace
}  // namespace orv::test

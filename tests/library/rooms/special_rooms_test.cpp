// The special-room timetables of the library over the real database: the query of a set's rooms
// (headings, hidden columns, rows of that set alone in row order) and the week of one room opened
// from it, with set and room names holding commas and quotes; their text exports, prints and
// right-click menus.
#include <gtest/gtest.h>

#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "library/special_rooms.h"
#include "library/windows.h"
#include "runtime/ui/controls.h"
#include "runtime/grid/datawindow.h"
#include "support/file_answers.h"
#include "support/printing.h"
#include "support/script.h"
#include "support/seed_set.h"
#include "support/snapshot.h"
#include "support/view_output.h"
#include "support/window_fixture.h"

namespace orv::test {
namespace {

const QString kSetA = QStringLiteral("甲, \"O'x\"");  // 5 days of 7 periods
const QString kSetB = QStringLiteral("乙");            // 6 days of 8 periods
const QString kSetC = QStringLiteral("丙");            // 7 days of 14 periods
const QString kLab = QStringLiteral("实验室,'一'");
const QString kClass1 = QStringLiteral("一,班\"");

class SpecialRoomsTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        register_library_windows();
        ASSERT_TRUE(SetSeed(kSetA, 5, 7).write());
        ASSERT_TRUE(SetSeed(kSetB, 6, 8).write());
        ASSERT_TRUE(SetSeed(kSetC, 7, 14).write());
        // Stored out of row order; a room of the same name in another set.
        ASSERT_TRUE(seed_room_timetable_row(kSetA, QStringLiteral("微机室"), 2, {{3, "二班"}}));
        ASSERT_TRUE(seed_room_timetable_row(kSetA, kLab, 1, {{1, kClass1}, {9, "二班"}, {35, kClass1}, {36, "x"}}));
        ASSERT_TRUE(seed_room_timetable_row(kSetB, kLab, 1, {{1, "三班"}}));
        ASSERT_TRUE(seed_room_timetable_row(kSetC, kLab, 1, {{98, "末班"}, {15, "二班"}}));
    }

    w_classroom_kechengbiao* open_query() {
        return open_as<w_classroom_kechengbiao>(QStringLiteral("w_classroom_kechengbiao"));
    }
    void show(w_classroom_kechengbiao& w, const QString& set) {
        w.lv_1->trigger("itemchanged", item_named(*w.lv_1, set));
    }
    w_single_classroom* week_window() {
        return dynamic_cast<w_single_classroom*>(find_window(QStringLiteral("w_single_classroom")));
    }
};

TEST_P(SpecialRoomsTest, QueryShowsTheRoomsOfThePickedSetUnderItsWeek) {
    w_classroom_kechengbiao* w = open_query();
    ASSERT_NE(w, nullptr);
    DataWindow& dw = *w->dw_1;
    EXPECT_EQ(w->title(), "功能室课程表查询");
    EXPECT_EQ(w->lv_1->total_items(), 3);
    EXPECT_TRUE(w->term.isEmpty());
    EXPECT_EQ(dw.rowcount(), 0);
    EXPECT_FALSE(w->cb_1->visible());
    for (int c = 1; c <= dw.columncount(); ++c) EXPECT_EQ(dw.protect(c), Protect::Yes) << c;

    struct Case {
        QString set;
        int cells;
        std::vector<std::pair<int, QString>> headings;  // column number, heading
        int rows;
    };
    const std::vector<Case> cases = {
        {kSetB, 48, {{2, "1\n星期一"}, {10, "1\n星期二"}, {49, "8\n星期六"}}, 1},
        {kSetA, 35, {{2, "1\n星期一"}, {9, "1\n星期二"}, {10, "2\n星期二"}, {36, "7\n星期五"}}, 2},
        {kSetC, 98, {{99, "14\n星期七"}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set.toStdString());
        show(*w, c.set);
        EXPECT_EQ(w->term, c.set);
        for (int k = 1; k <= 100; ++k) EXPECT_EQ(dw.visible(k + 1), k <= c.cells) << k;
        EXPECT_FALSE(dw.visible("term_name"));
        for (const auto& [column, heading] : c.headings) EXPECT_EQ(dw.heading(column), heading) << column;
        EXPECT_EQ(dw.rowcount(), c.rows);
    }

    // Set A: its two rooms alone, in row order, every cell as stored.
    show(*w, kSetA);
    ASSERT_EQ(dw.rowcount(), 2);
    EXPECT_EQ(dw.getitemstring(1, "class_room"), kLab);
    EXPECT_EQ(dw.getitemstring(2, "class_room"), "微机室");
    EXPECT_EQ(dw.getitemstring(1, "class_1"), kClass1);
    EXPECT_EQ(dw.getitemstring(1, "class_9"), "二班");
    EXPECT_EQ(dw.getitemstring(1, "class_35"), kClass1);
    EXPECT_EQ(dw.getitemstring(1, "class_2"), "");
    EXPECT_EQ(dw.getitemstring(2, "class_3"), "二班");
    EXPECT_EQ(w->curren_week, 5);
    EXPECT_EQ(w->curren_class, 7);

    // An item number that names no set changes nothing.
    w->lv_1->trigger("itemchanged", 0);
    w->lv_1->trigger("itemchanged", 9);
    EXPECT_EQ(w->term, kSetA);
    EXPECT_EQ(dw.rowcount(), 2);
}

TEST_P(SpecialRoomsTest, QueryOfASetWithoutItsRowShowsNoCells) {
    ASSERT_TRUE(seed_room_timetable_row(QStringLiteral("已删"), QStringLiteral("琴房"), 1, {{1, "一班"}}));
    w_classroom_kechengbiao* w = open_query();
    ASSERT_NE(w, nullptr);
    show(*w, kSetA);
    // The set's row goes after the list was filled: no cell column, the room names still shown.
    ASSERT_TRUE(seed_exec(QStringLiteral("DELETE FROM biao_name WHERE biao_name = ?"), {kSetB}));
    show(*w, kSetB);
    for (int k = 1; k <= 100; ++k) EXPECT_FALSE(w->dw_1->visible(k + 1)) << k;
    ASSERT_EQ(w->dw_1->rowcount(), 1);
    EXPECT_EQ(w->dw_1->getitemstring(1, "class_room"), kLab);
}

// The week of the lab in set A: cell k on day ceil(k / 7) at period k mod 7; cells past the week unseen.
TEST_P(SpecialRoomsTest, DoubleClickOpensTheWeekOfThatRoom) {
    w_classroom_kechengbiao* w = open_query();
    ASSERT_NE(w, nullptr);
    DataWindow& dw = *w->dw_1;
    // Nothing shown yet, or the header: nothing opens.
    dw.doubleclicked(0, 0);
    dw.doubleclicked(1, 1);
    EXPECT_EQ(week_window(), nullptr);

    show(*w, kSetA);
    dw.selectrow(2, true);
    dw.doubleclicked(1, 1);
    EXPECT_TRUE(dw.isselected(1));
    EXPECT_FALSE(dw.isselected(2));
    w_single_classroom* v = week_window();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->title(), "功能室课程表");
    EXPECT_EQ(v->biao, kSetA);
    EXPECT_EQ(v->t_1->text(), kLab + "  课程安排");
    DataWindow& week = *v->dw_1;
    ASSERT_EQ(week.rowcount(), 7);
    EXPECT_EQ(week.getitemstring(1, 1), "一");
    EXPECT_EQ(week.getitemstring(7, 1), "七");
    const std::map<std::pair<int, int>, QString> cells = {{{1, 1}, kClass1}, {{2, 2}, "二班"}, {{7, 5}, kClass1}};
    for (int p = 1; p <= 7; ++p)
        for (int d = 1; d <= 7; ++d) {
            const auto it = cells.find({p, d});
            EXPECT_EQ(week.getitemstring(p, d + 1), it == cells.end() ? QString() : it->second) << p << "/" << d;
        }
    for (int d = 1; d <= 7; ++d) EXPECT_EQ(week.visible(d + 1), d <= 5) << d;
    for (int c = 1; c <= week.columncount(); ++c) EXPECT_EQ(week.protect(c), Protect::Yes) << c;
}

TEST_P(SpecialRoomsTest, WeekTakesSetAndRoomApart) {
    struct Case {
        QString set, room;
        int periods, days;
        std::vector<std::tuple<int, int, QString>> cells;  // period, day, text
    };
    const std::vector<Case> cases = {
        {kSetC, kLab, 14, 7, {{14, 7, "末班"}, {1, 2, "二班"}}},
        {kSetB, kLab, 8, 6, {{1, 1, "三班"}}},
        {kSetA, QStringLiteral("无此室"), 7, 5, {}},           // no stored row: empty cells
        {QStringLiteral("无此表"), kLab, 0, 0, {}},           // no set: no rows, no days
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.set + "/" + c.room).toStdString());
        w_single_classroom* v = open_single_classroom(c.set, c.room);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->t_1->text(), c.room + "  课程安排");
        DataWindow& week = *v->dw_1;
        ASSERT_EQ(week.rowcount(), c.periods);
        if (c.periods > 0) EXPECT_EQ(week.getitemstring(c.periods, 1), period_label(c.periods));
        for (int d = 1; d <= 7; ++d) EXPECT_EQ(week.visible(d + 1), d <= c.days) << d;
        int filled = 0;
        for (int p = 1; p <= c.periods; ++p)
            for (int d = 1; d <= 7; ++d) filled += week.getitemstring(p, d + 1).isEmpty() ? 0 : 1;
        EXPECT_EQ(filled, static_cast<int>(c.cells.size()));
        for (const auto& [p, d, text] : c.cells) EXPECT_EQ(week.getitemstring(p, d + 1), text) << p << "/" << d;
        close_windows();
    }
}

TEST_P(SpecialRoomsTest, ExportAndPrintOfBothWindows) {
    QTemporaryDir dir;
    FileAnswers files;
    w_classroom_kechengbiao* w = open_query();
    ASSERT_NE(w, nullptr);
    show(*w, kSetA);
    QStringList lines = export_lines(*w, "cb_6", files, dir.filePath("rooms.txt"));
    ASSERT_GE(lines.size(), 3);
    // The room column and the 35 cells of the set, each followed by a tab.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral(" 功能室\t1 星期一\t"))) << lines[0].toStdString();
    EXPECT_EQ(lines[0].count('\t'), 36);
    EXPECT_TRUE(lines[1].startsWith(kLab + "\t" + kClass1 + "\t\t")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith("\t" + kClass1 + "\t")) << lines[1].toStdString();
    const QString rooms_pdf = dir.filePath("rooms.pdf");
    EXPECT_TRUE(prints_to_pdf(*w, "cb_5", rooms_pdf));
    EXPECT_FALSE(pdf_pages(rooms_pdf).empty());

    w->dw_1->doubleclicked(1, 1);
    w_single_classroom* v = week_window();
    ASSERT_NE(v, nullptr);
    lines = export_lines(*v, "cb_2", files, dir.filePath("week.txt"));
    ASSERT_GE(lines.size(), 9);
    // The period labels and the five days only.
    EXPECT_EQ(lines[0].count('\t'), 6) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("星期五\t"))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "一\t" + kClass1 + "\t\t\t\t\t");
    const QString week_pdf = dir.filePath("week.pdf");
    EXPECT_TRUE(prints_to_pdf(*v, "cb_5", week_pdf));
    EXPECT_FALSE(pdf_pages(week_pdf).empty());
    // The printed week names its room on every page, and its text reads as stored.
    expect_printed(week_pdf, {kLab, QStringLiteral("课程安排"), kClass1, QStringLiteral("二班"), QStringLiteral("星期五")});

    click(*v, "cb_6");
    EXPECT_EQ(week_window(), nullptr);
    click(*w, "cb_7");
    EXPECT_EQ(find_window(QStringLiteral("w_classroom_kechengbiao")), nullptr);
}

// The diskette over "另存为" of the week: in front of the button's left part, the caption beside it,
// and a click on it presses the button.
TEST_P(SpecialRoomsTest, DisketteOverSaveAsPressesTheButton) {
    w_single_classroom* v = open_single_classroom(kSetA, kLab);
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->p_1, nullptr);
    EXPECT_FALSE(QPixmap(v->p_1->picture()).isNull());
    const QRect button = v->cb_2->widget()->geometry(), picture = v->p_1->widget()->geometry();
    EXPECT_TRUE(button.contains(picture));
    EXPECT_LT(picture.center().x(), button.center().x());
    // Drawn in front: later in its parent's stacking order than the button.
    const QObjectList stack = v->p_1->widget()->parentWidget()->children();
    EXPECT_GT(stack.indexOf(v->p_1->widget()), stack.indexOf(v->cb_2->widget()));
    // The caption stays clear of the picture.
    const int caption = v->cb_2->widget()->fontMetrics().horizontalAdvance(v->cb_2->text());
    EXPECT_GE((button.width() - caption) / 2, picture.right() - button.left() + 1);

    QTemporaryDir dir;
    FileAnswers files;
    files.path(dir.filePath("week.txt"));
    Script script;
    script.expect_box("提示信息", "导出数据成功!");
    QWindow* handle = v->widget()->window()->windowHandle();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(handle));
    QTest::mouseClick(handle, Qt::LeftButton, {}, v->p_1->widget()->mapTo(v->widget()->window(), QPoint(6, 6)));
    EXPECT_TRUE(QFile::exists(dir.filePath("week.txt")));
}

// The right-click menus: the query grid disables by the row under the pointer, the week grid
// always offers only "设置列宽".
QStringList enabled_items(DataWindow& dw, int row) {
    Script script;
    script.expect_popup(QString());
    dw.rbuttondown(row, 1);
    if (script.popups().empty()) return {QStringLiteral("no pop-up")};
    QStringList on;
    for (const char* name : {"m_5", "m_1", "m_2", "m_4", "m_3"})
        if (script.popups().back().enabled(QString::fromLatin1(name))) on << QString::fromLatin1(name);
    return on;
}

TEST_P(SpecialRoomsTest, GridPopUps) {
    w_classroom_kechengbiao* w = open_query();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(enabled_items(*w->dw_1, 0), QStringList({"m_3"}));  // no rows yet
    show(*w, kSetB);                                                // one room
    EXPECT_EQ(enabled_items(*w->dw_1, 1), QStringList({"m_1", "m_2", "m_3"}));
    EXPECT_EQ(enabled_items(*w->dw_1, 0), QStringList({"m_3"}));  // below the last row
    show(*w, kSetA);                                                // two rooms
    EXPECT_EQ(enabled_items(*w->dw_1, 2), QStringList({"m_5", "m_1", "m_2", "m_3"}));

    w_single_classroom* v = open_single_classroom(kSetA, kLab);
    ASSERT_NE(v, nullptr);
    const int current = v->dw_1->getrow();
    for (int row : {0, 1, 7}) EXPECT_EQ(enabled_items(*v->dw_1, row), QStringList({"m_3"})) << row;
    EXPECT_EQ(v->dw_1->getrow(), current);  // the menu moves nothing
}

// Pictures for looking at under a real X display: run with ORVANE_SNAPSHOT_DIR set (skipped
// otherwise), e.g.
//   ORVANE_SNAPSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run -s "-screen 0 1024x768x24"
//       build/test_library_rooms --gtest_filter='*Pictures*'
TEST_P(SpecialRoomsTest, Pictures) {
    if (qEnvironmentVariableIsEmpty("ORVANE_SNAPSHOT_DIR")) GTEST_SKIP() << "ORVANE_SNAPSHOT_DIR is not set";
    w_classroom_kechengbiao* w = open_query();
    ASSERT_NE(w, nullptr);
    show(*w, kSetA);
    w->dw_1->doubleclicked(1, 1);
    EXPECT_FALSE(save_png(*w, "w_classroom_kechengbiao").isEmpty());
    w_single_classroom* v = week_window();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(save_png(*v, "w_single_classroom").isEmpty());
    // The printed week, for looking at with pdftoppm.
    EXPECT_TRUE(prints_to_pdf(*v, "cb_5", qEnvironmentVariable("ORVANE_SNAPSHOT_DIR") + "/w_single_classroom.pdf"));
}

ORVANE_DB_BACKENDS(SpecialRoomsTest);

}  // namespace
}  // namespace orv::test

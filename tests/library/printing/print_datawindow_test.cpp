// Printing a grid as a plain table over the real database: print_datawindow rebuilds the grid of
// w_print from a SELECT, takes the source's widths, headings and rows, prints it with the settings
// made in w_print, and prints the source itself when the statement gives no table (a statement
// that is not one query never reaches the database). Then w_print's two panel columns.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>
#include <QPalette>
#include <QTemporaryDir>
#include <QWidget>

#include "library/print_datawindow.h"
#include "library/windows.h"
#include "library/special_rooms.h"
#include "runtime/ui/controls.h"
#include "runtime/grid/datawindow.h"
#include "runtime/print/print_surface.h"
#include "support/printing.h"
#include "support/script.h"
#include "support/seed_set.h"
#include "support/snapshot.h"
#include "support/window_fixture.h"

namespace orv::test {
namespace {

const QString kSet = QStringLiteral("甲'表");
const QString kLab = QStringLiteral("实验室,'一'");

class PrintDatawindowTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        register_library_windows();
        ASSERT_TRUE(SetSeed(kSet, 5, 7).write());
        ASSERT_TRUE(seed_room_timetable_row(kSet, kLab, 1, {{1, "一班"}, {2, "二班"}}));
        ASSERT_TRUE(seed_room_timetable_row(kSet, QStringLiteral("微机室"), 2, {{1, "三班"}}));
        rooms = open_as<w_classroom_kechengbiao>(QStringLiteral("w_classroom_kechengbiao"));
        ASSERT_NE(rooms, nullptr);
        rooms->show_set(1);
        ASSERT_EQ(rooms->dw_1->rowcount(), 2);
        rooms->dw_1->setwidth("class_1", 77);
        rooms->dw_1->setwidth("class_room", 133);
        target = open_as<w_print>(QStringLiteral("w_print"));
        ASSERT_NE(target, nullptr);
    }

    // Runs print_datawindow with printing going to a PDF file; the pages written.
    std::vector<QSizeF> print(const QString& sql, int& result) {
        const QString path = dir.filePath(QStringLiteral("p%1.pdf").arg(++prints));
        print_to_pdf(path);
        result = print_datawindow(sql, *rooms->dw_1, *target->dw_1);
        print_to_pdf(QString());
        return pdf_pages(path);
    }
    int table_rows(const QString& table) {
        std::vector<QVariantList> rows;
        EXPECT_TRUE(sqlca.select(QStringLiteral("SELECT COUNT(*) FROM ") + table, {}, rows));
        return rows.empty() ? -1 : rows[0].value(0).toInt();
    }

    QTemporaryDir dir;
    int prints = 0;
    w_classroom_kechengbiao* rooms = nullptr;
    w_print* target = nullptr;
};

TEST_P(PrintDatawindowTest, RebuildsTheGridFromTheStatementAndPrintsIt) {
    // The source grid prints on several pages (36 columns); the rebuilt table of three on one.
    int result = 0;
    const std::vector<QSizeF> own = print(QStringLiteral("SELECT nothing FROM nowhere"), result);
    EXPECT_EQ(result, 0);
    EXPECT_GT(own.size(), 1u);
    EXPECT_EQ(target->dw_1->columncount(), 0);  // left alone

    DataWindow& dw = *target->dw_1;
    const std::vector<QSizeF> pages = print(
        QStringLiteral("SELECT class_room, class_1, class_2 FROM classroom_subject WHERE 1 = 0"), result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(pages.size(), 1u);
    ASSERT_EQ(dw.columncount(), 3);
    EXPECT_EQ(dw.columnname(1).toLower(), "class_room");
    EXPECT_EQ(dw.heading(1), " 功能室");
    EXPECT_EQ(dw.heading(2), "1\n星期一");
    EXPECT_EQ(dw.width(1), 133);
    EXPECT_EQ(dw.width(2), 77);
    ASSERT_EQ(dw.rowcount(), 2);  // the source's rows, whatever the statement reads
    EXPECT_EQ(dw.getitemstring(1, 1), kLab);
    EXPECT_EQ(dw.getitemstring(1, 2), "一班");
    EXPECT_EQ(dw.getitemstring(1, 3), "二班");
    EXPECT_EQ(dw.getitemstring(2, 1), "微机室");
    EXPECT_EQ(dw.getitemstring(2, 3), "");

    // Names the source lacks keep their own heading; the values still go by position.
    print(QStringLiteral("SELECT class_room AS room, class_2 FROM classroom_subject"), result);
    EXPECT_EQ(result, 1);
    ASSERT_EQ(dw.columncount(), 2);
    EXPECT_EQ(dw.heading(1).toLower(), "room");
    EXPECT_EQ(dw.getitemstring(1, 1), kLab);
    EXPECT_EQ(dw.getitemstring(1, 2), "一班");  // the source's second column

    // Printing uses the settings made in w_print: landscape pages.
    target->first->landscape->set_checked(true);
    target->first->landscape->trigger("clicked");
    const std::vector<QSizeF> wide = print(QStringLiteral("SELECT class_room FROM classroom_subject"), result);
    EXPECT_EQ(result, 1);
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_GT(wide[0].width(), wide[0].height());
}

// Widths and headings follow every source column by name, wherever it stands: a statement whose
// second column is the source's third prints the heading the source shows over it, not its name.
TEST_P(PrintDatawindowTest, HeadingsAndWidthsFollowTheSourceColumnsByName) {
    rooms->dw_1->setwidth("class_2", 91);
    const QString path = dir.filePath(QStringLiteral("named.pdf"));
    print_to_pdf(path);
    const int result = print_datawindow(QStringLiteral("SELECT class_room AS room, class_2 FROM classroom_subject"),
                                        *rooms->dw_1, *target->dw_1);
    print_to_pdf(QString());
    ASSERT_EQ(result, 1);
    DataWindow& dw = *target->dw_1;
    ASSERT_EQ(dw.columncount(), 2);
    EXPECT_EQ(dw.heading(2), rooms->dw_1->heading("class_2"));
    EXPECT_EQ(dw.heading(2), "2\n星期一");
    EXPECT_EQ(dw.width(2), 91);
    EXPECT_EQ(dw.getitemstring(1, 2), "一班");  // the values still by position: the source's second column

    const QStringList pages = pdf_text(path);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("星期一"))) << pages[0].toStdString();
    EXPECT_FALSE(pages[0].contains(QStringLiteral("class_2"), Qt::CaseInsensitive)) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("room"), Qt::CaseInsensitive));  // a name the source lacks keeps its own
}

// w_print prints its grid with the choice of its "打印参数" (either column's): every page, the
// typed pages, or the current row's page, as many times as the copies say. The typed range holds
// for any print of the grid; a range that names no page prints nothing and says so.
TEST_P(PrintDatawindowTest, PrintWindowPrintsItsGridWithTheModeRangeAndCopies) {
    for (int i = 1; i <= 200; ++i) {
        const int r = rooms->dw_1->insertrow(0);
        rooms->dw_1->setitem(r, "class_room", QStringLiteral("房%1").arg(i, 3, 10, QLatin1Char('0')));
    }
    const QString sql = QStringLiteral("SELECT class_room, class_1 FROM classroom_subject");
    const QString all_path = dir.filePath(QStringLiteral("all.pdf"));
    print_to_pdf(all_path);
    ASSERT_EQ(print_datawindow(sql, *rooms->dw_1, *target->dw_1), 1);
    print_to_pdf(QString());
    const QStringList all = pdf_text(all_path);
    const int n = static_cast<int>(all.size());
    ASSERT_GE(n, 4);

    w_print& w = *target;
    ASSERT_EQ(w.surface->page_count(), n);
    int row_on_3 = 1;
    while (row_on_3 < w.dw_1->rowcount() && w.surface->page_of_row(row_on_3) != 3) ++row_on_3;
    ASSERT_EQ(w.surface->page_of_row(row_on_3), 3);
    w.dw_1->setrow(row_on_3);

    const auto answer = [](PanelColumn& column, const QString& text) {
        Script script;
        script.expect_response("w_print_setup", text);
        column.options->trigger("clicked");
        EXPECT_EQ(script.pending(), 0u);
    };
    int prints_made = 0;
    const auto printed = [&](const std::function<int()>& print) {
        const QString path = dir.filePath(QStringLiteral("w%1.pdf").arg(++prints_made));
        print_to_pdf(path);
        EXPECT_EQ(print(), 1);
        print_to_pdf(QString());
        return pdf_text(path);
    };
    // The texts of the pages numbered, `copies` times over.
    const auto of = [&all](const std::vector<int>& numbers, int copies = 1) {
        QStringList out;
        for (int c = 0; c < copies; ++c)
            for (int k : numbers) out << all[k - 1];
        return out;
    };
    const auto from = [n](int first) {
        std::vector<int> out;
        for (int k = first; k <= n; ++k) out.push_back(k);
        return out;
    };

    answer(*w.first, "2&2-3&1");
    EXPECT_EQ(printed([&w] { return w.print(); }), of({2, 3}));
    answer(*w.second, "2&3-&2");
    EXPECT_EQ(printed([&w] { return w.print(); }), of(from(3), 2));
    answer(*w.first, "3&&1");
    EXPECT_EQ(printed([&w] { return w.print(); }), of({3}));
    answer(*w.second, "1&0&2");
    EXPECT_EQ(printed([&w] { return w.print(); }), of(from(1), 2));

    // The range is the grid's: the table rebuilt and printed by print_datawindow keeps to it.
    answer(*w.first, "2&2&1");
    EXPECT_EQ(printed([&] { return print_datawindow(sql, *rooms->dw_1, *w.dw_1); }), of({2}));

    answer(*w.first, QStringLiteral("2&%1-%2&1").arg(n + 5).arg(n + 9));
    Script script;
    script.expect_box(QStringLiteral("警告"), QString::fromUtf8(kPrintFailedText));
    EXPECT_EQ(w.print(), -1);
    ASSERT_FALSE(script.boxes().empty());
    EXPECT_FALSE(script.boxes().back().box.reason.isEmpty());
}

TEST_P(PrintDatawindowTest, MoreResultColumnsThanTheSourceAndAnEmptySource) {
    DataWindow& dw = *target->dw_1;
    int result = 0;
    rooms->dw_1->reset();
    print(QStringLiteral("SELECT class_room, class_1 FROM classroom_subject"), result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(dw.rowcount(), 0);
    EXPECT_EQ(dw.heading(1), " 功能室");

    // A week of eight columns as the source, a statement of ten: the last two stay empty, and
    // the source's names are not the statement's, so the headings stay the result's own.
    w_single_classroom* week = open_single_classroom(kSet, kLab);
    ASSERT_NE(week, nullptr);
    QString sql = QStringLiteral("SELECT class_room");
    for (int k = 1; k <= 9; ++k) sql += QStringLiteral(", class_%1").arg(k);
    print_to_pdf(dir.filePath(QStringLiteral("week.pdf")));
    EXPECT_EQ(print_datawindow(sql + QStringLiteral(" FROM classroom_subject"), *week->dw_1, dw), 1);
    print_to_pdf(QString());
    ASSERT_EQ(dw.columncount(), 10);
    ASSERT_EQ(dw.rowcount(), 7);
    EXPECT_EQ(dw.getitemstring(1, 1), "一");
    EXPECT_EQ(dw.getitemstring(1, 2), "一班");
    EXPECT_EQ(dw.getitemstring(2, 2), "二班");
    EXPECT_EQ(dw.getitemstring(7, 1), "七");
    EXPECT_EQ(dw.heading(2).toLower(), "class_1");
    for (int r = 1; r <= 7; ++r)
        for (int c : {9, 10}) EXPECT_EQ(dw.getitemstring(r, c), "") << r << "/" << c;
}

// Only one query reaches the database; anything else prints the source and changes nothing.
TEST_P(PrintDatawindowTest, StatementsThatAreNotOneQueryPrintTheSource) {
    struct Case {
        QString sql;
        int result;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("DELETE FROM classroom_subject"), 0},
        {QStringLiteral("SELECT class_room FROM classroom_subject; DELETE FROM classroom_subject"), 0},
        {QStringLiteral("select class_room from classroom_subject;"), 0},
        {QStringLiteral("   "), 0},
        {QStringLiteral("UPDATE classroom_subject SET class_1 = 'x'"), 0},
        {QStringLiteral("WITH r AS (SELECT class_room FROM classroom_subject) SELECT * FROM r"), 1},
        {QStringLiteral("\n select class_room\nfrom classroom_subject"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        int result = -2;
        EXPECT_FALSE(print(c.sql, result).empty());
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(table_rows(QStringLiteral("classroom_subject")), 2);
    }
    std::vector<QVariantList> rows;
    ASSERT_TRUE(sqlca.select(QStringLiteral("SELECT class_1 FROM classroom_subject WHERE class_room = ?"), {kLab}, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value(0).toString(), "一班");
}

TEST_P(PrintDatawindowTest, PrintWindowHasTwoColumnsOverOneGrid) {
    w_print& w = *target;
    EXPECT_EQ(w.title(), "Untitled");
    for (const char* name : {"ddlb_pre", "cb_6", "cb_5", "cbx_5", "st_2", "em_2", "cb_4", "cb_2", "st_1", "cbx_4",
                             "cbx_3", "cb_option", "cb_printer", "cbx_1", "st_scale", "em_1", "cb_3", "cb_1",
                             "st_font", "cbx_rule", "cbx_2", "dw_1"})
        EXPECT_NE(w.control(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(w.second->zoom_list, w.first->zoom_list);
    // Labels and boxes of the second column on pale green, the first's on the window's colour.
    for (Control* c : {static_cast<Control*>(w.second->preview), static_cast<Control*>(w.second->rulers),
                       static_cast<Control*>(w.second->font_label), static_cast<Control*>(w.second->scale_label),
                       static_cast<Control*>(w.second->landscape)}) {
        EXPECT_EQ(c->background_color(), 12639424) << c->name().toStdString();
        EXPECT_EQ(c->widget()->palette().color(QPalette::Window), QColor(192, 220, 192)) << c->name().toStdString();
    }
    for (Control* c : {static_cast<Control*>(w.first->preview), static_cast<Control*>(w.first->landscape),
                       static_cast<Control*>(w.first->scale_label), static_cast<Control*>(w.second->printer)})
        EXPECT_EQ(c->background_color(), -1) << c->name().toStdString();
    PrintSurface& surface = *w.surface;

    // Each column's step buttons work on that column's box only.
    w.first->step_up->trigger("clicked");
    EXPECT_EQ(w.first->font_box->text(), "105");
    EXPECT_EQ(w.second->font_box->text(), "");
    EXPECT_EQ(surface.zoom(), 105);
    w.second->step_down->trigger("clicked");
    EXPECT_EQ(w.second->font_box->text(), "95");
    EXPECT_EQ(w.first->font_box->text(), "105");
    EXPECT_EQ(surface.zoom(), 95);

    w.first->preview->set_checked(true);
    w.first->preview->trigger("clicked");
    EXPECT_TRUE(surface.preview());
    EXPECT_FALSE(w.second->preview->checked());
    w.second->rulers->set_checked(true);
    w.second->rulers->trigger("clicked");
    EXPECT_TRUE(surface.rulers());

    w.first->zoom_list->select_item(QStringLiteral("10%"));
    w.first->zoom_list->trigger("modified");
    EXPECT_EQ(surface.preview_zoom(), 10);
    {
        PrintSetupAnswer setup(false);
        surface.set_preview_zoom(60);
        w.second->printer->trigger("clicked");  // cancelled: the list's zoom applies again
        EXPECT_EQ(setup.shown, 1);
        EXPECT_EQ(surface.preview_zoom(), 10);
    }

    // Both "打印参数" buttons write the window's one print state.
    Script script;
    script.expect_response("w_print_setup", QString("2&5-7&3"));
    w.first->options->trigger("clicked");
    EXPECT_EQ(w.state.ii_print_mode, 2);
    EXPECT_EQ(w.state.is_print_range, "5-7");
    EXPECT_EQ(surface.copies(), 3);
    script.expect_response("w_print_setup", -1.0);
    w.second->options->trigger("clicked");
    EXPECT_EQ(w.state.ii_print_copies, 3);
    EXPECT_EQ(w.state.is_print_range, "5-7");
}

// Pictures for looking at under a real X display: run with ORVANE_SNAPSHOT_DIR set (skipped
// otherwise), e.g.
//   ORVANE_SNAPSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run -s "-screen 0 1024x768x24"
//       build/test_library_printing --gtest_filter='*Pictures*'
TEST_P(PrintDatawindowTest, Pictures) {
    if (qEnvironmentVariableIsEmpty("ORVANE_SNAPSHOT_DIR")) GTEST_SKIP() << "ORVANE_SNAPSHOT_DIR is not set";
    // The printed table goes beside the pictures too, for looking at its page.
    print_to_pdf(qEnvironmentVariable("ORVANE_SNAPSHOT_DIR") + QStringLiteral("/print_datawindow.pdf"));
    EXPECT_EQ(print_datawindow(QStringLiteral("SELECT class_room, class_1, class_2 FROM classroom_subject"),
                               *rooms->dw_1, *target->dw_1), 1);
    print_to_pdf(QString());
    EXPECT_FALSE(save_png(*target, "w_print").isEmpty());
    // A box of the second column, which lies beyond the window's right edge.
    EXPECT_FALSE(save_png(target->second->landscape->widget(), "w_print_second_landscape").isEmpty());
}

ORVANE_DB_BACKENDS(PrintDatawindowTest);

}  // namespace
}  // namespace orv::test

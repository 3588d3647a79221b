#include "support/view_output.h"

#include <gtest/gtest.h>

#include <QFile>

#include "runtime/grid/datawindow.h"
#include "runtime/print/print_surface.h"
#include "runtime/text/textcodec.h"
#include "runtime/ui/window.h"
#include "runtime/files/workbook.h"
#include "support/printing.h"
#include "support/script.h"
#include "support/window_fixture.h"

namespace orv::test {

XlsxBook export_workbook(Window& w, const QString& button, FileAnswers& files, const QString& path) {
    files.path(path);
    click(w, button);
    return read_xlsx(path);
}

bool sheet_holds(const XlsxBook& book, const QString& sheet, const QVariant& value) {
    const XlsxSheet* s = book.sheet(sheet);
    if (!s) return false;
    for (const QString& ref : s->filled())
        if (s->value(ref) == value) return true;
    return false;
}

QStringList export_lines(Window& w, const QString& button, FileAnswers& files, const QString& path) {
    files.path(path);
    {
        Script script;
        script.expect_box(QStringLiteral("提示信息"), QStringLiteral("导出数据成功!"));
        click(w, button);
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "nothing written to " << path.toStdString();
        return {};
    }
    return decode_text(f.readAll()).split(QStringLiteral("\r\n"));
}

void expect_week_sheet(const XlsxBook& book, const QString& set_name, const QString& second_title, int days,
                       int periods, const std::map<std::pair<int, int>, QString>& cells) {
    ASSERT_TRUE(book.ok) << book.error.toStdString();
    ASSERT_EQ(book.sheets.size(), 1u);
    const XlsxSheet* s = book.sheet(QStringLiteral("sheet1"));
    ASSERT_NE(s, nullptr);
    const auto ref = [](int row, int col) { return column_letters(col - 1) + QString::number(row); };
    EXPECT_EQ(s->value(QStringLiteral("A1")), QVariant(set_name));
    EXPECT_EQ(s->value(QStringLiteral("A2")), QVariant(second_title));
    EXPECT_EQ(s->value(QStringLiteral("A3")), QVariant(QStringLiteral("节 星期")));
    const QStringList day_names = {QStringLiteral("星期一"), QStringLiteral("星期二"), QStringLiteral("星期三"),
                                   QStringLiteral("星期四"), QStringLiteral("星期五"), QStringLiteral("星期六"),
                                   QStringLiteral("星期七")};
    for (int d = 1; d <= days; ++d) EXPECT_EQ(s->value(ref(3, d + 1)), QVariant(day_names[d - 1])) << d;
    for (int p = 1; p <= periods; ++p) {
        EXPECT_EQ(s->value(ref(p + 3, 1)), QVariant(double(p))) << p;
        for (int d = 1; d <= days; ++d) {
            SCOPED_TRACE(QStringLiteral("period %1, day %2").arg(p).arg(d).toStdString());
            const auto it = cells.find({p, d});
            const XlsxCell* c = s->cell(ref(p + 3, d + 1));
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->value, it == cells.end() ? QVariant() : QVariant(it->second));
            EXPECT_TRUE(c->wrap);
        }
        const auto h = s->row_heights.find(p + 3);
        EXPECT_TRUE(h != s->row_heights.end() && h->second >= 30) << "period " << p << " is not two lines high";
    }
    for (const auto& [at, text] : cells) {
        const auto w = s->column_widths.find(at.second + 1);
        ASSERT_NE(w, s->column_widths.end()) << "day " << at.second;
        EXPECT_GE(w->second, Worksheet::text_width(text)) << text.toStdString();
    }
}

void expect_printed(const QString& path, const QStringList& texts) {
    const QStringList pages = pdf_text(path);
    ASSERT_FALSE(pages.isEmpty()) << "no text in " << path.toStdString();
    for (qsizetype page = 0; page < pages.size(); ++page)
        for (const QString& text : texts)
            EXPECT_TRUE(pages[page].contains(text))
                << "page " << page + 1 << " lacks \"" << text.toStdString() << "\": " << pages[page].toStdString();
}

bool prints_to_pdf(Window& w, const QString& button, const QString& path) {
    QFile::remove(path);
    print_to_pdf(path);
    click(w, button);
    print_to_pdf(QString());
    return QFile::exists(path);
}

void expect_week(const DataWindow& dw, const std::map<std::pair<int, int>, QString>& cells, int days) {
    for (int p = 1; p <= 7; ++p)
        for (int d = 1; d <= 7; ++d) {
            const auto it = cells.find({p, d});
            EXPECT_EQ(dw.getitemstring(p, d + 1), it == cells.end() ? QString() : it->second) << p << "/" << d;
        }
    for (int d = 1; d <= 7; ++d) EXPECT_EQ(dw.visible(d + 1), d <= days) << d;
    for (int c = 1; c <= dw.columncount(); ++c) EXPECT_EQ(dw.protect(c), Protect::Yes) << c;
}

}  // namespace orv::test

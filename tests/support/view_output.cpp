/*
 * Presses a window's output buttons and reads back what they produced, and checks a week grid cell
 * by cell. Each helper sets the destination path before the click, because the button's handler
 * runs within click and needs it by then.
 */
#include "support/view_output.h"

#include <gtest/gtest.h>

#include <QFile>

#include "runtime/grid/datawindow.h"
#include "runtime/print/print_surface.h"
#include "runtime/text/textcodec.h"
#include "runtime/ui/window.h"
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
        // The script lives only for the click, so its expected message box belongs to this export
        // alone.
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

bool prints_to_pdf(Window& w, const QString& button, const QString& path) {
    // A file left from an earlier run would otherwise make the final existence check succeed.
    QFile::remove(path);
    print_to_pdf(path);
    click(w, button);
    print_to_pdf(QString());
    return QFile::exists(path);
}

void expect_week(const DataWindow& dw, const std::map<std::pair<int, int>, QString>& cells, int days) {
    for (int p = 1; p <= 7; ++p)
        for (int d = 1; d <= 7; ++d) {
            // A cell absent from the map must be empty. Column 1 is not a day, so day d sits in
            // column d + 1.
            const auto it = cells.find({p, d});
            EXPECT_EQ(dw.getitemstring(p, d + 1), it == cells.end() ? QString() : it->second) << p << "/" << d;
        }
    for (int d = 1; d <= 7; ++d) EXPECT_EQ(dw.visible(d + 1), d <= days) << d;
    for (int c = 1; c <= dw.columncount(); ++c) EXPECT_EQ(dw.protect(c), Protect::Yes) << c;
}

}  // namespace orv::test

#include "support/view_output.h"

#include <QFile>

#include "runtime/print_surface.h"
#include "runtime/window.h"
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

bool prints_to_pdf(Window& w, const QString& button, const QString& path) {
    QFile::remove(path);
    print_to_pdf(path);
    click(w, button);
    print_to_pdf(QString());
    return QFile::exists(path);
}

}  // namespace orv::test

// Pressing the output buttons of a view window in tests: "另存为" answered with a file name and
// the workbook or the text read back, "打印" with printing sent to a PDF file.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <utility>

#include "support/file_answers.h"
#include "support/xlsx_reader.h"

namespace orv {
class DataWindow;
class Window;
}

namespace orv::test {

// Clicks `button` of `w`, answers its save dialog with `path` and reads the workbook written there.
XlsxBook export_workbook(Window& w, const QString& button, FileAnswers& files, const QString& path);
// True when a filled cell of sheet `sheet` holds `value`.
bool sheet_holds(const XlsxBook& book, const QString& sheet, const QVariant& value);
// Clicks the text-export button `button` of `w`, answers its save dialog with `path`, expects the
// export's success message and reads the file back: its lines (GBK decoded, split at CR LF; a cell
// holding line feeds stays within its line). Empty, with a test failure, when nothing was written.
QStringList export_lines(Window& w, const QString& button, FileAnswers& files, const QString& path);
// Clicks `button` of `w` with printing going to the PDF file `path`; true when the file was written.
bool prints_to_pdf(Window& w, const QString& button, const QString& path);
// Expects the week grid `dw` (periods 1..7 in rows, days 1..7 in columns 2..8) to hold `cells`
// ({period, day} -> text) and nothing else, to show days 1..`days` only and to protect every column.
void expect_week(const DataWindow& dw, const std::map<std::pair<int, int>, QString>& cells, int days);

}  // namespace orv::test

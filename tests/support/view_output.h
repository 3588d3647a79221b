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
// export's success message and reads the file back: its lines (GBK decoded, split at CR LF). Empty,
// with a test failure, when nothing was written.
QStringList export_lines(Window& w, const QString& button, FileAnswers& files, const QString& path);
// Expects "sheet1", the only sheet of a week workbook, to hold the week a view showed: the set's
// name and `second_title` in rows 1 and 2, "节 星期" and the days in row 3, the period numbers
// down column A, and in the cell of period p and day d the text of `cells` ({p, d} -> its lines
// joined by one line feed) or nothing. Every lesson cell wraps, every period row is high enough
// for two lines and every day column wide enough for its longest line.
void expect_week_sheet(const XlsxBook& book, const QString& set_name, const QString& second_title, int days,
                       int periods, const std::map<std::pair<int, int>, QString>& cells);
// Clicks `button` of `w` with printing going to the PDF file `path`; true when the file was written.
bool prints_to_pdf(Window& w, const QString& button, const QString& path);
// Expects every page of the PDF file `path` to carry each of `texts` whole in its text layer, as
// copying or searching the printout finds it.
void expect_printed(const QString& path, const QStringList& texts);
// Expects the week grid `dw` (periods 1..7 in rows, days 1..7 in columns 2..8) to hold `cells`
// ({period, day} -> text) and nothing else, to show days 1..`days` only and to protect every column.
void expect_week(const DataWindow& dw, const std::map<std::pair<int, int>, QString>& cells, int days);

}  // namespace orv::test

// Reading the rows of a table that another program wrote: tab-separated or comma-separated text
// (UTF-8 or GBK), an .xlsx workbook or an .xls workbook. Of a workbook only the first sheet is
// read; every row becomes a list of its cells' texts in column order (a cell left empty in the
// middle of a row gives an empty text). The kind is told by the file's first bytes, not its name.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace orv {

using TableRows = std::vector<QStringList>;

// Reads the file into rows; rows without any text are left out. False (with a reason for the log
// in `error`) when the file cannot be opened or is not a table this reader knows.
bool read_table_file(const QString& path, TableRows& rows, QString* error = nullptr);

// Splits text into rows: by tabs, or as comma-separated values (with "quoted" fields that may hold
// commas, quotes doubled and line breaks) when `comma` is true. Empty lines are left out.
TableRows split_table_text(const QString& text, bool comma);

// The rows of the clipboard's plain text, split by tabs (as a spreadsheet copies its cells). Text
// that another program put there may be UTF-8 or GBK.
TableRows clipboard_rows();

}  // namespace orv

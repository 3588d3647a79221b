// The inner structure of an .xls workbook (a compound file holding a stream of records), checked
// before the file goes to the library that reads its cells, which trusts what the file says about
// itself: every sector it names lies wholly inside the file, sector chains end and do not loop,
// the workbook stream is as long as it says, its records stay inside it, and the sheet sizes and
// string counts they give stay within what the import takes.
#pragma once

#include <QByteArray>
#include <QString>

namespace orv {

// Empty when the bytes pass; else why not, for a message. `max_cells`: the cells of all sheets
// together (rows times columns, as each sheet declares them).
QString check_xls_structure(const QByteArray& bytes, qint64 max_cells);

}  // namespace orv

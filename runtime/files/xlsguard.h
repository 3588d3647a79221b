// The inner structure of an .xls workbook (a compound file holding a stream of records), checked
// before the file goes to the library that reads its cells, which trusts what the file says about
// itself: every sector it names lies wholly inside the file, sector chains end, do not loop and
// share no sector, the workbook stream is as long as it says, its records stay inside it, and the
// cells, sheet sizes, string counts, sheets and dates they give stay within what the import takes
// and what the library reads quickly.
//
// The check finds the parts of the file the way the library finds them (the allocation table's
// extra list walked as far as the header counts, entries found by their names as the library
// reads names); a file that the library would read otherwise than the check, so that what the
// library reads might not be what was checked, is refused.
//
// The check looks at every sector of the file at most once, so its time grows with the file's size
// and nothing else.
#pragma once

#include <QByteArray>
#include <QString>

namespace orv {

// What a check did, and what it leaves to the library: a measure of work that does not depend on
// how busy the machine is.
struct XlsWork {
    qint64 sectors = 0;      // sectors and short sectors looked at
    qint64 records = 0;      // records of the workbook streams read
    qint64 sheet_cells = 0;  // cells of the sheets as declared to the library, once narrowed
};

// Empty when the bytes pass; else why not, for a message. `max_cells` bounds the cells that hold
// a value, in all sheets together, and the block each sheet's cells span (from its first row and
// column to its last cell that holds a value), added over the sheets: empty cells that only carry
// a format count for neither, however far they lie.
//
// `narrowed`, when given and the bytes pass, gets a copy of them in which every sheet declares the
// block its cells that hold a value span as its size. The library reads a sheet into a table of the
// size the sheet declares; a spreadsheet program declares the reach of its formatted empty cells
// too, which may be the whole sheet.
// `work`, when given, gets what the check did (sheet_cells only when the bytes pass).
QString check_xls_structure(const QByteArray& bytes, qint64 max_cells, QByteArray* narrowed = nullptr,
                            XlsWork* work = nullptr);

}  // namespace orv

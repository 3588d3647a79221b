// The inner structure of an .xls workbook (a compound file holding a stream of records), checked
// before its cells are read by the library, which trusts what a file says about itself: every
// sector the file names lies wholly inside it, sector chains end, do not loop and share no sector,
// the workbook stream is as long as it says, its records stay inside it, and the cells, sheet
// sizes, string counts, sheets and dates they give stay within what the import takes and what the
// library reads quickly.
//
// The library never reads the file itself: it is given the workbook stream that the check read,
// alone in a plain compound file of our own making (workbook_file), so it reads exactly the bytes
// that were checked, however the file lays them out.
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
// The workbook stream is the stream named "Workbook" (BIFF8) or, when there is none, "Book" (BIFF5);
// the first of the directory, when more bear the name. `workbook`, when given and the bytes pass,
// gets that stream as the check read it, in which every sheet declares the block its cells that
// hold a value span as its size. The library reads a sheet into a table of the size the sheet
// declares; a spreadsheet program declares the reach of its formatted empty cells too, which may
// be the whole sheet.
// `work`, when given, gets what the check did (sheet_cells only when the bytes pass).
QString check_xls_structure(const QByteArray& bytes, qint64 max_cells, QByteArray* workbook = nullptr,
                            XlsWork* work = nullptr);

// A compound file that holds `stream` as its workbook stream and nothing else, laid out as the
// common writers lay out a short list: 512-byte sectors, the stream in sectors of its own from the
// first on (padded with zeros to 4,096 bytes when shorter, so that no reader looks for it among
// short streams), no table of short streams; the allocation table's extra list where the table
// needs more sectors than the header lists.
QByteArray workbook_file(const QByteArray& stream);

}  // namespace orv

// The rows of a workbook's first sheet, read from the workbook's bytes: an .xlsx through QuaZip and
// Qt's XML reader, an .xls through libfreexl after its structure has been checked (xlsguard.h). This
// is what the reader process does (sheetreader.h); the program itself never runs it on a file.
// Limits and the shape of the rows are those of sheetfile.h.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

#include "runtime/files/sheetfile.h"

namespace orv {

enum class WorkbookKind { None, Xlsx, Xls };

// The kind of workbook the first bytes of a file begin, None for anything else.
WorkbookKind workbook_kind(const QByteArray& head);

// Reads the first sheet of the workbook into rows (rows without any text are left out) and the
// sheet's row number of each. Empty when it was read; else why not, as the words that follow the
// file's name in a message ("不是可读的Excel文件(*.xls):文件头不对"), and `rows` is empty.
// Throws std::bad_alloc when the memory runs out, the library's own shortage included.
QString decode_workbook(const QByteArray& bytes, TableRows& rows, std::vector<int>& lines);

// Whether a row holds no text at all.
bool blank_row(const QStringList& row);

// Counts the cells of the rows read against the limit of all of them (kTableMaxCells).
class CellBudget {
public:
    bool take(qsizetype cells) {
        if (cells > kTableMaxCells - used_) return false;
        used_ += cells;
        return true;
    }

private:
    qint64 used_ = 0;
};

// The words of a refusal for too many cells.
QString too_many_cells();

// A size in whole megabytes, for a message.
QString megabytes(qint64 bytes);

// The words of a refusal for a file past kTableFileMaxBytes.
QString file_too_large();

}  // namespace orv

// Reading the rows of a table that another program wrote: tab-separated or comma-separated text
// (UTF-8 or GBK), an .xlsx workbook or an .xls workbook. Of a workbook only the first sheet is
// read; every row becomes a list of its cells' texts in column order (a cell left empty in the
// middle of a row gives an empty text). The kind is told by the file's first bytes, not its name.
// A workbook is read by a process of its own, under limits of memory, time and output
// (sheetreader.h): whatever a file makes that reader do, this process only gets rows or a refusal.
//
// What is read stays within limits, checked before the memory for it is taken: the file's size,
// the unpacked size of each part of a workbook and of all of them, a sheet's columns and rows as
// a spreadsheet program allows them, and the cells of all rows together (a row reaches as far as
// its last cell that holds a value, the empty ones before it included; cells that only carry a
// format count for nothing). A file past one of them is refused whole.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace orv {

class SheetReader;

using TableRows = std::vector<QStringList>;

inline constexpr qint64 kTableFileMaxBytes = 32LL << 20;      // the file as it lies on disk
// The file of an .xls's workbook stream that the .xls library reads (xlsguard.h): the stream of a
// file within kTableFileMaxBytes, in a file of its own whose allocation table takes 1/128 more.
inline constexpr qint64 kXlsLibraryFileMaxBytes = kTableFileMaxBytes + kTableFileMaxBytes / 64;
inline constexpr qint64 kWorkbookPartMaxBytes = 32LL << 20;   // one part of a workbook, unpacked
inline constexpr qint64 kWorkbookMaxUnpackedBytes = 64LL << 20;  // all the parts read, unpacked
inline constexpr int kSheetMaxColumns = 16384;
inline constexpr int kSheetMaxRows = 1048576;
inline constexpr qint64 kTableMaxCells = 1LL << 21;

// Reads the file into rows; rows without any text are left out. False when the file cannot be
// opened, is not a table this reader knows or passes a limit; then `rows` is empty and `error`
// says why, naming the file (and the line of a text file), in a sentence for the user.
// `lines`, when given, gets the line of each row in the file (of a text file the line where the
// row begins, of a workbook the sheet's row number), for messages about a row.
// A workbook is read while the caller waits for its reader without a window of its own.
bool read_table_file(const QString& path, TableRows& rows, QString* error = nullptr, std::vector<int>* lines = nullptr);

enum class FileRead { Read, Refused, Cancelled };

// How a window waits for the reader of a workbook: returns once the reader has finished, or false
// when the user stopped the wait (the reader is then cancelled).
using ReaderWait = std::function<bool(SheetReader&)>;

// The reading of a file that the user is about to choose: the workbook reader starts at once, so
// that it is ready when the choice is made (while the file dialog is open), and is ended unused if
// the choice is a text file or none.
class ChosenFileRead {
public:
    ChosenFileRead();
    ~ChosenFileRead();
    ChosenFileRead(const ChosenFileRead&) = delete;
    ChosenFileRead& operator=(const ChosenFileRead&) = delete;

    // Reads the chosen file as read_table_file does, a workbook while `wait` waits: Cancelled,
    // with no rows and no error, when the user stopped the wait.
    FileRead read(const QString& path, TableRows& rows, QString* error, std::vector<int>* lines, const ReaderWait& wait);

private:
    std::unique_ptr<SheetReader> reader_;
};

// Splits text into rows: by tabs, or as comma-separated values (with "quoted" fields that may hold
// commas, quotes doubled and line breaks) when `comma` is true. Lines end at CR, LF or CR LF;
// empty lines are left out. False when a quoted field is still open at the end of the text:
// `bad_line` (from 1) is the line where it began, and `rows` is empty.
// `lines`, when given, gets the line where each row begins.
bool split_table_text(const QString& text, bool comma, TableRows& rows, int* bad_line = nullptr,
                      std::vector<int>* lines = nullptr);

// The rows of the clipboard's plain text, split by tabs (as a spreadsheet copies its cells). Text
// that another program put there may be UTF-8 or GBK; false (with the reason in `error`) when it
// is neither, or mixes them.
bool clipboard_rows(TableRows& rows, QString* error = nullptr);

}  // namespace orv

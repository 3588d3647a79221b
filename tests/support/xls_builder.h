// .xls workbooks made by the tests: a compound file (512-byte sectors, short streams in the mini
// stream) holding a BIFF8 workbook of one sheet, laid out as a spreadsheet program lays it out,
// and the pieces to make odd ones (several directory entries naming the same sectors, records of
// any kind).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace orv::test {

// One record of a workbook stream: type, length, data.
QByteArray xls_record(uint16_t type, const QByteArray& data);
// The record that begins the workbook's globals (kind 5) or a sheet (kind 0x10).
QByteArray xls_bof(uint16_t kind);

// A cell of the sheet (rows and columns from 0): a QString goes into the string table, a number is
// a number cell, an invalid value an empty cell that only carries a format.
struct XlsCell {
    int row = 0;
    int col = 0;
    QVariant value;
};

// The size the sheet declares: rows and columns from 0 up to one past the last.
struct XlsDimension {
    uint32_t rows = 0;
    uint16_t cols = 0;
};

// The number format of every cell: a built-in one by its number (14 is a date), or one of the
// workbook's own (numbers from 164) with its code.
struct XlsFormat {
    uint16_t index = 0;
    QString code;
};

// The workbook stream of one sheet holding `cells`. Without `dimension` the sheet declares the
// rows and columns its cells reach, the empty ones included (as a spreadsheet program does).
// `sheet_records` go into the sheet after the cells.
QByteArray xls_workbook_stream(const std::vector<XlsCell>& cells, std::optional<XlsDimension> dimension = std::nullopt,
                               const QByteArray& sheet_records = {}, const XlsFormat& format = {});

class CompoundFileBuilder {
public:
    // A stream entry; its index among the entries (the root entry is 0, the first stream 1).
    int add_stream(const QString& name, const QByteArray& bytes);
    // An entry that names the same sectors and length as stream entry `of`.
    void add_alias(const QString& name, int of);
    QByteArray bytes() const;

private:
    struct Entry {
        QString name;
        int stream = -1;  // index into streams_
    };
    std::vector<QByteArray> streams_;
    std::vector<Entry> entries_;
};

// Changes to a compound file that CompoundFileBuilder made (512-byte sectors, one sector of the
// allocation table), for files crafted to be read otherwise by one reader than by another.
class CompoundFileEdit {
public:
    explicit CompoundFileEdit(QByteArray file) : b_(std::move(file)) {}
    // Entry `entry`'s name (0 is the root): `units` as they are (a NUL ends it only where one is
    // given; the rest of its 64 bytes stay as they were), and the length in bytes the entry says.
    CompoundFileEdit& name(int entry, const QString& units, uint16_t length);
    CompoundFileEdit& type(int entry, uint8_t type);
    CompoundFileEdit& stream(int entry, uint32_t start, uint32_t size);
    // Where the allocation table sends sector `sector` next.
    CompoundFileEdit& next(uint32_t sector, uint32_t next);
    // A sector of 128 four-byte values (the rest of `words` 0xFFFFFFFF) put at the end: its number,
    // which next_sector() tells before.
    uint32_t add_sector(const std::vector<uint32_t>& words);
    uint32_t next_sector() const { return static_cast<uint32_t>(b_.size() / 512 - 1); }
    // The header's extra list of the allocation table's sectors: its first sector and its count.
    CompoundFileEdit& extra_list(uint32_t first, uint32_t count);
    // The first sector of a stream entry.
    uint32_t start(int entry) const;
    const QByteArray& bytes() const { return b_; }

private:
    qsizetype entry_at(int entry) const;
    QByteArray b_;
};

// A whole .xls file of the one sheet.
QByteArray xls_file(const std::vector<XlsCell>& cells, std::optional<XlsDimension> dimension = std::nullopt);

// A sheet of a class whose name is followed by three dates five million years ahead, which the
// library turns into dates one day at a time.
QByteArray xls_far_dates_stream();

// Files crafted so that the library reading .xls files would crash, loop or allocate without end
// on them, each of a kind that once stopped the program, with the words the structure check
// refuses it with; or, where the file has one reading only, none: it is read, its one row "一班".
struct CraftedXls {
    const char* what;
    QByteArray bytes;
    const char* reason;  // nullptr: read
};
std::vector<CraftedXls> crafted_xls_files();

// Sound workbooks of a class list laid out otherwise than the common writers lay out a short one,
// each holding `kLaidOutClasses` (name and grade).
inline const std::vector<QStringList> kLaidOutClasses = {{"一班", "初一"}, {"二班", "初一"}, {"三班", "初二"}};
struct LaidOutXls {
    const char* what;
    QByteArray bytes;
};
std::vector<LaidOutXls> laid_out_class_lists();

}  // namespace orv::test

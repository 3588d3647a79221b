// .xls workbooks made by the tests: a compound file (512-byte sectors, short streams in the mini
// stream) holding a BIFF8 workbook of one sheet, laid out as a spreadsheet program lays it out,
// and the pieces to make odd ones (several directory entries naming the same sectors, records of
// any kind).
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>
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

// A whole .xls file of the one sheet.
QByteArray xls_file(const std::vector<XlsCell>& cells, std::optional<XlsDimension> dimension = std::nullopt);

}  // namespace orv::test

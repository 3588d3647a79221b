// Spreadsheet workbooks. A Workbook holds sheets of cells in memory, in the terms the exports
// write them (cell values, merged blocks, centred rows, font sizes, the diagonal corner line), and
// saves them as a real .xlsx file through libxlsxwriter. Rows and columns count from 1; blocks are
// also given as A1-style references ("A1:F1", letters in either case).
//
// Saving writes a temporary file first and puts it in place only when it is whole, so a failed
// save leaves no half-written file behind (and an existing file of that name untouched).
#pragma once

#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace orv {

// Whether the spreadsheet writer (libxlsxwriter) could be loaded; without it no workbook is saved.
bool workbook_writer_available();

// The letters of a spreadsheet column, from its 0-based index: 0 "A", 25 "Z", 26 "AA", 701 "ZZ",
// 702 "AAA". A negative index gives "".
QString column_letters(int index);

// A block of cells; valid when first <= last in both directions and every number is at least 1.
struct CellBlock {
    int first_row = 0, first_col = 0, last_row = 0, last_col = 0;
    bool valid() const {
        return first_row >= 1 && first_col >= 1 && last_row >= first_row && last_col >= first_col;
    }
    bool single() const { return first_row == last_row && first_col == last_col; }
};

// Reads "B2:H2" or "a2" (one cell); false when the text is not such a reference. The block is
// returned as written, so "B2:A2" gives a block that is not valid.
bool parse_block(const QString& reference, CellBlock& block);

class Worksheet {
public:
    explicit Worksheet(const QString& name) : name_(name) {}
    const QString& name() const { return name_; }

    // A value: a QString is text, an integer or a double is a number, an invalid or empty value
    // leaves the cell empty (it keeps its formatting).
    void set_value(int row, int col, const QVariant& value);
    // Centres the contents of whole rows first..last.
    void centre_rows(int first, int last);
    // Merges the block into one cell. A block of one cell, and an empty or reversed one, is not
    // merged (false); so is one that overlaps a block merged before.
    bool merge(const CellBlock& block);
    bool merge(const QString& reference);
    void set_font_size(int row, int col, int points);
    // A continuous line from the top-left to the bottom-right corner of the cell.
    void set_diagonal(int row, int col);

    // What has been written, for the saving and for tests.
    struct Cell {
        QVariant value;
        int font_size = 0;  // 0: the default
        bool diagonal = false;
    };
    const std::map<std::pair<int, int>, Cell>& cells() const { return cells_; }
    const std::vector<CellBlock>& merges() const { return merges_; }
    bool row_centred(int row) const;
    const std::vector<std::pair<int, int>>& centred_rows() const { return centred_; }
    QVariant value(int row, int col) const;

private:
    Cell& cell(int row, int col) { return cells_[{row, col}]; }
    QString name_;
    std::map<std::pair<int, int>, Cell> cells_;
    std::vector<CellBlock> merges_;
    std::vector<std::pair<int, int>> centred_;
};

class Workbook {
public:
    // A new workbook with the sheets "sheet1" and "sheet2", "sheet1" active.
    Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // The sheet of that name (letters in any case), or nullptr.
    Worksheet* sheet(const QString& name);
    // Makes a sheet the active one; false when there is none of that name.
    bool activate(const QString& name);
    Worksheet* active() { return sheets_[static_cast<size_t>(active_)].get(); }
    int sheet_count() const { return static_cast<int>(sheets_.size()); }

    // Writes the workbook to `path` as .xlsx. False, with a reason in `error`, when it could not
    // be written whole; the file at `path` is then as it was before.
    bool save(const QString& path, QString* error = nullptr) const;

private:
    std::vector<std::unique_ptr<Worksheet>> sheets_;
    int active_ = 0;
};

}  // namespace orv

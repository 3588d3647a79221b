// Reads back a written .xlsx workbook for the tests: cell values, merged blocks, centred rows,
// font sizes, diagonal borders, wrapped text, row heights and column widths, sheet by sheet,
// straight from the file's XML parts.
#pragma once

#include <QString>
#include <QVariant>

#include <map>
#include <set>
#include <vector>

namespace orv::test {

struct XlsxCell {
    QVariant value;  // QString for text, double for a number; invalid for an empty cell
    bool centred = false;
    double font_size = 0;
    bool diagonal = false;  // a line from the top-left to the bottom-right corner
    bool wrap = false;      // shows every line of its text
};

struct XlsxSheet {
    QString name;
    std::map<QString, XlsxCell> cells;  // by reference ("B3")
    std::set<QString> merges;           // "A1:F1"
    std::set<int> centred_rows;
    std::map<int, double> row_heights;    // rows given a height, in points
    std::map<int, double> column_widths;  // columns given a width (1 is A), in characters
    // The value of a cell, invalid when it is empty or missing.
    QVariant value(const QString& ref) const;
    const XlsxCell* cell(const QString& ref) const;
    // References of the cells that hold a value.
    std::vector<QString> filled() const;
};

struct XlsxBook {
    bool ok = false;
    QString error;
    std::vector<XlsxSheet> sheets;
    const XlsxSheet* sheet(const QString& name) const;
};

XlsxBook read_xlsx(const QString& path);

}  // namespace orv::test

// .xlsx workbooks made by the tests: parts of any content packed as a spreadsheet program packs
// them, and the pieces of a workbook of one sheet.
#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace orv::test {

// The workbook part naming one sheet, and the relations part that leads to it.
extern const QByteArray kXlsxWorkbookPart;
extern const QByteArray kXlsxRelationsPart;

// A sheet's XML around the given rows.
QByteArray sheet_xml(const QByteArray& rows);
// A cell at `ref` that holds `text` in itself.
QByteArray inline_cell(const QByteArray& ref, const QByteArray& text);

// The archive of the given parts (name, bytes).
QByteArray xlsx_parts(const std::vector<std::pair<QString, QByteArray>>& parts);
// A workbook of one sheet of that XML, with the shared strings part (the <sst> element's
// contents) when given.
QByteArray xlsx_file(const QByteArray& sheet, const QByteArray& shared_strings = {});

}  // namespace orv::test

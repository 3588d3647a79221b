/*
 * Assembles .xlsx files in memory: small helpers produce the XML of a sheet and its cells,
 * xlsx_file adds the fixed workbook and relations parts, and xlsx_parts zips whatever parts it is
 * given. Nothing checks the XML, so a test can pack broken content as easily as sound content.
 */
#include "support/xlsx_builder.h"

#include <QBuffer>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace orv::test {

const QByteArray kXlsxWorkbookPart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
// The Id must equal the r:id in the workbook part, and the Target, relative to xl/, must match the
// part name used in xlsx_file.
const QByteArray kXlsxRelationsPart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/></Relationships>";

// The rows go in unescaped, so the caller supplies finished XML.
QByteArray sheet_xml(const QByteArray& rows) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
           rows + "</sheetData></worksheet>";
}

QByteArray inline_cell(const QByteArray& ref, const QByteArray& text) {
    return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

// Returns an empty array when the archive or one of its parts cannot be opened.
QByteArray xlsx_parts(const std::vector<std::pair<QString, QByteArray>>& parts) {
    QBuffer archive;
    archive.open(QIODevice::ReadWrite);
    QuaZip zip(&archive);
    if (!zip.open(QuaZip::mdCreate)) return {};
    for (const auto& [part, bytes] : parts) {
        QuaZipFile f(&zip);
        if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(part))) return {};
        f.write(bytes);
        f.close();
    }
    // Closing writes the zip's central directory, so the bytes are complete only after it.
    zip.close();
    return archive.data();
}

QByteArray xlsx_file(const QByteArray& sheet, const QByteArray& shared_strings) {
    std::vector<std::pair<QString, QByteArray>> parts = {{QStringLiteral("xl/workbook.xml"), kXlsxWorkbookPart},
                                                         {QStringLiteral("xl/_rels/workbook.xml.rels"), kXlsxRelationsPart},
                                                         {QStringLiteral("xl/worksheets/sheet1.xml"), sheet}};
    // Tests for null, not for empty: an empty but non-null array still adds a string table, one
    // without entries.
    if (!shared_strings.isNull())
        parts.push_back({QStringLiteral("xl/sharedStrings.xml"),
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                         "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
                             shared_strings + "</sst>"});
    return xlsx_parts(parts);
}

}  // namespace orv::test

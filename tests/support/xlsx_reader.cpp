/*
 * Reads an .xlsx file back into plain values and the few format properties that tests compare.
 * read_xlsx first loads the style and string tables, then the sheet names, and then walks each
 * sheet's XML, resolving the style and string numbers of its cells against those tables. The
 * lookups on XlsxSheet and XlsxBook work on the finished result without touching the file again.
 */
#include "support/xlsx_reader.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

namespace orv::test {

namespace {

// A part that is absent or cannot be opened comes back empty. For styles and strings that simply
// means empty tables; for a sheet read_xlsx reports an error.
QByteArray part(QuaZip& zip, const QString& name) {
    if (!zip.setCurrentFile(name)) return QByteArray();
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

// The properties of one cell format, with font and border numbers already resolved. The defaults
// also serve for a format number outside the table.
struct Style {
    bool centred = false;
    double size = 0;
    bool diagonal = false;
    bool wrap = false;
};

// The result is indexed by the number that cells carry in their `s` attribute. Fonts and borders
// are collected first and looked up when an xf arrives, which relies on both sections standing
// ahead of cellXfs in the file.
std::vector<Style> read_styles(const QByteArray& xml) {
    std::vector<double> font_sizes;
    std::vector<bool> diagonal_borders;
    std::vector<Style> xfs;
    QXmlStreamReader r(xml);
    QString section;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            // The section is remembered because element names repeat: an xf also occurs under
            // cellStyleXfs, and counting it would shift every cell format's number.
            const QString n = r.name().toString();
            if (n == u"fonts" || n == u"borders" || n == u"cellXfs" || n == u"cellStyleXfs") section = n;
            else if (section == u"fonts" && n == u"font") font_sizes.push_back(0);
            else if (section == u"fonts" && n == u"sz" && !font_sizes.empty())
                font_sizes.back() = r.attributes().value(QLatin1String("val")).toDouble();
            else if (section == u"borders" && n == u"border")
                diagonal_borders.push_back(r.attributes().value(QLatin1String("diagonalDown")) == u"1");
            else if (section == u"cellXfs" && n == u"xf") {
                Style s;
                // A missing attribute reads as 0 and so selects the first font; the border works
                // alike.
                const int font = r.attributes().value(QLatin1String("fontId")).toInt();
                const int border = r.attributes().value(QLatin1String("borderId")).toInt();
                if (font >= 0 && font < static_cast<int>(font_sizes.size())) s.size = font_sizes[static_cast<size_t>(font)];
                if (border >= 0 && border < static_cast<int>(diagonal_borders.size()))
                    s.diagonal = diagonal_borders[static_cast<size_t>(border)];
                xfs.push_back(s);
            } else if (section == u"cellXfs" && n == u"alignment" && !xfs.empty()) {
                // The alignment is a child of the xf just added, so it completes the last one.
                xfs.back().centred = r.attributes().value(QLatin1String("horizontal")) == u"center";
                xfs.back().wrap = r.attributes().value(QLatin1String("wrapText")) == u"1";
            }
        }
    }
    return xfs;
}

// Control characters are stored as _xHHHH_ in the file.
QString unescape(const QString& text) {
    // For example, _x0009_ becomes a tab; anything not of this exact form is kept as it is.
    static const QRegularExpression esc(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype at = 0;
    for (auto it = esc.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(at, m.capturedStart() - at);
        out += QChar(static_cast<char16_t>(m.captured(1).toUShort(nullptr, 16)));
        at = m.capturedEnd();
    }
    // The rest after the last match, or the whole text when there was none.
    return out + text.mid(at);
}

// One string per si element, with its t pieces joined: runs "ab" and "cd" give "abcd". An si
// without text still takes a place, which keeps the later numbers right.
std::vector<QString> read_strings(const QByteArray& xml) {
    std::vector<QString> out;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"si") out.emplace_back();
        else if (r.isStartElement() && r.name() == u"t" && !out.empty()) out.back() += unescape(r.readElementText());
    }
    return out;
}

}  // namespace

// Invalid both for a cell that is not in the sheet and for one that has only a format; cell()
// tells the two apart.
QVariant XlsxSheet::value(const QString& ref) const {
    const auto it = cells.find(ref);
    return it == cells.end() ? QVariant() : it->second.value;
}

// The pointer leads into this sheet's own cells, so it must not outlive the sheet.
const XlsxCell* XlsxSheet::cell(const QString& ref) const {
    const auto it = cells.find(ref);
    return it == cells.end() ? nullptr : &it->second;
}

std::vector<QString> XlsxSheet::filled() const {
    std::vector<QString> out;
    for (const auto& [ref, c] : cells)
        if (c.value.isValid()) out.push_back(ref);
    return out;
}

const XlsxSheet* XlsxBook::sheet(const QString& name) const {
    for (const XlsxSheet& s : sheets)
        if (s.name == name) return &s;
    return nullptr;
}

// `ok` is set only once every sheet has been read. After a failure the book may still hold the
// names and cells read so far, so check `ok` before using them.
XlsxBook read_xlsx(const QString& path) {
    XlsxBook book;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip)) {
        book.error = QStringLiteral("not a zip file");
        return book;
    }
    const std::vector<Style> styles = read_styles(part(zip, QStringLiteral("xl/styles.xml")));
    const std::vector<QString> strings = read_strings(part(zip, QStringLiteral("xl/sharedStrings.xml")));
    auto style = [&](const QString& s) {
        // An absent attribute gives 0, the first format of the table.
        const int i = s.toInt();
        return i >= 0 && i < static_cast<int>(styles.size()) ? styles[static_cast<size_t>(i)] : Style();
    };

    // Sheet names in workbook order; libxlsxwriter numbers the parts sheet1.xml, sheet2.xml, ….
    QXmlStreamReader wb(part(zip, QStringLiteral("xl/workbook.xml")));
    while (!wb.atEnd()) {
        wb.readNext();
        if (wb.isStartElement() && wb.name() == u"sheet") {
            XlsxSheet s;
            s.name = wb.attributes().value(QLatin1String("name")).toString();
            book.sheets.push_back(s);
        }
    }
    for (size_t i = 0; i < book.sheets.size(); ++i) {
        XlsxSheet& sheet = book.sheets[i];
        const QByteArray xml = part(zip, QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1));
        if (xml.isEmpty()) {
            book.error = QStringLiteral("sheet part missing");
            return book;
        }
        QXmlStreamReader r(xml);
        QString ref, type;
        XlsxCell cur;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == u"row") {
                const auto a = r.attributes();
                const int row = a.value(QLatin1String("r")).toInt();
                // Unlike a cell, a row without a style attribute is skipped here, since it would
                // otherwise take on format 0.
                if (a.hasAttribute(QLatin1String("s")) && style(a.value(QLatin1String("s")).toString()).centred)
                    sheet.centred_rows.insert(row);
                if (a.value(QLatin1String("customHeight")) == u"1")
                    sheet.row_heights[row] = a.value(QLatin1String("ht")).toDouble();
            } else if (r.isStartElement() && r.name() == u"col") {
                const auto a = r.attributes();
                // One col element can cover a range: min 2 and max 4 set the width of columns 2, 3
                // and 4.
                for (int c = a.value(QLatin1String("min")).toInt(); c <= a.value(QLatin1String("max")).toInt(); ++c)
                    sheet.column_widths[c] = a.value(QLatin1String("width")).toDouble();
            } else if (r.isStartElement() && r.name() == u"c") {
                ref = r.attributes().value(QLatin1String("r")).toString();
                type = r.attributes().value(QLatin1String("t")).toString();
                const Style st = style(r.attributes().value(QLatin1String("s")).toString());
                // Starts every cell afresh with an invalid value, so nothing carries over from the
                // cell before and a cell without a v element stays empty.
                cur = XlsxCell{QVariant(), st.centred, st.size, st.diagonal, st.wrap};
            } else if (r.isStartElement() && r.name() == u"v") {
                const QString v = r.readElementText();
                if (type == u"s") {
                    const int k = v.toInt();
                    // A number outside the string table yields an empty string, which is still a
                    // valid value and counts as filled.
                    cur.value = k >= 0 && k < static_cast<int>(strings.size()) ? strings[static_cast<size_t>(k)] : QString();
                } else if (type == u"str" || type == u"inlineStr") {
                    cur.value = v;
                } else {
                    cur.value = v.toDouble();
                }
            } else if (r.isEndElement() && r.name() == u"c") {
                // Stored at the closing tag, when the value between the tags has been read; this
                // also records cells that have only a format.
                sheet.cells[ref] = cur;
            } else if (r.isStartElement() && r.name() == u"mergeCell") {
                sheet.merges.insert(r.attributes().value(QLatin1String("ref")).toString());
            }
        }
        // Malformed XML ends the loop just as the end of the document does, so the two are told
        // apart here.
        if (r.hasError()) {
            book.error = r.errorString();
            return book;
        }
    }
    book.ok = true;
    return book;
}

}  // namespace orv::test

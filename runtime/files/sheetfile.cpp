#include "runtime/files/sheetfile.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <freexl.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <map>

#include "runtime/text/textcodec.h"

namespace orv {

namespace {

bool fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

bool blank(const QStringList& row) {
    for (const QString& f : row)
        if (!f.isEmpty()) return false;
    return true;
}

// Cells placed by their 0-based column; gaps are empty texts.
QStringList row_from_cells(const std::map<int, QString>& cells) {
    QStringList row;
    if (cells.empty()) return row;
    const int last = cells.rbegin()->first;
    for (int c = 0; c <= last; ++c) {
        auto it = cells.find(c);
        row << (it == cells.end() ? QString() : it->second);
    }
    return row;
}

// ---------------------------------------------------------------- .xlsx

bool read_zip_entry(QuaZip& zip, const QString& name, QByteArray& out) {
    if (!zip.setCurrentFile(name)) return false;
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::ReadOnly)) return false;
    out = f.readAll();
    f.close();
    return true;
}

// Column of a cell reference such as "AB12", 0-based; -1 when it holds no letters.
int ref_column(QStringView ref) {
    int col = 0, letters = 0;
    for (QChar ch : ref) {
        if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) {
            col = col * 26 + (ch.unicode() - 'A' + 1);
            ++letters;
        } else {
            break;
        }
    }
    return letters == 0 ? -1 : col - 1;
}

// The text of an element and its descendants' <t> runs (shared strings, inline strings).
QString read_runs(QXmlStreamReader& xml) {
    QString text;
    const QString end = xml.name().toString();
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("t")) text += xml.readElementText();
        else if (xml.isStartElement() && (xml.name() == QLatin1String("rPh") || xml.name() == QLatin1String("phoneticPr")))
            xml.skipCurrentElement();  // phonetic guides are no part of the text
        else if (xml.isEndElement() && xml.name() == end) break;
    }
    return text;
}

QString first_sheet_path(QuaZip& zip) {
    QByteArray workbook, rels;
    if (!read_zip_entry(zip, QStringLiteral("xl/workbook.xml"), workbook)) return {};
    QString rid;
    QXmlStreamReader wx(workbook);
    while (!wx.atEnd() && rid.isEmpty()) {
        wx.readNext();
        if (wx.isStartElement() && wx.name() == QLatin1String("sheet")) {
            for (const QXmlStreamAttribute& a : wx.attributes())
                if (a.name() == QLatin1String("id")) rid = a.value().toString();
        }
    }
    if (!rid.isEmpty() && read_zip_entry(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), rels)) {
        QXmlStreamReader rx(rels);
        while (!rx.atEnd()) {
            rx.readNext();
            if (rx.isStartElement() && rx.name() == QLatin1String("Relationship") &&
                rx.attributes().value(QStringLiteral("Id")) == rid) {
                QString target = rx.attributes().value(QStringLiteral("Target")).toString();
                if (target.startsWith(QLatin1Char('/'))) return target.mid(1);
                return QStringLiteral("xl/") + target;
            }
        }
    }
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

bool read_xlsx(const QString& path, TableRows& rows, QString* error) {
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip)) return fail(error, QStringLiteral("not a readable zip archive"));
    QStringList shared;
    QByteArray bytes;
    if (read_zip_entry(zip, QStringLiteral("xl/sharedStrings.xml"), bytes)) {
        QXmlStreamReader sx(bytes);
        while (!sx.atEnd()) {
            sx.readNext();
            if (sx.isStartElement() && sx.name() == QLatin1String("si")) shared << read_runs(sx);
        }
        if (sx.hasError()) return fail(error, QStringLiteral("shared strings: ") + sx.errorString());
    }
    const QString sheet = first_sheet_path(zip);
    if (sheet.isEmpty() || !read_zip_entry(zip, sheet, bytes)) return fail(error, QStringLiteral("no worksheet"));

    QXmlStreamReader xml(bytes);
    std::map<int, QString> cells;
    int next_col = 0;
    bool in_row = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("row")) {
            cells.clear();
            next_col = 0;
            in_row = true;
        } else if (xml.isEndElement() && xml.name() == QLatin1String("row")) {
            QStringList row = row_from_cells(cells);
            if (!blank(row)) rows.push_back(row);
            in_row = false;
        } else if (in_row && xml.isStartElement() && xml.name() == QLatin1String("c")) {
            const QXmlStreamAttributes attrs = xml.attributes();
            int col = ref_column(attrs.value(QStringLiteral("r")));
            if (col < 0) col = next_col;
            next_col = col + 1;
            const QString type = attrs.value(QStringLiteral("t")).toString();
            QString value;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == QLatin1String("v")) {
                    value = xml.readElementText();
                } else if (xml.isStartElement() && xml.name() == QLatin1String("is")) {
                    value = read_runs(xml);
                } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
                    break;
                }
            }
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int i = value.toInt(&ok);
                value = ok && i >= 0 && i < shared.size() ? shared[i] : QString();
            } else if (type == QLatin1String("b")) {
                value = value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            }
            cells[col] = value;
        }
    }
    if (xml.hasError()) return fail(error, QStringLiteral("worksheet: ") + xml.errorString());
    return true;
}

// ---------------------------------------------------------------- .xls

QString number_text(double v) {
    if (v == static_cast<double>(static_cast<long long>(v))) return QString::number(static_cast<long long>(v));
    return QString::number(v, 'g', 15);
}

bool read_xls(const QString& path, TableRows& rows, QString* error) {
    const void* handle = nullptr;
    const QByteArray local = QFile::encodeName(path);
    const int opened = freexl_open(local.constData(), &handle);
    struct Closer {
        const void* h;
        ~Closer() { if (h) freexl_close(h); }
    } closer{handle};
    if (opened != FREEXL_OK) return fail(error, QStringLiteral("not a readable .xls workbook (%1)").arg(opened));
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK) return fail(error, QStringLiteral("no worksheet"));
    unsigned int nrows = 0;
    unsigned short ncols = 0;
    if (freexl_worksheet_dimensions(handle, &nrows, &ncols) != FREEXL_OK) return fail(error, QStringLiteral("no sheet size"));
    for (unsigned int r = 0; r < nrows; ++r) {
        QStringList row;
        for (unsigned short c = 0; c < ncols; ++c) {
            FreeXL_CellValue cell;
            QString text;
            if (freexl_get_cell_value(handle, r, c, &cell) == FREEXL_OK) {
                switch (cell.type) {
                case FREEXL_CELL_INT: text = QString::number(cell.value.int_value); break;
                case FREEXL_CELL_DOUBLE: text = number_text(cell.value.double_value); break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME: text = QString::fromUtf8(cell.value.text_value); break;
                default: break;
                }
            }
            row << text;
        }
        while (!row.isEmpty() && row.last().isEmpty()) row.removeLast();
        if (!blank(row)) rows.push_back(row);
    }
    return true;
}

}  // namespace

TableRows split_table_text(const QString& text, bool comma) {
    TableRows rows;
    if (!comma) {
        for (QString line : text.split(QLatin1Char('\n'))) {
            if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
            if (line.isEmpty()) continue;
            rows.push_back(line.split(QLatin1Char('\t')));
        }
        return rows;
    }
    QStringList row;
    QString field;
    bool quoted = false, any = false;
    auto end_row = [&] {
        if (any || !field.isEmpty() || !row.isEmpty()) {
            row << field;
            if (!blank(row) || row.size() > 1) rows.push_back(row);
        }
        row.clear();
        field.clear();
        any = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            if (ch == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += ch;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += ch;
            }
        } else if (ch == QLatin1Char('"') && field.isEmpty()) {
            quoted = true;
            any = true;
        } else if (ch == QLatin1Char(',')) {
            row << field;
            field.clear();
            any = true;
        } else if (ch == QLatin1Char('\n')) {
            end_row();
        } else if (ch != QLatin1Char('\r')) {
            field += ch;
        }
    }
    end_row();
    return rows;
}

TableRows clipboard_rows() {
    const QClipboard* cb = QGuiApplication::clipboard();
    if (!cb) return {};
    // Plain text that another program put there carries no code page: its bytes may be GBK as well
    // as UTF-8, which the clipboard's own text() would read as UTF-8 only.
    const QMimeData* mime = cb->mimeData();
    if (mime && mime->hasFormat(QStringLiteral("text/plain"))) {
        const QByteArray bytes = mime->data(QStringLiteral("text/plain"));
        if (!bytes.isEmpty()) return split_table_text(decode_text(bytes), false);
    }
    return split_table_text(cb->text(), false);
}

bool read_table_file(const QString& path, TableRows& rows, QString* error) {
    rows.clear();
    if (path.isEmpty()) return fail(error, QStringLiteral("no file name"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return fail(error, f.errorString());
    const QByteArray head = f.peek(8);
    if (head.startsWith("PK\x03\x04")) {
        f.close();
        return read_xlsx(path, rows, error);
    }
    if (head.startsWith("\xD0\xCF\x11\xE0")) {
        f.close();
        return read_xls(path, rows, error);
    }
    const QByteArray bytes = f.readAll();
    if (bytes.contains('\0') && !bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF"))
        return fail(error, QStringLiteral("binary file"));
    const QString text = decode_text(bytes);
    const bool csv = QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0 ||
                     (!text.contains(QLatin1Char('\t')) && text.contains(QLatin1Char(',')));
    rows = split_table_text(text, csv);
    return true;
}

}  // namespace orv

#include "runtime/files/sheetfile.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryFile>
#include <QXmlStreamReader>

#include <freexl.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

#include <map>
#include <optional>

#include "runtime/files/xlsguard.h"
#include "runtime/text/clean_text.h"
#include "runtime/text/textcodec.h"

namespace orv {

namespace {

bool blank(const QStringList& row) {
    for (const QString& f : row)
        if (!f.isEmpty()) return false;
    return true;
}

// What stops a read: the sentence for the user names the file.
class Refusal {
public:
    explicit Refusal(const QString& path) : name_(QFileInfo(path).fileName()) {}
    bool operator()(QString* error, const QString& why) const {
        if (error) *error = QStringLiteral("文件%1%2").arg(quoted(name_), why);
        return false;
    }

private:
    QString name_;
};

QString megabytes(qint64 bytes) { return QString::number(bytes >> 20); }

// Counts the cells of the rows read against the limit of all of them.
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

QString too_many_cells() { return QStringLiteral("的单元格太多(超过%1个),").arg(kTableMaxCells); }

// ---------------------------------------------------------------- .xlsx

enum class PartRead { Ok, Missing, TooLarge, Broken };

// One part of the archive, refused before it is unpacked when it says it is too large, and while
// it is unpacked when it turns out so. `budget` is what all parts may still take together.
PartRead read_zip_entry(QuaZip& zip, const QString& name, QByteArray& out, qint64& budget) {
    out.clear();
    if (!zip.setCurrentFile(name)) return PartRead::Missing;
    QuaZipFileInfo64 info;
    if (!zip.getCurrentFileInfo(&info)) return PartRead::Broken;
    const qint64 cap = std::min(kWorkbookPartMaxBytes, budget);
    if (info.uncompressedSize > static_cast<quint64>(cap)) return PartRead::TooLarge;
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::ReadOnly)) return PartRead::Broken;
    out.reserve(static_cast<qsizetype>(info.uncompressedSize));
    char buf[65536];
    for (;;) {
        const qint64 n = f.read(buf, sizeof buf);
        if (n < 0) return PartRead::Broken;
        if (n == 0) break;
        if (n > cap - out.size()) return PartRead::TooLarge;
        out.append(buf, static_cast<qsizetype>(n));
    }
    f.close();
    if (f.getZipError() != UNZ_OK) return PartRead::Broken;  // a wrong check sum, for one
    budget -= out.size();
    return PartRead::Ok;
}

// A cell reference such as "AB12" (letters in either case): its column and row from 0, each -1
// when the reference lacks it; nullopt when it names a place past the sheet's limits (or is no
// reference).
struct CellPlace {
    int col = -1;
    int row = -1;
};
std::optional<CellPlace> parse_ref(QStringView ref) {
    CellPlace place;
    qsizetype i = 0;
    int col = 0;
    for (; i < ref.size(); ++i) {
        char16_t c = ref[i].unicode();
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
        if (c < u'A' || c > u'Z') break;
        col = col * 26 + (c - u'A' + 1);
        if (col > kSheetMaxColumns) return std::nullopt;
    }
    if (i > 0) place.col = col - 1;
    if (i < ref.size()) {
        int row = 0;
        for (; i < ref.size(); ++i) {
            if (ref[i] < QLatin1Char('0') || ref[i] > QLatin1Char('9')) return std::nullopt;
            row = row * 10 + (ref[i].unicode() - '0');
            if (row > kSheetMaxRows) return std::nullopt;
        }
        if (row == 0) return std::nullopt;
        place.row = row - 1;
    }
    return place;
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

QString first_sheet_path(QuaZip& zip, qint64& budget) {
    QByteArray workbook, rels;
    if (read_zip_entry(zip, QStringLiteral("xl/workbook.xml"), workbook, budget) != PartRead::Ok) return {};
    QString rid;
    QXmlStreamReader wx(workbook);
    while (!wx.atEnd() && rid.isEmpty()) {
        wx.readNext();
        if (wx.isStartElement() && wx.name() == QLatin1String("sheet")) {
            for (const QXmlStreamAttribute& a : wx.attributes())
                if (a.name() == QLatin1String("id")) rid = a.value().toString();
        }
    }
    if (!rid.isEmpty() &&
        read_zip_entry(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), rels, budget) == PartRead::Ok) {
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

bool read_xlsx(const QString& path, TableRows& rows, std::vector<int>& lines, QString* error) {
    const Refusal refuse(path);
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip)) return refuse(error, QStringLiteral("不是可读的Excel文件(*.xlsx)"));
    qint64 budget = kWorkbookMaxUnpackedBytes;
    auto part_failed = [&](PartRead r, const QString& part) {
        if (r == PartRead::TooLarge)
            return refuse(error, QStringLiteral("中的%1解压后太大(每部分最多%2 MB,共%3 MB)")
                                     .arg(quoted(part), megabytes(kWorkbookPartMaxBytes), megabytes(kWorkbookMaxUnpackedBytes)));
        return refuse(error, QStringLiteral("中的%1已损坏").arg(quoted(part)));
    };
    QStringList shared;
    QByteArray bytes;
    const QString strings = QStringLiteral("xl/sharedStrings.xml");
    if (const PartRead r = read_zip_entry(zip, strings, bytes, budget); r == PartRead::Ok) {
        QXmlStreamReader sx(bytes);
        while (!sx.atEnd()) {
            sx.readNext();
            if (sx.isStartElement() && sx.name() == QLatin1String("si")) {
                if (shared.size() >= kTableMaxCells) return refuse(error, too_many_cells());
                shared << read_runs(sx);
            }
        }
        if (sx.hasError()) return part_failed(PartRead::Broken, strings);
    } else if (r != PartRead::Missing) {
        return part_failed(r, strings);
    }
    const QString sheet = first_sheet_path(zip, budget);
    if (sheet.isEmpty()) return refuse(error, QStringLiteral("中没有工作表"));
    if (const PartRead r = read_zip_entry(zip, sheet, bytes, budget); r != PartRead::Ok)
        return r == PartRead::Missing ? refuse(error, QStringLiteral("中没有工作表")) : part_failed(r, sheet);

    QXmlStreamReader xml(bytes);
    CellBudget cells_left;
    std::map<int, QString> cells;
    int next_col = 0;
    int next_row = 0;
    bool in_row = false;
    auto beyond = [&](const QString& ref) {
        rows.clear();
        return refuse(error, QStringLiteral("的单元格%1超出了工作表的范围(最多%2列、%3行)")
                                 .arg(quoted(ref), QString::number(kSheetMaxColumns), QString::number(kSheetMaxRows)));
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("row")) {
            const QString r = xml.attributes().value(QStringLiteral("r")).toString();
            int row = next_row;
            if (!r.isEmpty()) {
                const std::optional<CellPlace> place = parse_ref(r);
                if (!place || place->col >= 0 || place->row < 0) return beyond(r);
                row = place->row;
            }
            if (row >= kSheetMaxRows) return beyond(QString::number(row + 1LL));
            next_row = row + 1;
            cells.clear();
            next_col = 0;
            in_row = true;
        } else if (xml.isEndElement() && xml.name() == QLatin1String("row")) {
            if (!cells.empty()) {
                // Every column up to the last cell gets a text: counted before any is made.
                if (!cells_left.take(cells.rbegin()->first + 1)) {
                    rows.clear();
                    return refuse(error, too_many_cells());
                }
                QStringList row;
                row.reserve(cells.rbegin()->first + 1);
                for (int c = 0; c <= cells.rbegin()->first; ++c) {
                    auto it = cells.find(c);
                    row << (it == cells.end() ? QString() : it->second);
                }
                if (!blank(row)) {
                    rows.push_back(row);
                    lines.push_back(next_row);
                }
            }
            in_row = false;
        } else if (in_row && xml.isStartElement() && xml.name() == QLatin1String("c")) {
            const QXmlStreamAttributes attrs = xml.attributes();
            const QString r = attrs.value(QStringLiteral("r")).toString();
            int col = next_col;
            if (!r.isEmpty()) {
                const std::optional<CellPlace> place = parse_ref(r);
                if (!place) return beyond(r);
                if (place->col >= 0) col = place->col;
            }
            if (col >= kSheetMaxColumns) return beyond(r.isEmpty() ? QString::number(col + 1) : r);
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
            // A cell without a value (one that only carries a format) neither counts nor makes the
            // row reach further; a cell is counted once, however often the sheet names its place.
            if (value.isEmpty()) continue;
            if (!cells.count(col) && static_cast<qint64>(cells.size()) >= kTableMaxCells) {
                rows.clear();
                return refuse(error, too_many_cells());
            }
            cells[col] = value;
        }
    }
    if (xml.hasError()) {
        rows.clear();
        return part_failed(PartRead::Broken, sheet);
    }
    return true;
}

// ---------------------------------------------------------------- .xls

QString number_text(double v) {
    if (v == static_cast<double>(static_cast<long long>(v))) return QString::number(static_cast<long long>(v));
    return QString::number(v, 'g', 15);
}

bool read_xls(const QString& path, const QByteArray& bytes, TableRows& rows, std::vector<int>& lines, QString* error) {
    const Refusal refuse(path);
    // The library trusts the file's inner structure; what it would read is checked first. It reads
    // a file of its own: it gets a copy of the bytes checked, not the path, which could hold other
    // bytes by then, with each sheet's size narrowed to the cells that hold a value.
    QByteArray checked;
    if (const QString why = check_xls_structure(bytes, kTableMaxCells, &checked); !why.isEmpty())
        return refuse(error, QStringLiteral("不是可读的Excel文件(*.xls):") + why);
    QTemporaryFile copy;
    if (!copy.open() || copy.write(checked) != checked.size() || !copy.flush())
        return refuse(error, QStringLiteral("无法读取:") + copy.errorString());
    const void* handle = nullptr;
    const QByteArray local = QFile::encodeName(copy.fileName());
    const int opened = freexl_open(local.constData(), &handle);
    struct Closer {
        const void*& h;
        ~Closer() {
            if (h) freexl_close(h);
        }
    } closer{handle};
    auto unreadable = [&](int code) {
        rows.clear();
        return refuse(error, QStringLiteral("不是可读的Excel文件(*.xls)(%1)").arg(code));
    };
    if (opened != FREEXL_OK) return unreadable(opened);
    if (const int r = freexl_select_active_worksheet(handle, 0); r != FREEXL_OK) return unreadable(r);
    unsigned int nrows = 0;
    unsigned short ncols = 0;
    if (const int r = freexl_worksheet_dimensions(handle, &nrows, &ncols); r != FREEXL_OK) return unreadable(r);
    if (static_cast<qint64>(nrows) * ncols > kTableMaxCells) return refuse(error, too_many_cells());
    for (unsigned int r = 0; r < nrows; ++r) {
        QStringList row;
        for (unsigned short c = 0; c < ncols; ++c) {
            FreeXL_CellValue cell;
            QString text;
            if (const int got = freexl_get_cell_value(handle, r, c, &cell); got != FREEXL_OK) return unreadable(got);
            switch (cell.type) {
            case FREEXL_CELL_INT: text = QString::number(cell.value.int_value); break;
            case FREEXL_CELL_DOUBLE: text = number_text(cell.value.double_value); break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                if (cell.value.text_value) text = QString::fromUtf8(cell.value.text_value);
                break;
            default: break;
            }
            row << text;
        }
        while (!row.isEmpty() && row.last().isEmpty()) row.removeLast();
        if (!blank(row)) {
            rows.push_back(row);
            lines.push_back(static_cast<int>(r) + 1);
        }
    }
    return true;
}

// ---------------------------------------------------------------- text

bool read_text(const QString& path, const QByteArray& bytes, TableRows& rows, std::vector<int>& lines, QString* error) {
    const Refusal refuse(path);
    if (bytes.contains('\0') && !bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF"))
        return refuse(error, QStringLiteral("不是文本文件"));
    QString text, why;
    int line = 0;
    if (!decode_text_strict(bytes, text, &line, &why)) return refuse(error, QStringLiteral("第%1行%2").arg(line).arg(why));
    const bool csv = QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0 ||
                     (!text.contains(QLatin1Char('\t')) && text.contains(QLatin1Char(',')));
    if (!split_table_text(text, csv, rows, &line, &lines))
        return refuse(error, QStringLiteral("第%1行的引号没有结束").arg(line));
    CellBudget cells;
    for (const QStringList& row : rows)
        if (!cells.take(row.size())) {
            rows.clear();
            return refuse(error, too_many_cells());
        }
    return true;
}

}  // namespace

bool split_table_text(const QString& text, bool comma, TableRows& rows, int* bad_line, std::vector<int>* lines) {
    rows.clear();
    if (lines) lines->clear();
    int line = 1;
    if (!comma) {
        QString text_line;
        auto end_line = [&] {
            if (!text_line.isEmpty()) {
                rows.push_back(text_line.split(QLatin1Char('\t')));
                if (lines) lines->push_back(line);
            }
            text_line.clear();
            ++line;
        };
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar ch = text[i];
            if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
                if (ch == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
                end_line();
            } else {
                text_line += ch;
            }
        }
        end_line();
        return true;
    }
    QStringList row;
    QString field;
    bool quoted = false, any = false;
    int quote_line = 0, row_line = 1;
    auto end_row = [&] {
        if (any || !field.isEmpty() || !row.isEmpty()) {
            row << field;
            if (!blank(row) || row.size() > 1) {
                rows.push_back(row);
                if (lines) lines->push_back(row_line);
            }
        }
        row.clear();
        field.clear();
        any = false;
        row_line = line;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        const bool line_end = ch == QLatin1Char('\r') || ch == QLatin1Char('\n');
        if (line_end) {
            ++line;
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        }
        if (quoted) {
            if (ch == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += ch;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += line_end ? QChar(QLatin1Char('\n')) : ch;  // one line break, however written
            }
        } else if (ch == QLatin1Char('"') && field.isEmpty()) {
            quoted = true;
            quote_line = line;
            any = true;
        } else if (ch == QLatin1Char(',')) {
            row << field;
            field.clear();
            any = true;
        } else if (line_end) {
            end_row();
        } else {
            field += ch;
        }
    }
    if (quoted) {
        rows.clear();
        if (lines) lines->clear();
        if (bad_line) *bad_line = quote_line;
        return false;
    }
    end_row();
    return true;
}

bool clipboard_rows(TableRows& rows, QString* error) {
    rows.clear();
    const QClipboard* cb = QGuiApplication::clipboard();
    if (!cb) return true;
    // Plain text that another program put there carries no code page: its bytes may be GBK as well
    // as UTF-8, which the clipboard's own text() would read as UTF-8 only.
    const QMimeData* mime = cb->mimeData();
    QString text = cb->text();
    int line = 0;
    QString why;
    const auto refuse = [&] {
        if (error) *error = QStringLiteral("剪贴板中的文字第%1行%2").arg(QString::number(line), why);
        return false;
    };
    // Text put there as text may hold half of a surrogate pair, which its bytes show as something
    // else ("?").
    if (why = lone_surrogate_problem(text, &line); !why.isEmpty()) return refuse();
    if (mime && mime->hasFormat(QStringLiteral("text/plain"))) {
        const QByteArray bytes = mime->data(QStringLiteral("text/plain"));
        if (!bytes.isEmpty() && !decode_text_strict(bytes, text, &line, &why)) return refuse();
    }
    return split_table_text(text, false, rows);
}

namespace {

bool read_by_kind(const QString& path, TableRows& rows, std::vector<int>& lines, QString* error) {
    if (path.isEmpty()) {
        if (error) *error = QStringLiteral("没有选择文件");
        return false;
    }
    const Refusal refuse(path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return refuse(error, QStringLiteral("无法打开:") + f.errorString());
    if (f.size() > kTableFileMaxBytes)
        return refuse(error, QStringLiteral("太大(最多%1 MB)").arg(megabytes(kTableFileMaxBytes)));
    const QByteArray head = f.peek(8);
    if (head.startsWith("PK\x03\x04")) {
        f.close();
        return read_xlsx(path, rows, lines, error);
    }
    const QByteArray bytes = f.read(kTableFileMaxBytes + 1);
    if (bytes.size() > kTableFileMaxBytes)  // grew since it was measured
        return refuse(error, QStringLiteral("太大(最多%1 MB)").arg(megabytes(kTableFileMaxBytes)));
    if (head.startsWith("\xD0\xCF\x11\xE0")) return read_xls(path, bytes, rows, lines, error);
    return read_text(path, bytes, rows, lines, error);
}

}  // namespace

bool read_table_file(const QString& path, TableRows& rows, QString* error, std::vector<int>* lines) {
    std::vector<int> own_lines;
    std::vector<int>& row_lines = lines ? *lines : own_lines;
    rows.clear();
    row_lines.clear();
    if (read_by_kind(path, rows, row_lines, error)) return true;
    rows.clear();
    row_lines.clear();
    return false;
}

}  // namespace orv

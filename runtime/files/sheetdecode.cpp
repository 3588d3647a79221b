/*
 * Turns the bytes of an .xlsx or .xls workbook into rows of cell text from its first sheet, with
 * the sheet's own row number kept beside each row. decode_workbook picks the reader by the leading
 * bytes. The .xlsx path unpacks parts under one shared byte budget and walks their XML; the .xls
 * path has the structure checked first, then gives the library a rebuilt copy held in memory. Both
 * return an empty string on success and words for the user on failure, skip blank rows and stop at
 * the table's cell limit. Memory running out in the .xls library is thrown as std::bad_alloc
 * instead.
 */
#include "runtime/files/sheetdecode.h"

#include <QBuffer>
#include <QFile>
#include <QXmlStreamReader>

#include <freexl.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <new>
#include <optional>

#include "runtime/files/fileslog.h"
#include "runtime/files/xlsguard.h"
#include "runtime/text/clean_text.h"

namespace orv {

namespace {

// ---------------------------------------------------------------- .xlsx

enum class PartRead { Ok, Missing, TooLarge, Broken };

// One part of the archive, refused before it is unpacked when it says it is too large, and while
// it is unpacked when it turns out so. `budget` is what all parts may still take together.
PartRead read_zip_entry(QuaZip& zip, const QString& name, QByteArray& out, qint64& budget) {
    out.clear();
    if (!zip.setCurrentFile(name)) return PartRead::Missing;
    QuaZipFileInfo64 info;
    if (!zip.getCurrentFileInfo(&info)) return PartRead::Broken;
    // The tighter of two limits: with less budget left than one part may take, the budget decides.
    // The declared size is held against it before the reserve below, so a header cannot make the
    // program ask for more memory than the cap.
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
        // The declared size may be wrong, so the real bytes are counted too. Testing before the
        // append, and by subtraction, keeps `out` from ever growing past the cap.
        if (n > cap - out.size()) return PartRead::TooLarge;
        out.append(buf, static_cast<qsizetype>(n));
    }
    // The check sum is compared when the entry is closed, so the error must be asked for after
    // this call; asked before, a damaged part would pass as Ok.
    f.close();
    if (f.getZipError() != UNZ_OK) return PartRead::Broken;  // a wrong check sum, for one
    // Only a part read whole is charged, by its real size; the parts read later share what
    // remains.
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
        // Letters count in base 26 with A as 1, not 0: "AB" gives 1, then 1 * 26 + 2 = 28, which
        // is column 27 from 0. The limit is tested after each letter, so a long run of letters is
        // refused before the int can overflow.
        col = col * 26 + (c - u'A' + 1);
        if (col > kSheetMaxColumns) return std::nullopt;
    }
    if (i > 0) place.col = col - 1;
    // Digits are optional: "AB" leaves the row at -1, just as "12" leaves the column at -1. Once
    // they start, nothing but digits may follow, so "A1B" is refused. "AB12" yields row 11.
    if (i < ref.size()) {
        int row = 0;
        for (; i < ref.size(); ++i) {
            if (ref[i] < QLatin1Char('0') || ref[i] > QLatin1Char('9')) return std::nullopt;
            row = row * 10 + (ref[i].unicode() - '0');
            if (row > kSheetMaxRows) return std::nullopt;
        }
        // Rows are numbered from 1 in the file, so a zero names no row and would turn into -1, the
        // mark of a missing row.
        if (row == 0) return std::nullopt;
        place.row = row - 1;
    }
    return place;
}

// The text of an element and its descendants' <t> runs (shared strings, inline strings).
QString read_runs(QXmlStreamReader& xml) {
    QString text;
    // The reader must stand on the element's start tag. Its name is kept because the loop ends at
    // the end tag of that same name, leaving the reader there for the caller to go on. Broken XML
    // ends the loop as well, and the caller finds it through hasError().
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

// Follows the workbook's first sheet that carries an id to its relationship, whose target is the
// part's path. The answer is empty only when xl/workbook.xml cannot be read; when the id or its
// relationship is not found, the customary sheet1.xml path is returned and the caller learns on
// reading whether it exists.
QString first_sheet_path(QuaZip& zip, qint64& budget) {
    QByteArray workbook, rels;
    if (read_zip_entry(zip, QStringLiteral("xl/workbook.xml"), workbook, budget) != PartRead::Ok) return {};
    QString rid;
    QXmlStreamReader wx(workbook);
    while (!wx.atEnd() && rid.isEmpty()) {
        wx.readNext();
        if (wx.isStartElement() && wx.name() == QLatin1String("sheet")) {
            // Attributes are compared by local name, so the id is found whatever prefix the file
            // gives the relationships namespace; sheetId is a different name and does not match.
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
                // Targets with a leading slash count from the archive's root, others from xl/:
                // "/xl/worksheets/a.xml" becomes "xl/worksheets/a.xml", and "worksheets/a.xml"
                // becomes the same.
                if (target.startsWith(QLatin1Char('/'))) return target.mid(1);
                return QStringLiteral("xl/") + target;
            }
        }
    }
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

// Reads the shared strings before the sheet, because cells refer to them by index. An empty answer
// means success.
QString read_xlsx(const QByteArray& file, TableRows& rows, std::vector<int>& lines) {
    QBuffer device;
    device.setData(file);
    QuaZip zip(&device);
    if (!zip.open(QuaZip::mdUnzip)) return QStringLiteral("不是可读的Excel文件(*.xlsx)");
    qint64 budget = kWorkbookMaxUnpackedBytes;
    auto part_failed = [&](PartRead r, const QString& part) {
        // Rows already gathered are dropped, so that a failure halfway through the sheet does not
        // leave part of a table behind.
        rows.clear();
        if (r == PartRead::TooLarge)
            return QStringLiteral("中的%1解压后太大(每部分最多%2 MB,共%3 MB)")
                .arg(quoted(part), megabytes(kWorkbookPartMaxBytes), megabytes(kWorkbookMaxUnpackedBytes));
        return QStringLiteral("中的%1已损坏").arg(quoted(part));
    };
    QStringList shared;
    QByteArray bytes;
    const QString strings = QStringLiteral("xl/sharedStrings.xml");
    if (const PartRead r = read_zip_entry(zip, strings, bytes, budget); r == PartRead::Ok) {
        QXmlStreamReader sx(bytes);
        while (!sx.atEnd()) {
            sx.readNext();
            if (sx.isStartElement() && sx.name() == QLatin1String("si")) {
                // Every entry takes its place in the list, even one with no text, since the
                // indexes in the cells count them all. The list is held to the same limit as the
                // table's cells.
                if (shared.size() >= kTableMaxCells) return too_many_cells();
                shared << read_runs(sx);
            }
        }
        // atEnd() is also true after an error, so the end of the loop alone does not show that the
        // XML was whole. A missing part, unlike a broken one, is accepted: a workbook may hold no
        // shared strings.
        if (sx.hasError()) return part_failed(PartRead::Broken, strings);
    } else if (r != PartRead::Missing) {
        return part_failed(r, strings);
    }
    const QString sheet = first_sheet_path(zip, budget);
    if (sheet.isEmpty()) return QStringLiteral("中没有工作表");
    if (const PartRead r = read_zip_entry(zip, sheet, bytes, budget); r != PartRead::Ok)
        return r == PartRead::Missing ? QStringLiteral("中没有工作表") : part_failed(r, sheet);

    QXmlStreamReader xml(bytes);
    CellBudget cells_left;
    // The current row's values by column. Being sorted, the map gives the row's width through its
    // last key, and cells may come in any order.
    std::map<int, QString> cells;
    int next_col = 0;
    int next_row = 0;
    bool in_row = false;
    auto beyond = [&](const QString& ref) {
        rows.clear();
        return QStringLiteral("的单元格%1超出了工作表的范围(最多%2列、%3行)")
            .arg(quoted(ref), QString::number(kSheetMaxColumns), QString::number(kSheetMaxRows));
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("row")) {
            const QString r = xml.attributes().value(QStringLiteral("r")).toString();
            int row = next_row;
            if (!r.isEmpty()) {
                const std::optional<CellPlace> place = parse_ref(r);
                // A row's reference must be a bare number: "5" is taken, "A5" is refused.
                if (!place || place->col >= 0 || place->row < 0) return beyond(r);
                row = place->row;
            }
            // Catches rows without a number that follow the last allowed one; numbered rows were
            // already held to the limit by parse_ref.
            if (row >= kSheetMaxRows) return beyond(QString::number(row + 1LL));
            // Serves two purposes: the index a following unnumbered row gets, and this row's
            // number counted from 1. For r="5" the index is 4 and next_row is 5, which is what
            // goes into `lines` at the row's end.
            next_row = row + 1;
            cells.clear();
            next_col = 0;
            in_row = true;
        } else if (xml.isEndElement() && xml.name() == QLatin1String("row")) {
            if (!cells.empty()) {
                // Every column up to the last cell gets a text: counted before any is made.
                if (!cells_left.take(cells.rbegin()->first + 1)) {
                    rows.clear();
                    return too_many_cells();
                }
                QStringList row;
                row.reserve(cells.rbegin()->first + 1);
                // Fills the gaps, so that a value's position in the list is its column: values in
                // columns 0 and 3 make four texts, two of them empty, and use four of the cell
                // budget.
                for (int c = 0; c <= cells.rbegin()->first; ++c) {
                    auto it = cells.find(c);
                    row << (it == cells.end() ? QString() : it->second);
                }
                if (!blank_row(row)) {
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
                // Only the column of a cell's reference is used; its row number is ignored in
                // favour of the enclosing row's. A cell without a column goes right after the one
                // before it: after "C7" (column 2) it lands in column 3.
                if (place->col >= 0) col = place->col;
            }
            if (col >= kSheetMaxColumns) return beyond(r.isEmpty() ? QString::number(col + 1) : r);
            // Advanced before the value is looked at, so an empty cell still moves the place of
            // the next one without a reference.
            next_col = col + 1;
            const QString type = attrs.value(QStringLiteral("t")).toString();
            QString value;
            // Consumes everything up to the cell's end tag. Only <v> and <is> are taken, so a
            // formula's own text is passed over and its stored result used.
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
            // A shared string's <v> is an index into the list; one that is no number or out of
            // range leaves the cell without a value. Types not handled here keep the stored text,
            // and since cell formats are not read, a date stored as a number stays that number.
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
                return too_many_cells();
            }
            // When a row names the same column twice, the later value replaces the earlier one.
            cells[col] = value;
        }
    }
    if (xml.hasError()) return part_failed(PartRead::Broken, sheet);
    return {};
}

// ---------------------------------------------------------------- .xls

// The library's results, in words for the user (its number goes to the log).
QString library_words(int code) {
    // Codes that tell a user the same thing share their words, and the rest fall to the default.
    // Running out of memory does not come here from read_xls, which throws for it first.
    switch (code) {
    case FREEXL_FILE_NOT_FOUND: return QStringLiteral("无法打开");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE: return QStringLiteral("文件头不对");
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR: return QStringLiteral("文件不完整");
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY: return QStringLiteral("分配表不对");
    case FREEXL_INVALID_MINI_STREAM:
    case FREEXL_CFBF_ILLEGAL_MINI_FAT_ENTRY: return QStringLiteral("短流不对");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return QStringLiteral("没有工作簿数据");
    // The library gives no workbook, without a reason, when a record it reads is wrong.
    case FREEXL_NULL_HANDLE:
    case FREEXL_BIFF_INVALID_BOF: return QStringLiteral("工作簿的记录不对");
    case FREEXL_BIFF_INVALID_SST:
    case FREEXL_BIFF_ILLEGAL_SST_INDEX: return QStringLiteral("字符串表不对");
    case FREEXL_BIFF_ILLEGAL_SHEET_INDEX: return QStringLiteral("没有工作表");
    case FREEXL_ILLEGAL_CELL_ROW_COL: return QStringLiteral("单元格超出了工作表的范围");
    case FREEXL_ILLEGAL_RK_VALUE: return QStringLiteral("有无法读取的数字");
    case FREEXL_INVALID_CHARACTER: return QStringLiteral("有不属于其字符集的字符");
    case FREEXL_UNSUPPORTED_CHARSET: return QStringLiteral("使用了不支持的字符集");
    case FREEXL_CRAFTED_FILE: return QStringLiteral("文件已损坏,可能是有意构造的");
    default: return QStringLiteral("读取时出错");
    }
}

QString number_text(double v) {
    if (v == static_cast<double>(static_cast<long long>(v))) return QString::number(static_cast<long long>(v));
    // Fifteen significant digits hide the noise of binary fractions: 0.30000000000000004 becomes
    // "0.3". Whole numbers take the branch above because this format would write 1000000000000000
    // as "1e+15".
    return QString::number(v, 'g', 15);
}

QString read_xls(const QByteArray& bytes, TableRows& rows, std::vector<int>& lines) {
    const QString unreadable = QStringLiteral("不是可读的Excel文件(*.xls):");
    // The library trusts the file's inner structure, so it never reads the file: it gets the
    // workbook stream the check read, each sheet's size narrowed to the cells that hold a value,
    // alone in a plain compound file, in a file of memory that goes with this process however it
    // ends.
    QByteArray checked;
    {
        QByteArray stream;
        // Has to come before the library sees anything: the stream it fills is the only source of
        // the copy made below. The inner block lets that stream go as soon as the file is built
        // from it.
        if (const QString why = check_xls_structure(bytes, kTableMaxCells, &stream); !why.isEmpty()) return unreadable + why;
        checked = workbook_file(stream);
    }
    const int fd = memfd_create("workbook", MFD_CLOEXEC);
    QFile copy;
    // The flush matters because QFile buffers writes, and the library opens the file separately
    // and would miss what is still in the buffer. `copy` owns the descriptor and closes it when
    // the function ends.
    if (fd < 0 || !copy.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle) ||
        copy.write(checked) != checked.size() || !copy.flush()) {
        qCWarning(lcFiles).noquote() << "no copy of the file for the .xls library:"
                                     << (fd < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : copy.errorString());
        return QStringLiteral("无法读取:无法为文件建立副本");
    }
    // The library wants a path. Opening this one gives a new file position at the start, although
    // writing left the descriptor's own at the end. It names the file only while the descriptor is
    // open, so `copy` must outlive the opening.
    const QByteArray local = "/proc/self/fd/" + QByteArray::number(fd);
    const void* handle = nullptr;
    const int opened = freexl_open(local.constData(), &handle);
    // Closes the workbook on every way out, the throw in `failed` included. It holds a reference
    // to the handle, and a null one is left alone.
    struct Closer {
        const void*& h;
        ~Closer() {
            if (h) freexl_close(h);
        }
    } closer{handle};
    auto failed = [&](int code) {
        rows.clear();
        // Lack of memory says nothing about the file, so it is thrown and not reported as an
        // unreadable workbook; callers must expect it.
        if (code == FREEXL_INSUFFICIENT_MEMORY) throw std::bad_alloc();
        qCWarning(lcFiles).noquote() << "the .xls library refused the file:" << code;
        return unreadable + library_words(code);
    };
    if (opened != FREEXL_OK) return failed(opened);
    // The library can report success and still give no workbook, which the calls below could not
    // work with.
    if (!handle) return failed(FREEXL_NULL_HANDLE);
    if (const int r = freexl_select_active_worksheet(handle, 0); r != FREEXL_OK) return failed(r);
    unsigned int nrows = 0;
    unsigned short ncols = 0;
    if (const int r = freexl_worksheet_dimensions(handle, &nrows, &ncols); r != FREEXL_OK) return failed(r);
    // Widened before multiplying, since the product of the two types would wrap at 32 bits: 70000
    // rows of 65535 columns is 4587450000, past 4294967295. Checked before the reserves, which
    // trust nrows.
    if (static_cast<qint64>(nrows) * ncols > kTableMaxCells) return too_many_cells();
    rows.reserve(nrows);
    lines.reserve(nrows);
    for (unsigned int r = 0; r < nrows; ++r) {
        QStringList row;
        row.reserve(ncols);
        for (unsigned short c = 0; c < ncols; ++c) {
            FreeXL_CellValue cell;
            QString text;
            if (const int got = freexl_get_cell_value(handle, r, c, &cell); got != FREEXL_OK) return failed(got);
            // Dates and times come from the library as text already. A type not listed leaves the
            // text empty.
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
            // Empty texts are added as well, so that later cells keep their column. Those at the
            // row's end are then removed, which makes rows end at their last value as in the .xlsx
            // reader.
            row << text;
        }
        while (!row.isEmpty() && row.last().isEmpty()) row.removeLast();
        if (!blank_row(row)) {
            rows.push_back(row);
            // Rows and lines grow together, one entry each, so the same index fits both. With a
            // blank second row, the lines are 1 and 3.
            lines.push_back(static_cast<int>(r) + 1);
        }
    }
    return {};
}

}  // namespace

bool blank_row(const QStringList& row) {
    // A row with no fields counts as blank; a field holding only spaces does not.
    for (const QString& f : row)
        if (!f.isEmpty()) return false;
    return true;
}

// Shifting by 20 divides by 1048576 and rounds down, so 1572864 bytes give "1".
QString megabytes(qint64 bytes) { return QString::number(bytes >> 20); }

QString file_too_large() { return QStringLiteral("太大(最多%1 MB)").arg(megabytes(kTableFileMaxBytes)); }

// Begins in mid-phrase and ends in a comma: a piece of a sentence, to be joined with other text.
QString too_many_cells() { return QStringLiteral("的单元格太多(超过%1个),").arg(kTableMaxCells); }

WorkbookKind workbook_kind(const QByteArray& head) {
    // Only the signature is looked at, so any zip archive counts as Xlsx here, and one that is no
    // workbook is refused later, when its parts are not found. Input shorter than a signature
    // matches neither.
    if (head.startsWith("PK\x03\x04")) return WorkbookKind::Xlsx;
    if (head.startsWith("\xD0\xCF\x11\xE0")) return WorkbookKind::Xls;
    return WorkbookKind::None;
}

QString decode_workbook(const QByteArray& bytes, TableRows& rows, std::vector<int>& lines) {
    // Both lists are emptied first, so nothing of an earlier file remains, even when the kind is
    // not recognised. An empty answer with no rows is a success too: the sheet held no values.
    rows.clear();
    lines.clear();
    switch (workbook_kind(bytes)) {
    case WorkbookKind::Xlsx: return read_xlsx(bytes, rows, lines);
    case WorkbookKind::Xls: return read_xls(bytes, rows, lines);
    case WorkbookKind::None: break;
    }
    return QStringLiteral("不是Excel文件");
}

}  // namespace orv

// Reading tables that other programs wrote: workbooks made by a spreadsheet program (.xlsx, .xls),
// comma- and tab-separated text in UTF-8 and GBK, files that are no table at all, and files
// crafted to make the reader take more than any table could need.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "runtime/grid/datastore.h"
#include "runtime/files/sheetfile.h"
#include "runtime/files/sheetreader.h"
#include "schema/griddefs.h"
#include "runtime/files/xlsguard.h"
#include "support/xls_builder.h"
#include "support/xlsx_builder.h"

namespace orv {
namespace {

const QString kFixtures = QStringLiteral(ORVANE_SOURCE_DIR "/tests/fixtures/");

using test::inline_cell;
using test::sheet_xml;
const QByteArray& kWorkbookXml = test::kXlsxWorkbookPart;
const QByteArray& kRelsXml = test::kXlsxRelationsPart;

class SheetFile : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // A workbook of the given parts (name, bytes), packed as a spreadsheet program packs them.
    QString write_xlsx(const QString& name, const std::vector<std::pair<QString, QByteArray>>& parts) {
        return write(name, test::xlsx_parts(parts));
    }
    QString write_sheet(const QString& name, const QByteArray& sheet) { return write(name, test::xlsx_file(sheet)); }
    QTemporaryDir dir_;
};

TEST_F(SheetFile, ReadsEveryKnownKindInColumnOrder) {
    const TableRows classes = {{"一班", "初一"}, {"二班", "初一"}, {"三班", "初二"}, {"四班"}};
    struct Case {
        const char* what;
        QString path;
        TableRows rows;
    };
    const Case cases[] = {
        {"xlsx from a spreadsheet program", kFixtures + "classes.xlsx", classes},
        {"xls from a spreadsheet program", kFixtures + "classes.xls", classes},
        {"xls from Python's xlwt", kFixtures + "writers/classes-xlwt.xls",
         {{"班级", "年级"}, {"一班", "初一"}, {"二班", "初一"}, {"三班", "初二"}}},
        {"xls from Perl's Spreadsheet::WriteExcel", kFixtures + "writers/classes-writeexcel.xls",
         {{"七班", "初三"}, {"八班", "初三"}, {"九班", "高一"}, {"十班", "高一"}}},
        {"tab-separated UTF-8", write("t.txt", QStringLiteral("一班\t初一\r\n\r\n二班\t\t甲\n").toUtf8()),
         {{"一班", "初一"}, {"二班", "", "甲"}}},
        {"comma-separated GBK", write("g.csv", QByteArray("\xd2\xbb\xb0\xe0,\xb3\xf5\xd2\xbb\r\n")), {{"一班", "初一"}}},
        {"quoted commas, quotes and line breaks", write("q.csv", QByteArray("\"a,b\",\"say \"\"hi\"\"\"\n\"x\r\ny\",z\n")),
         {{"a,b", "say \"hi\""}, {"x\ny", "z"}}},
        {"commas in a .txt without tabs", write("c.txt", QByteArray("a,b\nc,d\n")), {{"a", "b"}, {"c", "d"}}},
        {"tabs win over commas", write("m.txt", QByteArray("a,b\tc\n")), {{"a,b", "c"}}},
        {"lines ended by a lone CR", write("mac.txt", QByteArray("a\tb\rc\td\r")), {{"a", "b"}, {"c", "d"}}},
        {"CR, LF and CR LF in one csv", write("ends.csv", QByteArray("a,b\rc,d\ne,f\r\n")),
         {{"a", "b"}, {"c", "d"}, {"e", "f"}}},
        {"GBK that is not all Chinese", write("gbk.txt", QByteArray("1\t\xd2\xbb\xb0\xe0\nabc\t\xb3\xf5\xd2\xbb\n")),
         {{"1", "一班"}, {"abc", "初一"}}},
        {"UTF-8 with its mark", write("bom.txt", "\xEF\xBB\xBF" + QStringLiteral("一班\t初一").toUtf8()),
         {{"一班", "初一"}}},
        {"references in lower case",
         write_sheet("lower.xlsx", sheet_xml("<row r=\"1\">" + inline_cell("a1", "一班") + inline_cell("c1", "甲") +
                                             "</row><row r=\"3\">" + inline_cell("ab3", "z") + "</row>")),
         {{"一班", "", "甲"}, [] {
              QStringList row(28);
              row.last() = "z";
              return row;
          }()}},
        {"a cell in the last column",
         write_sheet("wide.xlsx", sheet_xml("<row r=\"1\">" + inline_cell("A1", "a") + inline_cell("XFD1", "z") + "</row>")),
         {[] {
             QStringList row(kSheetMaxColumns);
             row.first() = "a";
             row.last() = "z";
             return row;
         }()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableRows rows;
        QString error;
        ASSERT_TRUE(read_table_file(c.path, rows, &error)) << error.toStdString();
        EXPECT_EQ(rows, c.rows);
    }
}

// However a sound .xls lays out its workbook stream, the rows are those of the stream the check
// read: the library is given that stream alone, in a file of its own.
TEST_F(SheetFile, ReadsEveryLayoutOfASoundXls) {
    for (const test::LaidOutXls& c : test::laid_out_class_lists()) {
        SCOPED_TRACE(c.what);
        TableRows rows;
        QString error;
        ASSERT_TRUE(read_table_file(write("laid-out.xls", c.bytes), rows, &error)) << error.toStdString();
        EXPECT_EQ(rows, test::kLaidOutClasses);
    }
    // What the library is given holds the stream as it was, padded with zeros to 4,096 bytes, and
    // is itself sound: the check reads it back to the same stream. A stream that needs more
    // sectors of the allocation table than the header lists them in (109 of 128 sectors each)
    // goes through its extra list.
    const std::vector<test::XlsCell> cells = {{0, 0, QStringLiteral("一班")}, {0, 1, QStringLiteral("初一")}};
    const QByteArray list = test::xls_workbook_stream(cells);
    QByteArray filler;  // records of no kind the library knows, in the sheet
    while (filler.size() < (8 << 20)) filler += test::xls_record(0x1234, QByteArray(8000, 'f'));
    const QByteArray large = test::xls_workbook_stream(cells, std::nullopt, filler);
    const struct {
        const char* what;
        QByteArray stream;
        QByteArray read;  // as the check reads it back
    } streams[] = {
        {"short", list, list + QByteArray(4096 - list.size(), '\0')},
        {"of 4,096 bytes", list + QByteArray(4096 - list.size(), '\0'), list + QByteArray(4096 - list.size(), '\0')},
        {"past 7 MB, its table listed in part outside the header", large, large},
    };
    for (const auto& c : streams) {
        SCOPED_TRACE(c.what);
        const QByteArray file = workbook_file(c.stream);
        QByteArray read;
        EXPECT_EQ(check_xls_structure(file, kTableMaxCells, &read), QString());
        EXPECT_TRUE(read == c.read);
        TableRows rows;
        QString error;
        ASSERT_TRUE(read_table_file(write("plain.xls", file), rows, &error)) << error.toStdString();
        EXPECT_EQ(rows, (TableRows{{"一班", "初一"}}));
    }
    EXPECT_GT(qFromLittleEndian<quint32>(workbook_file(large).constData() + 72), 0u);  // sectors of the extra list
    // The reader may write the file of the largest stream a file within its limit can hold (one of
    // 4,096-byte sectors, whose own allocation table is a smaller part of it).
    EXPECT_LE(workbook_file(QByteArray(kTableFileMaxBytes - 4 * 4096, 'w')).size(), kXlsLibraryFileMaxBytes);
}

// Each row knows its line in the file, for messages about it: blank lines and line breaks inside
// quotes count, a workbook row is its row number.
TEST_F(SheetFile, RowsKnowTheLineTheyBeginOn) {
    struct Case {
        const char* what;
        QString path;
        std::vector<int> lines;
    };
    const Case cases[] = {
        {"text", write("l.txt", "a\tb\r\n\r\nc\rd\n\n"), {1, 3, 4}},
        {"csv", write("l.csv", "\"x\ny\",z\r\n\nw,\"1\r\n2\"\nv\n"), {1, 4, 6}},
        {"xlsx", write_sheet("l.xlsx", sheet_xml("<row r=\"2\">" + inline_cell("A2", "a") + "</row><row r=\"5\">" +
                                                 inline_cell("B5", "b") + "</row><row>" + inline_cell("C6", "c") + "</row>")),
         {2, 5, 6}},
        {"xls", kFixtures + "classes.xls", {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableRows rows;
        std::vector<int> lines;
        QString error;
        ASSERT_TRUE(read_table_file(c.path, rows, &error, &lines)) << error.toStdString();
        EXPECT_EQ(lines, c.lines);
    }
}

// Every refusal leaves no rows, names the file (or the missing choice) and says why.
TEST_F(SheetFile, RefusesWhatIsNoTableOrPassesALimit) {
    const QByteArray one = QStringLiteral("一班").toUtf8(), gbk_one("\xd2\xbb\xb0\xe0");
    QString sparse = dir_.filePath("huge.txt");
    {
        QFile f(sparse);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kTableFileMaxBytes + 1));  // a sparse file: nothing is written
    }
    struct Case {
        const char* what;
        QString path;
        const char* reason;  // a part of the message
    };
    const Case cases[] = {
        {"no file chosen", QString(), "没有选择文件"},
        {"missing file", dir_.filePath("missing.xlsx"), "无法打开"},
        {"broken zip", write("broken.xlsx", QByteArray("PK\x03\x04 not really a zip archive")), "不是可读的Excel文件"},
        {"broken compound file", write("broken.xls", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 not a workbook")),
         "不是可读的Excel文件"},
        {"picture", write("picture.doc", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)), "不是文本文件"},
        {"file past the size limit", sparse, "太大"},
        {"column past XFD", write_sheet("col.xlsx", sheet_xml("<row r=\"1\">" + inline_cell("XFE1", "x") + "</row>")),
         "XFE1"},
        {"column that overflows any integer",
         write_sheet("zz.xlsx", sheet_xml("<row r=\"1\">" + inline_cell("ZZZZZZZZZZZZZZ1", "x") + "</row>")),
         "ZZZZZZZZZZZZZZ1"},
        {"row past the last", write_sheet("row.xlsx", sheet_xml("<row r=\"1048577\">" + inline_cell("A1048577", "x") + "</row>")),
         "1048577"},
        {"row number that overflows", write_sheet("rown.xlsx", sheet_xml("<row r=\"99999999999999999999\"></row>")),
         "99999999999999999999"},
        {"rows of gaps past the cell limit",
         write_sheet("gaps.xlsx", [] {
             QByteArray rows;
             for (int r = 1; r <= kTableMaxCells / kSheetMaxColumns + 1; ++r)
                 rows += "<row r=\"" + QByteArray::number(r) + "\">" + inline_cell("XFD" + QByteArray::number(r), "x") +
                         "</row>";
             return sheet_xml(rows);
         }()),
         "单元格太多"},
        {"no worksheet", write_xlsx("nosheet.xlsx", {{"xl/workbook.xml", kWorkbookXml}}), "没有工作表"},
        {"UTF-8 and GBK lines mixed", write("mixed.txt", gbk_one + "\t1\n" + one + "\t2\n"), "第2行是UTF-8编码,而第1行是GBK"},
        {"UTF-8 line before a GBK one", write("mixed2.txt", "a\n" + one + "\n" + gbk_one + "\n"), "第2行是UTF-8"},
        {"neither UTF-8 nor GBK", write("bad.txt", "a\nb\r\n" + gbk_one + "\xFF\n"), "第3行既不是UTF-8编码也不是GBK编码"},
        {"GBK after a UTF-8 mark", write("bomgbk.txt", "\xEF\xBB\xBF" + one + "\r" + gbk_one), "第2行不是有效的UTF-8编码"},
        {"UTF-16 with half a surrogate pair", write("lone.txt", QByteArray("\xFF\xFE" "a\0\n\0b\0\x00\xD8\t\0", 12)),
         "第2行有无效的字符(U+D800是不成对的代理项,不是一个字符)"},
        {"quote left open", write("open.csv", "a,b\n\"c,d\ne,f\n"), "第2行的引号没有结束"},
        {"quote left open after quoted line breaks", write("open2.csv", "\"a\nb\",c\n\"d\n"), "第3行的引号没有结束"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableRows rows;
        QString error;
        EXPECT_FALSE(read_table_file(c.path, rows, &error));
        EXPECT_TRUE(rows.empty());
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
        if (!c.path.isEmpty()) {
            EXPECT_TRUE(error.contains(QFileInfo(c.path).fileName())) << error.toStdString();
        }
        DataStore ds(griddef(QStringLiteral("dw_class")));
        ds.insertrow(0);
        EXPECT_EQ(ds.importfile(c.path), -1);
        EXPECT_EQ(ds.rowcount(), 1);
    }
}

// A workbook part that unpacks past its limit is refused from what the archive says of it, before
// it is unpacked; the archive is a few kilobytes.
TEST_F(SheetFile, RefusesAZipBombBeforeUnpackingIt) {
    const QString bomb = write_sheet("bomb.xlsx", sheet_xml(QByteArray(kWorkbookPartMaxBytes, ' ')));
    EXPECT_LT(QFileInfo(bomb).size(), 100 * 1024);
    TableRows rows;
    QString error;
    EXPECT_FALSE(read_table_file(bomb, rows, &error));
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(error.contains("bomb.xlsx") && error.contains("xl/worksheets/sheet1.xml") && error.contains("太大"))
        << error.toStdString();

    // Parts each within their limit, but not all of them together.
    const QByteArray filler = QByteArray(kWorkbookPartMaxBytes - 1024, ' ');
    const QString parts = write_xlsx("parts.xlsx", {{"xl/workbook.xml", kWorkbookXml.left(38) + filler + kWorkbookXml.mid(38)},
                                                    {"xl/_rels/workbook.xml.rels", kRelsXml},
                                                    {"xl/sharedStrings.xml", "<sst>" + filler + "</sst>"},
                                                    {"xl/worksheets/sheet1.xml", sheet_xml(filler)}});
    EXPECT_FALSE(read_table_file(parts, rows, &error));
    EXPECT_TRUE(error.contains("parts.xlsx") && error.contains("太大")) << error.toStdString();
}

// The address space of this process now, in bytes.
rlim_t address_space() {
    std::ifstream statm("/proc/self/statm");
    unsigned long pages = 0;
    statm >> pages;
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// Reads a crafted file into a grid holding one row, in a child process whose memory is capped at
// 256 MB more than it already has; 0 when the file was refused, naming it, and the grid kept its
// row. (Under the address sanitizer, whose shadow memory needs more address space than any cap
// leaves, the cap is left out and the refusal alone is checked.)
int read_crafted_with_capped_memory(const QString& path) {
#if !defined(__SANITIZE_ADDRESS__)
    const rlimit cap{address_space() + (rlim_t{256} << 20), RLIM_INFINITY};
    if (setrlimit(RLIMIT_AS, &cap) != 0) return 3;
#endif
    DataStore ds(griddef(QStringLiteral("dw_class")));
    ds.insertrow(0);
    ds.setitem(1, "class_name", QStringLiteral("一班"));
    TableRows rows;
    QString error;
    const bool refused = !read_table_file(path, rows, &error) && rows.empty() && error.contains(QFileInfo(path).fileName());
    const bool unchanged =
        ds.importfile(path) == -1 && ds.rowcount() == 1 && ds.getitemstring(1, "class_name") == QStringLiteral("一班");
    return refused && unchanged ? 0 : 1;
}

// The reader that made every column up to the one a cell names, or unpacked a part whole, died
// under the cap for want of memory.
TEST_F(SheetFile, CraftedWorkbooksAreRefusedUnderAMemoryLimit) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const QString files[] = {
        write_sheet("huge-reference.xlsx", sheet_xml("<row r=\"1\">" + inline_cell("ZZZZZZ1", "x") + "</row>")),
        write_sheet("zip-bomb.xlsx", sheet_xml(QByteArray(kWorkbookPartMaxBytes * 2, ' '))),
    };
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EXIT(std::_Exit(read_crafted_with_capped_memory(path)), ::testing::ExitedWithCode(0), "");
    }
}

// What the .xls check does with a file, and what it leaves the library to do.
XlsWork xls_work(const QString& path, QString* why = nullptr) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    XlsWork work;
    const QString result = check_xls_structure(f.readAll(), kTableMaxCells, nullptr, &work);
    if (why) *why = result;
    return work;
}

// A spreadsheet program often leaves empty cells that carry only a format far to the right of a
// table, or declares a sheet reaching to its last formatted cell: they hold nothing, so they
// neither count toward the cell limit nor widen a row, and the sheet is read at its true size (the
// library is given the block of the values, not the sheet the file declares).
TEST_F(SheetFile, FormattedEmptyCellsCountForNothing) {
    TableRows classes;
    QByteArray xml;
    std::vector<test::XlsCell> cells;
    for (int r = 1; r <= 200; ++r) {
        const QString name = QStringLiteral("%1班").arg(r);
        classes.push_back({name, "初一"});
        const QByteArray n = QByteArray::number(r);
        xml += "<row r=\"" + n + "\">" + inline_cell("A" + n, name.toUtf8()) + inline_cell("B" + n, "初一") +
               "<c r=\"XFD" + n + "\" s=\"1\"/><c r=\"XFC" + n + "\" s=\"1\"><v></v></c></row>";
        cells.push_back({r - 1, 0, name});
        cells.push_back({r - 1, 1, QStringLiteral("初一")});
        cells.push_back({r - 1, 255, QVariant()});
    }
    std::vector<test::XlsCell> whole = cells;
    whole.push_back({65535, 255, QVariant()});
    const std::vector<test::XlsCell> two = {{0, 0, QStringLiteral("一班")}, {1, 0, QStringLiteral("二班")},
                                            {1, 1, 2.0}, {3000, 200, QVariant()}};
    struct Case {
        const char* what;
        QString path;
        TableRows rows;
        qint64 library_cells;  // of an .xls: the cells of the sheet the library is given
    };
    const Case cases[] = {
        {"xlsx, empty formatted cells in columns XFC and XFD", write_sheet("xfd.xlsx", sheet_xml(xml)), classes, 0},
        {"xls, an empty formatted cell in column IV", write("iv.xls", test::xls_file(cells)), classes, 200 * 2},
        {"xls declaring the whole sheet for its last formatted cell", write("whole.xls", test::xls_file(whole)), classes,
         200 * 2},
        {"xls small enough for the short-stream area", write("short.xls", test::xls_file(two)),
         {{"一班"}, {"二班", "2"}}, 2 * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.library_cells > 0) {
            QString why;
            EXPECT_EQ(xls_work(c.path, &why).sheet_cells, c.library_cells);
            EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        }
        TableRows rows;
        QString error;
        EXPECT_TRUE(read_table_file(c.path, rows, &error));
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(rows, c.rows);
        DataStore ds(griddef(QStringLiteral("dw_class")));
        EXPECT_EQ(ds.importfile(c.path), static_cast<int>(c.rows.size()));
        EXPECT_EQ(ds.getitemstring(ds.rowcount(), "class_name"), c.rows.back().first());
    }
}

// The globals of a workbook listing `n` sheets, then n empty sheets; the list names the last of
// them every time.
QByteArray many_sheets(int n) {
    const QByteArray end = test::xls_record(0x000A, {});
    const QByteArray sheet = test::xls_bof(0x10) + end;
    QByteArray list;
    const qsizetype globals = test::xls_bof(5).size() + n * (4 + 10) + end.size();
    for (int i = 0; i < n; ++i) {
        const quint32 at = static_cast<quint32>(globals + (n - 1) * sheet.size());
        QByteArray d;
        for (int k = 0; k < 4; ++k) d.append(static_cast<char>(at >> (8 * k)));
        d.append("\0\0\x01\0s", 5);
        list += test::xls_record(0x0085, d);
    }
    QByteArray stream = test::xls_bof(5) + list + end;
    for (int i = 0; i < n; ++i) stream += sheet;
    return stream;
}

// A workbook of a name and dates, each date `serial` days after the start of the calendar.
QByteArray dated(const test::XlsFormat& format, double serial, int dates = 1) {
    std::vector<test::XlsCell> cells = {{0, 0, QStringLiteral("一班")}};
    for (int k = 1; k <= dates; ++k) cells.push_back({0, k, serial});
    test::CompoundFileBuilder cf;
    cf.add_stream(QStringLiteral("Workbook"), test::xls_workbook_stream(cells, std::nullopt, {}, format));
    return cf.bytes();
}

// Files crafted so that a reader which examines a part once for every time the file names it, or
// the library that reads the cells, would take minutes or hours, allocate gigabytes or crash; and
// files the library would once have read otherwise than the check. Each is refused with its reason
// in words (never a library's number), or, where it has one reading only, read; the check having
// looked at no sector twice and at no record that is not in the file.
TEST_F(SheetFile, CraftedXlsIsRefusedLookingAtEachSectorOnce) {
    test::CompoundFileBuilder aliases;
    aliases.add_stream(QStringLiteral("Workbook"), test::xls_workbook_stream({{0, 0, QStringLiteral("一班")}}));
    const int big = aliases.add_stream(QStringLiteral("Big"), QByteArray(2 << 20, 'x'));
    for (int i = 0; i < 20000; ++i) aliases.add_alias(QStringLiteral("B%1").arg(i), big);
    test::CompoundFileBuilder short_aliases;
    const int book = short_aliases.add_stream(QStringLiteral("Workbook"),
                                              test::xls_workbook_stream({{0, 0, QStringLiteral("一班")}}));
    for (int i = 0; i < 10000; ++i) short_aliases.add_alias(QStringLiteral("Workbook"), book);
    test::CompoundFileBuilder sheets;
    sheets.add_stream(QStringLiteral("Workbook"), many_sheets(170000));
    // Names whose length the library reads past the name, or cannot read at all.
    const auto named = [](uint16_t length) {
        test::CompoundFileEdit e(test::xls_file({{0, 0, QStringLiteral("一班")}}));
        return e.name(1, QStringLiteral("Workbook"), length).bytes();
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* reason;  // a part of the message; nullptr: read, its one row "一班"
    };
    std::vector<Case> cases = {
        {"20,000 entries naming one stream of 2 MB", aliases.bytes(), "共用扇区"},
        {"10,000 entries naming the short workbook stream", short_aliases.bytes(), "共用扇区"},
        {"170,000 sheets listed among 170,000 beginnings", sheets.bytes(), "工作表太多"},
        {"dates five million years ahead", dated({14, {}}, 2.1e9, 3), "日期太大或太多"},
        {"dates in a format of the workbook's own",
         dated({164, QStringLiteral("yyyy\"年\"m\"月\"d\"日\"")}, 2.1e9, 3), "日期太大或太多"},
        {"a name said to be longer than a name", named(66), "目录中的名称长度不对"},
        {"a name of an odd number of bytes", named(17), "目录中的名称长度不对"},
    };
    for (const test::CraftedXls& c : test::crafted_xls_files()) cases.push_back({c.what, c.bytes, c.reason});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = write("crafted.xls", c.bytes);
        QString why;
        const XlsWork work = xls_work(path, &why);
        EXPECT_LE(work.sectors, c.bytes.size() / 64);  // a short sector is 64 bytes
        EXPECT_LE(work.records, c.bytes.size() / 4);   // a record takes 4 bytes at least
        TableRows rows;
        QString error;
        if (!c.reason) {
            EXPECT_EQ(why, QString());
            EXPECT_TRUE(read_table_file(path, rows, &error)) << error.toStdString();
            EXPECT_EQ(rows, (TableRows{{"一班"}}));
            continue;
        }
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.reason))) << why.toStdString();
        EXPECT_FALSE(read_table_file(path, rows, &error));
        EXPECT_TRUE(rows.empty());
        EXPECT_TRUE(error.startsWith(QStringLiteral("文件“crafted.xls”不是可读的Excel文件(*.xls):")) &&
                    error.contains(QString::fromUtf8(c.reason)))
            << error.toStdString();
    }
    // The largest block a sheet may span is given to the library; one more row is refused.
    TableRows rows;
    QString error;
    const QString widest = write("widest.xls", test::xls_file({{0, 0, QStringLiteral("一班")}, {8191, 255, QStringLiteral("末")}}));
    EXPECT_EQ(xls_work(widest).sheet_cells, kTableMaxCells);
    ASSERT_TRUE(read_table_file(widest, rows, &error)) << error.toStdString();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].size(), 256);
    const QString wider = write("wider.xls", test::xls_file({{0, 0, QStringLiteral("一班")}, {8192, 255, QStringLiteral("末")}}));
    EXPECT_FALSE(read_table_file(wider, rows, &error));
    EXPECT_TRUE(rows.empty() && error.contains("单元格太多")) << error.toStdString();
    // Dates a table really holds, and large numbers that are no dates, are read as before.
    ASSERT_TRUE(read_table_file(write("dates.xls", dated({14, {}}, 45000)), rows, &error)) << error.toStdString();
    EXPECT_EQ(rows, (TableRows{{"一班", "2023-03-15"}}));
    ASSERT_TRUE(read_table_file(write("number.xls", dated({1, {}}, 2e9)), rows, &error)) << error.toStdString();
    EXPECT_EQ(rows, (TableRows{{"一班", "2000000000"}}));
}

// What the library refuses after the check passed a file is said in words, as the check's own
// refusals are: a workbook without a sheet, and one with a record where a sheet should begin (for
// which the library gives no workbook and no reason).
TEST_F(SheetFile, TheLibrarysRefusalsAreSaidInWords) {
    const struct {
        const char* what;
        QByteArray stream;
        const char* reason;
    } cases[] = {
        {"no sheet", test::xls_bof(5) + test::xls_record(0x000A, {}), "没有工作表"},
        {"a record where a sheet should begin",
         test::xls_bof(5) + test::xls_record(0x000A, {}) + test::xls_record(0x0042, QByteArray("\xB0\x04", 2)),
         "工作簿的记录不对"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::CompoundFileBuilder cf;
        cf.add_stream(QStringLiteral("Workbook"), c.stream);
        const QString path = write("refused.xls", cf.bytes());
        EXPECT_EQ(check_xls_structure(cf.bytes(), kTableMaxCells), QString());
        TableRows rows;
        QString error;
        EXPECT_FALSE(read_table_file(path, rows, &error));
        EXPECT_EQ(error, QStringLiteral("文件“refused.xls”不是可读的Excel文件(*.xls):") + QString::fromUtf8(c.reason));
    }
}

// A sheet as long as an .xls sheet can be, in either kind, is read whole by the reader.
TEST_F(SheetFile, ReadsASheetOf65536Rows) {
    std::vector<test::XlsCell> cells;
    QByteArray xml;
    for (int r = 1; r <= 65536; ++r) {
        const QByteArray n = QByteArray::number(r);
        cells.push_back({r - 1, 0, QStringLiteral("%1班").arg(r)});
        cells.push_back({r - 1, 1, QStringLiteral("初一")});
        xml += "<row r=\"" + n + "\">" + inline_cell("A" + n, n + "班") + inline_cell("B" + n, "初一") + "</row>";
    }
    for (const QString& path : {write("rows.xls", test::xls_file(cells)), write_sheet("rows.xlsx", sheet_xml(xml))}) {
        SCOPED_TRACE(path.toStdString());
        TableRows rows;
        std::vector<int> lines;
        QString error;
        ASSERT_TRUE(read_table_file(path, rows, &error, &lines)) << error.toStdString();
        ASSERT_EQ(rows.size(), 65536u);
        EXPECT_EQ(rows.back(), QStringList({"65536班", "初一"}));
        EXPECT_EQ(lines.back(), 65536);
    }
}

// What a reader process answers for a file's bytes under `limits`; `program`, when given, runs in
// the reader's place.
struct Answer {
    FileRead outcome = FileRead::Refused;
    QString why;
    size_t rows = 0;
};
Answer read_by_reader(const QByteArray& bytes, const ReaderLimits& limits, const QStringList& program = {}) {
    SheetReader reader(limits);
    if (!program.isEmpty()) reader.set_program(program.first(), program.mid(1));
    reader.read(bytes);
    reader.wait_blocking();
    EXPECT_TRUE(reader.finished());
    return {reader.outcome(), reader.why(), reader.rows().size()};
}

// A reader that crashes, writes something that is no answer, loops or takes more than its limits
// allow gives a refusal that says why in words, and no rows.
TEST_F(SheetFile, AReaderThatFailsOrPassesALimitIsToldInWords) {
    const QByteArray workbook = test::xls_file({{0, 0, QStringLiteral("一班")}});
    // 65,536 rows of long names, which take the reader far past 80 MB.
    QByteArray xml;
    for (int r = 1; r <= 65536; ++r) {
        const QByteArray n = QByteArray::number(r);
        xml += "<row r=\"" + n + "\">" + inline_cell("A" + n, n + QStringLiteral("班").repeated(40).toUtf8()) + "</row>";
    }
    QFile long_names(write_sheet("long.xlsx", sheet_xml(xml)));
    ASSERT_TRUE(long_names.open(QIODevice::ReadOnly));
    const QByteArray many_bytes = long_names.readAll();
    ReaderLimits one_second;
    one_second.cpu_seconds = 1;
    ReaderLimits small_memory;
    small_memory.memory_bytes = 80LL << 20;
    ReaderLimits small_output;
    small_output.output_bytes = 1LL << 20;
    struct Case {
        const char* what;
        QByteArray bytes;
        ReaderLimits limits;
        QStringList program;  // none: the reader
        const char* why;
    };
    std::vector<Case> cases = {
        {"crashes", workbook, {}, {"sh", "-c", "cat >/dev/null; kill -SEGV $$"}, "无法读取:文件已损坏(读取它的程序意外中止)"},
        {"ends with an error", workbook, {}, {"sh", "-c", "cat >/dev/null; exit 5"}, "无法读取:文件已损坏(读取它的程序出错退出)"},
        {"writes what is no answer", workbook, {}, {"sh", "-c", "cat >/dev/null; printf ORVSHEET1R"},
         "无法读取:文件已损坏(读取它的程序给出了无法识别的结果)"},
        {"loops past its processor time", workbook, one_second, {"sh", "-c", "while :; do :; done"},
         "无法读取:读取时间太长(超过1秒)"},
        {"is not where it should be", workbook, {}, {"/nonexistent/orvane-sheet-reader"},
         "无法读取:找不到读取Excel文件的程序“/nonexistent/orvane-sheet-reader”"},
        {"writes more than its limit", many_bytes, small_output, {}, "无法读取:文件太大(读出的内容超过1 MB)"},
    };
    // (The sanitizer build bounds the reader's resident memory instead of its address space,
    // looked at ten times a second: this reader takes seconds there, and is stopped too.)
    cases.push_back({"needs more memory than its limit", many_bytes, small_memory, {}, "无法读取:文件太大(读取它需要超过80 MB内存)"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Answer answer = read_by_reader(c.bytes, c.limits, c.program);
        EXPECT_EQ(answer.outcome, FileRead::Refused);
        EXPECT_EQ(answer.why, QString::fromUtf8(c.why));
        EXPECT_EQ(answer.rows, 0u);
    }
    // The same sheet within the limits.
    const Answer whole = read_by_reader(many_bytes, {});
    EXPECT_EQ(whole.outcome, FileRead::Read) << whole.why.toStdString();
    EXPECT_EQ(whole.rows, 65536u);
}

// A reader that is cancelled is gone at once, and nothing of it is used.
TEST_F(SheetFile, ACancelledReaderIsStopped) {
    const QString pid_file = dir_.filePath("pid");
    SheetReader reader;
    reader.set_program("sh", {"-c", "echo $$ >" + pid_file + "; exec sleep 60"});
    reader.read(test::xls_file({{0, 0, QStringLiteral("一班")}}));
    QFile pid(pid_file);
    while (!pid.exists()) QThread::msleep(10);
    QThread::msleep(10);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    const pid_t running = static_cast<pid_t>(pid.readAll().trimmed().toLong());
    ASSERT_GT(running, 0);
    reader.cancel();
    EXPECT_TRUE(reader.finished());
    EXPECT_EQ(reader.outcome(), FileRead::Cancelled);
    EXPECT_TRUE(reader.rows().empty());
    EXPECT_NE(::kill(running, 0), 0);  // no such process: it was ended and reaped
}

TEST_F(SheetFile, WorkbookRowsFillTheGridColumnByColumn) {
    DataStore ds(griddef(QStringLiteral("dw_class")));
    EXPECT_EQ(ds.importfile(kFixtures + "classes.xlsx"), 4);
    EXPECT_EQ(ds.getitemstring(3, "class_name"), "三班");
    EXPECT_EQ(ds.getitemstring(3, "grade_name"), "初二");
    EXPECT_TRUE(ds.isnull(4, "grade_name"));
}

}  // namespace
}  // namespace orv

// Reading tables that other programs wrote: workbooks made by a spreadsheet program (.xlsx, .xls),
// comma- and tab-separated text in UTF-8 and GBK, files that are no table at all, and files
// crafted to make the reader take more than any table could need.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "runtime/grid/datastore.h"
#include "runtime/files/sheetfile.h"
#include "schema/griddefs.h"
#include "support/xls_builder.h"

namespace orv {
namespace {

const QString kFixtures = QStringLiteral(ORVANE_SOURCE_DIR "/tests/fixtures/");

const QByteArray kWorkbookXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
const QByteArray kRelsXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/></Relationships>";

// A sheet's XML around the given rows.
QByteArray sheet_xml(const QByteArray& rows) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
           rows + "</sheetData></worksheet>";
}

QByteArray inline_cell(const QByteArray& ref, const QByteArray& text) {
    return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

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
        const QString path = dir_.filePath(name);
        QuaZip zip(path);
        EXPECT_TRUE(zip.open(QuaZip::mdCreate));
        for (const auto& [part, bytes] : parts) {
            QuaZipFile f(&zip);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly, QuaZipNewInfo(part)));
            f.write(bytes);
            f.close();
        }
        zip.close();
        return path;
    }
    QString write_sheet(const QString& name, const QByteArray& sheet) {
        return write_xlsx(name, {{"xl/workbook.xml", kWorkbookXml},
                                 {"xl/_rels/workbook.xml.rels", kRelsXml},
                                 {"xl/worksheets/sheet1.xml", sheet}});
    }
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

#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 kWithinMs = 5000;  // the sanitizers' checks slow every step
#else
constexpr qint64 kWithinMs = 1000;
#endif

// Reads the file and says how long it took, in milliseconds.
qint64 timed_read(const QString& path, TableRows& rows, QString& error) {
    QElapsedTimer clock;
    clock.start();
    read_table_file(path, rows, &error);
    return clock.elapsed();
}

// A spreadsheet program often leaves empty cells that carry only a format far to the right of a
// table, or declares a sheet reaching to its last formatted cell: they hold nothing, so they
// neither count toward the cell limit nor widen a row, and the sheet is read at its true size.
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
    };
    const Case cases[] = {
        {"xlsx, empty formatted cells in columns XFC and XFD", write_sheet("xfd.xlsx", sheet_xml(xml)), classes},
        {"xls, an empty formatted cell in column IV", write("iv.xls", test::xls_file(cells)), classes},
        {"xls declaring the whole sheet for its last formatted cell", write("whole.xls", test::xls_file(whole)), classes},
        {"xls small enough for the short-stream area", write("short.xls", test::xls_file(two)),
         {{"一班"}, {"二班", "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableRows rows;
        QString error;
        EXPECT_LT(timed_read(c.path, rows, error), kWithinMs);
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

// Files crafted so that a reader which examines a part once for every time the file names it, or
// the library that reads the cells, would take minutes or hours: each is refused within a second.
TEST_F(SheetFile, CraftedXlsIsRefusedWithinASecond) {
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
    // A row of a name and dates, each date `serial` days after the start of the calendar.
    auto dated = [](const test::XlsFormat& format, double serial, int dates = 1) {
        std::vector<test::XlsCell> cells = {{0, 0, QStringLiteral("一班")}};
        for (int k = 1; k <= dates; ++k) cells.push_back({0, k, serial});
        test::CompoundFileBuilder cf;
        cf.add_stream(QStringLiteral("Workbook"), test::xls_workbook_stream(cells, std::nullopt, {}, format));
        return cf.bytes();
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* reason;  // a part of the message
    };
    const Case cases[] = {
        {"20,000 entries naming one stream of 2 MB", aliases.bytes(), "共用扇区"},
        {"10,000 entries naming the short workbook stream", short_aliases.bytes(), "共用扇区"},
        {"170,000 sheets listed among 170,000 beginnings", sheets.bytes(), "工作表太多"},
        {"dates five million years ahead", dated({14, {}}, 2.1e9, 3), "日期"},
        {"dates in a format of the workbook's own",
         dated({164, QStringLiteral("yyyy\"年\"m\"月\"d\"日\"")}, 2.1e9, 3), "日期"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = write("crafted.xls", c.bytes);
        TableRows rows;
        QString error;
        EXPECT_LT(timed_read(path, rows, error), kWithinMs);
        EXPECT_TRUE(rows.empty());
        EXPECT_TRUE(error.contains("crafted.xls") && error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
    }
    // The largest block a sheet may span is read in time; one more row is refused.
    TableRows rows;
    QString error;
    const QString widest = write("widest.xls", test::xls_file({{0, 0, QStringLiteral("一班")}, {8191, 255, QStringLiteral("末")}}));
    EXPECT_LT(timed_read(widest, rows, error), kWithinMs);
    ASSERT_EQ(rows.size(), 2u) << error.toStdString();
    EXPECT_EQ(rows[1].size(), 256);
    const QString wider = write("wider.xls", test::xls_file({{0, 0, QStringLiteral("一班")}, {8192, 255, QStringLiteral("末")}}));
    EXPECT_LT(timed_read(wider, rows, error), kWithinMs);
    EXPECT_TRUE(rows.empty() && error.contains("单元格太多")) << error.toStdString();
    // Dates a table really holds, and large numbers that are no dates, are read as before.
    ASSERT_TRUE(read_table_file(write("dates.xls", dated({14, {}}, 45000)), rows, &error)) << error.toStdString();
    EXPECT_EQ(rows, (TableRows{{"一班", "2023-03-15"}}));
    ASSERT_TRUE(read_table_file(write("number.xls", dated({1, {}}, 2e9)), rows, &error)) << error.toStdString();
    EXPECT_EQ(rows, (TableRows{{"一班", "2000000000"}}));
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

// Spreadsheet and text exports: the column letters and numerals, the three sheet layouts read back
// from the written .xlsx cell by cell and merge by merge, the text export byte by byte, and the
// failures that must leave no file and no word of success.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "grids.h"
#include "output/export.h"
#include "output/text_helpers.h"
#include "runtime/text/textcodec.h"
#include "runtime/files/workbook.h"
#include "support/file_answers.h"
#include "support/script.h"
#include "support/xlsx_reader.h"

namespace orv {
namespace {

using test::XlsxCell;
using test::XlsxSheet;

TEST(TextHelpers, ColumnLettersOfAnyColumn) {
    const std::vector<std::pair<int, const char*>> cases = {
        {0, "A"},    {7, "H"},    {25, "Z"},   {26, "AA"},  {51, "AZ"},  {52, "BA"},   {98, "CU"},  {255, "IV"},
        {285, "JZ"}, {286, "KA"}, {311, "KZ"}, {312, "LA"}, {389, "NZ"}, {390, "OA"},  {415, "OZ"}, {416, "PA"},
        {701, "ZZ"}, {702, "AAA"}, {1399, "BAV"}, {16383, "XFD"}, {-1, ""}};
    for (const auto& [index, letters] : cases) EXPECT_EQ(get_char(index), QString::fromLatin1(letters)) << index;
}

TEST(TextHelpers, ChineseNumeralsOneToTen) {
    const QStringList numerals = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(convert_chinese(n), numerals[n - 1]) << n;
    // The GBK bytes of the numerals, as a text export writes them.
    const QList<QByteArray> gbk = {"d2bb", "b6fe", "c8fd", "cbc4", "cee5", "c1f9", "c6df", "b0cb", "bec5", "caae"};
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(encode_gbk(convert_chinese(n)).toHex(), gbk[n - 1]) << n;
    for (int n : {0, -1, 11}) EXPECT_EQ(convert_chinese(n), QString()) << n;
}

TEST(Workbook, MergesOfOneCellOrAReversedOrOverlappingBlockAreSkipped) {
    Worksheet s(QStringLiteral("sheet1"));
    EXPECT_TRUE(s.merge(QStringLiteral("A1:C1")));
    EXPECT_FALSE(s.merge(QStringLiteral("B1:D1")));  // overlaps A1:C1
    EXPECT_FALSE(s.merge(QStringLiteral("A2:A2")));
    EXPECT_FALSE(s.merge(QStringLiteral("B2:A2")));
    EXPECT_FALSE(s.merge(QStringLiteral("nonsense")));
    EXPECT_TRUE(s.merge(QStringLiteral("a2:a3")));
    EXPECT_EQ(s.merges().size(), 2u);
}

// Writes a layout into a workbook, saves it and reads the sheet back.
class SheetTest : public ::testing::Test {
protected:
    template <class Layout>
    XlsxSheet written(const QString& sheet_name, Layout&& layout) {
        Workbook book;
        EXPECT_TRUE(layout(book));
        const QString path = dir.filePath(QStringLiteral("book.xlsx"));
        QString error;
        EXPECT_TRUE(book.save(path, &error)) << error.toStdString();
        const test::XlsxBook read = test::read_xlsx(path);
        EXPECT_TRUE(read.ok) << read.error.toStdString();
        const XlsxSheet* s = read.sheet(sheet_name);
        EXPECT_NE(s, nullptr);
        return s ? *s : XlsxSheet();
    }
    // Every filled cell must be one of the expected ones, with the expected value.
    static void expect_cells(const XlsxSheet& s, const std::map<QString, QVariant>& expected) {
        for (const auto& [ref, v] : expected) EXPECT_EQ(s.value(ref), v) << ref.toStdString();
        for (const QString& ref : s.filled()) EXPECT_TRUE(expected.count(ref)) << "unexpected value in " << ref.toStdString();
    }
    static QString ref(int row, int col) { return get_char(col - 1) + QString::number(row); }
    QTemporaryDir dir;
};

TEST_F(SheetTest, VerticalOverviewOfFiveDaysSevenPeriodsThreeClasses) {
    auto grid = test::overview_grid(3);
    const XlsxSheet s = written("sheet1", [&](Workbook& b) {
        return write_vertical_sheet(*b.sheet("sheet1"), "2026春", 5, 7, 3, "班级 课时", *grid);
    });
    EXPECT_EQ(s.merges, (std::set<QString>{"A1:AJ1", "A2:A3", "B2:H2", "I2:O2", "P2:V2", "W2:AC2", "AD2:AJ2"}));
    std::map<QString, QVariant> expected = {{"A1", "2026春(竖排)"}, {"A2", "班级 课时"}, {"B2", "星期一"}, {"I2", "星期二"},
                                            {"P2", "星期三"},       {"W2", "星期四"},   {"AD2", "星期五"}};
    for (int c = 1; c <= 35; ++c) expected[ref(3, c + 1)] = double((c - 1) % 7 + 1);
    for (int r = 1; r <= 3; ++r) {
        expected[ref(r + 3, 1)] = QString("班%1").arg(r);
        for (int k = 1; k <= 35; ++k) expected[ref(r + 3, k + 1)] = QString("%1-%2").arg(r).arg(k);
    }
    expect_cells(s, expected);
    EXPECT_EQ(s.cell("A1")->font_size, 25);
    EXPECT_TRUE(s.cell("A2")->diagonal);
    EXPECT_FALSE(s.cell("B2")->diagonal);
    EXPECT_EQ(s.centred_rows, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(s.cell("AJ6")->centred);
}

TEST_F(SheetTest, VerticalOverviewOfAFullWeekReachesColumnCU) {
    auto grid = test::overview_grid(1);
    const XlsxSheet s = written("sheet1", [&](Workbook& b) {
        return write_vertical_sheet(*b.sheet("sheet1"), "S", 7, 14, 1, "教师 课时", *grid);
    });
    EXPECT_TRUE(s.merges.count("A1:CU1"));
    EXPECT_TRUE(s.merges.count("B2:O2"));
    EXPECT_TRUE(s.merges.count("CH2:CU2"));
    EXPECT_EQ(s.value("CH2"), QVariant("星期七"));
    EXPECT_EQ(s.value("CU4"), QVariant("1-98"));
    EXPECT_EQ(s.value("CV4"), QVariant());
}

TEST_F(SheetTest, VerticalOverviewBeforeAnySetWasChosen) {
    auto grid = test::overview_grid(0);
    const XlsxSheet s = written("sheet1", [&](Workbook& b) {
        return write_vertical_sheet(*b.sheet("sheet1"), "", 0, 0, 0, "班级 课时", *grid);
    });
    EXPECT_EQ(s.merges, (std::set<QString>{"A2:A3"}));  // the title block A1:A1 is one cell
    expect_cells(s, {{"A1", "(竖排)"}, {"A2", "班级 课时"}});
    EXPECT_EQ(s.cell("A1")->font_size, 25);
    EXPECT_EQ(s.centred_rows, (std::set<int>{1, 2, 3}));
}

TEST_F(SheetTest, HorizontalClassOverviewPutsEveryClassInEveryDayBlock) {
    auto grid = test::overview_grid(3);
    const XlsxSheet s = written("sheet2", [&](Workbook& b) {
        return write_horizontal_sheet(b.add_sheet("sheet2"), "2026春", 5, 7, 3, *grid);
    });
    EXPECT_EQ(s.merges, (std::set<QString>{"A1:P1", "A2:A3", "B2:D2", "E2:G2", "H2:J2", "K2:M2", "N2:P2"}));
    std::map<QString, QVariant> expected = {{"A1", "2026春(横排)"}, {"A2", "课时 班级"}, {"B2", "星期一"}, {"E2", "星期二"},
                                            {"H2", "星期三"},       {"K2", "星期四"},   {"N2", "星期五"}};
    for (int c = 1; c <= 15; ++c) {
        const int b = (c - 1) % 3 + 1, day = (c - 1) / 3 + 1;
        expected[ref(3, c + 1)] = QString("班%1").arg(b);
        for (int p = 1; p <= 7; ++p) expected[ref(p + 3, c + 1)] = QString("%1-%2").arg(b).arg((day - 1) * 7 + p);
    }
    for (int p = 1; p <= 7; ++p) expected[ref(p + 3, 1)] = double(p);
    expect_cells(s, expected);
    EXPECT_EQ(s.value("F5"), QVariant("2-9"));  // the second class, day 2, period 2
    EXPECT_EQ(s.centred_rows, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(s.cell("A2")->diagonal);
}

TEST_F(SheetTest, HorizontalOverviewOfAnEmptyGradeWritesNoClassAndNoReversedMerge) {
    auto grid = test::overview_grid(0);
    const XlsxSheet s = written("sheet2", [&](Workbook& b) {
        return write_horizontal_sheet(b.add_sheet("sheet2"), "S", 5, 7, 0, *grid);
    });
    EXPECT_EQ(s.merges, (std::set<QString>{"A2:A3"}));
    std::map<QString, QVariant> expected = {{"A1", "S(横排)"}, {"A2", "课时 班级"}, {"B2", "星期五"}};
    for (int p = 1; p <= 7; ++p) expected[ref(p + 3, 1)] = double(p);
    expect_cells(s, expected);
}

TEST_F(SheetTest, WeekOfATeacherWithTwoLineLessons) {
    auto grid = test::week_grid(7);
    grid->setitem(2, 3, QString("初一(1)\n\r语文"));  // the week views' line break
    grid->setitem(4, 2, QString("初二(10)\r\n数学"));
    grid->setitem(3, 4, QVariant());
    const XlsxSheet s = written("sheet1", [&](Workbook& b) {
        return write_week_sheet(*b.sheet("sheet1"), "2026春", "张三老师", 5, 7, *grid);
    });
    EXPECT_EQ(s.merges, (std::set<QString>{"A1:F1", "A2:F2"}));
    std::map<QString, QVariant> expected = {{"A1", "2026春"}, {"A2", "张三老师"}, {"A3", "节 星期"}};
    const QStringList days = {"星期一", "星期二", "星期三", "星期四", "星期五"};
    for (int d = 1; d <= 5; ++d) expected[ref(3, d + 1)] = days[d - 1];
    for (int p = 1; p <= 7; ++p) {
        expected[ref(p + 3, 1)] = double(p);
        for (int d = 1; d <= 5; ++d) expected[ref(p + 3, d + 1)] = QString("%1/%2").arg(p).arg(d);
    }
    // Each lesson's two lines separated by one plain line feed, whatever the grid separates them by.
    expected["C5"] = QString("初一(1)\n语文");
    expected["B7"] = QString("初二(10)\n数学");
    expected.erase("D6");  // the empty grid cell stays empty
    expect_cells(s, expected);
    EXPECT_EQ(s.cell("A1")->font_size, 25);
    EXPECT_TRUE(s.cell("A3")->diagonal);
    EXPECT_EQ(s.centred_rows.size(), 10u);
    // Every lesson cell wraps, so that both lines show; the period rows hold two lines of the
    // default font (15 points each) and the title row its large letters.
    for (int p = 1; p <= 7; ++p) {
        for (int d = 1; d <= 5; ++d) {
            const XlsxCell* c = s.cell(ref(p + 3, d + 1));
            ASSERT_NE(c, nullptr) << p << "/" << d;
            EXPECT_TRUE(c->wrap) << p << "/" << d;
        }
        EXPECT_GE(s.row_heights.count(p + 3) ? s.row_heights.at(p + 3) : 0.0, 30.0) << p;
    }
    EXPECT_GE(s.row_heights.count(1) ? s.row_heights.at(1) : 0.0, 25.0);
    // Columns as wide as their widest line: "初二(10)" is 4 + 2 × 2 characters, "星期一" 3 × 2.
    ASSERT_EQ(s.column_widths.size(), 6u);
    EXPECT_GE(s.column_widths.at(2), 10.0);
    EXPECT_LT(s.column_widths.at(2), 13.0);
    for (int col = 1; col <= 6; ++col) EXPECT_GE(s.column_widths.at(col), 8.0) << col;
}

TEST(Workbook, TextWidthCountsWideCharactersTwiceAndTakesTheLongestLine) {
    const std::vector<std::pair<QString, double>> cases = {
        {"", 0}, {"abc", 3}, {"语文", 4}, {"初一(1)", 7}, {"语文\n初二(10)", 8}, {"a\n\rbc", 2}, {"ＡＢ", 4}};
    for (const auto& [text, width] : cases) EXPECT_EQ(Worksheet::text_width(text), width) << text.toStdString();
}

TEST_F(SheetTest, WeekOfSevenDaysAndFourteenPeriods) {
    auto grid = test::week_grid(14);
    const XlsxSheet s = written("sheet1", [&](Workbook& b) {
        return write_week_sheet(*b.sheet("sheet1"), "S", "初一(1)", 7, 14, *grid);
    });
    EXPECT_EQ(s.merges, (std::set<QString>{"A1:H1", "A2:H2"}));
    EXPECT_EQ(s.value("H3"), QVariant("星期七"));
    EXPECT_EQ(s.value("A17"), QVariant(14.0));
    EXPECT_EQ(s.value("H17"), QVariant("14/7"));
    EXPECT_EQ(s.centred_rows.size(), 17u);
}

// ---------------------------------------------------------------- the export procedure

class ExportTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
    test::FileAnswers files;
    test::Script script;
};

TEST_F(ExportTest, CancelledDialogWritesNothingAndAnswersZero) {
    auto grid = test::overview_grid(2);
    files.cancel().cancel();
    EXPECT_EQ(export_class_overview(*grid, "S", 5, 7, 2), 0);
    EXPECT_EQ(export_file(*grid), 0);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(script.boxes().empty());
}

TEST_F(ExportTest, ClassOverviewWritesBothSheetsSilently) {
    auto grid = test::overview_grid(2);
    files.path(path("all.xlsx"));
    EXPECT_EQ(export_class_overview(*grid, "S", 5, 7, 2), 1);
    ASSERT_EQ(files.asked().size(), 1u);
    EXPECT_EQ(files.asked()[0].title, QString("请选择导出文件"));
    EXPECT_EQ(files.asked()[0].default_extension, QString("xlsx"));
    ASSERT_EQ(files.asked()[0].filters.size(), 1u);
    EXPECT_EQ(files.asked()[0].filters[0].pattern, QString("*.xlsx"));
    EXPECT_TRUE(script.boxes().empty());  // no word after a successful spreadsheet export
    const test::XlsxBook book = test::read_xlsx(path("all.xlsx"));
    ASSERT_TRUE(book.ok);
    ASSERT_EQ(book.sheets.size(), 2u);
    EXPECT_EQ(book.sheet("sheet1")->value("A1"), QVariant("S(竖排)"));
    EXPECT_EQ(book.sheet("sheet2")->value("A1"), QVariant("S(横排)"));
    EXPECT_EQ(book.sheet("sheet2")->value("C3"), QVariant("班2"));
}

TEST_F(ExportTest, TeacherAndWeekExportsWriteTheirOneSheet) {
    auto overview = test::overview_grid(2);
    auto week = test::week_grid(7);
    files.path(path("t.xlsx")).path(path("c.xlsx")).path(path("w.xlsx"));
    EXPECT_EQ(export_teacher_overview(*overview, "S", 5, 7, 2), 1);
    EXPECT_EQ(export_class_week(*week, "S", "初一(1)", 5, 7), 1);
    EXPECT_EQ(export_teacher_week(*week, "S", "张三", 5, 7), 1);
    EXPECT_EQ(test::read_xlsx(path("t.xlsx")).sheet("sheet1")->value("A2"), QVariant("教师 课时"));
    EXPECT_EQ(test::read_xlsx(path("c.xlsx")).sheet("sheet1")->value("A2"), QVariant("初一(1)"));
    EXPECT_EQ(test::read_xlsx(path("w.xlsx")).sheet("sheet1")->value("A2"), QVariant("张三老师"));
    // One sheet each: the layouts fill no other.
    for (const char* name : {"t.xlsx", "c.xlsx", "w.xlsx"}) EXPECT_EQ(test::read_xlsx(path(name)).sheets.size(), 1u) << name;
}

TEST_F(ExportTest, GridWithoutTheColumnsTheLayoutReadsFailsUnderWarningAndLeavesNoFile) {
    auto week = test::week_grid(3);  // 3 periods, but the export is told 7
    files.path(path("w.xlsx"));
    script.expect_box("警告", QString("导出失败，文件“%1”没有写入：表格中缺少要导出的数据").arg(path("w.xlsx")));
    EXPECT_EQ(export_class_week(*week, "S", "初一(1)", 5, 7), -1);
    EXPECT_FALSE(QFileInfo::exists(path("w.xlsx")));
}

// Records every message box and answers OK; the failure texts carry the system's own reason.
class Recorder : public Prompter {
public:
    Recorder() : previous_(set_prompter(this)) {}
    ~Recorder() override { set_prompter(previous_); }
    int messagebox(const Box& box) override {
        boxes.push_back(box);
        return 1;
    }
    void response(ResponseCall& call) override { ADD_FAILURE() << "unexpected window"; }
    void popup(MenuItem&, const QPoint&) override { ADD_FAILURE() << "unexpected pop-up"; }
    std::vector<Box> boxes;

private:
    Prompter* previous_;
};

// A place the export cannot write: a missing folder, a file taken for a folder, a place of the
// system that takes no files (as a full disk would refuse), and for a user other than root a
// read-only folder and a read-only file, which stays as it was. Each place is given without an
// extension where the export adds one.
TEST_F(ExportTest, UnwritablePlacesShowAWarningAndLeaveNoPartialFile) {
    auto grid = test::overview_grid(2);
    QDir(dir.path()).mkdir("ro");
    QFile::setPermissions(path("ro"), QFile::ReadOwner | QFile::ExeOwner);
    for (const char* name : {"old.txt", "old.xlsx"}) {
        QFile old(path(name));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("keep");
        old.close();
        QFile::setPermissions(path(name), QFile::ReadOwner);
    }
    const bool root = QFileInfo(path("ro")).isWritable();  // root writes anywhere

    QStringList places = {path("missing/x"), path("old.txt/x"), "/proc/orvane-x"};
    if (!root) places << path("ro/x") << path("old");
    for (const QString& p : places) {
        SCOPED_TRACE(p.toStdString());
        Recorder boxes;
        files.path(p).path(p);
        EXPECT_EQ(export_teacher_overview(*grid, "S", 5, 7, 2), -1);
        EXPECT_EQ(export_file(*grid), -1);
        ASSERT_EQ(boxes.boxes.size(), 2u);
        const QString written[] = {p + ".xlsx", p + ".txt"};
        for (size_t k = 0; k < 2; ++k) {
            EXPECT_EQ(boxes.boxes[k].title, QString("警告"));
            EXPECT_TRUE(boxes.boxes[k].text.startsWith(QString("导出失败，文件“%1”没有写入：").arg(written[k])))
                << boxes.boxes[k].text.toStdString();
        }
        const QDir folder(QFileInfo(p).path());
        if (folder.exists()) {
            EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^x\\.")).size(), 0);
        }
    }
    for (const char* name : {"old.txt", "old.xlsx"}) {
        QFile old(path(name));
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("keep"));
    }
    QFile::setPermissions(path("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Every row is one line: a tab or a line break inside a cell (a line feed, a carriage return, or
// the two together in either order) becomes one blank.
TEST_F(ExportTest, TextExportByteByByte) {
    auto grid = test::week_grid(2);
    grid->setvisible("week_3", false);
    for (int d = 5; d <= 7; ++d) grid->setvisible(d + 1, false);
    grid->setitem(1, 2, QString("语文\t甲"));
    grid->setitem(2, 2, QString("a\nb"));
    grid->setitem(2, 3, QVariant());
    grid->setitem(2, 5, QString("2/4\r\nc\n\rd\re"));
    files.path(path("out.txt"));
    script.expect_box("提示信息", "导出数据成功!");
    EXPECT_EQ(export_file(*grid), 1);
    QFile f(path("out.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // 节数 星期一 星期二 星期四 in GBK; every field followed by a tab; CR LF after every line.
    const QByteArray expected = QByteArray::fromHex("bddacafd") + "\t" + QByteArray::fromHex("d0c7c6dad2bb") + "\t" +
                                QByteArray::fromHex("d0c7c6dab6fe") + "\t" + QByteArray::fromHex("d0c7c6dacbc4") + "\t\r\n" +
                                "1\t" + QByteArray::fromHex("d3efcec4") + " " + QByteArray::fromHex("bcd7") + "\t1/2\t1/4\t\r\n" +
                                "2\ta b\t\t2/4 c d e\t\r\n";
    EXPECT_EQ(f.readAll().toHex(' '), expected.toHex(' '));
}

// The dialogs say what they write, and the file takes that kind's extension whatever name was
// typed: the text export offers text files only, a spreadsheet export workbooks only.
TEST_F(ExportTest, SaveDialogsOfferWhatTheyWriteAndTheNameTakesItsExtension) {
    auto grid = test::overview_grid(1);
    Recorder boxes;  // the text export's word of success
    files.path(path("a.xls")).path(path("b")).path(path("c.TXT")).path(path("d.txt")).path(path("e")).path(path("f.XLSX"));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(export_file(*grid), 1);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(export_teacher_overview(*grid, "S", 5, 7, 1), 1);
    ASSERT_EQ(files.asked().size(), 6u);
    for (size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const bool text = k < 3;
        EXPECT_EQ(files.asked()[k].default_extension, text ? QString("txt") : QString("xlsx"));
        ASSERT_EQ(files.asked()[k].filters.size(), 1u);
        EXPECT_EQ(files.asked()[k].filters[0].description, text ? QString("文本文件(*.txt)") : QString("Excel文件(*.xlsx)"));
        EXPECT_EQ(files.asked()[k].filters[0].pattern, text ? QString("*.txt") : QString("*.xlsx"));
    }
    const QStringList written = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(written, (QStringList{"a.xls.txt", "b.txt", "c.TXT", "d.txt.xlsx", "e.xlsx", "f.XLSX"}));
    for (const QString& name : written) {
        SCOPED_TRACE(name.toStdString());
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        if (name.contains(".xlsx", Qt::CaseInsensitive)) {
            EXPECT_TRUE(bytes.startsWith("PK\x03\x04"));
            EXPECT_TRUE(test::read_xlsx(path(name)).ok);
        } else {
            EXPECT_EQ(bytes, encode_gbk(" 班级\t\r\n班1\t\r\n"));
        }
    }
}

TEST_F(ExportTest, TextExportLeavesOutColumnsWithoutAHeadingAndReplacesTheOldFile) {
    // The week cells, the set, the row order and the grade have no heading in this grid: only the
    // class name goes out, although everything is visible.
    auto grid = test::overview_grid(1);
    QFile old(path("out.txt"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older and much longer content that must go");
    old.close();
    files.path(path("out.txt"));
    script.expect_box("提示信息", "导出数据成功!");
    EXPECT_EQ(export_file(*grid), 1);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray bytes = old.readAll();
    const QByteArray heading = QByteArray(" ") + QByteArray::fromHex("b0e0bcb6") + "\t\r\n";  // " 班级"
    const QByteArray row = QByteArray::fromHex("b0e031") + "\t\r\n";                          // "班1"
    EXPECT_EQ(bytes.toHex(' '), (heading + row).toHex(' '));
}

TEST_F(ExportTest, TextExportTakesColumnsHeadedAtRunTimeEvenWithAnEmptyHeading) {
    // The overview windows head the week cells when they show a set; the grid's definition heads
    // none of them.
    auto grid = test::overview_grid(1);
    for (int k = 3; k <= 100; ++k) grid->setvisible(k + 1, false);
    grid->setheading("class_1", "1\n星期一");
    grid->setheading("class_2", "");
    files.path(path("out.txt"));
    script.expect_box("提示信息", "导出数据成功!");
    EXPECT_EQ(export_file(*grid), 1);
    QFile f(path("out.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), encode_gbk(" 班级\t1 星期一\t\t\r\n班1\t1-1\t1-2\t\r\n"));
}

}  // namespace
}  // namespace orv

// The class list "班级资料管理": loading a set's classes (and starting an empty set from the set
// created before it), the switch, row editing, the entry checks, storing with row order and set
// name, and bringing classes in by copy, paste and import.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include "basedata/w_class.h"
#include "runtime/files/sheetreader.h"
#include "runtime/grid/reader_wait.h"
#include "entry_fixture.h"
#include "support/file_answers.h"
#include "support/snapshot.h"
#include "support/xls_builder.h"
#include "support/xlsx_builder.h"

namespace orv::test {
namespace {

const QString kClass = QStringLiteral("class_name");
const QString kGrade = QStringLiteral("grade_name");
const QString kTerm = QStringLiteral("term");
const QString kHint = QStringLiteral("提示");
const QString kFixtures = QStringLiteral(ORVANE_SOURCE_DIR "/tests/fixtures/");

class ClassList : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        add_set(QStringLiteral("甲"), 5, 7, QStringLiteral("2024-01-01 00:00:00"));
        add_set(QStringLiteral("乙"), 5, 7, QStringLiteral("2024-02-01 00:00:00"));
        add_set(QStringLiteral("丙"), 5, 7, QStringLiteral("2024-03-01 00:00:00"));
    }
    w_class* open_list(const QString& set) {
        EXPECT_TRUE(choose_current_set(set));
        return open_entry<w_class>(QStringLiteral("w_class"));
    }
    // Five classes of 甲 over three grades.
    static void seed_five() {
        const char* grades[] = {"初一", "初一", "初二", "初二", "初三"};
        for (int i = 1; i <= 5; ++i)
            seed_class(QStringLiteral("甲"), QStringLiteral("%1班").arg(i), QString::fromUtf8(grades[i - 1]), i);
    }
    static void type(w_class* w, int row, const QString& col, const QString& text) {
        w->dw_1->setrow(row);
        w->dw_1->setcolumn(col);
        w->dw_1->settext(text);
        w->dw_1->accepttext();
    }
    QString write_file(const QString& name, const QByteArray& bytes) {
        const QString path = db().dir() + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
};

TEST_P(ClassList, LoadsTheSetsClassesAndStartsAnEmptySetFromThePreviousOne) {
    seed_class(QStringLiteral("甲"), QStringLiteral("一班"), QStringLiteral("初一"), 4);
    seed_class(QStringLiteral("甲"), QStringLiteral("二班"), QStringLiteral("初二"), 6);
    seed_class(QStringLiteral("甲"), QStringLiteral("三班"), QStringLiteral("初一"), 2);
    w_class* w = open_list(QStringLiteral("甲"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(column(*w->dw_1, kClass), QStringList({"三班", "一班", "二班"}));
    w->close();

    // 乙 has none: it starts, unsaved, from 甲, the set created just before it.
    w = open_list(QStringLiteral("乙"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(column(*w->dw_1, kClass), QStringList({"三班", "一班", "二班"}));
    EXPECT_EQ(column(*w->dw_1, kGrade), QStringList({"初一", "初一", "初二"}));
    EXPECT_EQ(column(*w->dw_1, kTerm), QStringList({"乙", "乙", "乙"}));
    EXPECT_EQ(column(*w->dw_1, kRowOrder), QStringList({"1", "2", "3"}));  // numbered at the copy
    EXPECT_EQ(count_rows(QStringLiteral("data_class"), kTerm, QStringLiteral("乙")), 0);
    click(w, "cb_7");
    EXPECT_EQ(stored(QStringLiteral("data_class"), kClass, kTerm, QStringLiteral("乙")), QStringList({"三班", "一班", "二班"}));
    EXPECT_EQ(stored(QStringLiteral("data_class"), kRowOrder, kTerm, QStringLiteral("乙")), QStringList({"1", "2", "3"}));
    w->close();

    // Only the set just before is asked: 丙 follows 乙 (now stored), and 甲, the oldest, has its own.
    exec(QStringLiteral("DELETE FROM data_class WHERE term = ?"), {QStringLiteral("乙")});
    w = open_list(QStringLiteral("丙"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dw_1->rowcount(), 0);
}

TEST_P(ClassList, TheSwitchDropsUnsavedEditsWithoutAQuestion) {
    seed_five();
    auto* w = open_entry<w_class>(QStringLiteral("w_class"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(picker_items(w), QStringList({"甲", "乙", "丙"}));  // oldest first
    choose(w, QStringLiteral("甲"));
    w->dw_1->setitem(1, kClass, QStringLiteral("改"));
    choose(w, QStringLiteral("丙"));  // 乙, just before it, has no classes
    EXPECT_EQ(w->dw_1->rowcount(), 0);
    choose(w, QStringLiteral("乙"));
    EXPECT_EQ(column(*w->dw_1, kClass).first(), "1班");
    choose(w, QStringLiteral("甲"));
    EXPECT_EQ(column(*w->dw_1, kClass).first(), "1班");
    EXPECT_EQ(count_rows(QStringLiteral("data_class"), kClass, QStringLiteral("改")), 0);
}

TEST_P(ClassList, RowButtonsStampTheSetCarryTheGradeAndRenumber) {
    seed_five();
    w_class* w = open_list(QStringLiteral("甲"));
    ASSERT_NE(w, nullptr);
    click(w, "cb_2");  // add
    EXPECT_EQ(w->dw_1->getitemstring(6, kGrade), "初三");
    EXPECT_EQ(w->dw_1->getitemstring(6, kTerm), "甲");
    w->dw_1->setrow(3);
    click(w, "cb_3");  // insert before row 3: the grade of row 2
    EXPECT_TRUE(w->dw_1->isnull(3, kClass));
    EXPECT_EQ(w->dw_1->getitemstring(3, kGrade), "初一");
    EXPECT_EQ(column(*w->dw_1, kRowOrder), QStringList({"1", "2", "3", "4", "5", "6", "7"}));
    w->dw_1->setrow(1);
    click(w, "cb_3");  // before the first row: no grade to carry
    EXPECT_TRUE(w->dw_1->isnull(1, kGrade));
    w->dw_1->setrow(3);
    click(w, "cb_4");  // delete 2班
    EXPECT_EQ(column(*w->dw_1, kClass), QStringList({"<null>", "1班", "<null>", "3班", "4班", "5班", "<null>"}));
    EXPECT_EQ(column(*w->dw_1, kRowOrder), QStringList({"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(count_rows(QStringLiteral("data_class"), kClass, QStringLiteral("2班")), 1);  // until stored

    // Name the new rows, store: the order shown is the order stored.
    w->dw_1->setitem(1, kClass, QStringLiteral("零班"));
    w->dw_1->setitem(3, kClass, QStringLiteral("插班"));
    w->dw_1->setitem(7, kClass, QStringLiteral("6班"));
    click(w, "cb_7");
    EXPECT_EQ(stored(QStringLiteral("data_class"), kClass, kTerm, QStringLiteral("甲")),
              QStringList({"零班", "1班", "插班", "3班", "4班", "5班", "6班"}));
}

TEST_P(ClassList, RowButtonsWithoutASetOrARow) {
    auto* w = open_entry<w_class>(QStringLiteral("w_class"));
    ASSERT_NE(w, nullptr);
    {
        Script script;
        script.expect_box(kHint, QStringLiteral("请选择课程表!"));
        script.expect_box(kHint, QStringLiteral("请选择课程表!"));
        script.expect_box(QStringLiteral("友情提示"), QStringLiteral("请选择课程表!"));
        click(w, "cb_2");
        click(w, "cb_3");
        click(w, "cb_5");  // copy asks nothing before it
    }
    click(w, "cb_4");  // delete on an empty grid: nothing, no message
    choose(w, QStringLiteral("甲"));
    click(w, "cb_3");  // insert without a current row: nothing
    EXPECT_EQ(w->dw_1->rowcount(), 0);
}

TEST_P(ClassList, EntryChecksWarnButKeepTheValueAndGradesCarryDown) {
    int h = 0;
    for (const char* name : {"a", "b", "c", "d", "e"}) seed_class(QStringLiteral("甲"), QString::fromUtf8(name), QStringLiteral("初一"), ++h);
    w_class* w = open_list(QStringLiteral("甲"));
    ASSERT_NE(w, nullptr);
    w->dw_1->setitem(3, kClass, QStringLiteral("b "));  // a trailing blank makes another name
    w->dw_1->setitem(5, kClass, QStringLiteral("b"));
    {
        Script script;
        script.expect_box(kWarn, QStringLiteral("输入有误,你输入的班级名称与2行的名称重复"));
        script.expect_box(kWarn, QStringLiteral("输入有误,你输入的班级名称与5行的名称重复"));
        type(w, 4, kClass, QStringLiteral("b"));
    }
    EXPECT_EQ(w->dw_1->getitemstring(4, kClass), "b");
    EXPECT_EQ(w->dw_1->getrow(), 4);
    EXPECT_EQ(w->dw_1->getcolumn(), 1);
    {
        Script script;
        script.expect_box(kWarn, QStringLiteral("第3行“班级”列:名称不能为空!"));
        type(w, 3, kClass, QString());
    }
    EXPECT_EQ(w->dw_1->getitemstring(3, kClass), "b ");
    type(w, 2, kGrade, QStringLiteral("初二"));
    EXPECT_EQ(column(*w->dw_1, kGrade), QStringList({"初一", "初二", "初二", "初二", "初二"}));
    {
        Script script;
        script.expect_box(kWarn, QStringLiteral("第1行“班级”列:“一二三四五六七八九十一”太长(有11个字符,最多10个)!"));
        type(w, 1, kClass, QStringLiteral("一二三四五六七八九十一"));  // wider than the column
    }
    EXPECT_EQ(w->dw_1->getitemstring(1, kClass), "a");
}

TEST_P(ClassList, CopiesAnotherSetsClassesBehindTheCurrentRow) {
    seed_five();
    for (int i = 1; i <= 3; ++i) seed_class(QStringLiteral("丙"), QStringLiteral("丙%1").arg(i), QStringLiteral("高一"), i);
    w_class* w = open_list(QStringLiteral("甲"));
    ASSERT_NE(w, nullptr);
    w->dw_1->setrow(2);
    {
        Script script;
        script.expect_box(kHint, QStringLiteral("你确定是从这儿开始插入吗?"), 1);
        script.expect_response(QStringLiteral("w_class_copy"), QStringLiteral("丙"));
        click(w, "cb_5");
    }
    EXPECT_EQ(column(*w->dw_1, kClass), QStringList({"1班", "2班", "丙1", "丙2", "丙3", "3班", "4班", "5班"}));
    EXPECT_EQ(w->dw_1->getitemstring(3, kTerm), "甲");

    struct Refusal {
        int answer;
        const char* source;  // nullptr: no dialog
        const char* message;
    };
    const Refusal refusals[] = {
        {2, nullptr, nullptr},                          // "No": nothing at all
        {1, "", "你没有选择任何复制的数据源!"},         // the dialog closed without a choice
        {1, "乙", "没有导入任何数据!"},                  // a set without stored classes
    };
    for (const Refusal& r : refusals) {
        Script script;
        script.expect_box(kHint, QStringLiteral("你确定是从这儿开始插入吗?"), r.answer);
        if (r.source) script.expect_response(QStringLiteral("w_class_copy"), QString::fromUtf8(r.source));
        if (r.message) script.expect_box(kHint, QString::fromUtf8(r.message));
        click(w, "cb_5");
    }
    EXPECT_EQ(w->dw_1->rowcount(), 8);
}

TEST_P(ClassList, PastesRowsCopiedFromASpreadsheet) {
    w_class* w = open_list(QStringLiteral("甲"));
    ASSERT_NE(w, nullptr);
    QGuiApplication::clipboard()->setText(QStringLiteral("班级\t年级\r\n七班\t初三\r\n八班\t初三\r\n"));
    {
        Script script;
        script.expect_box(kHint, kHeadingRowLeftOutText);
        click(w, "cb_6");
    }
    EXPECT_EQ(column(*w->dw_1, kClass), QStringList({"七班", "八班"}));
    QGuiApplication::clipboard()->setText(QStringLiteral("九班\t初三\n一二三四五六七八九十一\t初三\n"));
    {
        Script script;
        script.expect_box(kWarn, QStringLiteral("剪贴板中的文字第2行“班级”列:“一二三四五六七八九十一”太长(有11个字符,最多10个),没有导入任何数据!"));
        click(w, "cb_6");
    }
    EXPECT_EQ(w->dw_1->rowcount(), 2);
    click(w, "cb_7");
    EXPECT_EQ(stored(QStringLiteral("data_class"), kClass, kTerm, QStringLiteral("甲")), QStringList({"七班", "八班"}));
}

TEST_P(ClassList, ImportsTextAndWorkbooksAndSaysWhatItCannotRead) {
    struct Case {
        const char* what;
        QString path;  // "" : the dialog is cancelled
        QStringList added;
        const char* message;
        bool heading_left_out = false;  // said before anything else
    };
    const QStringList four = {"一班", "二班", "三班", "四班"};
    const Case cases[] = {
        {"TSV UTF-8", write_file("u.txt", QStringLiteral("一班\t初一\n二班\t初一\n").toUtf8()), {"一班", "二班"}, nullptr},
        {"TSV GBK", write_file("g.txt", QByteArray("\xd2\xbb\xb0\xe0\t\xb3\xf5\xd2\xbb\r\n")), {"一班"}, nullptr},
        {"CSV", write_file("c.csv", QStringLiteral("一班,初一\n\"二班\",初二\n").toUtf8()), {"一班", "二班"}, nullptr},
        {".xlsx", kFixtures + "classes.xlsx", four, nullptr},
        {".xls", kFixtures + "classes.xls", four, nullptr},
        {"unreadable", write_file("x.xls", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 broken")), {},
         "文件“x.xls”不是可读的Excel文件(*.xls):文件头不对,没有导入任何数据!"},
        {"over-wide field", write_file("w.txt", QStringLiteral("一班\t初一\n一二三四五六七八九十一\t初一\n").toUtf8()), {},
         "文件“w.txt”第2行“班级”列:“一二三四五六七八九十一”太长(有11个字符,最多10个),没有导入任何数据!"},
        {"cancelled", QString(), {}, nullptr},
        {"heading row", write_file("h.txt", QStringLiteral("班级\t年级\n一班\t初一\n").toUtf8()), {"一班"}, nullptr, true},
        {"heading row as the grid spells it", write_file("s.txt", QStringLiteral(" 班\u3000级\t年\u3000\u3000级\t\u3000\n一班\t初一\n").toUtf8()),
         {"一班"}, nullptr, true},
        {"a first row that only begins like the headings is data",
         write_file("d.txt", QStringLiteral("班级\t一年级\n一班\t初一\n").toUtf8()), {"班级", "一班"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w_class* w = open_list(QStringLiteral("甲"));
        ASSERT_NE(w, nullptr);
        FileAnswers files;
        if (c.path.isEmpty()) files.cancel();
        else files.path(c.path);
        {
            Script script;
            if (c.heading_left_out) script.expect_box(kHint, kHeadingRowLeftOutText);
            if (c.message) script.expect_box(kWarn, QString::fromUtf8(c.message));
            click(w, "cb_9");
        }
        ASSERT_EQ(files.asked().size(), 1u);
        EXPECT_EQ(files.asked().back().title, QString());  // the open dialog titles itself ("打开")
        EXPECT_EQ(column(*w->dw_1, kClass), c.added);
        w->close();
    }
}

// Short class lists as the .xls writers of school systems write them (the workbook stream padded
// to 4,096 bytes in sectors of its own, no table of short streams), and sound ones laid out
// otherwise, are imported whole, each class with its grade, and stored by "保存".
TEST_P(ClassList, ImportsSoundWorkbooksWhateverTheirLayout) {
    struct Case {
        const char* what;
        QString path;
        QStringList classes;
        QStringList grades;
        bool heading_left_out = false;
    };
    std::vector<Case> cases = {
        {"Python's xlwt", kFixtures + "writers/classes-xlwt.xls", {"一班", "二班", "三班"}, {"初一", "初一", "初二"}, true},
        {"Perl's Spreadsheet::WriteExcel", kFixtures + "writers/classes-writeexcel.xls", {"七班", "八班", "九班", "十班"},
         {"初三", "初三", "高一", "高一"}},
    };
    for (const test::LaidOutXls& c : test::laid_out_class_lists()) {
        Case laid_out{c.what, write_file(QStringLiteral("laid-out%1.xls").arg(cases.size()), c.bytes), {}, {}};
        for (const QStringList& row : test::kLaidOutClasses) {
            laid_out.classes << row[0];
            laid_out.grades << row[1];
        }
        cases.push_back(laid_out);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w_class* w = open_list(QStringLiteral("甲"));
        ASSERT_NE(w, nullptr);
        FileAnswers files;
        files.path(c.path);
        {
            Script script;
            if (c.heading_left_out) script.expect_box(kHint, kHeadingRowLeftOutText);
            click(w, "cb_9");
        }
        EXPECT_EQ(column(*w->dw_1, kClass), c.classes);
        EXPECT_EQ(column(*w->dw_1, kGrade), c.grades);
        click(w, "cb_7");
        EXPECT_EQ(stored(QStringLiteral("data_class"), kClass, kTerm, QStringLiteral("甲")), c.classes);
        EXPECT_EQ(stored(QStringLiteral("data_class"), kGrade, kTerm, QStringLiteral("甲")), c.grades);
        w->close();
        exec(QStringLiteral("DELETE FROM data_class"));
    }
}

// Workbooks crafted to crash, hang or exhaust the reader, imported into a list holding an edit not
// yet stored: the import comes back with the reason in words, nothing is imported, the edit stays.
TEST_P(ClassList, CraftedWorkbooksAreRefusedAndTheUnsavedEditStays) {
    // No database takes part in reading a file (and the file that exhausts the reader costs seconds).
    if (GetParam() != Backend::SQLite) GTEST_SKIP() << "one backend is enough for reading files";
    struct Case {
        const char* what;
        QString path;
        QString message;
    };
    std::vector<Case> cases;
    for (const test::CraftedXls& c : test::crafted_xls_files()) {
        if (!c.reason) continue;  // read: a sound reading of its own
        const QString name = QStringLiteral("crafted%1.xls").arg(cases.size() + 1);
        cases.push_back({c.what, write_file(name, c.bytes),
                         QStringLiteral("文件“%1”不是可读的Excel文件(*.xls):%2,没有导入任何数据!").arg(name, QString::fromUtf8(c.reason))});
    }
    // One text of 32,767 characters in every cell of 50 rows of 100: the reader would write back
    // more than 300 MB, and is stopped at its limit.
    QByteArray rows;
    for (int r = 0; r < 50; ++r) rows += "<row>" + QByteArray("<c t=\"s\"><v>0</v></c>").repeated(100) + "</row>";
    cases.push_back({"a sheet that makes the reader write past its limit",
                     write_file(QStringLiteral("strings.xlsx"), test::xlsx_file(test::sheet_xml(rows), "<si><t>" + QByteArray(32767, 'x') + "</t></si>")),
                     QStringLiteral("文件“strings.xlsx”无法读取:文件太大(读出的内容超过256 MB),没有导入任何数据!")});
    w_class* w = open_list(QStringLiteral("甲"));
    ASSERT_NE(w, nullptr);
    click(w, "cb_2");
    w->dw_1->setitem(1, kClass, QStringLiteral("原班"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileAnswers files;
        files.path(c.path);
        {
            Script script;
            script.expect_box(kWarn, c.message);
            click(w, "cb_9");
        }
        EXPECT_EQ(column(*w->dw_1, kClass), QStringList({"原班"}));
        EXPECT_EQ(w->dw_1->modifiedcount(), 1);
    }
    EXPECT_TRUE(stored(QStringLiteral("data_class"), kClass, kTerm, QStringLiteral("甲")).isEmpty());
}

// The user may stop the reading of a workbook: nothing is imported and nothing is said.
TEST_P(ClassList, AnImportStoppedWhileTheWorkbookIsReadImportsNothing) {
    w_class* w = open_list(QStringLiteral("甲"));
    ASSERT_NE(w, nullptr);
    click(w, "cb_2");
    w->dw_1->setitem(1, kClass, QStringLiteral("原班"));
    FileAnswers files;
    files.path(kFixtures + "classes.xls");
    {
        Script script;
        script.expect_cancel(QStringLiteral("正在读取文件“classes.xls”……"));
        click(w, "cb_9");
        EXPECT_EQ(script.waits(), std::vector<QString>({QStringLiteral("正在读取文件“classes.xls”……")}));
    }
    EXPECT_EQ(column(*w->dw_1, kClass), QStringList({"原班"}));
}

// A picture of the whole screen while the class list waits for a reader that takes long (a
// program in the reader's place that only sleeps), its progress box over the window, for looking
// at under a real X display with ORVANE_SNAPSHOT_DIR set (skipped otherwise).
TEST_P(ClassList, ScreenOfTheWaitForALongRead) {
    if (qEnvironmentVariableIsEmpty("ORVANE_SNAPSHOT_DIR") || QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "ORVANE_SNAPSHOT_DIR is not set or no real screen";
    if (GetParam() != Backend::SQLite) GTEST_SKIP() << "one backend is enough for pictures";
    w_class* w = open_list(QStringLiteral("甲"));
    ASSERT_NE(w, nullptr);
    SheetReader reader;
    reader.set_program(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exec sleep 30")});
    reader.read(QByteArray("PK"));
    QtPrompter qt;
    Prompter* before = set_prompter(&qt);
    QString saved;
    QTimer::singleShot(kProgressDelayMs + 400, [&] {
        saved = save_screen_png(QStringLiteral("w_class_reading"));
        for (QWidget* box : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(box); progress && progress->isVisible())
                for (QPushButton* button : progress->findChildren<QPushButton*>()) button->click();
    });
    EXPECT_FALSE(wait_in_window(QStringLiteral("大表.xlsx"))(reader));
    set_prompter(before);
    EXPECT_FALSE(saved.isEmpty());
    EXPECT_EQ(reader.outcome(), FileRead::Cancelled);
}

// Imported and pasted rows pass the checks of typed ones: a class name is required and trimmed, no
// name holds a tab or a line break or begins with "=", "+", "-" or "@". One refused value refuses
// the whole file, naming its line; what the reader refuses is refused the same way. Each import
// goes into a grid that already holds a row, which stays the only one.
TEST_P(ClassList, ImportedRowsPassTheChecksOfTypedOnesOrChangeNothing) {
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* file;
        QStringList classes;  // after the import, the row there before included
        QStringList grades;
        const char* message;  // nullptr: taken
    };
    const QByteArray gbk_class("\xd2\xbb\xb0\xe0");
    const Case cases[] = {
        {"blanks around names", " 五班 \t 初一 \r\n", "trim.txt", {"原班", "五班"}, {"初一", "初一"}, nullptr},
        {"a lone CR ends a line", "五班\t初一\r六班\t初一\r", "mac.txt", {"原班", "五班", "六班"}, {"初一", "初一", "初一"}, nullptr},
        {"empty class name", "五班\t初一\n\t初二\n", "empty.txt", {"原班"}, {"初一"},
         "文件“empty.txt”第2行“班级”列:名称不能为空,没有导入任何数据!"},
        {"blank class name", "五班\t初一\n   \t初二\n", "blank.txt", {"原班"}, {"初一"},
         "文件“blank.txt”第2行“班级”列:名称不能为空,没有导入任何数据!"},
        {"tab in a quoted name", "\"五\t班\",初一\n", "tab.csv", {"原班"}, {"初一"},
         "文件“tab.csv”第1行“班级”列:名称“五 班”中不能有制表符或换行,没有导入任何数据!"},
        {"line break in a quoted grade", "五班,\"初\r\n一\"\n", "break.csv", {"原班"}, {"初一"},
         "文件“break.csv”第1行“年级”列:名称“初 一”中不能有制表符或换行,没有导入任何数据!"},
        {"formula", "五班\t初一\n\n=1+2\t初一\n", "formula.txt", {"原班"}, {"初一"},
         "文件“formula.txt”第3行“班级”列:名称“=1+2”不能以“=”开头,没有导入任何数据!"},
        {"plus", "+五班\t初一\n", "plus.txt", {"原班"}, {"初一"}, "文件“plus.txt”第1行“班级”列:名称“+五班”不能以“+”开头,没有导入任何数据!"},
        {"minus in a grade", "五班\t-初一\n", "minus.txt", {"原班"}, {"初一"},
         "文件“minus.txt”第1行“年级”列:名称“-初一”不能以“-”开头,没有导入任何数据!"},
        {"at sign", "@五班\t初一\n", "at.txt", {"原班"}, {"初一"}, "文件“at.txt”第1行“班级”列:名称“@五班”不能以“@”开头,没有导入任何数据!"},
        {"UTF-8 and GBK lines", gbk_class + "\t1\n" + QStringLiteral("二班\t1\n").toUtf8(), "mixed.txt", {"原班"}, {"初一"},
         "文件“mixed.txt”第2行是UTF-8编码,而第1行是GBK编码(一个文件只能用一种编码),没有导入任何数据!"},
        {"neither encoding", "五班\t初一\n\xff\xfe\xfd\n", "bad.txt", {"原班"}, {"初一"},
         "文件“bad.txt”第2行既不是UTF-8编码也不是GBK编码,没有导入任何数据!"},
        {"quote left open", "五班,初一\n\"六班,初一\n七班,初一\n", "open.csv", {"原班"}, {"初一"},
         "文件“open.csv”第2行的引号没有结束,没有导入任何数据!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w_class* w = open_list(QStringLiteral("甲"));
        ASSERT_NE(w, nullptr);
        click(w, "cb_2");
        w->dw_1->setitem(1, kClass, QStringLiteral("原班"));
        w->dw_1->setitem(1, kGrade, QStringLiteral("初一"));
        FileAnswers files;
        files.path(write_file(QString::fromUtf8(c.file), c.bytes));
        {
            Script script;
            if (c.message) script.expect_box(kWarn, QString::fromUtf8(c.message));
            click(w, "cb_9");
        }
        EXPECT_EQ(column(*w->dw_1, kClass), c.classes);
        EXPECT_EQ(column(*w->dw_1, kGrade), c.grades);
        w->close();
    }

    // The paste: the same checks.
    w_class* w = open_list(QStringLiteral("甲"));
    ASSERT_NE(w, nullptr);
    QGuiApplication::clipboard()->setText(QStringLiteral("七班\t初三\n=HYPERLINK(\"x\")\t初三\n"));
    {
        Script script;
        script.expect_box(kWarn, QStringLiteral("剪贴板中的文字第2行“班级”列:名称“=HYPERLINK(\"x\")”不能以“=”开头,没有导入任何数据!"));
        click(w, "cb_6");
    }
    EXPECT_EQ(w->dw_1->rowcount(), 0);
}

// Typed names are refused on the same grounds; an emptied name is warned about as before.
TEST_P(ClassList, TypedNamesPassTheSameCheck) {
    w_class* w = open_list(QStringLiteral("甲"));
    ASSERT_NE(w, nullptr);
    click(w, "cb_2");
    w->dw_1->setitem(1, kClass, QStringLiteral("一班"));
    for (const char* name : {"=1+2", "@a", "-1"}) {
        SCOPED_TRACE(name);
        w->dw_1->setrow(1);
        w->dw_1->setcolumn(1);
        w->dw_1->settext(QString::fromUtf8(name));
        Script script;
        script.expect_box(kWarn, QStringLiteral("第1行“班级”列:名称“%1”不能以“%2”开头!").arg(QString::fromUtf8(name)).arg(QChar::fromLatin1(name[0])));
        EXPECT_EQ(w->dw_1->accepttext(), -1);
        EXPECT_EQ(w->dw_1->getitemstring(1, kClass), QStringLiteral("一班"));
    }
}

TEST_P(ClassList, ASetNameWithQuotesAndCommentMarksIsJustAName) {
    const QString odd = QStringLiteral("高一'班;--DROP TABLE x一二三四五六七八九十甲");
    ASSERT_EQ(odd.size(), 30);
    add_set(odd, 5, 7, QStringLiteral("2024-04-01 00:00:00"));
    seed_class(QStringLiteral("丙"), QStringLiteral("丙班"), QStringLiteral("高一"), 1);
    seed_class(QStringLiteral("高一"), QStringLiteral("别班"), QStringLiteral("高一"), 1);
    w_class* w = open_list(odd);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(column(*w->dw_1, kClass), QStringList({"丙班"}));  // from 丙, created just before
    click(w, "cb_2");
    w->dw_1->setitem(2, kClass, QStringLiteral("新班"));
    click(w, "cb_7");
    w->close();
    w = open_list(odd);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(column(*w->dw_1, kClass), QStringList({"丙班", "新班"}));
    EXPECT_EQ(stored(QStringLiteral("data_class"), kClass, kTerm, QStringLiteral("丙")), QStringList({"丙班"}));
    EXPECT_EQ(count_all(QStringLiteral("data_class")), 4);  // 丙班 twice, 别班, 新班
}

TEST_P(ClassList, NextStoresAndOpensTheTeacherList) {
    seed_five();
    w_class* w = open_list(QStringLiteral("甲"));
    ASSERT_NE(w, nullptr);
    w->dw_1->setitem(1, kClass, QStringLiteral("  初一1班 "));
    click(w, "cb_11");
    EXPECT_EQ(find_window(QStringLiteral("w_class")), nullptr);
    EXPECT_NE(find_window(QStringLiteral("w_teacher_subject")), nullptr);
    EXPECT_EQ(stored(QStringLiteral("data_class"), kClass, kTerm, QStringLiteral("甲")).first(), "初一1班");  // trimmed
}

// A class added here to a set that another copy then deleted, with all its rows: the save stops,
// naming the set, and stores nothing, so no class is left without its set to come back when a set
// of that name is made again. The edits stay on screen.
TEST_P(ClassList, AClassAddedToASetAnotherUserDeletedIsNotStored) {
    seed_five();
    w_class* w = open_list(QStringLiteral("甲"));
    ASSERT_NE(w, nullptr);
    click(w, "cb_2");  // add
    w->dw_1->setitem(6, kClass, QStringLiteral("6班"));
    ASSERT_NO_FATAL_FAILURE(elsewhere({"DELETE FROM data_class WHERE term = '甲'", "DELETE FROM biao_name WHERE biao_name = '甲'"}));
    EXPECT_EQ(failed_save_reason(w, "cb_7"),
              QStringLiteral("课程表“甲”已被另一个用户删除(或改名),本次没有保存任何数据。请关闭窗口,选择现有的课程表再输入。"));
    EXPECT_EQ(count_rows(QStringLiteral("data_class"), kTerm, QStringLiteral("甲")), 0);
    EXPECT_EQ(w->dw_1->rowcount(), 6);
    EXPECT_EQ(w->dw_1->getitemstring(6, kClass), QStringLiteral("6班"));
    add_set(QStringLiteral("甲"));
    EXPECT_EQ(count_rows(QStringLiteral("data_class"), kTerm, QStringLiteral("甲")), 0);
}

ORVANE_DB_BACKENDS(ClassList);

}  // namespace
}  // namespace orv::test

// What enters a data-entry grid, however it enters (typed, pasted, imported): names without
// invisible or broken characters, messages that name the row, the column and the limit and quote
// no more than a few words of a value, a file's heading row and its columns, and names that two
// rows share refused before anything is stored.
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

#include "basedata/w_class.h"
#include "entry_fixture.h"
#include "runtime/files/workbook.h"
#include "support/file_answers.h"

namespace orv::test {
namespace {

const QString kClass = QStringLiteral("class_name");
const QString kGrade = QStringLiteral("grade_name");
const QString kTerm = QStringLiteral("term");
const QString kHint = QStringLiteral("提示");

QString odd_name(char16_t unit) { return QStringLiteral("一") + QChar(unit) + QStringLiteral("班"); }

// Class names with a character no name may hold, and how a refusal names it.
struct OddName {
    const char* what;
    QString name;
    const char* reason;  // after "名称“一\uFFFD班”"
};
const OddName kOddNames[] = {
    {"NUL", odd_name(0x0000), "中不能有控制字符(第2个字符是U+0000)"},
    {"lone surrogate", odd_name(0xD800), "中有无效的字符(第2个字符是U+D800,是不成对的代理项)"},
    {"NEL", odd_name(0x0085), "中不能有控制字符(第2个字符是U+0085)"},
    {"VT", odd_name(0x000B), "中不能有控制字符(第2个字符是U+000B)"},
    {"ESC", odd_name(0x001B), "中不能有控制字符(第2个字符是U+001B)"},
    {"DEL", odd_name(0x007F), "中不能有控制字符(第2个字符是U+007F)"},
    {"right-to-left override", odd_name(0x202E), "中不能有不可见的格式字符(第2个字符是U+202E)"},
    {"zero-width space", odd_name(0x200B), "中不能有不可见的格式字符(第2个字符是U+200B)"},
    {"byte-order mark", odd_name(0xFEFF), "中不能有不可见的格式字符(第2个字符是U+FEFF)"},
    {"replacement character", odd_name(0xFFFD), "中有无法识别的字符(第2个字符是U+FFFD)"},
};
const QString kShownOddName = QStringLiteral("名称“一\uFFFD班”");

class EntryChecks : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        add_set(QStringLiteral("甲"), 5, 7, QStringLiteral("2024-01-01 00:00:00"));
        seed_class(QStringLiteral("甲"), QStringLiteral("原班"), QStringLiteral("初一"), 1);
    }
    w_class* open_list() {
        EXPECT_TRUE(choose_current_set(QStringLiteral("甲")));
        return open_entry<w_class>(QStringLiteral("w_class"));
    }
    QString write_file(const QString& name, const QByteArray& bytes) {
        const QString path = db().dir() + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    static QByteArray utf16_file(const QString& text) {
        QByteArray bytes("\xFF\xFE", 2);
        for (const QChar c : text) {
            bytes += char(c.unicode() & 0xFF);
            bytes += char(c.unicode() >> 8);
        }
        return bytes;
    }
    static QStringList classes_stored() { return stored(QStringLiteral("data_class"), kClass, kTerm, QStringLiteral("甲")); }
    // Stores the list as "保存" does and checks that only 原班 is stored.
    static void store_and_expect_only_the_first(w_class* w) {
        click(w, "cb_7");
        EXPECT_EQ(classes_stored(), QStringList({"原班"}));
    }
};

// Typed, pasted or imported from a UTF-16 file (which can hold every one of them), a name with such
// a character is refused with a message that shows where it stands; nothing reaches the table.
TEST_P(EntryChecks, NamesWithInvisibleOrBrokenCharactersAreRefusedHoweverTheyEnter) {
    for (const OddName& c : kOddNames) {
        SCOPED_TRACE(c.what);
        const QString reason = kShownOddName + QString::fromUtf8(c.reason);
        w_class* w = open_list();
        ASSERT_NE(w, nullptr);

        w->dw_1->setrow(1);
        w->dw_1->setcolumn(kClass);
        w->dw_1->settext(c.name);
        {
            Script script;
            script.expect_box(kWarn, QStringLiteral("第1行“班级”列:") + reason + QStringLiteral("!"));
            EXPECT_EQ(w->dw_1->accepttext(), -1);
        }
        EXPECT_EQ(column(*w->dw_1, kClass), QStringList({"原班"}));

        FileAnswers files;
        files.path(write_file(QStringLiteral("odd.txt"), utf16_file(QStringLiteral("五班\t初一\r\n") + c.name + QStringLiteral("\t初一\r\n"))));
        {
            Script script;
            // A lone surrogate is no text at all: the reader refuses its line before any name is looked at.
            const QString message = QByteArray(c.what) == "lone surrogate"
                                        ? QStringLiteral("文件“odd.txt”第2行有无效的字符(U+D800是不成对的代理项,不是一个字符),没有导入任何数据!")
                                        : QStringLiteral("文件“odd.txt”第2行“班级”列:") + reason + QStringLiteral(",没有导入任何数据!");
            script.expect_box(kWarn, message);
            click(w, "cb_9");
        }
        EXPECT_EQ(column(*w->dw_1, kClass), QStringList({"原班"}));

        QGuiApplication::clipboard()->setText(QStringLiteral("五班\t初一\n") + c.name + QStringLiteral("\t初一\n"));
        {
            Script script;
            const QString message = QByteArray(c.what) == "lone surrogate"
                                        ? QStringLiteral("剪贴板中的文字第2行有无效的字符(U+D800是不成对的代理项,不是一个字符),没有导入任何数据!")
                                        : QStringLiteral("剪贴板中的文字第2行“班级”列:") + reason + QStringLiteral(",没有导入任何数据!");
            script.expect_box(kWarn, message);
            click(w, "cb_6");
        }
        EXPECT_EQ(column(*w->dw_1, kClass), QStringList({"原班"}));
        store_and_expect_only_the_first(w);
        w->close();
    }
    // The grade is a name as well.
    w_class* w = open_list();
    ASSERT_NE(w, nullptr);
    QGuiApplication::clipboard()->setText(QStringLiteral("五班\t") + odd_name(0x202E) + QStringLiteral("\n"));
    {
        Script script;
        script.expect_box(kWarn, QStringLiteral("剪贴板中的文字第1行“年级”列:") + kShownOddName +
                                     QStringLiteral("中不能有不可见的格式字符(第2个字符是U+202E),没有导入任何数据!"));
        click(w, "cb_6");
    }
    EXPECT_EQ(w->dw_1->rowcount(), 1);
}

// However long the value, a refusal quotes forty characters of it: the message box stays small.
TEST_P(EntryChecks, ARefusedMegabyteLineIsToldInAFewWords) {
    const QString line = QStringLiteral("=") + QString(1 << 20, QChar(u'x'));
    const QString quote = QStringLiteral("“=") + QString(39, QChar(u'x')) + QStringLiteral("…”");
    const struct {
        const char* what;
        const char* button;
        QString message;
    } cases[] = {
        {"import", "cb_9", QStringLiteral("文件“long.txt”第2行“班级”列:名称%1不能以“=”开头,没有导入任何数据!").arg(quote)},
        {"paste", "cb_6", QStringLiteral("剪贴板中的文字第2行“班级”列:名称%1不能以“=”开头,没有导入任何数据!").arg(quote)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w_class* w = open_list();
        ASSERT_NE(w, nullptr);
        FileAnswers files;
        if (QByteArray(c.button) == "cb_9") files.path(write_file(QStringLiteral("long.txt"), ("五班\t初一\n" + line + "\t初一\n").toUtf8()));
        else QGuiApplication::clipboard()->setText(QStringLiteral("五班\t初一\n") + line + QStringLiteral("\t初一\n"));
        Script script;
        script.expect_box(kWarn, c.message);
        click(w, c.button);
        ASSERT_EQ(script.boxes().size(), 1u);
        EXPECT_LE(script.boxes().front().box.text.size(), 200);
        EXPECT_EQ(w->dw_1->rowcount(), 1);
        w->close();
    }
    // Typed, the same.
    w_class* w = open_list();
    ASSERT_NE(w, nullptr);
    w->dw_1->setrow(1);
    w->dw_1->setcolumn(kGrade);
    w->dw_1->settext(line);
    Script script;
    script.expect_box(kWarn, QStringLiteral("第1行“年级”列:名称%1不能以“=”开头!").arg(quote));
    EXPECT_EQ(w->dw_1->accepttext(), -1);
    EXPECT_LE(script.boxes().front().box.text.size(), 200);
}

// A value too long for its column is refused naming the row, the column and its width.
TEST_P(EntryChecks, AValueTooLongNamesTheRowColumnAndWidth) {
    w_class* w = open_list();
    ASSERT_NE(w, nullptr);
    const QString eleven = QStringLiteral("一二三四五六七八九十一");
    const QString reason = QStringLiteral("“一二三四五六七八九十一”太长(有11个字符,最多10个)");
    FileAnswers files;
    files.path(write_file(QStringLiteral("w.txt"), ("五班\t初一\n六班\t" + eleven + "\n").toUtf8()));
    {
        Script script;
        script.expect_box(kWarn, QStringLiteral("文件“w.txt”第2行“年级”列:") + reason + QStringLiteral(",没有导入任何数据!"));
        click(w, "cb_9");
    }
    w->dw_1->setrow(1);
    w->dw_1->setcolumn(kClass);
    w->dw_1->settext(eleven);
    {
        Script script;
        script.expect_box(kWarn, QStringLiteral("第1行“班级”列:") + reason + QStringLiteral("!"));
        EXPECT_EQ(w->dw_1->accepttext(), -1);
    }
    // A value that looks like the message's own place holders is shown as it is.
    w->dw_1->settext(QStringLiteral("百分之%1%2%3%4"));
    {
        Script script;
        script.expect_box(kWarn, QStringLiteral("第1行“班级”列:“百分之%1%2%3%4”太长(有11个字符,最多10个)!"));
        EXPECT_EQ(w->dw_1->accepttext(), -1);
    }
    // Ten characters, one of them outside the basic plane, fit.
    const QString ten = QString::fromUcs4(U"\U00020000二三四五六七八九十");
    w->dw_1->settext(ten);
    EXPECT_EQ(w->dw_1->accepttext(), 1);
    click(w, "cb_7");
    EXPECT_EQ(classes_stored(), QStringList({ten}));
}

// A first row that repeats the grid's headings is left out whatever the file holds after them; a
// file with more columns than the grid takes is refused, saying how many each has.
TEST_P(EntryChecks, HeadingRowsAndFilesWithMoreColumnsThanTheGrid) {
    ASSERT_TRUE(workbook_writer_available());
    const auto workbook = [&](const QString& name, const std::vector<QStringList>& rows) {
        Workbook book;
        for (size_t r = 0; r < rows.size(); ++r)
            for (qsizetype c = 0; c < rows[r].size(); ++c) book.active()->set_value(int(r) + 1, int(c) + 1, rows[r][c]);
        const QString path = db().dir() + QLatin1Char('/') + name;
        EXPECT_TRUE(book.save(path));
        return path;
    };
    const struct {
        const char* what;
        QString path;
        QStringList added;  // behind 原班
        bool heading;       // the heading row is said to be left out
        const char* message;
    } cases[] = {
        {"text: a third heading, two columns of data",
         write_file(QStringLiteral("h.txt"), QStringLiteral("班级\t年级\t备注\n五班\t初一\n六班\t初一\t\n").toUtf8()), {"五班", "六班"}, true,
         nullptr},
        {"workbook: a third heading, two columns of data",
         workbook(QStringLiteral("h.xlsx"), {{"班级", "年级", "备注"}, {"五班", "初一"}, {"六班", "初二"}}), {"五班", "六班"}, true, nullptr},
        {"text: a third column of data",
         write_file(QStringLiteral("c.txt"), QStringLiteral("班级\t年级\t备注\n五班\t初一\n六班\t初一\t插班\n").toUtf8()), {}, true,
         "文件“c.txt”列太多:第3行有3列,而表格只有2列(班级、年级),没有导入任何数据!"},
        {"workbook: a fourth column of data without headings",
         workbook(QStringLiteral("c.xlsx"), {{"五班", "初一"}, {"六班", "初二", "", "x"}}), {}, false,
         "文件“c.xlsx”列太多:第2行有4列,而表格只有2列(班级、年级),没有导入任何数据!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w_class* w = open_list();
        ASSERT_NE(w, nullptr);
        FileAnswers files;
        files.path(c.path);
        {
            Script script;
            if (c.heading) script.expect_box(kHint, kHeadingRowLeftOutText);
            if (c.message) script.expect_box(kWarn, QString::fromUtf8(c.message));
            click(w, "cb_9");
        }
        EXPECT_EQ(column(*w->dw_1, kClass), QStringList({"原班"}) + c.added);
        w->close();
    }
}

// Two rows of one name would fail on the table's key: the store says which rows, and stores nothing.
TEST_P(EntryChecks, ANameTwiceIsRefusedOnStoringNamingBothRows) {
    w_class* w = open_list();
    ASSERT_NE(w, nullptr);
    click(w, "cb_2");
    click(w, "cb_2");
    w->dw_1->setitem(2, kClass, QStringLiteral("二班"));
    w->dw_1->setitem(3, kClass, QStringLiteral(" 原班 "));  // stored trimmed: the same as row 1
    for (const char* button : {"cb_7", "cb_11"}) {
        SCOPED_TRACE(button);
        Script script;
        script.expect_box(kWarn, QStringLiteral("第3行“班级”列:名称“原班”与第1行重复(这一列的名称不能重复),没有保存!"));
        click(w, button);
    }
    EXPECT_EQ(find_window(QStringLiteral("w_class")), w);  // the step stays where it is
    EXPECT_EQ(w->dw_1->getrow(), 3);
    EXPECT_EQ(classes_stored(), QStringList({"原班"}));
    w->dw_1->setitem(3, kClass, QStringLiteral("三班"));
    click(w, "cb_7");
    EXPECT_EQ(classes_stored(), QStringList({"原班", "二班", "三班"}));
}

// A name of blanks only (ASCII blanks, the full-width U+3000, the no-break U+00A0) is no name: in
// every list it is refused where it enters, typed, pasted or imported, naming the row and the
// column; a row that reaches a store without its name (stored so earlier, or added and left
// unnamed) is refused, naming it, and nothing is stored: no row is left out unsaid.
TEST_P(EntryChecks, BlankNamesAreRefusedWhereverTheyEnter) {
    seed_subjects({QStringLiteral("语文")});
    seed_teacher(QStringLiteral("甲"), QStringLiteral("张"), QStringLiteral("语文"), 1);
    seed_insert(QStringLiteral("class_room"), {QStringLiteral("name"), QStringLiteral("limit_count"), QStringLiteral("hanghao")},
                {QStringLiteral("机房"), 1, 1});
    struct List {
        const char* window;
        const char* column;
        const char* heading;
        const char* name;     // of the first row
        const char* paste;    // its buttons (nullptr: none)
        const char* import;
        const char* save;
        const char* table;    // where the names are stored
        const char* stored_as;
    };
    const List lists[] = {
        {"w_class", "class_name", "班级", "原班", "cb_6", "cb_9", "cb_7", "data_class", "class_name"},
        {"w_teacher_subject", "th_name", "姓名", "张", "cb_7", "cb_2", "cb_9", "th_subject", "th_name"},
        {"w_classroom", "class_room", "教室名称", "机房", nullptr, nullptr, "cb_4", "class_room", "name"},
        {"w_subject_name", "subject_name", "学科名称", "语文", nullptr, nullptr, "cb_5", "subject_new", "subject_name"},
    };
    const QString blanks[] = {QStringLiteral(" "), QStringLiteral("\u3000"), QStringLiteral("\u00A0"), QStringLiteral(" \u3000\u00A0 ")};
    ASSERT_TRUE(choose_current_set(QStringLiteral("甲")));
    for (const List& l : lists) {
        SCOPED_TRACE(l.window);
        const QString column = QString::fromUtf8(l.column);
        const QString at = QStringLiteral("“%1”列:名称不能为空").arg(QString::fromUtf8(l.heading));
        DataEntryWindow* w = open_entry(QString::fromUtf8(l.window));
        ASSERT_NE(w, nullptr);
        const int rows = w->dw_1->rowcount();
        for (const QString& blank : blanks) {
            SCOPED_TRACE(QString::number(blank.front().unicode(), 16).toStdString());
            w->dw_1->setrow(1);
            w->dw_1->setcolumn(column);
            w->dw_1->settext(blank);
            {
                Script script;
                script.expect_box(kWarn, QStringLiteral("第1行") + at + QStringLiteral("!"));
                EXPECT_EQ(w->dw_1->accepttext(), -1);
            }
            EXPECT_EQ(w->dw_1->getitemstring(1, column), QString::fromUtf8(l.name));
            if (l.paste) {
                QGuiApplication::clipboard()->setText(QStringLiteral("新名\n") + blank + QStringLiteral("\n"));
                Script script;
                script.expect_box(kWarn, QStringLiteral("剪贴板中的文字第2行") + at + QStringLiteral(",没有导入任何数据!"));
                click(w, l.paste);
            }
            if (l.import) {
                FileAnswers files;
                files.path(write_file(QStringLiteral("blank.txt"), (QStringLiteral("新名\r\n") + blank + QStringLiteral("\r\n")).toUtf8()));
                Script script;
                script.expect_box(kWarn, QStringLiteral("文件“blank.txt”第2行") + at + QStringLiteral(",没有导入任何数据!"));
                click(w, l.import);
            }
            EXPECT_EQ(w->dw_1->rowcount(), rows);
        }
        // A name made blank otherwise (stored so by another program, or copied from another set)
        // stops the store at its row.
        w->dw_1->setitem(1, column, QStringLiteral("\u3000"));
        {
            Script script;
            script.expect_box(kWarn, QStringLiteral("第1行") + at + QStringLiteral(",没有保存!"));
            click(w, l.save);
        }
        EXPECT_EQ(stored(QString::fromUtf8(l.table), QString::fromUtf8(l.stored_as), {}, {}, QString::fromUtf8(l.stored_as)),
                  QStringList({QString::fromUtf8(l.name)}));
        w->close();
    }
    // A class added (with the grade of the row above) and left without a name is told, not dropped.
    w_class* w = open_list();
    ASSERT_NE(w, nullptr);
    click(w, "cb_2");
    {
        Script script;
        script.expect_box(kWarn, QStringLiteral("第2行“班级”列:名称不能为空,没有保存!"));
        click(w, "cb_7");
    }
    EXPECT_EQ(w->dw_1->getrow(), 2);
    EXPECT_EQ(classes_stored(), QStringList({"原班"}));
}

ORVANE_DB_BACKENDS(EntryChecks);

}  // namespace
}  // namespace orv::test

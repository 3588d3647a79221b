// The teacher list "科任教师管理": the count of teachers in its three wordings, subject lists filled
// from the subjects read, the switch with its blank row, row editing, the name check, and "关闭",
// which stores and then ends the current set.
#include <QFile>
#include <QFileInfo>

#include "basedata/w_teacher_subject.h"
#include "entry_fixture.h"
#include "support/file_answers.h"

namespace orv::test {
namespace {

const QString kName = QStringLiteral("th_name");
const QString kFirst = QStringLiteral("first_subject");
const QString kSetCol = QStringLiteral("term_name");

// Works with two sets and three subjects but no teachers; each test seeds the teachers it needs,
// because whether a set has any decides what the list shows on opening.
class TeacherList : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        add_set(QStringLiteral("甲"), 5, 7, QStringLiteral("2024-01-01 00:00:00"));
        add_set(QStringLiteral("乙"), 5, 7, QStringLiteral("2024-02-01 00:00:00"));
        // Stored out of number order: the lists follow subject_no.
        seed_insert(QStringLiteral("subject_new"), {QStringLiteral("subject_name"), QStringLiteral("subject_no")}, {QStringLiteral("数学"), 2});
        seed_insert(QStringLiteral("subject_new"), {QStringLiteral("subject_name"), QStringLiteral("subject_no")}, {QStringLiteral("语文"), 1});
        seed_insert(QStringLiteral("subject_new"), {QStringLiteral("subject_name"), QStringLiteral("subject_no")}, {QStringLiteral("英语"), 3});
    }
    w_teacher_subject* open_list(const QString& set) {
        EXPECT_TRUE(choose_current_set(set));
        return open_entry<w_teacher_subject>(QStringLiteral("w_teacher_subject"));
    }
    // Rows 1 to 4 of 甲. The last row has the subject 语文, which the row button test relies on when
    // it adds a fifth teacher with another subject.
    static void seed_four() {
        const char* names[] = {"张", "王", "李", "赵"};
        const char* firsts[] = {"语文", "数学", "英语", "语文"};
        for (int i = 0; i < 4; ++i) seed_teacher(QStringLiteral("甲"), QString::fromUtf8(names[i]), QString::fromUtf8(firsts[i]), i + 1);
    }
};

TEST_P(TeacherList, OpensWithTheCountAndTheSubjectLists) {
    // The last argument is the position in the list, here 2, 3 and 1, so the expected order is 李,
    // 张, 王 and not the order of insertion.
    seed_teacher(QStringLiteral("甲"), QStringLiteral("张"), QStringLiteral("语文"), 2);
    seed_teacher(QStringLiteral("甲"), QStringLiteral("王"), QStringLiteral("数学"), 3);
    seed_teacher(QStringLiteral("甲"), QStringLiteral("李"), QStringLiteral("英语"), 1);
    w_teacher_subject* w = open_list(QStringLiteral("甲"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title(), QStringLiteral("科任教师管理"));
    EXPECT_EQ(column(*w->dw_1, kName), QStringList({"李", "张", "王"}));
    EXPECT_EQ(w->st_2->text(), QStringLiteral("现共有3名教师"));
    // Each of the six subject columns has its own value list, and all must follow subject_no: 语文
    // comes first although 数学 was stored first.
    for (const char* col : {"first_subject", "second_subject", "third_subject", "forth_subject", "fifth_subject", "sixth_subject"})
        EXPECT_EQ(w->dw_1->values(QString::fromLatin1(col)), QStringList({"语文", "数学", "英语"})) << col;
    w->close();

    // 乙 has none: it starts from 甲's teachers, unsaved.
    w = open_list(QStringLiteral("乙"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(column(*w->dw_1, kName), QStringList({"李", "张", "王"}));
    EXPECT_EQ(column(*w->dw_1, kFirst), QStringList({"英语", "语文", "数学"}));
    // The copied rows carry the name of the set they were copied into, so a later store would file
    // them under 乙. Until then the table has no row for 乙.
    EXPECT_EQ(column(*w->dw_1, kSetCol), QStringList({"乙", "乙", "乙"}));
    EXPECT_EQ(w->st_2->text(), QStringLiteral("现共有3名教师"));
    EXPECT_EQ(count_rows(QStringLiteral("th_subject"), QStringLiteral("biao_name"), QStringLiteral("乙")), 0);
}

TEST_P(TeacherList, TheSwitchShowsTheBareCountABlankRowAndFreshLists) {
    seed_four();
    auto* w = open_entry<w_teacher_subject>(QStringLiteral("w_teacher_subject"));
    ASSERT_NE(w, nullptr);
    // Opened without a set, the label holds a single blank rather than an empty text, and the
    // subject lists are not filled yet.
    EXPECT_EQ(w->st_2->text(), QStringLiteral(" "));
    EXPECT_TRUE(w->dw_1->values(kFirst).isEmpty());
    choose(w, QStringLiteral("甲"));
    // After a switch the label is the bare number, without the sentence shown when the window
    // opens on a chosen set.
    EXPECT_EQ(w->st_2->text(), QStringLiteral("4"));
    EXPECT_EQ(w->dw_1->values(kFirst).size(), 3);

    // Fewer subjects now: the lists are emptied before they are filled again.
    exec(QStringLiteral("DELETE FROM subject_new WHERE subject_name = ?"), {QStringLiteral("英语")});
    // With no teachers left in any set there is nothing to copy, so 乙 gets the blank row instead
    // of another set's teachers.
    exec(QStringLiteral("DELETE FROM th_subject"));
    exec(QStringLiteral("DELETE FROM biao_name WHERE biao_name = ?"), {QStringLiteral("乙")});
    add_set(QStringLiteral("乙"), 5, 7, QStringLiteral("2023-01-01 00:00:00"));  // now the oldest
    choose(w, QStringLiteral("乙"));
    EXPECT_EQ(w->st_2->text(), QStringLiteral("0"));
    // The blank row is there for typing and is not counted: one row, yet the label says 0. It
    // already carries its set name.
    ASSERT_EQ(w->dw_1->rowcount(), 1);
    EXPECT_EQ(w->dw_1->getitemstring(1, kSetCol), "乙");
    // Filling without emptying first would leave five entries, the old three followed by these
    // two.
    EXPECT_EQ(w->dw_1->values(kFirst), QStringList({"语文", "数学"}));
    // The blank row holds nothing: storing it writes nothing and fails nothing.
    click(w, "cb_9");
    EXPECT_EQ(count_all(QStringLiteral("th_subject")), 0);
}

TEST_P(TeacherList, RowButtonsCarryTheFirstSubjectAndRewriteTheCount) {
    seed_four();
    // A fifth teacher with 数学 makes the last row differ from 赵's 语文, so the added row shows that
    // it takes its subject from the row just above it.
    seed_teacher(QStringLiteral("甲"), QStringLiteral("孙"), QStringLiteral("数学"), 5);
    w_teacher_subject* w = open_list(QStringLiteral("甲"));
    ASSERT_NE(w, nullptr);
    click(w, "cb_3");  // add
    EXPECT_EQ(w->dw_1->getitemstring(6, kFirst), "数学");
    EXPECT_EQ(w->dw_1->getitemnumber(6, kRowOrder), 6);
    // The row buttons word the count with 位, while opening the window uses 名.
    EXPECT_EQ(w->st_2->text(), QStringLiteral("现共有6位教师"));

    w->dw_1->setrow(1);
    click(w, "cb_4");  // insert with the first row current: nothing inserted
    EXPECT_EQ(w->dw_1->rowcount(), 6);
    w->dw_1->setrow(3);
    click(w, "cb_4");  // before row 3: the first subject of row 2
    EXPECT_TRUE(w->dw_1->isnull(3, kName));
    // 数学 belongs to 王 in row 2. The row pushed down, 李, has 英语, so a copy from the wrong neighbour
    // would be noticed.
    EXPECT_EQ(w->dw_1->getitemstring(3, kFirst), "数学");
    // Insert renumbers the list from 1 to 7, whereas the delete below leaves the other numbers as
    // they are and 2 is missing.
    EXPECT_EQ(column(*w->dw_1, kRowOrder), QStringList({"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(w->st_2->text(), QStringLiteral("现共有7位教师"));

    w->dw_1->setrow(2);
    click(w, "cb_5");  // delete 王: the numbers keep their gap until stored
    EXPECT_EQ(column(*w->dw_1, kRowOrder), QStringList({"1", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(w->st_2->text(), QStringLiteral("现共有6位教师"));

    // Insert needs a set; add does not.
    w->close();
    clear_current_set();
    w = open_entry<w_teacher_subject>(QStringLiteral("w_teacher_subject"));
    ASSERT_NE(w, nullptr);
    {
        Script script;
        script.expect_box(QStringLiteral("友情提示"), QStringLiteral("请选择课程表名称!"));
        click(w, "cb_4");
    }
    click(w, "cb_3");
    // The list was empty without a set, so the added row is the first one and has no row above to
    // take a subject from.
    EXPECT_EQ(w->dw_1->rowcount(), 1);
    EXPECT_EQ(w->st_2->text(), QStringLiteral("现共有1位教师"));
}

TEST_P(TeacherList, NameChecksWarnAboutEveryOtherRowOfTheName) {
    seed_four();
    w_teacher_subject* w = open_list(QStringLiteral("甲"));
    ASSERT_NE(w, nullptr);
    // Setting the item directly brings up no box, which is how the duplicate gets into row 4
    // before the typed check runs.
    w->dw_1->setitem(4, kName, QStringLiteral("王"));  // a second 王, not stored
    {
        // Typing 王 into row 1 gives one warning per other row of that name, in row order: first 2,
        // then 4. The row being edited is not compared with itself.
        Script script;
        script.expect_box(kWarn, QStringLiteral("输入有误,你输入的教师名称与2行的名称重复"));
        script.expect_box(kWarn, QStringLiteral("输入有误,你输入的教师名称与4行的名称重复"));
        w->dw_1->setrow(1);
        w->dw_1->setcolumn(kName);
        w->dw_1->settext(QStringLiteral("王"));
        w->dw_1->accepttext();
    }
    // A duplicate name is only warned about: the typed value is taken and the row stays current.
    EXPECT_EQ(w->dw_1->getitemstring(1, kName), "王");
    EXPECT_EQ(w->dw_1->getrow(), 1);
    {
        // Eleven characters against a limit of ten. Unlike a duplicate, a name that is too long is
        // refused and row 3 keeps 李.
        Script script;
        script.expect_box(kWarn, QStringLiteral("第3行“姓名”列:“一二三四五六七八九十一”太长(有11个字符,最多10个)!"));
        w->dw_1->setrow(3);
        w->dw_1->setcolumn(kName);
        w->dw_1->settext(QStringLiteral("一二三四五六七八九十一"));
        w->dw_1->accepttext();
    }
    EXPECT_EQ(w->dw_1->getitemstring(3, kName), "李");
}

// Imported teachers pass the checks of typed ones: a name is required, and every subject is one of
// the subject list (blanks around it trimmed); one refused row refuses the file.
TEST_P(TeacherList, ImportedTeachersNeedANameAndSubjectsThatExist) {
    // names and firsts are what the list must hold after the import. They are empty for a refused
    // file because 甲 has no teachers of its own here.
    struct Case {
        const char* what;
        const char* text;
        QStringList names, firsts;
        const char* message;  // nullptr: taken
    };
    // In the refused files with two rows the first row is good, so their empty results show that
    // nothing is taken in part. The six-subject line ends with a tab, which makes an empty eighth
    // field and is accepted; a filled eighth field is too many for seven columns. A line break
    // inside a name appears as a blank in the message.
    const Case cases[] = {
        {"subjects trimmed", "张\t 语文 \t数学 \n", {"张"}, {"语文"}, nullptr},
        {"a subject that does not exist", "张\t语文\n王\t体育\n", {}, {}, "第2行“第一任教科目”列:没有“体育”这门课程"},
        {"a second subject that does not exist", "张\t语文\t美术\n", {}, {}, "第1行“第二任教科目”列:没有“美术”这门课程"},
        {"no name", "张\t语文\n \t数学\n", {}, {}, "第2行“姓名”列:名称不能为空"},
        {"a line break in the name", "\"张\n三\",语文\n", {}, {}, "第1行“姓名”列:名称“张 三”中不能有制表符或换行"},
        {"six subjects", "张\t语文\t数学\t英语\t语文\t数学\t英语\t\n", {"张"}, {"语文"}, nullptr},
        {"more than six subjects", "张\t语文\n王\t语文\t数学\t英语\t语文\t数学\t英语\t语文\n", {}, {},
         "列太多:第2行有8列,而表格只有7列(姓名、第一任教科目、第二任教科目、第三任教科目、第四任教科目、第五任教科目、"
         "第六任教科目)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w_teacher_subject* w = open_list(QStringLiteral("甲"));
        ASSERT_NE(w, nullptr);
        // The extension follows the separator: the one text with a comma is written as .csv, the
        // tab-separated ones as .txt.
        const QString path = db().dir() + (QByteArray(c.text).contains(',') ? "/t.csv" : "/t.txt");
        {
            // The block closes the file, and so flushes it, before the import reads it. Truncating
            // matters because the cases reuse the same path.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.text);
        }
        FileAnswers files;
        files.path(path);
        {
            Script script;
            // A case without a message expects no box at all; the others expect the reason wrapped
            // in the file name and the statement that nothing was imported.
            if (c.message)
                script.expect_box(QStringLiteral("警告"), QStringLiteral("文件“%1”%2,没有导入任何数据!")
                                                            .arg(QFileInfo(path).fileName(), QString::fromUtf8(c.message)));
            click(w, "cb_2");
        }
        EXPECT_EQ(column(*w->dw_1, kName), c.names);
        EXPECT_EQ(column(*w->dw_1, kFirst), c.firsts);
        // Closing the window this way does not store: the 张 taken by the first case must be gone
        // when the next one opens the list.
        w->close();
    }
}

TEST_P(TeacherList, CloseStoresThenEndsTheSetUnlessTheStoreFails) {
    seed_four();
    w_teacher_subject* w = open_list(QStringLiteral("甲"));
    ASSERT_NE(w, nullptr);
    // Row 1 now has the name of row 2. The store names the later row as the duplicate of the
    // earlier one, and refuses what typing merely warns about.
    w->dw_1->setitem(1, kName, QStringLiteral("王"));  // two of one name are refused
    {
        Script script;
        script.expect_box(kWarn, QStringLiteral("第2行“姓名”列:名称“王”与第1行重复(这一列的名称不能重复),没有保存!"));
        click(w, "cb_12");
    }
    // A refused store leaves the window open and the set current, so the name can be corrected and
    // the button used again.
    EXPECT_EQ(find_window(QStringLiteral("w_teacher_subject")), w);
    EXPECT_EQ(current_set().name, QStringLiteral("甲"));

    w->dw_1->setitem(1, kName, QStringLiteral("周"));
    click(w, "cb_12");
    EXPECT_EQ(find_window(QStringLiteral("w_teacher_subject")), nullptr);
    // Once the rows are stored, the button closes the window and no set is current any more.
    EXPECT_FALSE(current_set().chosen());
    EXPECT_EQ(stored(QStringLiteral("th_subject"), kName, QStringLiteral("biao_name"), QStringLiteral("甲")),
              QStringList({"周", "王", "李", "赵"}));
}

TEST_P(TeacherList, CopyRewritesTheCountInTheOpeningsWording) {
    seed_four();
    // 乙 has no teachers, so the list already holds four unsaved rows before the copy button adds
    // four more.
    w_teacher_subject* w = open_list(QStringLiteral("乙"));  // four copied from 甲
    ASSERT_NE(w, nullptr);
    w->dw_1->setrow(4);
    {
        Script script;
        // Two questions come in turn: the place to insert, answered with 1, and then the set to
        // copy from, answered with 甲.
        script.expect_box(QStringLiteral("提示"), QStringLiteral("你确定是从这儿开始插入吗?"), 1);
        script.expect_response(QStringLiteral("w_class_copy"), QStringLiteral("甲"));
        click(w, "cb_6");
    }
    EXPECT_EQ(w->dw_1->rowcount(), 8);
    // 4 + 4 rows, worded with 名 as on opening, not with the 位 of the row buttons.
    EXPECT_EQ(w->st_2->text(), QStringLiteral("现共有8名教师"));
    // The rows fetched from 甲 are relabelled too; a row still marked 甲 would belong to the wrong
    // set.
    EXPECT_EQ(column(*w->dw_1, kSetCol), QStringList(8, QStringLiteral("乙")));
}

ORVANE_DB_BACKENDS(TeacherList);

}  // namespace
}  // namespace orv::test

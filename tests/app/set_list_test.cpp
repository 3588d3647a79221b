// The timetable-set list "初始数据" and the copy-source dialog, through the real ODBC connection.
#include <QDate>

#include "app/dialogs.h"
#include "app/set_list.h"
#include "app/w_initlize.h"
#include "runtime/text/strings.h"
#include "core_fixture.h"
#include "entrykit/set_rows.h"
#include "runtime/ui/message.h"

namespace orv::test {
namespace {

class SetListTest : public CoreDbTest {
protected:
    w_initlize* open_list() { return open_as<w_initlize>(QStringLiteral("w_initlize")); }
    static QString name_at(w_initlize* w, int row) { return w->dw_2->getitemstring(row, QStringLiteral("biao_name")); }
};

TEST_P(SetListTest, EmptyTableProposesTheFirstSetWithDefaults) {
    w_initlize* w = open_list();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title(), QStringLiteral("初始数据"));
    EXPECT_EQ(w->dw_2->rowcount(), 0);
    const QDateTime before = QDateTime::currentDateTime();
    w->trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
    const QDateTime after = QDateTime::currentDateTime();
    ASSERT_EQ(w->dw_2->rowcount(), 1);
    EXPECT_EQ(name_at(w, 1), QStringLiteral("课程表1"));
    EXPECT_EQ(w->dw_2->getitemnumber(1, QStringLiteral("week_count")), 5);
    EXPECT_EQ(w->dw_2->getitemnumber(1, QStringLiteral("class_count")), 7);
    // The moment of adding, time of day included, to the second the database keeps.
    const QDateTime added = w->dw_2->getitemdatetime(1, QStringLiteral("create_time"));
    EXPECT_GT(added, before.addSecs(-1));
    EXPECT_LE(added, after);
    EXPECT_EQ(added.time().msec(), 0);
    EXPECT_EQ(w->dw_2->getrow(), 1);
    EXPECT_EQ(w->dw_2->getcolumnname(), QStringLiteral("biao_name"));
    EXPECT_FALSE(w->cb_2->enabled());  // one new set per opening
    EXPECT_EQ(count_all(QStringLiteral("biao_name")), 0);  // nothing stored yet
}

TEST_P(SetListTest, DuplicateProposalFailsUntilRenamedThenTheRowIsProtected) {
    add_set(QStringLiteral("课程表1"), 5, 7, QStringLiteral("2024-01-01 00:00:00"));
    add_set(QStringLiteral("课程表3"), 6, 8, QStringLiteral("2024-02-01 00:00:00"));
    w_initlize* w = open_list();
    ASSERT_NE(w, nullptr);
    w->trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
    ASSERT_EQ(w->dw_2->rowcount(), 3);
    EXPECT_EQ(name_at(w, 3), QStringLiteral("课程表3"));  // row number, not the next free name

    {
        Script script;
        script.expect_box(kWarn, QStringLiteral("第3行“课程表名称”列:名称“课程表3”与第2行重复(这一列的名称不能重复),没有保存!"));
        w->trigger(QStringLiteral("cb_3"), QStringLiteral("clicked"));
    }
    EXPECT_TRUE(w->dw_2->isrownew(3));
    EXPECT_TRUE(w->dw_2->editable(3, w->dw_2->column_no(QStringLiteral("biao_name"))));

    w->dw_2->setitem(3, QStringLiteral("biao_name"), QStringLiteral("课程表2"));
    w->trigger(QStringLiteral("cb_3"), QStringLiteral("clicked"));  // no box: stored
    EXPECT_EQ(count_rows(QStringLiteral("biao_name"), QStringLiteral("biao_name"), QStringLiteral("课程表2")), 1);
    EXPECT_FALSE(w->dw_2->isrownew(3));
    for (int row = 1; row <= 3; ++row)
        for (const char* col : {"biao_name", "week_count", "class_count", "create_time"})
            EXPECT_FALSE(w->dw_2->editable(row, w->dw_2->column_no(QString::fromLatin1(col)))) << row << col;
}

TEST_P(SetListTest, StoredRowsAreListedOldestFirstAndReadOnly) {
    add_set(QStringLiteral("乙"), 5, 7, QStringLiteral("2024-03-01 00:00:00"));
    add_set(QStringLiteral("甲"), 5, 7, QStringLiteral("2023-09-01 00:00:00"));
    w_initlize* w = open_list();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->dw_2->rowcount(), 2);
    EXPECT_EQ(name_at(w, 1), QStringLiteral("甲"));
    EXPECT_EQ(name_at(w, 2), QStringLiteral("乙"));
    EXPECT_FALSE(w->dw_2->editable(1, w->dw_2->column_no(QStringLiteral("week_count"))));
    // Storing with nothing new touches nothing and says nothing.
    w->trigger(QStringLiteral("cb_3"), QStringLiteral("clicked"));
    EXPECT_EQ(count_rows(QStringLiteral("biao_name"), QStringLiteral("week_count"), 5), 2);
}

// Sets are listed by the moment they were created. Sets stored with the same time (earlier versions
// stamped the date only) keep the order the table gives them, never the order of their names; the
// set created last, the set created before another and the list all follow that one order.
TEST_P(SetListTest, SetsStandInTheOrderOfCreationAndTiesInTheTablesOrder) {
    struct Stored {
        const char* name;
        const char* created;
    };
    struct Case {
        const char* what;
        std::vector<Stored> stored;  // in the order they are written to the table
        QStringList order;           // oldest first
    };
    const Case cases[] = {
        {"same date, no time: as written",
         {{"2026春季", "2024-01-01 00:00:00"}, {"0新学期", "2024-01-01 00:00:00"}},
         {QStringLiteral("2026春季"), QStringLiteral("0新学期")}},
        {"same date, no time, written the other way round",
         {{"0新学期", "2024-01-01 00:00:00"}, {"2026春季", "2024-01-01 00:00:00"}},
         {QStringLiteral("0新学期"), QStringLiteral("2026春季")}},
        {"one day, the time of day decides",
         {{"2026春季", "2024-01-01 10:00:00"}, {"0新学期", "2024-01-01 09:30:00"}, {"旧表", "2023-09-01 00:00:00"}},
         {QStringLiteral("旧表"), QStringLiteral("0新学期"), QStringLiteral("2026春季")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        close_all_windows();
        exec(QStringLiteral("DELETE FROM biao_name"));
        for (const Stored& s : c.stored) add_set(QString::fromUtf8(s.name), 5, 7, QString::fromLatin1(s.created));
        w_initlize* w = open_list();
        ASSERT_NE(w, nullptr);
        QStringList listed;
        for (int row = 1; row <= w->dw_2->rowcount(); ++row) listed << name_at(w, row);
        EXPECT_EQ(listed, c.order);
        QStringList names;
        ASSERT_TRUE(read_set_names(SetOrder::Created, names));
        EXPECT_EQ(names, c.order);
        QString latest;
        ASSERT_TRUE(read_latest_set(latest));
        EXPECT_EQ(latest, c.order.last());
        EXPECT_EQ(previous_set(c.order.last()), c.order[c.order.size() - 2]);
    }
}

struct Refusal {
    const char* name;
    QVariant days, periods;
    const char* message;
};

TEST_P(SetListTest, RefusesBlankNamesAndDaysOrPeriodsOutOfRange) {
    const Refusal cases[] = {
        {"   ", 5, 7, "课程表名称不能为空!"},
        {"", 5, 7, "课程表名称不能为空!"},
        {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一", 5, 7, "课程表名称不能超过30个字符!"},
        {"甲", 0, 7, "安排天数必须在1至7之间!"},
        {"甲", 8, 7, "安排天数必须在1至7之间!"},
        {"甲", QVariant(), 7, "安排天数必须在1至7之间!"},
        {"甲", 5, 0, "日最大课时数必须在1至14之间!"},
        {"甲", 5, 15, "日最大课时数必须在1至14之间!"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.message);
        w_initlize* w = open_list();
        ASSERT_NE(w, nullptr);
        w->trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
        w->dw_2->setitem(1, QStringLiteral("biao_name"), QString::fromUtf8(c.name));
        w->dw_2->setitem(1, QStringLiteral("week_count"), c.days);
        w->dw_2->setitem(1, QStringLiteral("class_count"), c.periods);
        {
            Script script;
            script.expect_box(kWarn, QStringLiteral("第1行:") + QString::fromUtf8(c.message));
            w->trigger(QStringLiteral("cb_3"), QStringLiteral("clicked"));
        }
        EXPECT_TRUE(w->dw_2->isrownew(1));
        w->close();
    }
    EXPECT_EQ(count_all(QStringLiteral("biao_name")), 0);
}

// A new set of a name that a set has already is refused before it is stored, naming both rows.
TEST_P(SetListTest, ANewSetOfAStoredSetsNameIsRefused) {
    add_set(QStringLiteral("甲"), 5, 7, QStringLiteral("2023-09-01 00:00:00"));
    w_initlize* w = open_list();
    ASSERT_NE(w, nullptr);
    w->trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
    w->dw_2->setitem(2, QStringLiteral("biao_name"), QStringLiteral(" 甲 "));
    {
        Script script;
        script.expect_box(kWarn, QStringLiteral("第2行“课程表名称”列:名称“甲”与第1行重复(这一列的名称不能重复),没有保存!"));
        w->trigger(QStringLiteral("cb_3"), QStringLiteral("clicked"));
    }
    EXPECT_EQ(count_all(QStringLiteral("biao_name")), 1);
    w->dw_2->setitem(2, QStringLiteral("biao_name"), QStringLiteral("乙"));
    w->trigger(QStringLiteral("cb_3"), QStringLiteral("clicked"));
    EXPECT_EQ(count_all(QStringLiteral("biao_name")), 2);
}

// Typed, a name, a number of days or of periods that could not be stored is refused at once,
// naming the row, the column and the limit; the cell keeps its value.
TEST_P(SetListTest, TypedValuesAreRefusedWhereTheyAreTyped) {
    const struct {
        const char* column;
        QString typed;
        const char* message;  // nullptr: taken
    } cases[] = {
        {"week_count", QStringLiteral("abc"), "第1行“安排天数”列:“abc”不是整数!"},
        {"week_count", QStringLiteral("0"), "第1行“安排天数”列:0超出了范围(1至7)!"},
        {"week_count", QStringLiteral("99999999999"), "第1行“安排天数”列:99999999999超出了范围(1至7)!"},
        {"week_count", QStringLiteral("7"), nullptr},
        {"class_count", QStringLiteral("15"), "第1行“日最大课时数”列:15超出了范围(1至14)!"},
        {"class_count", QStringLiteral("14"), nullptr},
        {"class_count", QStringLiteral("１２"), nullptr},  // full-width digits are digits
        {"biao_name", QStringLiteral("=SUM(A1)"), "第1行“课程表名称”列:名称“=SUM(A1)”不能以“=”开头!"},
        {"biao_name", QStringLiteral("高一\u202E班"), "第1行“课程表名称”列:名称“高一\uFFFD班”中不能有不可见的格式字符(第3个字符是U+202E)!"},
        // Blanks of every width are no name.
        {"biao_name", QStringLiteral(" "), "第1行“课程表名称”列:名称不能为空!"},
        {"biao_name", QStringLiteral("\u3000"), "第1行“课程表名称”列:名称不能为空!"},
        {"biao_name", QStringLiteral("\u00A0 "), "第1行“课程表名称”列:名称不能为空!"},
        {"biao_name", QString(31, QChar(u'表')),
         "第1行“课程表名称”列:“表表表表表表表表表表表表表表表表表表表表表表表表表表表表表表表”太长(有31个字符,最多30个)!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column + (" " + c.typed.toStdString()));
        w_initlize* w = open_list();
        ASSERT_NE(w, nullptr);
        w->trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
        const QString before = w->dw_2->getitemstring(1, c.column);
        w->dw_2->setcolumn(QString::fromLatin1(c.column));
        w->dw_2->settext(c.typed);
        {
            Script script;
            if (c.message) script.expect_box(kWarn, QString::fromUtf8(c.message));
            EXPECT_EQ(w->dw_2->accepttext(), c.message ? -1 : 1);
        }
        EXPECT_EQ(w->dw_2->getitemstring(1, c.column), c.message ? before : half_width_digits(c.typed));
        w->close();
    }
}

TEST_P(SetListTest, StoresTheNameTrimmedAndTheLimitsThemselves) {
    w_initlize* w = open_list();
    ASSERT_NE(w, nullptr);
    w->trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
    w->dw_2->setitem(1, QStringLiteral("biao_name"), QStringLiteral("  高一 上学期 "));
    w->dw_2->setitem(1, QStringLiteral("week_count"), 7);
    w->dw_2->setitem(1, QStringLiteral("class_count"), 14);
    w->trigger(QStringLiteral("cb_3"), QStringLiteral("clicked"));
    EXPECT_EQ(count_rows(QStringLiteral("biao_name"), QStringLiteral("biao_name"), QStringLiteral("高一 上学期")), 1);
    EXPECT_EQ(name_at(w, 1), QStringLiteral("高一 上学期"));
}

TEST_P(SetListTest, TypedNameIsTakenOverBeforeStoring) {
    w_initlize* w = open_list();
    ASSERT_NE(w, nullptr);
    w->trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
    ASSERT_EQ(w->dw_2->settext(QStringLiteral("初一")), 1);  // still in the edit field
    w->trigger(QStringLiteral("cb_3"), QStringLiteral("clicked"));
    EXPECT_EQ(count_rows(QStringLiteral("biao_name"), QStringLiteral("biao_name"), QStringLiteral("初一")), 1);
}

TEST_P(SetListTest, DoubleClickChoosesTheSetAndCloseForgetsIt) {
    add_set(QStringLiteral("甲"), 5, 7, QStringLiteral("2023-01-01 00:00:00"));
    add_set(QStringLiteral("乙"), 6, 9, QStringLiteral("2024-01-01 00:00:00"));
    for (const char* s : {"语文", "数学"})
        exec(QStringLiteral("INSERT INTO subject_new (subject_name, subject_no) VALUES (?, ?)"),
             {QString::fromUtf8(s), count_all(QStringLiteral("subject_new")) + 1});
    w_initlize* w = open_list();
    ASSERT_NE(w, nullptr);

    w->dw_2->doubleclicked(0, 1);  // heading
    w->dw_2->doubleclicked(3, 1);  // below the last row
    EXPECT_FALSE(current_set().chosen());

    // The set's days and periods as stored, and the subjects counted when it was chosen.
    w->dw_2->doubleclicked(2, 1);
    EXPECT_EQ(current_set(), (CurrentSet{QStringLiteral("乙"), 6, 9, 2}));
    EXPECT_TRUE(w->dw_2->isselected(2));
    EXPECT_FALSE(w->dw_2->isselected(1));

    w->dw_2->doubleclicked(1, 2);
    EXPECT_EQ(current_set().name, QStringLiteral("甲"));
    EXPECT_FALSE(w->dw_2->isselected(2));

    // A new row is not a set until it is stored: the current set stays the stored one.
    w->trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
    w->dw_2->doubleclicked(3, 1);
    EXPECT_TRUE(w->dw_2->isselected(3));
    EXPECT_EQ(current_set().name, QStringLiteral("甲"));
    w->dw_2->setitem(3, QStringLiteral("biao_name"), QStringLiteral("丙"));

    w->trigger(QStringLiteral("cb_5"), QStringLiteral("clicked"));
    EXPECT_FALSE(w->is_open());
    EXPECT_EQ(current_set(), CurrentSet{});
    EXPECT_EQ(count_rows(QStringLiteral("biao_name"), QStringLiteral("biao_name"), QStringLiteral("丙")), 0);
}

// A set deleted (by another window or program) after the list was read cannot become current: the
// choice is refused with a message and the current set stays as it was.
TEST_P(SetListTest, DoubleClickOnASetDeletedMeanwhileChangesNothing) {
    add_set(QStringLiteral("甲"), 5, 7, QStringLiteral("2023-01-01 00:00:00"));
    add_set(QStringLiteral("乙"), 6, 9, QStringLiteral("2024-01-01 00:00:00"));
    w_initlize* w = open_list();
    ASSERT_NE(w, nullptr);
    w->dw_2->doubleclicked(1, 1);
    exec(QStringLiteral("DELETE FROM biao_name WHERE biao_name = ?"), {QStringLiteral("乙")});
    {
        Script script;
        script.expect_box(kWarn, kSetGoneText);
        w->dw_2->doubleclicked(2, 1);
    }
    EXPECT_EQ(current_set(), (CurrentSet{QStringLiteral("甲"), 5, 7, 0}));
    EXPECT_TRUE(w->dw_2->isselected(1));
    EXPECT_FALSE(w->dw_2->isselected(2));
}

// A new row double-clicked becomes the current set once "下一步" has stored it, under the name
// it was stored with.
TEST_P(SetListTest, NextStepMakesTheChosenNewRowCurrentOnceStored) {
    register_window(QStringLiteral("w_subject_name"), [] { return std::make_unique<Window>(WindowKind::Main); });
    w_initlize* w = open_list();
    ASSERT_NE(w, nullptr);
    w->trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
    w->dw_2->doubleclicked(1, 1);
    EXPECT_FALSE(current_set().chosen());
    w->dw_2->setitem(1, QStringLiteral("biao_name"), QStringLiteral(" 丙 "));
    w->trigger(QStringLiteral("cb_4"), QStringLiteral("clicked"));
    EXPECT_EQ(current_set(), (CurrentSet{QStringLiteral("丙"), 5, 7, 0}));
    EXPECT_NE(find_window(QStringLiteral("w_subject_name")), nullptr);
}

// A stored name is the key of its set's rows everywhere: choosing it takes it as stored, even
// with blanks around it (rows written before names were trimmed).
TEST_P(SetListTest, DoubleClickTakesAStoredNameUnchanged) {
    add_set(QStringLiteral(" 旧表 "));
    w_initlize* w = open_list();
    ASSERT_NE(w, nullptr);
    w->dw_2->doubleclicked(1, 1);
    EXPECT_EQ(current_set().name, QStringLiteral(" 旧表 "));
}

TEST_P(SetListTest, DoubleClickRefusesARowThatCannotBeASet) {
    w_initlize* w = open_list();
    ASSERT_NE(w, nullptr);
    w->trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
    w->dw_2->setitem(1, QStringLiteral("week_count"), 9);
    Script script;
    script.expect_box(kWarn, QStringLiteral("安排天数必须在1至7之间!"));
    w->dw_2->doubleclicked(1, 1);
    EXPECT_EQ(current_set(), CurrentSet{});
}

TEST_P(SetListTest, TitleBarCloseKeepsTheCurrentSet) {
    add_set(QStringLiteral("甲"));
    w_initlize* w = open_list();
    ASSERT_NE(w, nullptr);
    w->dw_2->doubleclicked(1, 1);
    w->close();
    EXPECT_EQ(current_set(), (CurrentSet{QStringLiteral("甲"), 5, 7, 0}));
}

// Stands in for the subjects window, which another part of the program provides.
class FakeSubjects : public Window {};

TEST_P(SetListTest, NextStepNeedsACurrentSetAndASuccessfulSave) {
    add_set(QStringLiteral("课程表1"));
    w_initlize* w = open_list();
    ASSERT_NE(w, nullptr);
    {
        Script script;
        script.expect_box(QStringLiteral("提示"), QStringLiteral("请双击课程表所在的行!"));
        w->trigger(QStringLiteral("cb_4"), QStringLiteral("clicked"));
    }
    EXPECT_TRUE(w->is_open());

    // A new row whose name is taken: the store is refused and the user stays.
    w->trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
    w->dw_2->setitem(2, QStringLiteral("biao_name"), QStringLiteral("课程表1"));
    w->dw_2->doubleclicked(1, 1);
    register_window(QStringLiteral("w_subject_name"), [] { return std::make_unique<FakeSubjects>(); });
    {
        Script script;
        script.expect_box(kWarn, QStringLiteral("第2行“课程表名称”列:名称“课程表1”与第1行重复(这一列的名称不能重复),没有保存!"));
        w->trigger(QStringLiteral("cb_4"), QStringLiteral("clicked"));
    }
    EXPECT_TRUE(w->is_open());
    EXPECT_EQ(find_window(QStringLiteral("w_subject_name")), nullptr);

    // Another copy stores a set of the new name meanwhile: the save fails and the user stays.
    w->dw_2->setitem(2, QStringLiteral("biao_name"), QStringLiteral("课程表2"));
    add_set(QStringLiteral("课程表2"));
    {
        Script script;
        script.expect_box(kWarn, kSaveFailed);
        w->trigger(QStringLiteral("cb_4"), QStringLiteral("clicked"));
    }
    EXPECT_TRUE(w->is_open());
    EXPECT_EQ(find_window(QStringLiteral("w_subject_name")), nullptr);
    exec(QStringLiteral("DELETE FROM biao_name WHERE biao_name = ?"), {QStringLiteral("课程表2")});

    // Renamed: stored, the subjects window opens, the list closes, the current set stays.
    w->dw_2->setitem(2, QStringLiteral("biao_name"), QStringLiteral("课程表2"));
    w->trigger(QStringLiteral("cb_4"), QStringLiteral("clicked"));
    EXPECT_EQ(count_rows(QStringLiteral("biao_name"), QStringLiteral("biao_name"), QStringLiteral("课程表2")), 1);
    EXPECT_NE(find_window(QStringLiteral("w_subject_name")), nullptr);
    EXPECT_EQ(find_window(QStringLiteral("w_initlize")), nullptr);
    EXPECT_EQ(current_set().name, QStringLiteral("课程表1"));
}

TEST_P(SetListTest, NextStepGoesOnWithASetChosenElsewhereAndStaysWhenTheNextWindowIsMissing) {
    add_set(QStringLiteral("别处选的"));
    ASSERT_TRUE(choose_current_set(QStringLiteral("别处选的")));
    w_initlize* w = open_list();
    ASSERT_NE(w, nullptr);
    register_window(QStringLiteral("w_subject_name"), [] { return std::unique_ptr<Window>(); });
    w->trigger(QStringLiteral("cb_4"), QStringLiteral("clicked"));  // the window cannot be made
    EXPECT_TRUE(w->is_open());
    register_window(QStringLiteral("w_subject_name"), [] { return std::make_unique<FakeSubjects>(); });
    w->trigger(QStringLiteral("cb_4"), QStringLiteral("clicked"));
    EXPECT_NE(find_window(QStringLiteral("w_subject_name")), nullptr);
    EXPECT_FALSE(w->is_open());
}

ORVANE_DB_BACKENDS(SetListTest);

// ------------------------------------------------------------------ copy-source dialog

class CopySourceTest : public CoreDbTest {
protected:
    // Opens the dialog, lets `drive` act on it, and returns what it answered.
    QString run(const std::function<void(w_class_copy&)>& drive, QStringList* listed = nullptr) {
        Script script;
        script.expect_response(QStringLiteral("w_class_copy"), [&](Window& win) {
            auto& w = dynamic_cast<w_class_copy&>(win);
            EXPECT_EQ(w.ddlb_1->text(), QString());  // nothing preselected
            if (listed)
                for (long i = 1; i <= w.ddlb_1->total_items(); ++i) *listed << w.ddlb_1->item_text(i);
            drive(w);
        });
        message.StringParm = QStringLiteral("stale");
        EXPECT_EQ(open_response(QStringLiteral("w_class_copy")), 1);
        return message.StringParm;
    }
    static void ok(w_class_copy& w) { w.trigger(QStringLiteral("cb_2"), QStringLiteral("clicked")); }
};

TEST_P(CopySourceTest, ListsEveryOtherSetSortedAndAnswersTheChoice) {
    add_set(QStringLiteral("b表"));
    add_set(QStringLiteral("a表"));
    add_set(QStringLiteral("c表"));
    ASSERT_TRUE(choose_current_set(QStringLiteral("b表")));
    QStringList listed;
    const QString answer = run(
        [](w_class_copy& w) {
            w.ddlb_1->select_item(QStringLiteral("c表"));
            ok(w);
        },
        &listed);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("a表"), QStringLiteral("c表")}));
    EXPECT_EQ(answer, QStringLiteral("c表"));
}

TEST_P(CopySourceTest, NoChoiceOrCloseBoxAnswersEmpty) {
    add_set(QStringLiteral("甲"));
    ASSERT_TRUE(choose_current_set(QStringLiteral("甲")));
    QStringList listed;
    EXPECT_EQ(run(ok, &listed), QString());  // the current set is the only one
    EXPECT_TRUE(listed.isEmpty());

    clear_current_set();
    listed.clear();
    EXPECT_EQ(run(ok, &listed), QString());  // every set listed, none chosen
    EXPECT_EQ(listed, QStringList{QStringLiteral("甲")});
    EXPECT_EQ(run([](w_class_copy& w) { w.ddlb_1->select_item(1L); }), QString());  // left by the close box
}

ORVANE_DB_BACKENDS(CopySourceTest);

// A set name's length counts characters, not UTF-16 units: a name of 30 characters outside the
// basic plane fits, as it does in the database's 30-character column; blanks around it do not count.
// Beyond its length it follows the rules of every name.
TEST(SetName, LengthCountsCharactersAndBlanksAroundDoNot) {
    const QString rare = QString::fromUcs4(U"\U00020000");  // one character, two UTF-16 units
    const struct {
        QString name;
        bool fits;
    } cases[] = {
        {rare.repeated(30), true},
        {rare.repeated(31), false},
        {QStringLiteral("  ") + rare.repeated(30) + QStringLiteral(" "), true},
        {QString(30, QChar(0x8868)), true},
        {QString(31, QChar(0x8868)), false},
        {QStringLiteral("   "), false},
        // Names as every other name: no tab or line break, no leading "=", "+", "-" or "@".
        {QStringLiteral("2025\t秋季"), false},
        {QStringLiteral("2025\n秋季"), false},
        {QStringLiteral("=1+1"), false},
        {QStringLiteral(" +秋季"), false},
        {QStringLiteral("-秋季"), false},
        {QStringLiteral("@秋季"), false},
        {QStringLiteral("秋季-2025"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(set_problem(c.name, 5, 7).isEmpty(), c.fits);
    }
}

}  // namespace
}  // namespace orv::test

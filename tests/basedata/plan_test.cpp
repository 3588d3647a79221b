// The teaching plan "课程课时数设置": its opening and switch with their missing-data messages, the
// rows kept in step with the classes by name, the subject columns laid out from the subject list,
// the two lesson-count checks (step buttons and "保存") over every kind of lesson cell, the sends to
// earlier steps that store the counts first, the grade-wide copy, and "关闭".
#include "basedata/w_class_keshishu.h"
#include "class_grid_fixture.h"

namespace orv::test {
namespace {

const QString kTotal = QStringLiteral("keshi_total");
const QString kHint = QStringLiteral("提示");

class Plan : public ClassGridTest {
protected:
    w_class_keshishu* open_plan(const QString& set = kSet) { return open_on<w_class_keshishu>(QStringLiteral("w_class_keshishu"), set); }

    // Lesson cells of a class: the four cells of 甲's week as given (null: a cell never set), the
    // cells past the week "安排" (they never count).
    static void seed_cells(const QString& cls, int hanghao, const QVariantList& week) {
        QStringList cols = {QStringLiteral("class_name"), QStringLiteral("biao_name"), QStringLiteral("hanghao")};
        QVariantList values = {cls, kSet, hanghao};
        for (int k = 1; k <= 100; ++k) {
            cols << QStringLiteral("class_%1").arg(k);
            values << (k <= week.size() ? week[k - 1] : QVariant(QStringLiteral("安排")));
        }
        seed_insert(QStringLiteral("class_classes"), cols, values);
    }
    // Every class without lessons in the week, and a plan of zeros, but for what a test sets itself.
    static void seed_empty_weeks(int from = 1) {
        const QVariant no = QStringLiteral("不安排");
        for (int i = from; i <= 4; ++i) seed_cells(kClasses[i - 1], i, {no, no, no, no});
    }
    static void seed_zero_plans(int from = 1) {
        for (int i = from; i <= 4; ++i) seed_row(QStringLiteral("class_subject"), kSet, kClasses[i - 1], i, {0, 0, 0});
    }
};

TEST_P(Plan, OpeningAndSwitchSendTheUserToTheMissingDataWithTheirOwnWords) {
    expect_missing(QStringLiteral("w_class_keshishu"),
                   {
                       {"no classes", {"data_class"}, "你须先输入班级资料!", "w_class", "你须先输入甲班级资料!", "w_class"},
                       {"no subjects", {"subject_new"}, "请输入课程资料!", "w_subject_name", "请输入甲课程资料!", "w_subject_name"},
                   },
                   [] { seed_base(); });
}

TEST_P(Plan, RowsFollowTheClassesByNameAndColumnsTheSubjectList) {
    seed_row(QStringLiteral("class_subject"), kSet, QStringLiteral("一班"), 1, {1, 1, 0});
    seed_row(QStringLiteral("class_subject"), kSet, QStringLiteral("旧班"), 2, {3, 0, 0});
    seed_row(QStringLiteral("class_subject"), kSet, QStringLiteral("三班"), 3, {0, 0, 1});
    seed_row(QStringLiteral("class_subject"), QStringLiteral("乙"), QStringLiteral("二班"), 1, {9, 9, 9});
    w_class_keshishu* w = open_plan();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title(), QStringLiteral("课程课时数设置"));
    EXPECT_FALSE(w->ddlb_1->enabled());
    EXPECT_EQ(column(*w->dw_1, QStringLiteral("class_name")), kClasses);
    EXPECT_EQ(column(*w->dw_1, kTotal), QStringList({"2", "0", "1", "0"}));
    EXPECT_EQ(column(*w->dw_1, QStringLiteral("hanghao")), QStringList({"1", "2", "3", "4"}));
    for (int n = 1; n <= 50; ++n) EXPECT_EQ(w->dw_1->visible(QStringLiteral("subject_%1").arg(n)), n <= 3) << n;
    EXPECT_EQ(w->dw_1->heading(QStringLiteral("subject_2")), QStringLiteral("数学"));
    EXPECT_EQ(w->dw_1->heading(kTotal), QStringLiteral("课时总数"));
    EXPECT_FALSE(w->dw_1->visible(QStringLiteral("term_name")));
    // Nothing is stored by opening.
    EXPECT_EQ(stored(QStringLiteral("class_subject"), QStringLiteral("class_name"), QStringLiteral("biao_name"), kSet),
              QStringList({"一班", "旧班", "三班"}));

    // Totals that match the lesson cells: "保存" stores the rows as they follow the classes.
    const QVariant yes = QStringLiteral("安排"), no = QStringLiteral("不安排");
    seed_cells(QStringLiteral("一班"), 1, {yes, yes, no, no});
    seed_cells(QStringLiteral("二班"), 2, {no, no, no, no});
    seed_cells(QStringLiteral("三班"), 3, {yes, no, no, no});
    seed_cells(QStringLiteral("四班"), 4, {no, no, no, no});
    click(w, "cb_2");
    EXPECT_EQ(stored(QStringLiteral("class_subject"), QStringLiteral("class_name"), QStringLiteral("biao_name"), kSet), kClasses);
    EXPECT_EQ(stored(QStringLiteral("class_subject"), QStringLiteral("subject_1"), QStringLiteral("biao_name"), QStringLiteral("乙")),
              QStringList({"9"}));
    w->close();

    // A subject added since: the next switch shows and heads its column.
    clear_current_set();
    w = open_entry<w_class_keshishu>(QStringLiteral("w_class_keshishu"));
    ASSERT_NE(w, nullptr);
    choose(w, kSet);
    EXPECT_FALSE(w->dw_1->visible(QStringLiteral("subject_4")));
    seed_insert(QStringLiteral("subject_new"), {QStringLiteral("subject_name"), QStringLiteral("subject_no")}, {QStringLiteral("物理"), 4});
    choose(w, kSet);
    EXPECT_TRUE(w->dw_1->visible(QStringLiteral("subject_4")));
    EXPECT_EQ(w->dw_1->heading(QStringLiteral("subject_4")), QStringLiteral("物理"));
}

// The step buttons expect every cell of the week but those holding "不安排"; "保存" only the cells
// holding "安排". A total without a value is never reported; negative counts count as typed.
TEST_P(Plan, TheTwoLessonCountChecks) {
    const QVariant yes = QStringLiteral("安排"), no = QStringLiteral("不安排"), empty = QString(), null;
    const struct {
        const char* what;
        QVariantList week;    // 一班's four cells
        QVariantList counts;  // 一班's subject_1..3
        const char* step_warning;  // nullptr: the step goes on
        bool save_warns;
    } cases[] = {
        {"lessons and none", {yes, yes, no, no}, {2, 0, 0}, nullptr, false},
        {"empty and unset cells count for the steps only", {yes, empty, null, no}, {3, 0, 0}, nullptr, true},
        {"as many as 安排 cells", {yes, empty, null, no}, {1, 0, 0}, "一班的课时数设置有误,课时总数应为3,但现在为1", false},
        {"a count without a value", {yes, yes, yes, yes}, {null, 1, 1}, nullptr, false},
        {"negative counts", {yes, yes, no, no}, {-1, 3, 0}, nullptr, false},
        {"too many", {yes, no, no, no}, {1, 1, 0}, "一班的课时数设置有误,课时总数应为1,但现在为2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("DELETE FROM class_classes"));
        exec(QStringLiteral("DELETE FROM class_subject"));
        seed_cells(QStringLiteral("一班"), 1, c.week);
        seed_row(QStringLiteral("class_subject"), kSet, QStringLiteral("一班"), 1, c.counts);
        seed_empty_weeks(2);
        seed_zero_plans(2);
        for (const char* button : {"cb_2", "cb_3"}) {
            close_all_windows();
            w_class_keshishu* w = open_plan();
            ASSERT_NE(w, nullptr);
            w->dw_1->setrow(3);
            const bool save = QByteArray(button) == "cb_2";
            const bool warns = save ? c.save_warns : c.step_warning != nullptr;
            {
                Script script;
                if (warns)
                    script.expect_box(kWarn, save ? QStringLiteral("一班的课时数设置有误,请检查!") : QString::fromUtf8(c.step_warning));
                click(w, button);
            }
            if (warns) {
                EXPECT_EQ(find_window(QStringLiteral("w_class_keshishu")), w) << button;
                EXPECT_EQ(w->dw_1->getrow(), 1) << button;
            } else if (!save) {
                EXPECT_EQ(find_window(QStringLiteral("w_class_keshishu")), nullptr);
                EXPECT_NE(find_window(QStringLiteral("w_classes")), nullptr);
            }
        }
    }
}

// A typed count is a whole number from 0 to the set's week of cells (4 here); others are refused
// and the cell keeps its value.
TEST_P(Plan, TypedCountsStayWithinTheWeek) {
    seed_zero_plans();
    w_class_keshishu* w = open_plan();
    ASSERT_NE(w, nullptr);
    const QString col = QStringLiteral("subject_1");
    const struct {
        const char* typed;
        const char* message;  // nullptr: taken
        long long kept;
    } cases[] = {
        {"0", nullptr, 0},
        {" 4 ", nullptr, 4},
        {"5", "第2行“语文”列:每周课时数5超出了范围(0至4)!", 4},
        {"-5", "第2行“语文”列:每周课时数-5超出了范围(0至4)!", 4},
        {"999", "第2行“语文”列:每周课时数999超出了范围(0至4)!", 4},
        {"2147483647", "第2行“语文”列:每周课时数2147483647超出了范围(0至4)!", 4},
        {"99999999999999999999", "第2行“语文”列:每周课时数“99999999999999999999”超出了范围(0至4)!", 4},
        {"abc", "第2行“语文”列:每周课时数“abc”不是整数!", 4},
        {"３", nullptr, 3},  // full-width digits are digits
        {"－１", "第2行“语文”列:每周课时数-1超出了范围(0至4)!", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        w->dw_1->setrow(2);
        w->dw_1->setcolumn(col);
        w->dw_1->settext(QString::fromUtf8(c.typed));
        Script script;
        if (c.message) script.expect_box(kWarn, QString::fromUtf8(c.message));
        EXPECT_EQ(w->dw_1->accepttext(), c.message ? -1 : 1);
        EXPECT_EQ(w->dw_1->getitemnumber(2, col), c.kept);
    }
}

TEST_P(Plan, MissingLessonCellsSendTheUserBackAfterTheCountsAreStored) {
    seed_empty_weeks(2);  // 一班 has no lesson cells
    seed_zero_plans();
    for (const char* button : {"cb_4", "cb_2"}) {
        SCOPED_TRACE(button);
        close_all_windows();
        w_class_keshishu* w = open_plan();
        ASSERT_NE(w, nullptr);
        type(*w->dw_1, 3, QStringLiteral("subject_2"), QStringLiteral("2"));
        {
            Script script;
            script.expect_box(kHint, QByteArray(button) == "cb_4" ? QStringLiteral("请安排甲课时!") : QStringLiteral("请安排课时!"));
            click(w, button);
        }
        EXPECT_EQ(find_window(QStringLiteral("w_class_keshishu")), nullptr);
        EXPECT_NE(find_window(QStringLiteral("w_classes")), nullptr);
        EXPECT_EQ(stored(QStringLiteral("class_subject"), QStringLiteral("subject_2"), QStringLiteral("biao_name"), kSet),
                  QStringList({"0", "0", "2", "0"}));
        exec(QStringLiteral("UPDATE class_subject SET subject_2 = 0"));
    }

    // When the counts cannot be stored, the user stays with them.
    close_all_windows();
    w_class_keshishu* w = open_plan();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->dw_1->importstring(QStringLiteral("一班\n")), 1);  // a second row of 一班: refused by the key
    {
        Script script;
        script.expect_box(kWarn, kSaveFailed);
        click(w, "cb_4");
    }
    EXPECT_EQ(find_window(QStringLiteral("w_class_keshishu")), w);
    EXPECT_EQ(find_window(QStringLiteral("w_classes")), nullptr);
    EXPECT_EQ(w->dw_1->rowcount(), 5);
}

TEST_P(Plan, ACountOfAGradesFirstClassGoesToItsLaterClasses) {
    w_class_keshishu* w = open_plan();
    ASSERT_NE(w, nullptr);
    const QString col = QStringLiteral("subject_3");
    type(*w->dw_1, 1, col, QStringLiteral("4"));
    EXPECT_EQ(column(*w->dw_1, col), QStringList({"4", "4", "0", "4"}));
    type(*w->dw_1, 2, col, QStringLiteral("3"));  // not the first of 初一
    EXPECT_EQ(column(*w->dw_1, col), QStringList({"4", "3", "0", "4"}));
    type(*w->dw_1, 3, col, QStringLiteral("2"));  // the only class of 初二
    EXPECT_EQ(column(*w->dw_1, col), QStringList({"4", "3", "2", "4"}));
    type(*w->dw_1, 1, col, QStringLiteral("1"));  // overwrites without a question
    EXPECT_EQ(column(*w->dw_1, col), QStringList({"1", "1", "2", "1"}));
    EXPECT_EQ(column(*w->dw_1, QStringLiteral("subject_1")), QStringList({"0", "0", "0", "0"}));
    EXPECT_EQ(w->dw_1->getitemnumber(4, kTotal), 1);

    // The first class of a grade is found in the class list, whatever the rows above it.
    exec(QStringLiteral("UPDATE data_class SET grade_name = ? WHERE class_name = ?"), {QStringLiteral("初二"), QStringLiteral("一班")});
    type(*w->dw_1, 2, col, QStringLiteral("3"));
    EXPECT_EQ(column(*w->dw_1, col), QStringList({"1", "3", "2", "3"}));
}

TEST_P(Plan, ASetNameWithAQuoteAndTheCloseThatEndsTheSet) {
    const QString set = QStringLiteral("高一'甲");
    add_set(set, 1, 4, QStringLiteral("2024-03-01 00:00:00"));
    seed_class(set, QStringLiteral("一班"), QStringLiteral("高一"), 1);
    seed_lesson_cells(set, QStringLiteral("一班"), 1, {1, 2});
    w_class_keshishu* w = open_plan(set);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(column(*w->dw_1, QStringLiteral("class_name")), QStringList({"一班"}));
    type(*w->dw_1, 1, QStringLiteral("subject_1"), QStringLiteral("2"));
    click(w, "cb_2");
    EXPECT_EQ(stored(QStringLiteral("class_subject"), QStringLiteral("subject_1"), QStringLiteral("biao_name"), set), QStringList({"2"}));
    EXPECT_EQ(count_rows(QStringLiteral("class_subject"), QStringLiteral("biao_name"), kSet), 0);

    type(*w->dw_1, 1, QStringLiteral("subject_1"), QStringLiteral("1"));
    click(w, "cb_5");  // closes without storing and ends the set
    EXPECT_EQ(find_window(QStringLiteral("w_class_keshishu")), nullptr);
    EXPECT_FALSE(current_set().chosen());
    EXPECT_EQ(current_set().days, 0);
    EXPECT_EQ(stored(QStringLiteral("class_subject"), QStringLiteral("subject_1"), QStringLiteral("biao_name"), set), QStringList({"2"}));
}

// Another copy inserts a subject before the one a count is typed for (its save moves every later
// subject's column) and gives the new subject the count the column held, so that the column's
// value is as this window read it: this window's save stops all the same, naming the subject list,
// and stores nothing, so the count cannot land on another subject; it stays on screen. Opened
// again, the window shows the subjects as they are now and stores the count on its subject.
TEST_P(Plan, ACountTypedForASubjectIsNotStoredOnAnotherAfterTheListChanged) {
    // 三班, the one class of its grade, has three lessons a week: one of 语文, two of 数学 once typed.
    const QVariant yes = QStringLiteral("安排"), no = QStringLiteral("不安排");
    for (int i = 1; i <= 4; ++i) {
        const bool third = i == 3;
        seed_cells(kClasses[i - 1], i, {third ? yes : no, third ? yes : no, third ? yes : no, no});
        seed_row(QStringLiteral("class_subject"), kSet, kClasses[i - 1], i, {third ? 1 : 0, third ? 1 : 0, 0});
    }
    w_class_keshishu* w = open_plan();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->dw_1->heading(QStringLiteral("subject_2")), QStringLiteral("数学"));
    ASSERT_EQ(w->dw_1->getitemstring(3, QStringLiteral("class_name")), QStringLiteral("三班"));
    type(*w->dw_1, 3, QStringLiteral("subject_2"), QStringLiteral("2"));
    // The other copy's save of "课程管理": 物理 becomes subject 2, and the columns move with the numbers.
    ASSERT_NO_FATAL_FAILURE(elsewhere({"UPDATE subject_new SET subject_no = subject_no + 1 WHERE subject_no >= 2",
                                       "INSERT INTO subject_new (subject_name, subject_no) VALUES ('物理', 2)",
                                       "UPDATE class_subject SET subject_4 = subject_3, subject_3 = subject_2, subject_2 = 0",
                                       "UPDATE class_subject SET subject_2 = 1 WHERE class_name = '三班'"}));
    EXPECT_EQ(failed_save_reason(w, "cb_2"),
              QStringLiteral("课程列表在本窗口读取之后已被另一个用户修改,表格的各列已经不再对应原来的项目,本次没有保存任何数据。"
                             "请关闭窗口再重新打开,按修改后的课程列表再改。"));
    const auto stored_counts = [] {
        QStringList counts;
        for (int n = 1; n <= 4; ++n)
            counts << stored(QStringLiteral("class_subject"), QStringLiteral("subject_%1").arg(n), QStringLiteral("class_name"),
                             QStringLiteral("三班"));
        return counts;
    };
    EXPECT_EQ(stored_counts(), QStringList({"1", "1", "1", "0"}));
    EXPECT_EQ(w->dw_1->getitemnumber(3, QStringLiteral("subject_2")), 2);

    close_all_windows();
    w = open_plan();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->dw_1->heading(QStringLiteral("subject_3")), QStringLiteral("数学"));
    type(*w->dw_1, 3, QStringLiteral("subject_2"), QStringLiteral("0"));
    type(*w->dw_1, 3, QStringLiteral("subject_3"), QStringLiteral("2"));
    click(w, "cb_2");  // no message now
    EXPECT_EQ(stored_counts(), QStringList({"1", "0", "2", "0"}));
}

ORVANE_DB_BACKENDS(Plan);

}  // namespace
}  // namespace orv::test

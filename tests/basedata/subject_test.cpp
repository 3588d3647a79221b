// The subject list "课程管理": its row buttons keep every subject's number equal to its position,
// it holds at most 50 subjects, and a store that renumbers subjects moves the per-subject columns
// of every set in the same transaction.
#include "basedata/w_subject_name.h"
#include "entry_fixture.h"

namespace orv::test {
namespace {

const QString kName = QStringLiteral("subject_name");
const QString kNo = QStringLiteral("subject_no");
const QString kFriendly = QStringLiteral("友情提示");

// Each test drives the real window by its buttons and then reads both the rows in the window and
// the rows in the tables, so a difference between what is shown and what is stored comes to light.
class SubjectList : public EntryTest {
protected:
    // The set is made current before the window opens, so the list is filled on opening. A failed
    // choice does not stop the test here, since EXPECT carries on; callers check the returned
    // pointer before using it.
    w_subject_name* open_list(const QString& set = QStringLiteral("甲")) {
        EXPECT_TRUE(choose_current_set(set));
        return open_entry<w_subject_name>(QStringLiteral("w_subject_name"));
    }
    static QStringList numbers(DataStore& ds) { return column(ds, kNo); }

    // One class row of a per-subject table: its columns subject_1..subject_n.
    static void seed_columns(const QString& table, const QString& set, const QVariantList& values) {
        // The two key columns come first and the values follow from number 1, so {5, 4, 3} puts 5
        // in subject_1, 4 in subject_2 and 3 in subject_3.
        QStringList cols = {QStringLiteral("class_name"), QStringLiteral("biao_name")};
        QVariantList row = {QStringLiteral("一班"), set};
        for (int i = 0; i < values.size(); ++i) {
            cols << QStringLiteral("subject_%1").arg(i + 1);
            row << values[i];
        }
        seed_insert(table, cols, row);
    }
    // Runs one query per column, so with a single class row for the set the entry at index i - 1
    // is the value of subject_i. A column without a value reads as "<null>".
    static QStringList columns_of(const QString& table, const QString& set, int n) {
        QStringList out;
        for (int i = 1; i <= n; ++i)
            out << stored(table, QStringLiteral("subject_%1").arg(i), QStringLiteral("biao_name"), set, QStringLiteral("class_name"));
        return out;
    }
};

TEST_P(SubjectList, AnEmptyListOffersOneRowAndAddNamesTheNewSubject) {
    add_set(QStringLiteral("甲"));
    w_subject_name* w = open_list();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title(), QStringLiteral("课程管理"));
    ASSERT_EQ(w->dw_1->rowcount(), 1);
    EXPECT_TRUE(w->dw_1->isnull(1, kName));
    click(w, "cb_2");
    // The offered name takes the number of the new row: it is row 2, hence 课程2, although row 1 has
    // no name yet.
    EXPECT_EQ(column(*w->dw_1, kName), QStringList({"<null>", "课程2"}));
    EXPECT_EQ(w->dw_1->getitemnumber(2, kNo), 2);
    // The untouched first row holds nothing to store; the stored list is numbered from 1.
    click(w, "cb_5");
    EXPECT_EQ(stored(QStringLiteral("subject_new"), kName, {}, {}, kNo), QStringList({"课程2"}));
    // 课程2 had number 2 in the window. The nameless row before it is left out of the store, so the
    // subject moves up to 1.
    EXPECT_EQ(stored(QStringLiteral("subject_new"), kNo, {}, {}, kNo), QStringList({"1"}));
}

TEST_P(SubjectList, RowButtonsKeepNumbersEqualToPositions) {
    add_set(QStringLiteral("甲"));
    seed_subjects({QStringLiteral("课程1"), QStringLiteral("课程2"), QStringLiteral("课程3")});
    w_subject_name* w = open_list();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(numbers(*w->dw_1), QStringList({"1", "2", "3"}));

    // Two adds in a row: the rows become 4 and 5 and both end up selected, so the second add does
    // not clear the selection made by the first. The name column is then current, ready for
    // typing.
    click(w, "cb_2");
    click(w, "cb_2");
    EXPECT_EQ(column(*w->dw_1, kName), QStringList({"课程1", "课程2", "课程3", "课程4", "课程5"}));
    EXPECT_TRUE(w->dw_1->isselected(4));
    EXPECT_TRUE(w->dw_1->isselected(5));
    EXPECT_EQ(w->dw_1->getcolumnname(), kName);

    // Insert and delete work at the current row, so each click is preceded by a setrow. An
    // inserted row has a null name, unlike an added one, which is given a name.
    w->dw_1->setrow(2);
    click(w, "cb_4");  // insert before row 2
    EXPECT_TRUE(w->dw_1->isnull(2, kName));
    EXPECT_EQ(numbers(*w->dw_1), QStringList({"1", "2", "3", "4", "5", "6"}));

    w->dw_1->setrow(1);
    click(w, "cb_3");  // delete row 1
    // The nameless row inserted at position 2 has moved up to position 1, and the five rows left
    // are numbered again without a gap.
    EXPECT_EQ(column(*w->dw_1, kName).first(), "<null>");
    EXPECT_EQ(numbers(*w->dw_1), QStringList({"1", "2", "3", "4", "5"}));
}

TEST_P(SubjectList, WithoutASetTheRowButtonsRefuseAndTheListStaysEmpty) {
    // 乙 is added first but has the later date, so a picker sorted by ascending date would show 甲
    // first and fail the check below.
    add_set(QStringLiteral("乙"), 5, 7, QStringLiteral("2024-03-01 00:00:00"));
    add_set(QStringLiteral("甲"), 5, 7, QStringLiteral("2024-01-01 00:00:00"));
    seed_subjects({QStringLiteral("语文")});
    clear_current_set();
    auto* w = open_entry<w_subject_name>(QStringLiteral("w_subject_name"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dw_1->rowcount(), 0);
    EXPECT_EQ(picker_items(w), QStringList({"乙", "甲"}));  // as the table returns them
    {
        Script script;
        // The boxes are listed in the order of the clicks: add and delete share one wording,
        // insert has its own.
        script.expect_box(kFriendly, QStringLiteral("请选择课程表!"));
        script.expect_box(kFriendly, QStringLiteral("请选择课程表!"));
        script.expect_box(kFriendly, QStringLiteral("请选择课程表名称!"));
        click(w, "cb_2");
        click(w, "cb_3");
        click(w, "cb_4");
    }
    EXPECT_EQ(w->dw_1->rowcount(), 0);
    // The subject was in the table all along. Choosing a set is what makes the list show it.
    choose(w, QStringLiteral("甲"));
    EXPECT_EQ(column(*w->dw_1, kName), QStringList({"语文"}));
}

TEST_P(SubjectList, HoldsAtMostFiftySubjects) {
    add_set(QStringLiteral("甲"));
    QStringList names;
    // Seeds 49 names, one below the limit, so the first add still succeeds and reaches 50 and the
    // next one is refused.
    for (int i = 1; i <= kMaxSubjects - 1; ++i) names << QStringLiteral("科%1").arg(i);
    seed_subjects(names);
    w_subject_name* w = open_list();
    ASSERT_NE(w, nullptr);
    click(w, "cb_2");
    EXPECT_EQ(w->dw_1->rowcount(), kMaxSubjects);
    w->dw_1->setrow(1);
    {
        // Both ways of gaining a row, add and insert, have to check the limit; the count after the
        // block shows that neither left a row behind.
        Script script;
        script.expect_box(kWarn, QStringLiteral("课程数目不能超过50门!"));
        script.expect_box(kWarn, QStringLiteral("课程数目不能超过50门!"));
        click(w, "cb_2");
        click(w, "cb_4");
    }
    EXPECT_EQ(w->dw_1->rowcount(), kMaxSubjects);
}

TEST_P(SubjectList, NextWithoutSubjectsStoresThenAsksForThem) {
    add_set(QStringLiteral("甲"));
    seed_subjects({QStringLiteral("语文"), QStringLiteral("数学")});
    w_subject_name* w = open_list();
    ASSERT_NE(w, nullptr);
    // The second delete needs no setrow: the row left after the first one is current and goes too,
    // which empties the list.
    w->dw_1->setrow(1);
    click(w, "cb_3");
    click(w, "cb_3");
    {
        Script script;
        script.expect_box(kFriendly, QStringLiteral("请输入课程!"));
        click(w, "cb_7");
    }
    // The deletions have reached the table although the step to w_class was refused, and the
    // window stays open for new input.
    EXPECT_EQ(count_all(QStringLiteral("subject_new")), 0);
    EXPECT_EQ(find_window(QStringLiteral("w_subject_name")), w);
    EXPECT_EQ(find_window(QStringLiteral("w_class")), nullptr);
}

TEST_P(SubjectList, RenumberingMovesTheSubjectColumnsOfEverySet) {
    add_set(QStringLiteral("甲"));
    add_set(QStringLiteral("乙"));
    seed_subjects({QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral("英语")});
    // The values differ between the sets and between the columns, so a value that lands in the
    // wrong column or set is visible.
    seed_columns(QStringLiteral("class_subject"), QStringLiteral("甲"), {5, 4, 3});
    seed_columns(QStringLiteral("class_subject"), QStringLiteral("乙"), {6, 7, 8});
    seed_columns(QStringLiteral("class_teacher"), QStringLiteral("甲"), {"文老师", "数老师", "英老师"});
    seed_columns(QStringLiteral("class_classroom"), QStringLiteral("乙"), {"固定", "机房", "语音室"});
    w_subject_name* w = open_list();
    ASSERT_NE(w, nullptr);
    // Traced by old number: 数学 goes from 2 to 1, 英语 from 3 to 2 and back to 3, and 语文 disappears
    // with its value. In 甲, {5, 4, 3} therefore becomes 4, null, 3.
    w->dw_1->setrow(1);
    click(w, "cb_3");  // 语文 goes: 数学 1, 英语 2
    w->dw_1->setrow(2);
    click(w, "cb_4");  // a new subject before 英语: 数学 1, 物理 2, 英语 3
    // The inserted row needs a name, since a nameless row is not stored and 英语 would then be
    // numbered 2.
    w->dw_1->setitem(2, kName, QStringLiteral("物理"));
    click(w, "cb_5");

    EXPECT_EQ(stored(QStringLiteral("subject_new"), kName, {}, {}, kNo), QStringList({"数学", "物理", "英语"}));
    EXPECT_EQ(columns_of(QStringLiteral("class_subject"), QStringLiteral("甲"), 3), QStringList({"4", "<null>", "3"}));
    // 乙 is not the current set, yet its columns move as well: the subject numbers are shared by
    // the sets, so leaving 乙 alone would attach its values to the wrong subjects.
    EXPECT_EQ(columns_of(QStringLiteral("class_subject"), QStringLiteral("乙"), 3), QStringList({"7", "<null>", "8"}));
    EXPECT_EQ(columns_of(QStringLiteral("class_teacher"), QStringLiteral("甲"), 3), QStringList({"数老师", "<null>", "英老师"}));
    EXPECT_EQ(columns_of(QStringLiteral("class_classroom"), QStringLiteral("乙"), 3), QStringList({"机房", "<null>", "语音室"}));

    // A store that changes no number leaves the columns alone.
    w->dw_1->setitem(3, kName, QStringLiteral("外语"));
    click(w, "cb_5");
    EXPECT_EQ(columns_of(QStringLiteral("class_subject"), QStringLiteral("甲"), 3), QStringList({"4", "<null>", "3"}));
}

TEST_P(SubjectList, AFailedColumnMoveRollsTheWholeStoreBack) {
    add_set(QStringLiteral("甲"));
    seed_subjects({QStringLiteral("语文"), QStringLiteral("数学")});
    seed_columns(QStringLiteral("class_subject"), QStringLiteral("甲"), {5, 4});
    exec(QStringLiteral("DROP TABLE class_classroom"));  // the last of the three moves fails
    w_subject_name* w = open_list();
    ASSERT_NE(w, nullptr);
    // Deleting 语文 moves 数学 from 2 to 1, so the store has columns to move and reaches the dropped
    // table.
    w->dw_1->setrow(1);
    click(w, "cb_3");
    {
        Script script;
        script.expect_box(kWarn, kSaveFailed);
        click(w, "cb_5");
    }
    EXPECT_EQ(stored(QStringLiteral("subject_new"), kName, {}, {}, kNo), QStringList({"语文", "数学"}));
    // Without the rollback subject_1 would already hold 4, because class_subject is moved before
    // the failing table.
    EXPECT_EQ(columns_of(QStringLiteral("class_subject"), QStringLiteral("甲"), 2), QStringList({"5", "4"}));
    EXPECT_EQ(column(*w->dw_1, kName), QStringList({"数学"}));  // the edit is kept
}

ORVANE_DB_BACKENDS(SubjectList);

}  // namespace
}  // namespace orv::test

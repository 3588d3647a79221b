// The subject period rules "课程与课时搭配关系设置": as many period columns as the set has periods, one
// row per subject of the subject list kept in step by name (a subject removed from the middle costs
// no other subject its rules), the set switch, the empty subject list, stores that touch only the
// set's rows, and "关闭".
#include "basedata/w_subject_class.h"
#include "entry_fixture.h"

namespace orv::test {
namespace {

const QString kSubject = QStringLiteral("subject_name");
const QString kAllowed = QStringLiteral("允许安排");
const QString kForbidden = QStringLiteral("禁止安排");
const QString kPreferred = QStringLiteral("优先安排");

// Holds three sets whose period counts cover a middle case (7), the widest grid (14) and the
// narrowest (1). The third name carries a quote and two dashes, so a statement or filter built by
// pasting the name in unescaped would fail on it.
class SubjectRules : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before any seeding starts.
        if (IsSkipped() || HasFatalFailure()) return;
        add_set(QStringLiteral("甲"), 5, 7, QStringLiteral("2024-01-01 00:00:00"));
        add_set(QStringLiteral("乙"), 6, 14, QStringLiteral("2024-02-01 00:00:00"));
        add_set(QStringLiteral("丙'; --"), 5, 1, QStringLiteral("2024-03-01 00:00:00"));
        seed_subjects({QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral("英语")});
    }
    // Writes straight to the table, past the window, and fills just one period column. hanghao is
    // the stored row order, which a test can set to disagree with the subject list.
    static void seed_rule(const QString& set, const QString& subject, int hanghao, int period, const QString& rule) {
        seed_insert(QStringLiteral("subject_class"),
                    {QStringLiteral("subject_name"), QStringLiteral("biao_name"), QStringLiteral("hanghao"), QStringLiteral("class_%1").arg(period)},
                    {subject, set, hanghao, rule});
    }
    // The set is made current before the window opens, because the window takes its set from
    // there. With no current set it would open with its picker choosing and no rows.
    w_subject_class* open_rules(const QString& set) {
        EXPECT_TRUE(choose_current_set(set));
        return open_entry<w_subject_class>(QStringLiteral("w_subject_class"));
    }
    // Collects the visible period columns in ascending order, so a size of 7 together with a last
    // entry of "7" proves that exactly columns 1 to 7 are shown.
    static QStringList shown_periods(w_subject_class* w) {
        QStringList out;
        for (int p = 1; p <= 14; ++p)
            if (w->dw_1->visible(QStringLiteral("class_%1").arg(p))) out << QString::number(p);
        return out;
    }
    static QStringList rule_of(const QString& set, int period) {
        std::vector<QVariantList> rows;
        // A column name cannot be a bound parameter, so the period number goes into the text while
        // the set name is bound. Ordering by hanghao lets callers compare the result with the
        // subject order.
        EXPECT_TRUE(sqlca.select(QStringLiteral("SELECT class_%1 FROM subject_class WHERE biao_name = ? ORDER BY hanghao").arg(period), {set}, rows));
        sqlca.commit();
        QStringList out;
        for (const QVariantList& r : rows) out << r[0].toString();
        return out;
    }
};

TEST_P(SubjectRules, ANewSetGetsOneAllowedRowPerSubjectAndItsPeriodColumns) {
    struct Case {
        const char* set;
        int periods;
    };
    for (const Case& c : {Case{"甲", 7}, Case{"乙", 14}, Case{"丙'; --", 1}}) {
        const QString set = QString::fromUtf8(c.set);
        SCOPED_TRACE(c.set);
        w_subject_class* w = open_rules(set);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->title(), QStringLiteral("课程与课时搭配关系设置"));
        EXPECT_EQ(shown_periods(w).size(), c.periods);
        EXPECT_EQ(shown_periods(w).last(), QString::number(c.periods));
        EXPECT_FALSE(w->dw_1->visible(QStringLiteral("term_name")));
        EXPECT_FALSE(w->dw_1->visible(QStringLiteral("hanghao")));
        EXPECT_EQ(column(*w->dw_1, kSubject), QStringList({"语文", "数学", "英语"}));
        // Column 14 is filled in for the sets of 7 and 1 periods too: hidden periods also start as
        // allowed.
        EXPECT_EQ(column(*w->dw_1, QStringLiteral("class_14")), QStringList({kAllowed, kAllowed, kAllowed}));
        EXPECT_EQ(column(*w->dw_1, QStringLiteral("hanghao")), QStringList({"1", "2", "3"}));
        EXPECT_EQ(count_rows(QStringLiteral("subject_class"), QStringLiteral("biao_name"), set), 0);  // pending until stored
        // Rows count from 1, so this is 数学. Period 1 is the one column that all three sets show.
        w->dw_1->setitem(2, QStringLiteral("class_1"), kForbidden);
        click(w, "cb_2");
        EXPECT_EQ(stored(QStringLiteral("subject_class"), kSubject, QStringLiteral("biao_name"), set), QStringList({"语文", "数学", "英语"}));
        EXPECT_EQ(rule_of(set, 1), QStringList({kAllowed, kForbidden, kAllowed}));
        w->close();
    }
}

TEST_P(SubjectRules, RowsFollowTheSubjectListByName) {
    // 甲's rows: 英语 first, 历史 (no longer a subject) in the middle, 数学 without its 语文 neighbour.
    seed_rule(QStringLiteral("甲"), QStringLiteral("英语"), 1, 3, kPreferred);
    seed_rule(QStringLiteral("甲"), QStringLiteral("历史"), 2, 3, kForbidden);
    seed_rule(QStringLiteral("甲"), QStringLiteral("数学"), 3, 3, kForbidden);
    // The same subjects in 乙 keep their own rules.
    seed_rule(QStringLiteral("乙"), QStringLiteral("数学"), 1, 3, kPreferred);
    w_subject_class* w = open_rules(QStringLiteral("甲"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(column(*w->dw_1, kSubject), QStringList({"语文", "数学", "英语"}));
    // 语文 had no row and starts as allowed, while 数学 and 英语 bring their seeded rules to new places.
    // Pairing by position would have given 优先安排, 禁止安排, 禁止安排.
    EXPECT_EQ(column(*w->dw_1, QStringLiteral("class_3")), QStringList({kAllowed, kForbidden, kPreferred}));
    EXPECT_EQ(column(*w->dw_1, QStringLiteral("hanghao")), QStringList({"1", "2", "3"}));
    // Only 历史 is marked for deletion; 英语 moves from first to third place without being deleted and
    // added again.
    EXPECT_EQ(w->dw_1->deletedcount(), 1);
    click(w, "cb_2");
    EXPECT_EQ(stored(QStringLiteral("subject_class"), kSubject, QStringLiteral("biao_name"), QStringLiteral("甲")), QStringList({"语文", "数学", "英语"}));
    EXPECT_EQ(rule_of(QStringLiteral("甲"), 3), QStringList({kAllowed, kForbidden, kPreferred}));
    // 乙 still has its single row: rows are filled in for the set the window shows, not for the
    // others.
    EXPECT_EQ(rule_of(QStringLiteral("乙"), 3), QStringList({kPreferred}));
    w->close();

    // A subject removed from the middle of the list: only its row goes.
    exec(QStringLiteral("DELETE FROM subject_new WHERE subject_name = ?"), {QStringLiteral("数学")});
    exec(QStringLiteral("UPDATE subject_new SET subject_no = 2 WHERE subject_name = ?"), {QStringLiteral("英语")});
    w = open_rules(QStringLiteral("甲"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(column(*w->dw_1, kSubject), QStringList({"语文", "英语"}));
    // 英语 is now second, where 数学 stood with 禁止安排, and still shows its own 优先安排.
    EXPECT_EQ(column(*w->dw_1, QStringLiteral("class_3")), QStringList({kAllowed, kPreferred}));
}

TEST_P(SubjectRules, TheSwitchReloadsAndDropsUnsavedEdits) {
    seed_rule(QStringLiteral("乙"), QStringLiteral("语文"), 1, 12, kForbidden);
    // Without a current set the window opens with its picker active, no rows and all 14 period
    // columns, since no period count is known yet.
    clear_current_set();
    auto* w = open_entry<w_subject_class>(QStringLiteral("w_subject_class"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->choosing());
    EXPECT_EQ(w->dw_1->rowcount(), 0);
    EXPECT_EQ(shown_periods(w).size(), 14);
    choose(w, QStringLiteral("甲"));
    EXPECT_EQ(shown_periods(w).size(), 7);
    // This edit is left pending on purpose. The picker's switch to 乙 follows with no Script
    // expecting a question, and the reload discards the edit.
    w->dw_1->setitem(1, QStringLiteral("class_1"), kForbidden);
    choose(w, QStringLiteral("乙"));
    EXPECT_EQ(current_set().name, QStringLiteral("乙"));
    EXPECT_EQ(shown_periods(w).size(), 14);
    // The first value comes from the seeded row; the other two belong to rows filled in for
    // subjects that 乙 had no rules for.
    EXPECT_EQ(column(*w->dw_1, QStringLiteral("class_12")), QStringList({kForbidden, kAllowed, kAllowed}));
    choose(w, QStringLiteral("甲"));
    EXPECT_EQ(column(*w->dw_1, QStringLiteral("class_1")), QStringList({kAllowed, kAllowed, kAllowed}));  // never stored
    EXPECT_EQ(count_rows(QStringLiteral("subject_class"), QStringLiteral("biao_name"), QStringLiteral("甲")), 0);
}

// Covers both ways to meet an empty subject list: with a set already current the window never
// comes up, and with a set picked later the open window closes. Either way the subject list opens
// instead.
TEST_P(SubjectRules, WithoutSubjectsItGivesWayToTheSubjectList) {
    exec(QStringLiteral("DELETE FROM subject_new"));
    {
        Script script;
        script.expect_box(QStringLiteral("提示"), QStringLiteral("你须先输入课程名称"));
        ASSERT_TRUE(choose_current_set(QStringLiteral("甲")));
        EXPECT_EQ(open_window(QStringLiteral("w_subject_class")), nullptr);
    }
    EXPECT_NE(find_window(QStringLiteral("w_subject_name")), nullptr);
    // Closes the subject list from the first half, so that finding it again below proves the
    // second half opened it.
    close_all_windows();

    clear_current_set();
    auto* w = open_entry<w_subject_class>(QStringLiteral("w_subject_class"));
    ASSERT_NE(w, nullptr);
    {
        Script script;
        // On the picker's path the message includes the name of the set, unlike the one shown on
        // opening.
        script.expect_box(QStringLiteral("提示"), QStringLiteral("你须先输入乙课程名称"));
        choose(w, QStringLiteral("乙"));
    }
    EXPECT_EQ(find_window(QStringLiteral("w_subject_class")), nullptr);
    EXPECT_NE(find_window(QStringLiteral("w_subject_name")), nullptr);
    EXPECT_EQ(current_set().name, QStringLiteral("乙"));
    EXPECT_EQ(count_all(QStringLiteral("subject_class")), 0);
}

TEST_P(SubjectRules, CloseDropsEditsAndEndsTheSet) {
    w_subject_class* w = open_rules(QStringLiteral("甲"));
    ASSERT_NE(w, nullptr);
    click(w, "cb_5");
    EXPECT_EQ(find_window(QStringLiteral("w_subject_class")), nullptr);
    EXPECT_EQ(current_set(), CurrentSet{});
    // Opening 甲 had filled in a pending row for each of the three subjects; closing drops those as
    // well, so the table stays empty.
    EXPECT_EQ(count_all(QStringLiteral("subject_class")), 0);
    // Opened again with no set: the picker chooses, nothing is loaded.
    w = open_entry<w_subject_class>(QStringLiteral("w_subject_class"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->choosing());
    EXPECT_EQ(w->dw_1->rowcount(), 0);
}

// TEST_P bodies run only for an instantiated fixture, so without this line none of the tests above
// would execute.
ORVANE_DB_BACKENDS(SubjectRules);

}  // namespace
}  // namespace orv::test

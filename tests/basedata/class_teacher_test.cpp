// The teacher assignment "科任教师设置": its opening and switch with their missing-data messages in
// their own orders, the teacher lists of the subject columns, the refusal of a teacher for a subject
// without lessons, the missing-teacher question before every store with each answer, steps after a
// failed store, and "关闭".
#include "basedata/w_class_teacher.h"
#include "class_grid_fixture.h"

namespace orv::test {
namespace {

const QString kHint = QStringLiteral("提示");

class Assignment : public ClassGridTest {
protected:
    void SetUp() override {
        ClassGridTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        seed_teachers();
        seed_insert(QStringLiteral("class_room"), {QStringLiteral("name"), QStringLiteral("limit_count"), QStringLiteral("hanghao")},
                    {QStringLiteral("实验室"), 1, 1});
    }
    // 张 teaches 语文; 王 数学 and, in his fifth column, 语文; 李 英语 in his fourth; 赵 语文 twice.
    static void seed_teachers() {
        exec(QStringLiteral("DELETE FROM th_subject"));
        const QStringList cols = {QStringLiteral("th_name"),      QStringLiteral("first_subject"), QStringLiteral("second_subject"),
                                  QStringLiteral("third_subject"), QStringLiteral("forth_subject"), QStringLiteral("fifth_subject"),
                                  QStringLiteral("biao_name"),     QStringLiteral("hanghao")};
        const QVariant none;
        seed_insert(QStringLiteral("th_subject"), cols, {QStringLiteral("张"), QStringLiteral("语文"), none, none, none, none, kSet, 1});
        seed_insert(QStringLiteral("th_subject"), cols, {QStringLiteral("王"), QStringLiteral("数学"), none, none, none, QStringLiteral("语文"), kSet, 2});
        seed_insert(QStringLiteral("th_subject"), cols, {QStringLiteral("李"), none, none, none, QStringLiteral("英语"), none, kSet, 3});
        seed_insert(QStringLiteral("th_subject"), cols, {QStringLiteral("赵"), QStringLiteral("语文"), none, QStringLiteral("语文"), none, none, kSet, 4});
    }
    w_class_teacher* open_assignment() { return open_on<w_class_teacher>(QStringLiteral("w_class_teacher")); }

    static QString question(const char* cls, const char* subject) {
        return QString::fromUtf8(cls) + QStringLiteral("   ") + QString::fromUtf8(subject) +
               QStringLiteral("科没有设置科任教师,该科确定不需要设置科任教师吗?");
    }
};

TEST_P(Assignment, OpeningAndSwitchSendTheUserToTheMissingDataInTheirOwnOrder) {
    expect_missing(QStringLiteral("w_class_teacher"),
                   {
                       {"no classes", {"data_class"}, "请输入甲班级资料!", "w_class", "请先输入甲班级资料!", "w_class"},
                       {"no teachers", {"th_subject"}, "你须先输入甲任课教师资料!", "w_teacher_subject", "请输入甲教师资料!", "w_teacher_subject"},
                       {"no subjects", {"subject_new"}, "请先输入甲课程名称!", "w_subject_name", "请先设置甲课程名称!", "w_subject_name"},
                       // The opening asks for classes first, the switch for subjects first.
                       {"no subjects and no classes", {"subject_new", "data_class"}, "请输入甲班级资料!", "w_class", "请先设置甲课程名称!", "w_subject_name"},
                       {"no classes and no teachers", {"th_subject", "data_class"}, "请输入甲班级资料!", "w_class", "请先输入甲班级资料!", "w_class"},
                   },
                   [] { seed_base(); seed_teachers(); });
}

TEST_P(Assignment, EachSubjectColumnOffersTheTeachersOfItsSubject) {
    w_class_teacher* w = open_assignment();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title(), QStringLiteral("科任教师设置"));
    EXPECT_EQ(column(*w->dw_1, QStringLiteral("class_name")), kClasses);
    EXPECT_EQ(column(*w->dw_1, QStringLiteral("grade_name")), QStringList({"初一", "初一", "初二", "初一"}));
    EXPECT_EQ(column(*w->dw_1, QStringLiteral("subject_1")), QStringList({"<null>", "<null>", "<null>", "<null>"}));
    // In the teacher list's order, each once, after the blank entry that leaves a cell without one.
    // The earlier build's teacher list has three subject columns, so 王's fifth and 李's fourth
    // subject are no subjects of theirs there.
    EXPECT_EQ(w->dw_1->values(QStringLiteral("subject_1")), kLibraryEdition ? QStringList({" ", "张", "赵"}) : QStringList({" ", "张", "王", "赵"}));
    EXPECT_EQ(w->dw_1->values(QStringLiteral("subject_2")), QStringList({" ", "王"}));
    EXPECT_EQ(w->dw_1->values(QStringLiteral("subject_3")), kLibraryEdition ? QStringList({" "}) : QStringList({" ", "李"}));
    EXPECT_EQ(w->dw_1->heading(QStringLiteral("subject_3")), QStringLiteral("英语"));
    EXPECT_FALSE(w->dw_1->visible(QStringLiteral("subject_4")));
    w->close();

    // A switch makes the lists anew for the set's teachers, and shows the columns of new subjects.
    clear_current_set();
    add_set(QStringLiteral("乙"), 1, 4, QStringLiteral("2024-02-01 00:00:00"));
    seed_class(QStringLiteral("乙"), QStringLiteral("一班"), QStringLiteral("初一"), 1);
    seed_teacher(QStringLiteral("乙"), QStringLiteral("钱"), QStringLiteral("物理"), 1);
    w = open_entry<w_class_teacher>(QStringLiteral("w_class_teacher"));
    ASSERT_NE(w, nullptr);
    choose(w, kSet);
    EXPECT_EQ(w->dw_1->values(QStringLiteral("subject_1")).size(), kLibraryEdition ? 3 : 4);
    seed_insert(QStringLiteral("subject_new"), {QStringLiteral("subject_name"), QStringLiteral("subject_no")}, {QStringLiteral("物理"), 4});
    choose(w, QStringLiteral("乙"));
    EXPECT_EQ(w->dw_1->values(QStringLiteral("subject_1")), QStringList({" "}));
    EXPECT_EQ(w->dw_1->values(QStringLiteral("subject_4")), QStringList({" ", "钱"}));
    EXPECT_TRUE(w->dw_1->visible(QStringLiteral("subject_4")));
    EXPECT_EQ(current_set().subjects, 4);
}

TEST_P(Assignment, ATeacherForASubjectWithoutLessonsIsRefusedOnce) {
    seed_row(QStringLiteral("class_subject"), kSet, QStringLiteral("一班"), 1, {2, 0, QVariant()});
    w_class_teacher* w = open_assignment();
    ASSERT_NE(w, nullptr);
    {
        Script script;
        script.expect_box(kWarn, QStringLiteral("一班该门课程的课时数为零,因此不需要科任教师!"));
        type(*w->dw_1, 1, QStringLiteral("subject_2"), QStringLiteral("王"));
    }
    EXPECT_FALSE(w->dw_1->isnull(1, QStringLiteral("subject_2")));
    EXPECT_EQ(w->dw_1->getitemstring(1, QStringLiteral("subject_2")), QStringLiteral(""));
    // Taken silently: lessons, a count without a value, a class without a plan row, an emptied cell.
    const struct {
        int row;
        const char* col;
        const char* teacher;
    } taken[] = {{1, "subject_1", "张"}, {1, "subject_3", "李"}, {2, "subject_2", "王"}, {1, "subject_2", ""}};
    for (const auto& t : taken) {
        type(*w->dw_1, t.row, QString::fromLatin1(t.col), QString::fromUtf8(t.teacher));
        EXPECT_EQ(w->dw_1->getitemstring(t.row, QString::fromLatin1(t.col)), QString::fromUtf8(t.teacher)) << t.col;
    }
}

// 一班 has lessons of 语文 and 数学 and 二班 of 语文, all three cells stored empty; 三班 and 四班
// have rows never stored (no teacher given: not asked about); nobody teaches 英语's lessons of 二班
// once 李 has gone.
TEST_P(Assignment, TheMissingTeacherQuestionWithEachAnswer) {
    seed_row(QStringLiteral("class_subject"), kSet, QStringLiteral("一班"), 1, {2, 1, 0});
    seed_row(QStringLiteral("class_subject"), kSet, QStringLiteral("二班"), 2, {1, 0, 2});
    seed_row(QStringLiteral("class_subject"), kSet, QStringLiteral("三班"), 3, {1, 1, 1});
    seed_row(QStringLiteral("class_teacher"), kSet, QStringLiteral("一班"), 1, {QStringLiteral(""), QStringLiteral(""), QStringLiteral("")});
    seed_row(QStringLiteral("class_teacher"), kSet, QStringLiteral("二班"), 2, {QStringLiteral(""), QStringLiteral("王"), QStringLiteral("")});
    exec(QStringLiteral("DELETE FROM th_subject WHERE th_name = ?"), {QStringLiteral("李")});
    const QString q1 = question("一班", "语文"), q2 = question("一班", "数学"), q3 = question("二班", "语文");
    const struct {
        const char* what;
        const char* button;
        std::vector<std::pair<QString, int>> answers;  // question, button pressed (1 yes, 2 no, 3 cancel)
        bool stored;
        const char* window;  // the window open afterwards
    } cases[] = {
                       {"save, every answer yes", "cb_2", {{q1, 1}, {q2, 1}, {q3, 1}}, true, "w_class_teacher"},
                       {"save, no at the second", "cb_2", {{q1, 1}, {q2, 2}}, false, "w_class_teacher"},
                       {"next, cancel at the second", "cb_4", {{q1, 1}, {q2, 3}}, false, "w_class_teacher"},
                       {"next, no at the third", "cb_4", {{q1, 1}, {q2, 1}, {q3, 2}}, false, "w_class_teacher"},
                       {"next, every answer yes", "cb_4", {{q1, 1}, {q2, 1}, {q3, 1}}, true, "w_class_classroom"},
                       {"previous, every answer yes", "cb_3", {{q1, 1}, {q2, 1}, {q3, 1}}, true, "w_class_keshishu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        close_all_windows();
        exec(QStringLiteral("DELETE FROM class_teacher WHERE class_name IN (?, ?)"), {QStringLiteral("三班"), QStringLiteral("四班")});
        w_class_teacher* w = open_assignment();
        ASSERT_NE(w, nullptr);
        w->dw_1->setrow(4);
        w->dw_1->setcolumn(1);
        {
            Script script;
            for (const auto& [text, answer] : c.answers) {
                script.expect_box(kHint, text, answer);
                if (answer == 2) script.expect_box(kHint, QStringLiteral("请继续检查!"));
            }
            click(w, c.button);
        }
        EXPECT_EQ(count_rows(QStringLiteral("class_teacher"), QStringLiteral("biao_name"), kSet), c.stored ? 4 : 2);
        EXPECT_NE(find_window(QString::fromLatin1(c.window)), nullptr);
        if (!c.stored) {
            const int answered = c.answers.back().second;
            const bool no_at_third = c.answers.size() == 3;
            EXPECT_EQ(w->dw_1->getrow(), answered == 2 ? (no_at_third ? 2 : 1) : 4);
            EXPECT_EQ(w->dw_1->getcolumnname(), answered == 2 ? (no_at_third ? "subject_1" : "subject_2") : "class_name");
        }
    }
}

// The rows carry their classes' numbers from the class list, and a store keeps them.
TEST_P(Assignment, RowsKeepTheClassListsNumbersWhenStored) {
    int order = 2;
    for (const QString& cls : kClasses) {
        exec(QStringLiteral("UPDATE data_class SET hanghao = ? WHERE class_name = ?"), {order, cls});
        order += 3;
    }
    seed_row(QStringLiteral("class_teacher"), kSet, QStringLiteral("二班"), 1, {QStringLiteral("王")});
    w_class_teacher* w = open_assignment();
    ASSERT_NE(w, nullptr);
    const QStringList numbers = {"2", "5", "8", "11"};
    EXPECT_EQ(column(*w->dw_1, kRowOrder), numbers);
    click(w, "cb_2");
    EXPECT_EQ(stored(QStringLiteral("class_teacher"), QStringLiteral("class_name"), QStringLiteral("biao_name"), kSet), kClasses);
    EXPECT_EQ(stored(QStringLiteral("class_teacher"), kRowOrder, QStringLiteral("biao_name"), kSet), numbers);
}

// Only a subject that a teacher of the set teaches is asked about: 李 teaches 英语 in his fourth
// subject column, which the earlier build's teacher list does not have.
TEST_P(Assignment, TheQuestionNeedsATeacherOfTheSubject) {
    seed_row(QStringLiteral("class_subject"), kSet, QStringLiteral("二班"), 2, {0, 0, 2});
    seed_row(QStringLiteral("class_teacher"), kSet, QStringLiteral("二班"), 2, {QVariant(), QVariant(), QStringLiteral("")});
    w_class_teacher* w = open_assignment();
    ASSERT_NE(w, nullptr);
    {
        Script script;
        if (!kLibraryEdition) script.expect_box(kHint, question("二班", "英语"), 1);
        click(w, "cb_2");
    }
    EXPECT_EQ(count_rows(QStringLiteral("class_teacher"), QStringLiteral("biao_name"), kSet), 4);
}

TEST_P(Assignment, StepsStayWhereTheyAreWhenTheStoreFails) {
    w_class_teacher* w = open_assignment();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->dw_1->importstring(QStringLiteral("一班\n")), 1);  // a second row of 一班 is refused
    for (const char* button : {"cb_4", "cb_3", "cb_2"}) {
        Script script;
        script.expect_box(kWarn, QStringLiteral("第5行“班级”列:名称“一班”与第1行重复(这一列的名称不能重复),没有保存!"));
        click(w, button);
    }
    EXPECT_EQ(find_window(QStringLiteral("w_class_teacher")), w);
    EXPECT_EQ(w->dw_1->rowcount(), 5);
    EXPECT_EQ(count_rows(QStringLiteral("class_teacher"), QStringLiteral("biao_name"), kSet), 0);

    click(w, "cb_5");  // closes without storing and ends the set
    EXPECT_EQ(find_window(QStringLiteral("w_class_teacher")), nullptr);
    EXPECT_FALSE(current_set().chosen());
}

ORVANE_DB_BACKENDS(Assignment);

}  // namespace
}  // namespace orv::test

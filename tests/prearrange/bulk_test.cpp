// The bulk tools of the pre-arrangement window: a subject fixed for all classes, a grade or the
// whole week, a lab course spread over a grade's classes, a range of periods forbidden for a
// subject's teachers, and the hidden pages' forms. The window's bookings are checked against the
// grid after each, and a scheduling run keeps what they fixed.
#include "prearrange/prior_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>

#include "core/edition.h"
#include "support/hard_rules.h"

namespace orv::test {
namespace {

const QString kHint = QStringLiteral("提示");
const QString kSet = QStringLiteral("甲");
const QStringList kClasses = {QStringLiteral("一班"), QStringLiteral("二班"), QStringLiteral("三班"), QStringLiteral("四班"),
                              QStringLiteral("五班")};
// Subject numbers: 语文 1, 物理实验 2, 物理 3, 数学 4.
const QString kChinese = QStringLiteral("语文"), kLab = QStringLiteral("物理实验"), kPhysics = QStringLiteral("物理");

QString cell(int k) { return QStringLiteral("class_%1").arg(k); }

// Five classes of 5 days x 6 periods: 一班, 二班, 四班, 五班 in 初一, 三班 in 初二 between them.
// 张 teaches 语文 everywhere; 王 物理 to 一班 and 二班, 钱 to the others; 赵 物理实验 everywhere.
SetSeed bulk_set() {
    SetSeed s(kSet, 5, 6);
    s.subjects({kChinese, kLab, kPhysics, QStringLiteral("数学")}).room(QStringLiteral("实验室"), 2);
    for (const QString& c : kClasses) s.klass(c, c == QStringLiteral("三班") ? QStringLiteral("初二") : QStringLiteral("初一"));
    for (const char* t : {"张", "王", "钱", "赵"}) s.teacher(QString::fromUtf8(t));
    for (const QString& c : kClasses) {
        const bool first_two = c == QStringLiteral("一班") || c == QStringLiteral("二班");
        s.lessons(c, kChinese, 5, QStringLiteral("张"))
            .lessons(c, kPhysics, 2, first_two ? QStringLiteral("王") : QStringLiteral("钱"))
            .lessons(c, kLab, 1, QStringLiteral("赵"), QStringLiteral("实验室"));
    }
    return s;
}

class Bulk : public PriorTest {
protected:
    w_prior_step* open_bulk() {
        EXPECT_TRUE(bulk_set().write());
        return open_on(kSet);
    }
    // Chooses items as the user does; an empty text leaves the list without a choice.
    static void pick(w_prior_step& w, const char* list, const QString& item) {
        DropDownListBox* l = w.list(QString::fromLatin1(list));
        if (item.isEmpty()) l->select_item(0L);
        else ASSERT_GT(l->select_item(item), 0) << list << " " << item.toStdString();
    }
    // The week cells of the grid rows that hold `subject`, as (row, cell).
    static std::vector<std::pair<int, int>> cells_with(const DataWindow& dw, const QString& subject) {
        std::vector<std::pair<int, int>> out;
        for (int r = 1; r <= dw.rowcount(); ++r)
            for (int k = 1; k <= kMaxWeekCells; ++k)
                if (dw.getitemstring(r, k + 1) == subject) out.push_back({r, k});
        return out;
    }
    // The window's bookings describe the grid: every lesson of a subject counted for its class.
    static void expect_booked_as_grid(w_prior_step& w) {
        const WorkingState& st = w.state();
        for (int c = 1; c <= st.ban_shu; ++c)
            for (int s = 1; s <= st.subject_count; ++s) {
                int in_grid = 0;
                for (int k = 1; k <= st.week_count * st.class_count; ++k)
                    in_grid += w.dw_3->getitemstring(c, k + 1) == st.subject(s) ? 1 : 0;
                EXPECT_EQ(st.class_use(c, s), in_grid) << "class " << c << " subject " << s;
            }
    }
};

TEST_P(Bulk, FixingForClassesRefusesMissingChoicesInPageOrder) {
    auto* w = open_bulk();
    ASSERT_NE(w, nullptr);
    struct Case {
        QString object, day, period, subject;
        const char* text;
    };
    const std::vector<Case> cases = {
        {{}, {}, {}, {}, "请设置对象!"},
        {kAllClasses, {}, {}, {}, "请设置时间!"},
        {kAllClasses, QStringLiteral("星期二"), {}, {}, "请设置课时!"},
        {kAllClasses, QStringLiteral("星期二"), QStringLiteral("第3节课"), {}, "请设置课程!"},
    };
    for (const Case& c : cases) {
        pick(*w, "ddlb_7", c.object);
        pick(*w, "ddlb_8", c.day);
        pick(*w, "ddlb_9", c.period);
        pick(*w, "ddlb_10", c.subject);
        Script script;
        script.expect_box(kHint, QString::fromUtf8(c.text));
        press(*w, QStringLiteral("cb_15"));
        script.finish();
    }
    EXPECT_TRUE(cells_with(*w->dw_3, kChinese).empty());
    // The hidden page's form has no items in its lists: the first check refuses.
    {
        Script script;
        script.expect_box(kHint, QStringLiteral("请设置对象!"));
        press(*w, QStringLiteral("cb_1"));
    }
    // Without a set shown, the set is asked for first.
    close_windows();
    w = open_without_set();
    ASSERT_NE(w, nullptr);
    Script script;
    script.expect_box(kHint, kChooseSetText);
    press(*w, QStringLiteral("cb_15"));
}

TEST_P(Bulk, ASubjectIsFixedForAllClassesAGradeOrTheWholeWeek) {
    auto* w = open_bulk();
    ASSERT_NE(w, nullptr);
    struct Case {
        QString object;
        int object_item;  // which item of that text: a grade can be listed twice
        QString day;
        QStringList classes;
        std::vector<int> cells;
    };
    // "清空现有数据", answered "是".
    const auto clear_all = [&] {
        Script yes;
        yes.expect_box(kHint, kClearQuestionText, 1);
        press(*w, QStringLiteral("cb_21"));
    };
    const std::vector<Case> cases = {
        {kAllClasses, 1, QStringLiteral("星期二"), kClasses, {9}},
        {QStringLiteral("初一"), 2, QStringLiteral("星期二"), {"一班", "二班", "四班", "五班"}, {9}},  // its second entry
        {QStringLiteral("初二"), 1, kWholeWeek, {"三班"}, {3, 9, 15, 21, 27}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object.toStdString() + c.day.toStdString());
        clear_all();  // start from an empty grid
        DropDownListBox* object = w->list(QStringLiteral("ddlb_7"));
        object->select_item(object->find_item(c.object, c.object_item == 1 ? 1 : object->find_item(c.object) + 1));
        pick(*w, "ddlb_8", c.day);
        pick(*w, "ddlb_9", QStringLiteral("第3节课"));
        pick(*w, "ddlb_10", kChinese);
        Script script;
        script.expect_box(kHint, QStringLiteral("你是否是要将") + c.object + c.day + QStringLiteral("第3节课的课程定为语文"), 1);
        press(*w, QStringLiteral("cb_15"));
        script.finish();
        std::vector<std::pair<int, int>> expected;
        for (int r = 1; r <= w->dw_3->rowcount(); ++r)
            if (c.classes.contains(w->dw_3->getitemstring(r, QStringLiteral("class_name"))))
                for (int k : c.cells) expected.push_back({r, k});
        EXPECT_EQ(cells_with(*w->dw_3, kChinese), expected);
        expect_booked_as_grid(*w);
        EXPECT_EQ(w->state().th_used(1, 2), c.cells.size() == 1 ? static_cast<int>(c.classes.size()) : 1);
    }
    // No or Cancel changes nothing.
    clear_all();
    for (int answer : {2, 3}) {
        Script script;
        script.expect_box(kHint, QStringLiteral("你是否是要将初二全周第3节课的课程定为语文"), answer);
        press(*w, QStringLiteral("cb_15"));
        script.finish();
        EXPECT_TRUE(cells_with(*w->dw_3, kChinese).empty());
    }
}

TEST_P(Bulk, TheSubjectChosenIsTheOneFixedNotTheFirstThatBeginsLikeIt) {
    auto* w = open_bulk();
    ASSERT_NE(w, nullptr);
    pick(*w, "ddlb_7", kAllClasses);
    pick(*w, "ddlb_8", QStringLiteral("星期一"));
    pick(*w, "ddlb_9", QStringLiteral("第1节课"));
    pick(*w, "ddlb_10", kPhysics);  // 物理实验 stands before it
    Script script;
    script.expect_box(kHint, QStringLiteral("你是否是要将全部班级星期一第1节课的课程定为物理"), 1);
    press(*w, QStringLiteral("cb_15"));
    script.finish();
    EXPECT_EQ(cells_with(*w->dw_3, kPhysics).size(), 5u);
    EXPECT_EQ(w->state().th_used(2, 1), 2);  // 王: 一班 and 二班
    EXPECT_EQ(w->state().th_used(4, 1), 0);  // 赵 teaches 物理实验
}

TEST_P(Bulk, TheHiddenSpecialPageFixesBooksAndStoresWhateverTheAnswer) {
    auto* w = open_bulk();
    ASSERT_NE(w, nullptr);
    // Its lists are never filled by the window; filled here as their twins are.
    for (const auto& [from, to] : {std::pair{"ddlb_7", "ddlb_2"}, {"ddlb_8", "ddlb_3"}, {"ddlb_9", "ddlb_4"}, {"ddlb_10", "ddlb_5"}})
        for (const QString& item : items(w->list(QString::fromLatin1(from)))) w->list(QString::fromLatin1(to))->add_item(item);
    pick(*w, "ddlb_2", QStringLiteral("初二"));
    pick(*w, "ddlb_3", QStringLiteral("星期五"));
    pick(*w, "ddlb_4", QStringLiteral("第6节课"));
    pick(*w, "ddlb_5", kChinese);
    w->dw_1->setitem(1, QStringLiteral("c_1"), QStringLiteral("禁止"));  // not stored by this page
    {
        Script script;
        script.expect_box(kHint, QStringLiteral("你是否是要将初二星期五第6节课的课程定为语文"), 2);
        press(*w, QStringLiteral("cb_1"));
        script.finish();
    }
    EXPECT_TRUE(cells_with(*w->dw_3, kChinese).empty());
    {
        Script script;
        script.expect_box(kHint, QStringLiteral("你是否是要将初二星期五第6节课的课程定为语文"), 1);
        press(*w, QStringLiteral("cb_1"));
        script.finish();
    }
    EXPECT_EQ(cells_with(*w->dw_3, kChinese), (std::vector<std::pair<int, int>>{{3, 30}}));
    const QString where = kLibraryEdition ? QStringLiteral("class_name") : QStringLiteral("term_name");
    const QVariant value = kLibraryEdition ? QVariant(QStringLiteral("三班")) : QVariant(kSet);
    EXPECT_TRUE(stored(QStringLiteral("class_kecheng_prior"), cell(30), where, value).contains(kChinese));
    EXPECT_EQ(stored(QStringLiteral("disable_teacher"), QStringLiteral("c_1"), QStringLiteral("th_name"), QStringLiteral("张")),
              QStringList({"允许"}));
    expect_booked_as_grid(*w);
}

TEST_P(Bulk, ALabCourseIsSpreadOverTheGradesClasses) {
    auto* w = open_bulk();
    ASSERT_NE(w, nullptr);
    const auto fill = [&](const QString& limit, const QString& last) {
        pick(*w, "ddlb_11", QStringLiteral("初一"));
        pick(*w, "ddlb_20", kPhysics);
        pick(*w, "ddlb_17", QStringLiteral("星期一"));
        pick(*w, "ddlb_18", QStringLiteral("第3节课"));
        pick(*w, "ddlb_19", last);
        w->mask(QStringLiteral("em_2"))->set_text(limit);
    };
    // Refusals, in page order; a limit below 1 is refused too.
    struct Refusal {
        const char* grade;
        const char* limit;
        const char* last;
        const char* text;
    };
    for (const Refusal& r : {Refusal{"", "2", "第4节课", "请设置对象!"}, Refusal{"初一", "", "第4节课", "请设置最大班级数目"},
                             Refusal{"初一", "0", "第4节课", "最多安排班级数目必须在1至100之间!"},
                             Refusal{"初一", "2", "第3节课", "在这里输入的课时必须上一个你选择的课时后面!"}}) {
        fill(QString::fromUtf8(r.limit), QString::fromUtf8(r.last));
        pick(*w, "ddlb_11", QString::fromUtf8(r.grade));
        Script script;
        script.expect_box(kHint, QString::fromUtf8(r.text));
        press(*w, QStringLiteral("cb_3"));
        script.finish();
    }
    EXPECT_TRUE(cells_with(*w->dw_3, kPhysics).empty());

    // The program fills grid cells that hold nothing (a fresh set's null cells); the earlier build
    // places where the class's cell and its teacher are free: 王 teaches 一班 and 二班.
    fill(QStringLiteral("2"), QStringLiteral("第4节课"));
    const QString question = QStringLiteral("你确实要将初一星期一从第3节课到第4节课安排为物理");
    Script script;
    script.expect_box(kHint, question + (kLibraryEdition ? QStringLiteral("实验课吗?") : QStringLiteral("吗?")), 1);
    press(*w, QStringLiteral("cb_3"));
    script.finish();
    const std::vector<std::pair<int, int>> expected =
        kLibraryEdition ? std::vector<std::pair<int, int>>{{1, 3}, {2, 4}, {4, 3}, {5, 4}}
                        : std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {4, 4}, {5, 4}};
    EXPECT_EQ(cells_with(*w->dw_3, kPhysics), expected);
    expect_booked_as_grid(*w);
}

TEST_P(Bulk, TheProgramsLabCourseAsksWhenThePeriodsCannotTakeTheGrade) {
    if constexpr (kLibraryEdition) GTEST_SKIP() << "the earlier build never asks about the capacity";
    auto* w = open_bulk();
    ASSERT_NE(w, nullptr);
    pick(*w, "ddlb_11", QStringLiteral("初一"));
    pick(*w, "ddlb_20", kPhysics);
    pick(*w, "ddlb_17", QStringLiteral("星期三"));
    pick(*w, "ddlb_18", QStringLiteral("第1节课"));
    pick(*w, "ddlb_19", QStringLiteral("第2节课"));
    w->mask(QStringLiteral("em_2"))->set_text(QStringLiteral("1"));
    const QString question = QStringLiteral("你确实要将初一星期三从第1节课到第2节课安排为物理吗?");
    const QString capacity = QStringLiteral("在你安排的课时之内不能安排完该年级全级的实验课,你确定继续安排吗?");
    for (int answer : {2, 1}) {
        Script script;
        script.expect_box(kHint, question, 1).expect_box(kHint, capacity, answer);
        press(*w, QStringLiteral("cb_3"));
        script.finish();
    }
    // One class a period: 一班 in period 1, 二班 in period 2; the others get nothing.
    EXPECT_EQ(cells_with(*w->dw_3, kPhysics), (std::vector<std::pair<int, int>>{{1, 13}, {2, 14}}));
}

// A fixed lesson taken out and not yet stored leaves its cell free for the lab course: 一班's 语文
// in Monday's period 3 goes through the blank entry, 二班's through Delete, and both take 物理 there.
TEST_P(Bulk, ALabCourseTakesTheCellsOfFixedLessonsTakenOut) {
    ASSERT_TRUE(bulk_set().fixed(kClasses[0], 3, kChinese).fixed(kClasses[1], 3, kChinese).write());
    auto* w = open_on(kSet);
    ASSERT_NE(w, nullptr);
    DataWindow& dw = *w->dw_3;
    ASSERT_TRUE(type(dw, 1, cell(3), kNoFixedLesson));
    QTableView* view = dw.view();
    view->setCurrentIndex(view->model()->index(1, dw.column_no(cell(3)) - 1));
    QKeyEvent delete_key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(view, &delete_key);
    // Both cells hold the blank entry until a store.
    for (int row : {1, 2}) ASSERT_EQ(dw.getitemstring(row, cell(3)), kNoFixedLesson) << row;

    pick(*w, "ddlb_11", QStringLiteral("初一"));
    pick(*w, "ddlb_20", kPhysics);
    pick(*w, "ddlb_17", QStringLiteral("星期一"));
    pick(*w, "ddlb_18", QStringLiteral("第3节课"));
    pick(*w, "ddlb_19", QStringLiteral("第4节课"));
    w->mask(QStringLiteral("em_2"))->set_text(QStringLiteral("2"));
    Script script;
    script.expect_box(kHint, QStringLiteral("你确实要将初一星期一从第3节课到第4节课安排为物理") +
                                 (kLibraryEdition ? QStringLiteral("实验课吗?") : QStringLiteral("吗?")),
                      1);
    press(*w, QStringLiteral("cb_3"));
    script.finish();
    // 一班 and 二班 take period 3. The earlier build places where the class and its teacher are
    // free, and 王 teaches 物理 to both, so 二班 waits for period 4 there.
    const std::vector<std::pair<int, int>> expected =
        kLibraryEdition ? std::vector<std::pair<int, int>>{{1, 3}, {2, 4}, {4, 3}, {5, 4}}
                        : std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {4, 4}, {5, 4}};
    EXPECT_EQ(cells_with(dw, kPhysics), expected);
    EXPECT_TRUE(cells_with(dw, kChinese).empty());
    expect_booked_as_grid(*w);
}

TEST_P(Bulk, ASubjectsTeachersAreBlockedWhicheverColumnHoldsTheSubject) {
    ASSERT_TRUE(bulk_set().write());
    // Six more teachers, each with 物理 in another of the six subject columns, one with 物理实验.
    const QStringList cols = {QStringLiteral("first_subject"), QStringLiteral("second_subject"), QStringLiteral("third_subject"),
                              QStringLiteral("forth_subject"), QStringLiteral("fifth_subject"), QStringLiteral("sixth_subject")};
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(seed_insert(QStringLiteral("th_subject"), {QStringLiteral("th_name"), cols[i], QStringLiteral("biao_name"), QStringLiteral("hanghao")},
                                {QStringLiteral("师%1").arg(i + 1), kPhysics, kSet, 10 + i}));
    ASSERT_TRUE(seed_exec(QStringLiteral("UPDATE th_subject SET first_subject = ? WHERE th_name = ?"), {kLab, QStringLiteral("赵")}));
    auto* w = open_on(kSet);
    ASSERT_NE(w, nullptr);
    struct Refusal {
        const char* subject;
        const char* day;
        const char* from;
        const char* to;
        const char* text;
    };
    for (const Refusal& r : {Refusal{"", "星期三", "第2节课", "第4节课", "请选择科组任教科目!"},
                             Refusal{"物理", "", "第2节课", "第4节课", "请选择设置星期!"},
                             Refusal{"物理", "星期三", "", "第4节课", "请设置起始时间!"},
                             Refusal{"物理", "星期三", "第2节课", "", "请设置终止课时!"},
                             Refusal{"物理", "星期三", "第4节课", "第4节课", "终止课时须大于起始课时"}}) {
        pick(*w, "ddlb_21", QString::fromUtf8(r.subject));
        pick(*w, "ddlb_22", QString::fromUtf8(r.day));
        pick(*w, "ddlb_23", QString::fromUtf8(r.from));
        pick(*w, "ddlb_24", QString::fromUtf8(r.to));
        Script script;
        script.expect_box(kHint, QString::fromUtf8(r.text));
        press(*w, QStringLiteral("cb_14"));
        script.finish();
    }
    pick(*w, "ddlb_24", QStringLiteral("第4节课"));
    pick(*w, "ddlb_23", QStringLiteral("第2节课"));
    const QString question = QStringLiteral("你确实要将物理的任课教师在星期三从第2节课到第4节课统一禁止安排任何课程?");
    for (int answer : {2, 1}) {
        Script script;
        script.expect_box(kHint, question, answer);
        press(*w, QStringLiteral("cb_14"));
        script.finish();
    }
    // Day 3 of 6 periods: cells 14 to 16. The earlier build's teachers have three subjects.
    QStringList blocked;
    for (int r = 1; r <= w->dw_1->rowcount(); ++r) {
        const bool all = w->dw_1->getitemstring(r, QStringLiteral("c_14")) == QStringLiteral("禁止") &&
                         w->dw_1->getitemstring(r, QStringLiteral("c_16")) == QStringLiteral("禁止");
        if (all) blocked << w->dw_1->getitemstring(r, QStringLiteral("th_name"));
        EXPECT_NE(w->dw_1->getitemstring(r, QStringLiteral("c_17")), QStringLiteral("禁止"));
    }
    EXPECT_EQ(blocked, kLibraryEdition ? QStringList({"师1", "师2", "师3"})
                                       : QStringList({"师1", "师2", "师3", "师4", "师5", "师6"}));
}

TEST_P(Bulk, ARunKeepsTheLessonsTheToolsFixed) {
    auto* w = open_bulk();
    ASSERT_NE(w, nullptr);
    pick(*w, "ddlb_7", QStringLiteral("初二"));
    pick(*w, "ddlb_8", kWholeWeek);
    pick(*w, "ddlb_9", QStringLiteral("第1节课"));
    pick(*w, "ddlb_10", kChinese);
    {
        Script script;
        script.expect_box(kHint, QStringLiteral("你是否是要将初二全周第1节课的课程定为语文"), 1);
        press(*w, QStringLiteral("cb_15"));
        script.finish();
    }
    press(*w, QStringLiteral("cb_5"));

    auto* sched = load_for_scheduling(kSet);
    ASSERT_NE(sched, nullptr);
    const FixedSnapshot before = take_snapshot();
    run(*sched, 19);
    EXPECT_TRUE(hard_rules_hold(&before));
    for (int d = 1; d <= 5; ++d) EXPECT_EQ(ws().class_(d, 1, 3), kChinese + QStringLiteral("*"));
}

ORVANE_DB_BACKENDS(Bulk);

}  // namespace
}  // namespace orv::test

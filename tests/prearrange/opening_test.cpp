// The pre-arrangement window's opening: the checks that the earlier steps' data exist, the week
// layout and lists for the set's days and periods, the rows of the three grids kept in step with
// the set's classes, teachers and rooms by name, and the bookings of the stored fixed lessons in
// the window's own working state.
#include "prearrange/prior_fixture.h"

#include <QComboBox>

#include "core/edition.h"
#include "support/text_fit.h"

namespace orv::test {
namespace {

const QString kPrior = QStringLiteral("w_prior_step");
const QString kHint = QStringLiteral("提示");

// Adds a class to a set with its assignment rows, so that the checks still pass.
void add_class(const QString& set, const QString& name, int hanghao) {
    ASSERT_TRUE(seed_insert(QStringLiteral("data_class"),
                            {QStringLiteral("class_name"), QStringLiteral("grade_name"), QStringLiteral("term"), QStringLiteral("hanghao")},
                            {name, QStringLiteral("高一"), set, hanghao}));
    for (const char* table : {"class_teacher", "class_classroom"})
        ASSERT_TRUE(seed_insert(QString::fromLatin1(table), {QStringLiteral("class_name"), QStringLiteral("biao_name"), QStringLiteral("hanghao")},
                                {name, set, hanghao}));
}

// Renames a class of a set everywhere its name is kept but the fixed lessons.
void rename_class(const QString& set, const QString& from, const QString& to) {
    ASSERT_TRUE(seed_exec(QStringLiteral("UPDATE data_class SET class_name = ? WHERE class_name = ? AND term = ?"), {to, from, set}));
    for (const char* table : {"class_teacher", "class_classroom"})
        ASSERT_TRUE(seed_exec(QStringLiteral("UPDATE %1 SET class_name = ? WHERE class_name = ? AND biao_name = ?").arg(QString::fromLatin1(table)),
                              {to, from, set}));
}

// Empties every table a set seed writes.
void clear_tables() {
    for (const char* table : {"biao_name", "subject_new", "data_class", "th_subject", "class_room", "class_teacher",
                              "class_classroom", "class_subject", "subject_class", "class_classes", "class_kecheng_prior",
                              "disable_teacher", "disable_classroom"})
        ASSERT_TRUE(seed_exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)), {}));
}

class Opening : public PriorTest {};

TEST_P(Opening, EachMissingStepIsNamedAndItsWindowOpensInstead) {
    struct Case {
        SeedPart left_out;
        QString text;
        const char* window;
    };
    const std::vector<Case> cases = {
        {SeedPart::Classes, QStringLiteral("请输入高一上学期班级资料"), "w_class"},
        {SeedPart::Teachers, QStringLiteral("请输入高一上学期教师资料"), "w_teacher_subject"},
        {SeedPart::Rooms, QStringLiteral("请输入功能室资料"), "w_classroom"},
        {SeedPart::RoomOfClass, QStringLiteral("请输入功能室安排资料"), "w_class_classroom"},
        {SeedPart::TeacherOfClass, QStringLiteral("请输入高一上学期科任教师设置资料"), "w_class_teacher"},
        {SeedPart::Subjects, QStringLiteral("请输入高一上学期课程资料!"), "w_subject_name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        clear_tables();
        ASSERT_TRUE(small_set().without(c.left_out).write());
        Script script;
        script.expect_box(kHint, c.text);
        EXPECT_EQ(open_on(kSet), nullptr);
        script.finish();
        EXPECT_EQ(find_window(kPrior), nullptr);
        EXPECT_NE(find_window(QString::fromLatin1(c.window)), nullptr);
        close_windows();
    }
}

TEST_P(Opening, AssignmentRowsOfOtherClassesDoNotCoverTheSet) {
    ASSERT_TRUE(small_set().write());
    // As many room-assignment rows as classes, but one names a class the set does not have.
    ASSERT_TRUE(seed_exec(QStringLiteral("UPDATE class_classroom SET class_name = ? WHERE class_name = ?"),
                          {QStringLiteral("别班"), QStringLiteral("二班")}));
    Script script;
    script.expect_box(kHint, QStringLiteral("请输入功能室安排资料"));
    EXPECT_EQ(open_on(kSet), nullptr);
    EXPECT_NE(find_window(QStringLiteral("w_class_classroom")), nullptr);
}

TEST_P(Opening, WithoutACurrentSetThePickerListsEverySetAndTheGridsStayEmpty) {
    ASSERT_TRUE(small_set(QStringLiteral("乙")).write());
    ASSERT_TRUE(second(small_set(QStringLiteral("甲"))).write());
    auto* w = open_without_set();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->ddlb_1->enabled());
    EXPECT_EQ(items(w->ddlb_1), QStringList({"乙", "甲"}));
    EXPECT_EQ(w->shown_set().name, QString());
    for (DataWindow* dw : {w->dw_1, w->dw_2, w->dw_3}) EXPECT_EQ(dw->rowcount(), 0);
    EXPECT_TRUE(items(w->list(QStringLiteral("ddlb_8"))).isEmpty());
    // Nothing to store and no set to step back to.
    Script script;
    script.expect_box(kHint, kChooseSetText);
    press(*w, QStringLiteral("cb_6"));
    EXPECT_NE(find_window(kPrior), nullptr);
}

TEST_P(Opening, ControlsAndPages) {
    ASSERT_TRUE(small_set().write());
    auto* w = open_on(kSet);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title(), QStringLiteral("特殊安排"));
    EXPECT_FALSE(w->ddlb_1->enabled());
    EXPECT_EQ(w->ddlb_1->text(), kSet);
    EXPECT_EQ(w->tab_1->selected_tab(), 1);
    EXPECT_FALSE(w->tabpage_1->visible());
    EXPECT_FALSE(w->tabpage_3->visible());
    for (TabPage* p : {w->tabpage_5, w->tabpage_2, w->tabpage_4}) EXPECT_TRUE(p->visible());
    EXPECT_EQ(w->button(QStringLiteral("cb_5"))->text(), QStringLiteral(" 保存"));
    EXPECT_EQ(w->button(QStringLiteral("cb_7"))->text(), QStringLiteral("　关闭"));
    EXPECT_EQ(w->button(QStringLiteral("cb_21"))->text(), QStringLiteral("清空现有数据"));
    // The earlier build has no clear button on the teacher and room pages.
    EXPECT_EQ(w->button(QStringLiteral("cb_4")) != nullptr, !kLibraryEdition);
    EXPECT_EQ(w->button(QStringLiteral("cb_16")) != nullptr, !kLibraryEdition);
    EXPECT_EQ(items(w->list(QStringLiteral("ddlb_6"))), QStringList({"强制安排", "禁止安排"}));
}

TEST_P(Opening, WeekLayoutAndListsFollowTheSetsDaysAndPeriods) {
    struct Case {
        int days, periods;
        int cell;
        QString heading;
        QString last_day;
    };
    for (const Case& c : {Case{5, 7, 8, QStringLiteral("1\n星期二"), QStringLiteral("星期五")},
                          Case{7, 14, 92, QStringLiteral("8\n星期七"), QStringLiteral("星期天")}}) {
        SCOPED_TRACE(c.days * c.periods);
        const QString set = QStringLiteral("周%1").arg(c.days);
        SetSeed s(set, c.days, c.periods);
        s.subjects({QStringLiteral("语文")}).room(QStringLiteral("实验室")).klass(QStringLiteral("一班")).teacher(QStringLiteral("张"));
        ASSERT_TRUE(second(s).write());
        auto* w = open_on(set);
        ASSERT_NE(w, nullptr);
        const int n = c.days * c.periods;
        for (DataWindow* dw : {w->dw_1, w->dw_2, w->dw_3}) {
            for (int k = 1; k <= kMaxWeekCells; ++k) EXPECT_EQ(dw->visible(k + 1), k <= n) << k;
            EXPECT_FALSE(dw->visible(102));
            EXPECT_FALSE(dw->visible(103));
            EXPECT_EQ(dw->heading(c.cell + 1), c.heading);
        }
        QStringList days, periods;
        for (int d = 1; d <= c.days; ++d) days << items(w->list(QStringLiteral("ddlb_17"))).value(d - 1);
        EXPECT_EQ(days.size(), c.days);
        EXPECT_EQ(days.last(), c.last_day);
        for (const char* l : {"ddlb_17", "ddlb_22"}) EXPECT_EQ(items(w->list(QString::fromLatin1(l))), days) << l;
        EXPECT_EQ(items(w->list(QStringLiteral("ddlb_8"))), QStringList(days) << kWholeWeek);
        for (int p = 1; p <= c.periods; ++p) periods << QStringLiteral("第%1节课").arg(p);
        for (const char* l : {"ddlb_9", "ddlb_18", "ddlb_19", "ddlb_23", "ddlb_24"})
            EXPECT_EQ(items(w->list(QString::fromLatin1(l))), periods) << l;
        // Only the set's cells offer the subjects.
        EXPECT_EQ(w->dw_3->values(n + 1), QStringList({kNoFixedLesson, "语文"}));  // after the blank entry
        if (n < kMaxWeekCells) {
            EXPECT_TRUE(w->dw_3->values(n + 2).isEmpty());
        }
        close_windows();
    }
}

// Under the Chinese face the period lists show their longest entry ("第14节课") whole, and each
// range of periods ("从 … 至 …") keeps its two lists and its "至" apart, inside the tool's frame.
TEST_P(Opening, PeriodListsShowTheirLongestEntryBesideTheirNeighbours) {
    ChineseDesktopFont chinese;
    SetSeed s(kSet, 7, 14);
    s.subjects({QStringLiteral("语文")}).room(QStringLiteral("实验室")).klass(QStringLiteral("一班")).teacher(QStringLiteral("张"));
    ASSERT_TRUE(s.write());
    auto* w = open_on(kSet);
    ASSERT_NE(w, nullptr);
    const QString longest = QStringLiteral("第14节课");
    for (const char* l : {"ddlb_9", "ddlb_18", "ddlb_19", "ddlb_23", "ddlb_24"}) {
        SCOPED_TRACE(l);
        auto* box = qobject_cast<QComboBox*>(w->list(QString::fromLatin1(l))->widget());
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->itemText(box->count() - 1), longest);
        EXPECT_GE(list_text_width(*box), box->fontMetrics().horizontalAdvance(longest));
    }
    const struct {
        TabPage* page;
        const char *from, *to, *between, *frame;
    } ranges[] = {{w->tabpage_5, "ddlb_18", "ddlb_19", "st_22", "gb_2"}, {w->tabpage_2, "ddlb_23", "ddlb_24", "st_26", "gb_3"}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.from);
        const QRect from = w->list(QString::fromLatin1(r.from))->widget()->geometry();
        const QRect to = w->list(QString::fromLatin1(r.to))->widget()->geometry();
        auto* label = r.page->control_as<StaticText>(QString::fromLatin1(r.between));
        auto* frame = r.page->control_as<GroupBox>(QString::fromLatin1(r.frame));
        ASSERT_TRUE(label && frame);
        const QWidget* text = label->widget();
        const QRect said(text->geometry().topLeft(), QSize(text->fontMetrics().horizontalAdvance(label->text()), text->height()));
        EXPECT_FALSE(from.intersects(to));
        EXPECT_FALSE(from.intersects(said));
        EXPECT_FALSE(to.intersects(said));
        EXPECT_TRUE(frame->widget()->geometry().contains(from));
        EXPECT_TRUE(frame->widget()->geometry().contains(to));
    }
}

TEST_P(Opening, GradeAndSubjectLists) {
    SetSeed s(kSet, 5, 7);
    s.subjects({QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral("物理")})
        .room(QStringLiteral("实验室"))
        .klass(QStringLiteral("一班"), QStringLiteral("初一"))
        .klass(QStringLiteral("二班"), QStringLiteral("初一"))
        .klass(QStringLiteral("三班"), QStringLiteral("初二"))
        .klass(QStringLiteral("四班"), QStringLiteral("初一"))
        .teacher(QStringLiteral("张"));
    ASSERT_TRUE(s.write());
    auto* w = open_on(kSet);
    ASSERT_NE(w, nullptr);
    QStringList all = {kAllClasses, QStringLiteral("初一"), QStringLiteral("初二"), QStringLiteral("初一")};
    if constexpr (kLibraryEdition) all << QStringLiteral("一班") << QStringLiteral("二班") << QStringLiteral("三班") << QStringLiteral("四班");
    EXPECT_EQ(items(w->list(QStringLiteral("ddlb_7"))), all);
    EXPECT_EQ(items(w->list(QStringLiteral("ddlb_11"))), QStringList({"初一", "初二", "初一"}));
    const QStringList subjects = {QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral("物理")};
    EXPECT_EQ(items(w->list(QStringLiteral("ddlb_10"))), subjects);
    EXPECT_EQ(items(w->list(QStringLiteral("ddlb_21"))), subjects);
    EXPECT_EQ(items(w->list(QStringLiteral("ddlb_20"))).size(), 3);  // kept sorted
}

TEST_P(Opening, RowsFollowClassesTeachersAndRoomsByName) {
    ASSERT_TRUE(small_set().write());
    // Since the rows were stored: 二班 renamed 乙班, 三班 added, 一班 moved last; 王老师 left, 赵老师
    // came first; a room 音乐室 was added.
    rename_class(kSet, QStringLiteral("二班"), QStringLiteral("乙班"));
    add_class(kSet, QStringLiteral("三班"), 3);
    ASSERT_TRUE(seed_exec(QStringLiteral("UPDATE data_class SET hanghao = 9 WHERE class_name = ?"), {QStringLiteral("一班")}));
    ASSERT_TRUE(seed_exec(QStringLiteral("DELETE FROM th_subject WHERE th_name = ?"), {QStringLiteral("王老师")}));
    ASSERT_TRUE(seed_insert(QStringLiteral("th_subject"), {QStringLiteral("th_name"), QStringLiteral("biao_name"), QStringLiteral("hanghao")},
                            {QStringLiteral("赵老师"), kSet, 0}));
    ASSERT_TRUE(seed_insert(QStringLiteral("class_room"), {QStringLiteral("name"), QStringLiteral("limit_count"), QStringLiteral("hanghao")},
                            {QStringLiteral("音乐室"), 1, 5}));

    auto* w = open_on(kSet);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(column(*w->dw_3, QStringLiteral("class_name")), QStringList({"乙班", "三班", "一班"}));
    EXPECT_EQ(w->dw_3->getitemstring(3, QStringLiteral("class_1")), QStringLiteral("语文"));  // kept with its class
    EXPECT_TRUE(w->dw_3->isnull(1, QStringLiteral("class_1")));
    EXPECT_EQ(column(*w->dw_1, QStringLiteral("th_name")), QStringList({"赵老师", "张老师", "李老师"}));
    EXPECT_EQ(w->dw_1->getitemstring(3, QStringLiteral("c_9")), QStringLiteral("禁止"));  // 李老师 keeps the mark
    EXPECT_EQ(w->dw_1->getitemstring(1, QStringLiteral("c_9")), QStringLiteral("允许"));
    EXPECT_EQ(column(*w->dw_2, QStringLiteral("classroom_name")), QStringList({"实验室", "机房", "音乐室"}));
    EXPECT_EQ(w->dw_2->getitemstring(1, QStringLiteral("c_3")), QStringLiteral("禁止"));  // the room keeps its mark
    // Rows carry their class's, teacher's and room's own number, the new ones too.
    EXPECT_EQ(column(*w->dw_3, QStringLiteral("hanghao")), QStringList({"2", "3", "9"}));
    EXPECT_EQ(column(*w->dw_1, QStringLiteral("hanghao")), QStringList({"0", "1", "2"}));
    EXPECT_EQ(column(*w->dw_2, QStringLiteral("hanghao")), QStringList({"1", "2", "5"}));

    // Nothing is stored until a save; then the set's rows are the grids' rows.
    EXPECT_EQ(stored(QStringLiteral("disable_teacher"), QStringLiteral("th_name"), QStringLiteral("biao_name"), kSet).size(), 3);
    press(*w, QStringLiteral("cb_5"));
    EXPECT_EQ(stored(QStringLiteral("class_kecheng_prior"), QStringLiteral("class_name"), kLibraryEdition ? QString() : QStringLiteral("term_name"), kSet),
              QStringList({"乙班", "三班", "一班"}));
    EXPECT_EQ(stored(QStringLiteral("disable_teacher"), QStringLiteral("th_name"), QStringLiteral("biao_name"), kSet),
              QStringList({"赵老师", "张老师", "李老师"}));
    EXPECT_EQ(stored(QStringLiteral("disable_teacher"), QStringLiteral("c_9"), QStringLiteral("th_name"), QStringLiteral("李老师")),
              QStringList({"禁止"}));
    EXPECT_EQ(stored(QStringLiteral("disable_classroom"), QStringLiteral("classroom_name"), QStringLiteral("biao_name"), kSet),
              QStringList({"实验室", "机房", "音乐室"}));
}

// Rows that follow the class list carry each class's own number in it, not their position: with
// the classes numbered 2, 5, 8, the teaching plan, the room assignment and the fixed lessons store
// 2, 5, 8 for the rows they make on a first visit. (Kept rows take their class's number too: see
// the fixed lessons above.)
TEST_P(Opening, RowsFollowingTheClassListStoreTheClassesOwnNumbers) {
    const QStringList classes = {QStringLiteral("一班"), QStringLiteral("二班"), QStringLiteral("三班")};
    struct Case {
        const char* window;
        const char* table;
        SeedPart rows;
        const char* save;
        QString set_column;
    };
    const Case cases[] = {
        {"w_class_keshishu", "class_subject", SeedPart::Counts, "cb_2", QStringLiteral("biao_name")},
        {"w_class_classroom", "class_classroom", SeedPart::RoomOfClass, "cb_2", QStringLiteral("biao_name")},
        // The earlier build's fixed lessons have no set column.
        {"w_prior_step", "class_kecheng_prior", SeedPart::Fixed, "cb_5", kLibraryEdition ? QString() : QStringLiteral("term_name")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        close_windows();
        clear_tables();
        // One day of two periods without lessons, so that the teaching plan's check passes as it is.
        SetSeed s(kSet, 1, 2);
        s.subjects({QStringLiteral("语文")}).room(QStringLiteral("实验室"), 1).teacher(QStringLiteral("张老师"));
        for (int i = 0; i < classes.size(); ++i)
            s.klass(classes[i], QStringLiteral("高一"), 2 + 3 * i).no_lesson(classes[i], 1).no_lesson(classes[i], 2);
        ASSERT_TRUE(s.without(c.rows).write());
        ASSERT_TRUE(choose_current_set(kSet));
        if (QString::fromLatin1(c.window) == kPrior) {
            auto* w = open_prior();
            ASSERT_NE(w, nullptr);
            press(*w, QString::fromLatin1(c.save));
        } else {
            Window* w = open_as(QString::fromLatin1(c.window));
            ASSERT_NE(w, nullptr);
            click(*w, QString::fromLatin1(c.save));
        }
        const QString table = QString::fromLatin1(c.table);
        EXPECT_EQ(stored(table, QStringLiteral("class_name"), c.set_column, kSet), classes);
        EXPECT_EQ(stored(table, QStringLiteral("hanghao"), c.set_column, kSet), QStringList({"2", "5", "8"}));
    }
}

TEST_P(Opening, StoredFixedLessonsAreBookedOnceEvenWhenTheWindowOpensAgain) {
    SetSeed s = small_set();
    s.fixed(QStringLiteral("一班"), 10, QStringLiteral("物理"))  // day 2, period 3, in 实验室
        .fixed(QStringLiteral("二班"), 5, QStringLiteral("美术"))  // no subject of the list
        .fixed(QStringLiteral("二班"), 36, QStringLiteral("语文"));  // past the week of 35 cells
    ASSERT_TRUE(s.write());
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        auto* w = open_on(kSet);
        ASSERT_NE(w, nullptr);
        WorkingState& st = w->state();
        EXPECT_EQ(st.class_(1, 1, 1), QStringLiteral("语文"));
        EXPECT_EQ(st.class_(1, 2, 1), QStringLiteral("语文"));
        EXPECT_EQ(st.class_use(1, 1), 2);
        EXPECT_EQ(st.class_days_used(1, 1, 1), 2);
        EXPECT_EQ(st.class_double_used(1, 1), 1);
        EXPECT_TRUE(st.th_using(1, 1, 1));  // 张老师
        EXPECT_EQ(st.th_used(1, 1), 2);
        EXPECT_EQ(st.classroom_used(1, 2, 3), 1);  // 实验室
        EXPECT_EQ(st.th_used(3, 2), 1);            // 王老师
        // A text that names no subject holds its cell and books nothing; cells past the week are not read.
        EXPECT_EQ(st.class_(1, 5, 2), QStringLiteral("美术"));
        EXPECT_EQ(st.class_use(2, 1), 0);
        EXPECT_EQ(st.th_used(1, 6), 0);
        // Teacher and room numbers of every class and subject; 二班's 物理 has no teacher and its own room.
        EXPECT_EQ(st.data_class(1, 2).th_no, 2);
        EXPECT_EQ(st.data_class(2, 3).th_no, 4);
        EXPECT_EQ(st.data_class(2, 3).classroom_no, 3);
        EXPECT_EQ(st.limit_count(1), 2);
        close_windows();
    }
}

// A room's capacity stored outside 1..200 by other means is named as the scheduling load names it,
// room and value, and the set is not shown (nothing is booked against a capacity made up); one in
// the range is taken as it is.
TEST_P(Opening, ARoomCapacityOutsideItsRangeIsNamedNotTakenAsTheNearest) {
    ASSERT_TRUE(small_set(QStringLiteral("甲")).write());
    for (const long long capacity : {0LL, 201LL, 200LL}) {
        SCOPED_TRACE(capacity);
        ASSERT_TRUE(seed_exec(QStringLiteral("UPDATE class_room SET limit_count = ? WHERE name = ?"), {capacity, QStringLiteral("实验室")}));
        Script script;
        if (capacity != 200)
            script.expect_box(QStringLiteral("警告"),
                              QStringLiteral("功能室设置中的最大容纳班级数目超出范围(1至200):功能室“实验室”为%1").arg(capacity));
        w_prior_step* w = open_on(QStringLiteral("甲"));
        script.finish();
        if (capacity != 200) {
            EXPECT_EQ(find_window(kPrior), nullptr);
            continue;
        }
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->state().limit_count(1), 200);
        close_windows();
    }
}

ORVANE_DB_BACKENDS(Opening);

}  // namespace
}  // namespace orv::test

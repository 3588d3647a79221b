// The manual lesson change over the real database: the set list and the stored rows, the check of
// a changed cell against the window's own working state (same teacher, other teacher busy, a
// special room at capacity, a cell changed twice, with no scheduling window open anywhere), and the
// save of the class, teacher and special-room timetables in one transaction, with each write
// refused in turn.
#include <gtest/gtest.h>

#include "app/read_failure.h"
#include "engine/working_state.h"
#include "runtime/ui/controls.h"
#include "runtime/grid/datawindow.h"
#include "timetable/hand_edit.h"
#include "support/private_postgres.h"
#include "support/script.h"
#include "support/seed_set.h"
#include "support/snapshot.h"
#include "support/stored_rows.h"
#include "support/window_fixture.h"
#include "views/w_diaoke.h"

namespace orv::test {
namespace {

const QString kSet = QStringLiteral("甲, 'O\"x'");
const QString kOther = QStringLiteral("乙");
const QString kLab = QStringLiteral("实验室");
const QString kSaved = QStringLiteral("数据保存完毕!");
const QString kSaveFailed = QStringLiteral("发生错误,造成数据无法储存");
const QString kTeacherConflict = QStringLiteral("你的选择将导致教师冲突,请重新选择!");
const QString kRoomFull = QStringLiteral("专用教室已满或不可用,请重新选择!");

// Teachers by number: 张 1, 李 2, 王 3, 赵 4.
enum Teacher { Zhang = 1, Li, Wang, Zhao };

class DiaokeTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // 5 days of 7 periods; the laboratory takes one class at a time.
        SetSeed s(kSet, 5, 7);
        s.subjects({"语文", "数学", "物理"})
            .room(kLab, 1)
            .klass("一班", "初一")
            .klass("二班", "初一")
            .klass("三班", "初一")
            .teacher("张")
            .teacher("李")
            .teacher("王")
            .teacher("赵")
            .lessons("一班", "语文", 5, "张")
            .lessons("一班", "数学", 5, "李")
            .lessons("一班", "物理", 2, "赵", kLab)
            .lessons("二班", "语文", 5, "张")
            .lessons("二班", "数学", 5, "王")
            .lessons("二班", "物理", 2, "王", kLab)
            .lessons("三班", "语文", 5, "李");
        ASSERT_TRUE(s.write());
        SetSeed o(kOther, 5, 7);
        o.subjects({"语文", "数学", "物理"}).room(kLab, 1).klass("一班").teacher("张").lessons("一班", "语文", 5, "张");
        ASSERT_TRUE(o.write());
        // The stored rows stand in another order than the classes: 二班 first.
        ASSERT_TRUE(seed_timetable_row(kSet, "二班", 1, "初一", {{1, "数学"}, {2, "语文"}, {4, "物理"}}));
        ASSERT_TRUE(seed_timetable_row(kSet, "一班", 2, "初一", {{1, "语文"}, {2, "数学"}, {3, "物理"}, {4, " "}}));
        ASSERT_TRUE(seed_timetable_row(kSet, "三班", 3, "初一", {{1, " "}, {2, " "}, {4, " "}}));
        ASSERT_TRUE(seed_timetable_row(kOther, "一班", 1, "初一", {{1, "语文"}}));
        ASSERT_TRUE(seed_teacher_timetable_row(kOther, "张", 1, {{1, "一班"}}));
    }

    w_diaoke* open_on_set() {
        auto* w = open_as<w_diaoke>(QStringLiteral("w_diaoke"));
        if (!w) return nullptr;
        w->lv_1->trigger("itemchanged", item_named(*w->lv_1, kSet));
        return w;
    }
    // Row of a class in the grid.
    static int row_of(w_diaoke& w, const QString& cls) {
        return w.dw_1->find(eq(QStringLiteral("class_name"), cls), 1, w.dw_1->rowcount());
    }
    // Changes week cell k of a class as the user does; `refusal` is the warning expected, if any.
    static bool change(w_diaoke& w, const QString& cls, int k, const QString& subject, const QString& refusal = {}) {
        Script script;
        if (!refusal.isEmpty()) script.expect_box(QStringLiteral("警告"), refusal);
        return choose_cell(*w.dw_1, row_of(w, cls), QStringLiteral("class_%1").arg(k), subject);
    }
    static bool busy(w_diaoke& w, int teacher, int k) { return w.state().th_using(teacher, cell_day(k, 7), cell_period(k, 7)); }
};

TEST_P(DiaokeTest, ChoosingASetShowsItsStoredRowsUnderItsWeek) {
    auto* w = open_as<w_diaoke>(QStringLiteral("w_diaoke"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->lv_1->total_items(), 2);
    EXPECT_EQ(w->dw_1->rowcount(), 0);
    w->lv_1->trigger("itemchanged", item_named(*w->lv_1, kSet));
    DataWindow& dw = *w->dw_1;
    EXPECT_EQ(w->term, kSet);
    EXPECT_EQ(w->curren_week, 5);
    EXPECT_EQ(w->curren_class, 7);
    ASSERT_EQ(dw.rowcount(), 3);
    EXPECT_EQ(dw.getitemstring(1, "class_name"), "二班");
    EXPECT_EQ(dw.getitemstring(2, "class_name"), "一班");
    for (int k = 1; k <= 100; ++k) EXPECT_EQ(dw.visible(k + 1), k <= 35) << k;
    EXPECT_FALSE(dw.visible("term_name"));
    EXPECT_EQ(dw.heading("class_8"), "1\n星期二");
    EXPECT_EQ(dw.values("class_1"), (QStringList{"语文", "数学", "物理"}));
    EXPECT_EQ(dw.protect("class_name"), Protect::Yes);
    EXPECT_TRUE(w->missing().isEmpty());
    // The stored lessons are booked by class name, whatever the row order.
    EXPECT_TRUE(busy(*w, Wang, 1));   // 二班 数学
    EXPECT_TRUE(busy(*w, Zhang, 1));  // 一班 语文
    EXPECT_TRUE(busy(*w, Zhao, 3));   // 一班 物理
    EXPECT_FALSE(busy(*w, Li, 1));
    EXPECT_EQ(w->state().classroom_used(1, 1, 3), 1);
}

TEST_P(DiaokeTest, ChangesKeepTeachersAndRoomsFreeOfDoubleBookings) {
    w_diaoke* w = open_on_set();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(find_window(QStringLiteral("w_class_kechengbiao")), nullptr);  // no set loaded anywhere else

    // Another lesson of the same teacher replaces 王's 数学 in 二班: no conflict.
    EXPECT_TRUE(change(*w, "二班", 1, "物理"));
    EXPECT_TRUE(busy(*w, Wang, 1));
    // 张 already teaches 二班 in cell 2: 一班 cannot have him there too.
    EXPECT_FALSE(change(*w, "一班", 2, "语文", kTeacherConflict));
    EXPECT_EQ(w->dw_1->getitemstring(row_of(*w, "一班"), "class_2"), "数学");
    EXPECT_TRUE(busy(*w, Li, 2));
    // The laboratory holds 一班 in cell 3: 二班's 物理 cannot go there (王 is free).
    EXPECT_FALSE(change(*w, "二班", 3, "物理", kRoomFull));
    EXPECT_FALSE(busy(*w, Wang, 3));
    EXPECT_EQ(w->state().classroom_used(1, 1, 3), 1);

    // A cell changed twice: 李 books it, then gives it up to 张, and is free for 三班 there.
    EXPECT_TRUE(change(*w, "一班", 4, "数学"));
    EXPECT_TRUE(busy(*w, Li, 4));
    EXPECT_TRUE(change(*w, "一班", 4, "语文"));
    EXPECT_FALSE(busy(*w, Li, 4));
    EXPECT_TRUE(busy(*w, Zhang, 4));
    EXPECT_TRUE(change(*w, "三班", 4, "语文"));
    EXPECT_TRUE(busy(*w, Li, 4));

    // Another set: its own state, the unsaved changes dropped.
    w->lv_1->trigger("itemchanged", item_named(*w->lv_1, kOther));
    ASSERT_EQ(w->dw_1->rowcount(), 1);
    EXPECT_TRUE(w->missing().isEmpty()) << w->missing().join(",").toStdString();
    EXPECT_TRUE(busy(*w, Zhang, 1));
    EXPECT_FALSE(busy(*w, Zhang, 4));
    EXPECT_EQ(w->dw_1->modifiedcount(), 0);
}

TEST_P(DiaokeTest, ASetWithoutItsBaseDataRefusesChangesItCannotCheck) {
    SetSeed bare(QStringLiteral("丙"), 5, 7);
    bare.only({SeedPart::SetRow});
    ASSERT_TRUE(bare.write());
    ASSERT_TRUE(seed_timetable_row(QStringLiteral("丙"), "一班", 1, "初一", {{1, "语文"}}));
    auto* w = open_as<w_diaoke>(QStringLiteral("w_diaoke"));
    ASSERT_NE(w, nullptr);
    w->lv_1->trigger("itemchanged", item_named(*w->lv_1, QStringLiteral("丙")));
    ASSERT_EQ(w->dw_1->rowcount(), 1);
    ASSERT_FALSE(w->missing().isEmpty());
    const QString refusal = kDiaokeIncompleteText + w->missing().join(QStringLiteral("、"));
    Script script;
    script.expect_box(QStringLiteral("警告"), refusal);
    EXPECT_FALSE(choose_cell(*w->dw_1, 1, QStringLiteral("class_1"), QStringLiteral("数学")));
    EXPECT_EQ(w->dw_1->getitemstring(1, "class_1"), "语文");
}

TEST_P(DiaokeTest, AFinishedTimetableTakesAnotherSubjectBeyondItsWeeklyCount) {
    // One day of three periods, every lesson of the plan placed; 数学 fixed in cell 3.
    const QString set = QStringLiteral("丁");
    SetSeed s(set, 1, 3);
    s.subjects({"语文", "数学", "物理"}).room(kLab, 1).klass("一班");
    for (const auto& [subject, teacher] : {std::pair{"语文", "张"}, std::pair{"数学", "李"}, std::pair{"物理", "赵"}})
        s.teacher(teacher).lessons("一班", subject, 1, teacher);
    s.fixed("一班", 3, "数学");
    ASSERT_TRUE(s.write());
    ASSERT_TRUE(seed_timetable_row(set, "一班", 1, "初一", {{1, "物理"}, {2, "语文"}, {3, "数学"}}));
    auto* w = open_as<w_diaoke>(QStringLiteral("w_diaoke"));
    ASSERT_NE(w, nullptr);
    w->lv_1->trigger("itemchanged", item_named(*w->lv_1, set));
    ASSERT_TRUE(w->missing().isEmpty()) << w->missing().join(",").toStdString();
    const auto busy_in = [&](int teacher, int k) { return w->state().th_using(teacher, 1, k); };

    // 语文's teacher is free in cell 1: the second 语文 of the day replaces 物理.
    EXPECT_TRUE(change(*w, "一班", 1, "语文"));
    EXPECT_EQ(w->dw_1->getitemstring(1, "class_1"), "语文");
    EXPECT_TRUE(busy_in(1, 1));
    EXPECT_TRUE(busy_in(1, 2));
    EXPECT_FALSE(busy_in(3, 1));
    // The fixed lesson stays, whatever the counts.
    EXPECT_FALSE(change(*w, "一班", 3, "物理", kFixedLessonText));
    EXPECT_EQ(w->dw_1->getitemstring(1, "class_3"), "数学");

    // Stored and shown again, both 语文 lessons book 张; a change releases him in its cell only.
    {
        Script script;
        script.expect_box(QStringLiteral("提示"), kSaved);
        click(*w, "cb_2");
    }
    w->lv_1->trigger("itemchanged", item_named(*w->lv_1, kSet));
    w->lv_1->trigger("itemchanged", item_named(*w->lv_1, set));
    EXPECT_TRUE(busy_in(1, 1));
    EXPECT_TRUE(busy_in(1, 2));
    EXPECT_TRUE(change(*w, "一班", 2, "物理"));
    EXPECT_FALSE(busy_in(1, 2));
    EXPECT_TRUE(busy_in(1, 1));
}

// The stored cells 1..7 of a row of a timetable table, as texts.
QStringList week_row(const QString& table, const QString& name_column, const QString& name, const QString& set = kSet) {
    return stored_cells(table, name_column, name, set, 7);
}

TEST_P(DiaokeTest, SaveStoresTheThreeTimetablesTogether) {
    w_diaoke* w = open_on_set();
    ASSERT_NE(w, nullptr);
    {
        Script nothing;  // nothing changed: nothing stored, nothing said
        click(*w, "cb_2");
    }
    EXPECT_EQ(stored_rows(QStringLiteral("teacher_subject"), kSet), 0);

    ASSERT_TRUE(change(*w, "三班", 1, "语文"));  // 李
    ASSERT_TRUE(change(*w, "二班", 4, "数学"));  // 王, out of the laboratory
    {
        Script script;
        script.expect_box(QStringLiteral("提示"), kSaved);
        click(*w, "cb_2");
    }
    EXPECT_EQ(w->curren_subject, 3);
    EXPECT_EQ(w->dw_1->modifiedcount(), 0);
    const QString N;
    EXPECT_EQ(week_row("class_kecheng", "class_name", "三班"), (QStringList{"语文", " ", N, " ", N, N, N}));
    EXPECT_EQ(week_row("class_kecheng", "class_name", "二班"), (QStringList{"数学", "语文", N, "数学", N, N, N}));
    // One row per teacher and per room, in their order, with every lesson under its cell.
    EXPECT_EQ(stored_rows(QStringLiteral("teacher_subject"), kSet), 4);
    EXPECT_EQ(week_row("teacher_subject", "th_name", "张"), (QStringList{"一班", "二班", N, N, N, N, N}));
    EXPECT_EQ(week_row("teacher_subject", "th_name", "李"), (QStringList{"三班", "一班", N, N, N, N, N}));
    EXPECT_EQ(week_row("teacher_subject", "th_name", "王"), (QStringList{"二班", N, N, "二班", N, N, N}));
    EXPECT_EQ(week_row("teacher_subject", "th_name", "赵"), (QStringList{N, N, "一班", N, N, N, N}));
    EXPECT_EQ(stored_hanghao("teacher_subject", "th_name", "赵", kSet).toInt(), 4);
    EXPECT_EQ(stored_rows(QStringLiteral("classroom_subject"), kSet), 1);
    EXPECT_EQ(week_row("classroom_subject", "class_room", kLab), (QStringList{N, N, "一班", N, N, N, N}));
    // The other set's rows are left alone.
    EXPECT_EQ(week_row("teacher_subject", "th_name", "张", kOther), (QStringList{"一班", N, N, N, N, N, N}));
    EXPECT_EQ(stored_rows(QStringLiteral("classroom_subject"), kOther), 0);
}

TEST_P(DiaokeTest, AFailedWriteOfAnyTimetableStoresNoneOfThem) {
    w_diaoke* w = open_on_set();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(seed_teacher_timetable_row(kSet, "张", 1, {{1, "旧班"}}));
    ASSERT_TRUE(change(*w, "三班", 1, "语文"));
    const QString N;
    for (const QString& table : {QStringLiteral("class_kecheng"), QStringLiteral("teacher_subject"),
                                 QStringLiteral("classroom_subject")}) {
        SCOPED_TRACE(table.toStdString());
        refuse_writes(GetParam(), table);
        {
            Script script;  // the failure once, and no word of success
            script.expect_box(QStringLiteral("警告"), kSaveFailed);
            click(*w, "cb_2");
        }
        allow_writes(GetParam(), table);
        EXPECT_EQ(week_row("class_kecheng", "class_name", "三班"), (QStringList{" ", " ", N, " ", N, N, N}));
        EXPECT_EQ(stored_rows(QStringLiteral("teacher_subject"), kSet), 1);
        EXPECT_EQ(week_row("teacher_subject", "th_name", "张"), (QStringList{"旧班", N, N, N, N, N, N}));
        EXPECT_EQ(stored_rows(QStringLiteral("classroom_subject"), kSet), 0);
        EXPECT_EQ(w->dw_1->modifiedcount(), 1);  // kept for the next try
    }
    Script script;
    script.expect_box(QStringLiteral("提示"), kSaved);
    click(*w, "cb_2");
    EXPECT_EQ(week_row("class_kecheng", "class_name", "三班"), (QStringList{"语文", " ", N, " ", N, N, N}));
    EXPECT_EQ(week_row("teacher_subject", "th_name", "李"), (QStringList{"三班", "一班", N, N, N, N, N}));
    EXPECT_EQ(stored_rows(QStringLiteral("classroom_subject"), kSet), 1);
}

// Another copy of the program shows the same set in its own "临时调课" and saves a change while this
// window holds one (the test's second connection stores what that copy's save stores: the class
// cell and the teacher timetable rebuilt). Where the two meet, this window's save stops, names the
// class, day and period, stores nothing and keeps its edit; choosing the set again shows the other
// copy's work.
TEST_P(DiaokeTest, AnotherCopysSavedChangeStopsTheSaveWhereItMeetsThisWindowsChange) {
    struct Case {
        const char* what;
        const char* other_class;  // the other copy's change; a null subject deletes the class's row
        int other_cell;
        QVariant other_subject;
        const char* cls;  // this window's change, which its own check lets through
        int cell;
        const char* subject;
        QStringList named;  // in the reason given
    };
    const Case cases[] = {
        {"张 put into cell 5 of 二班 there and of 一班 here (each copy saw him free)", "二班", 5, QStringLiteral("语文"),
         "一班", 5, "语文", {"教师“张”", "星期一第5节", "“一班”和“二班”"}},
        {"the cell changed here changed there", "三班", 6, QStringLiteral("数学"), "三班", 6, "语文",
         {"“三班”星期一第6节", "已被另一个用户修改"}},
        {"the class's row deleted there", "三班", 0, QVariant(), "三班", 7, "语文", {"“三班”", "已被另一个用户删除"}},
    };
    const QStringList classes = {QStringLiteral("一班"), QStringLiteral("二班"), QStringLiteral("三班")};
    constexpr int kCells = 35;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        close_windows();
        w_diaoke* w = open_on_set();
        ASSERT_NE(w, nullptr);
        const QString cls = QString::fromUtf8(c.cls), subject = QString::fromUtf8(c.subject);
        ASSERT_TRUE(change(*w, cls, c.cell, subject));
        ASSERT_EQ(lesson_change_elsewhere(db(), kSet, QString::fromUtf8(c.other_class), c.other_cell, c.other_subject, kCells),
                  QString());
        std::map<QString, QStringList> stored;
        for (const QString& name : classes) stored[name] = stored_cells("class_kecheng", "class_name", name, kSet, kCells);

        QString reason;
        {
            Script script;
            script.expect_box(QStringLiteral("警告"), kSaveFailed);
            click(*w, "cb_2");
            if (!script.boxes().empty()) reason = script.boxes().front().box.reason;
        }
        for (const QString& part : c.named) EXPECT_TRUE(reason.contains(part)) << reason.toStdString();
        // Nothing of this window's is stored; the other copy's work stands whole.
        for (const QString& name : classes)
            EXPECT_EQ(stored_cells("class_kecheng", "class_name", name, kSet, kCells), stored[name]) << name.toStdString();
        expect_teachers_derived(kSet, kCells);
        // The edit stays, for the user to look at.
        EXPECT_EQ(w->dw_1->getitemstring(row_of(*w, cls), QStringLiteral("class_%1").arg(c.cell)), subject);
        EXPECT_EQ(w->dw_1->modifiedcount(), 1);

        // The set chosen again shows what the other copy stored.
        w->lv_1->trigger("itemchanged", item_named(*w->lv_1, kSet));
        const int other_row = row_of(*w, QString::fromUtf8(c.other_class));
        if (c.other_subject.isNull())
            EXPECT_EQ(other_row, 0);
        else
            EXPECT_EQ(w->dw_1->getitemstring(other_row, QStringLiteral("class_%1").arg(c.other_cell)), c.other_subject.toString());
        EXPECT_EQ(w->dw_1->modifiedcount(), 0);
    }
    // Shown again, the other copy's 张 in 二班 is booked: here he is refused in 一班's cell 5.
    w_diaoke* w = open_on_set();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(change(*w, "一班", 5, "语文", kTeacherConflict));
}

// The other copy's lesson in a cell this window does not write is no conflict: the save goes
// through, and the teacher timetable it rebuilds, from the class rows as stored, keeps that lesson
// (张 in 一班's cell 5) beside this window's (李 in 三班's cell 6).
TEST_P(DiaokeTest, AnotherCopysLessonElsewhereStaysInTheRebuiltTeacherTimetable) {
    w_diaoke* w = open_on_set();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(lesson_change_elsewhere(db(), kSet, QStringLiteral("一班"), 5, QStringLiteral("语文"), 35), QString());
    ASSERT_TRUE(change(*w, "三班", 6, "语文"));
    {
        Script script;
        script.expect_box(QStringLiteral("提示"), kSaved);
        click(*w, "cb_2");
    }
    EXPECT_EQ(w->dw_1->modifiedcount(), 0);
    const QString N;
    EXPECT_EQ(week_row("class_kecheng", "class_name", "一班"), (QStringList{"语文", "数学", "物理", " ", "语文", N, N}));
    EXPECT_EQ(week_row("class_kecheng", "class_name", "三班"), (QStringList{" ", " ", N, " ", N, "语文", N}));
    EXPECT_EQ(week_row("teacher_subject", "th_name", "张"), (QStringList{"一班", "二班", N, N, "一班", N, N}));
    EXPECT_EQ(week_row("teacher_subject", "th_name", "李"), (QStringList{N, "一班", N, N, N, "三班", N}));
    expect_teachers_derived(kSet, 35);
}

// A picture for looking at under a real X display (see class_views_test.cpp).
// A read that fails is no timetable: the window says so and keeps the set and rows it showed,
// so that no empty timetable can be stored over the set's.
TEST_P(DiaokeTest, AFailedReadKeepsTheSetAndRowsItShowed) {
    w_diaoke* w = open_on_set();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->dw_1->rowcount(), 3);
    ASSERT_TRUE(seed_exec(QStringLiteral("ALTER TABLE class_kecheng RENAME TO gone"), {}));
    {
        Script script;
        script.expect_box(QStringLiteral("警告"), kReadFailedText);
        w->lv_1->trigger("itemchanged", item_named(*w->lv_1, kOther));
    }
    EXPECT_EQ(w->term, kSet);
    ASSERT_EQ(w->dw_1->rowcount(), 3);
    EXPECT_EQ(w->dw_1->getitemstring(1, "class_name"), "二班");
    ASSERT_TRUE(seed_exec(QStringLiteral("ALTER TABLE gone RENAME TO class_kecheng"), {}));
    w->lv_1->trigger("itemchanged", item_named(*w->lv_1, kOther));
    EXPECT_EQ(w->term, kOther);
    EXPECT_EQ(w->dw_1->rowcount(), 1);
}

TEST_P(DiaokeTest, Pictures) {
    if (qEnvironmentVariableIsEmpty("ORVANE_SNAPSHOT_DIR")) GTEST_SKIP() << "ORVANE_SNAPSHOT_DIR is not set";
    w_diaoke* w = open_on_set();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(save_png(*w, "w_diaoke").isEmpty());
}

ORVANE_DB_BACKENDS(DiaokeTest);

// The same window on a PostgreSQL server of the test's own, which restarts between the reading of
// the set and its save.
class DiaokeRestartTest : public DiaokeTest {
protected:
    void SetUp() override {
        if (!server_.ok())
            ORVANE_SKIP_WITHOUT_SERVICE("no PostgreSQL server of the test's own: " + server_.error().toStdString());
        const QByteArray shared = qgetenv("ORVANE_TEST_PG");
        qputenv("ORVANE_TEST_PG", server_.test_pg().toUtf8());
        DiaokeTest::SetUp();
        qputenv("ORVANE_TEST_PG", shared);
    }
    PrivatePostgres server_;
};

TEST_P(DiaokeRestartTest, ASaveAfterTheServerRestartedStoresTheWholeTimetable) {
    w_diaoke* w = open_on_set();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(change(*w, "三班", 1, "语文"));  // 李
    ASSERT_TRUE(change(*w, "二班", 4, "数学"));  // 王, out of the laboratory
    ASSERT_TRUE(server_.restart()) << server_.error().toStdString();
    {
        Script script;
        script.expect_box(QStringLiteral("提示"), kSaved);
        click(*w, "cb_2");
    }
    EXPECT_EQ(w->dw_1->modifiedcount(), 0);
    const QString N;
    EXPECT_EQ(week_row("class_kecheng", "class_name", "三班"), (QStringList{"语文", " ", N, " ", N, N, N}));
    EXPECT_EQ(week_row("class_kecheng", "class_name", "二班"), (QStringList{"数学", "语文", N, "数学", N, N, N}));
    EXPECT_EQ(stored_rows(QStringLiteral("teacher_subject"), kSet), 4);
    EXPECT_EQ(week_row("teacher_subject", "th_name", "王"), (QStringList{"二班", N, N, "二班", N, N, N}));
    EXPECT_EQ(week_row("classroom_subject", "class_room", kLab), (QStringList{N, N, "一班", N, N, N, N}));
}

INSTANTIATE_TEST_SUITE_P(Db, DiaokeRestartTest, ::testing::Values(Backend::PostgreSQL), backend_param_name);

}  // namespace
}  // namespace orv::test

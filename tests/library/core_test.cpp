// The library edition's application core where its earlier build differs from the program: the
// frame's texts, the about box, the room test, the save helpers, the set list and the deletion
// window. Each case runs the library edition; the program's behaviour is in tests/app.
#include <gtest/gtest.h>

#include <QDate>
#include <concepts>

#include "app/core_fixture.h"
#include "program/windows.h"
#include "app/dialogs.h"
#include "app/save.h"
#include "app/w_delete.h"
#include "app/w_initlize.h"
#include "program/w_main.h"
#include "engine/engine.h"
#include "runtime/grid/datastore.h"
#include "support/school_builder.h"

namespace orv::test {
namespace {

// The library edition has save but no save_datastore (found by argument-dependent lookup, as a
// call in the library's own code would find it).
template <class D>
concept HasSaveDatastore = requires(D& d) { save_datastore(d); };
template <class W>
concept HasSave = requires(W& w) { save(w); };
static_assert(!HasSaveDatastore<DataStore>);
static_assert(HasSave<DataWindow>);

TEST(LibraryCore, FrameAndAboutBoxTexts) {
    register_core_windows();
    w_main* frame = open_as<w_main>(QStringLiteral("w_main"));
    w_about* about = open_as<w_about>(QStringLiteral("w_about"));
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(about, nullptr);
    struct Case {
        Window* window;
        QString control;  // "" for the window's title
        QString text;
    };
    const Case cases[] = {
        {frame, QString(), QStringLiteral("Orvane排课系统")},
        {frame, QStringLiteral("st_1"), QStringLiteral("温馨提示:为了使程序正常运行,请将屏幕分辨率设为1024*768像素或更高")},
        {about, QString(), QStringLiteral(" 系统信息")},
        {about, QStringLiteral("st_2"), QStringLiteral(" 软件名称：Orvane（Selvin）")},
        {about, QStringLiteral("st_4"), QStringLiteral(" 版本代号：10.01")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        if (c.control.isEmpty()) {
            EXPECT_EQ(c.window->title(), c.text);
        } else {
            Control* ctl = c.window->control(c.control);
            ASSERT_NE(ctl, nullptr);
            EXPECT_EQ(ctl->text(), c.text);
        }
    }
    // The about box is a pop-up of fixed size.
    EXPECT_EQ(about->kind(), WindowKind::Popup);
    EXPECT_EQ(about->width(), 1490);
    EXPECT_EQ(about->height(), 1032);
    EXPECT_EQ(frame->st_1->widget()->font().pointSize(), 16);
}

TEST(LibraryCore, RoomTestTakesEveryNumberOutsideTheRoomsAsTheClassesOwnRoom) {
    SchoolBuilder b(5, 6);
    b.classes(2).teachers(2).subjects({"语文", "实验"}).rooms({1});
    ws().classroom_used(1, 2, 3) = 0;
    struct Case {
        int room;
        int used;
        bool closed;
        bool available;
    };
    const Case cases[] = {
        {1, 0, false, true},   {1, 1, false, false},  // full at capacity
        {1, 0, true, false},                          // closed in that cell
        {2, 1, true, true},    {200, 0, false, true},  // above the rooms: the class's own room
        {0, 0, false, true},   {-1, 0, false, true},   // below 1: the class's own room, never read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        if (c.room == 1) {
            ws().classroom_used(1, 2, 3) = c.used;
            ws().disable_classroom(1, 2, 3) = c.closed;
        }
        EXPECT_EQ(classroom_using(c.room, 2, 3), c.available);
    }
}

class LibrarySetListTest : public CoreDbTest {
protected:
    w_initlize* open_list() { return open_as<w_initlize>(QStringLiteral("w_initlize")); }
};

TEST_P(LibrarySetListTest, SingleClickChoosesAndTheListIsShownAsRead) {
    add_set(QStringLiteral("乙"), 5, 7, QStringLiteral("2024-03-01 00:00:00"));
    add_set(QStringLiteral("甲"), 6, 8, QStringLiteral("2023-09-01 00:00:00"));
    w_initlize* w = open_list();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->dw_2->rowcount(), 2);
    // Not sorted by creation: "乙" stays first.
    EXPECT_EQ(w->dw_2->getitemstring(1, QStringLiteral("biao_name")), QStringLiteral("乙"));
    EXPECT_EQ(w->dw_2->heading(QStringLiteral("week_count")), QStringLiteral("周天数"));
    // A stored row keeps its name; its days and periods can be edited.
    EXPECT_FALSE(w->dw_2->editable(1, w->dw_2->column_no(QStringLiteral("biao_name"))));
    EXPECT_TRUE(w->dw_2->editable(1, w->dw_2->column_no(QStringLiteral("week_count"))));
    EXPECT_TRUE(w->dw_2->editable(1, w->dw_2->column_no(QStringLiteral("class_count"))));

    {  // "下一步" without a set asks for a single click.
        Script script;
        script.expect_box(QStringLiteral("提示"), QStringLiteral("请单击课程表所在的行!"));
        w->trigger(QStringLiteral("cb_4"), QStringLiteral("clicked"));
    }
    EXPECT_FALSE(w->dw_2->doubleclicked);  // a double click does nothing of its own
    ASSERT_TRUE(w->dw_2->clicked);
    w->dw_2->clicked(0, 1);  // the heading
    EXPECT_FALSE(current_set().chosen());
    w->dw_2->clicked(2, 1);
    EXPECT_EQ(current_set().name, QStringLiteral("甲"));
    EXPECT_EQ(current_set().days, 6);
    EXPECT_EQ(current_set().periods, 8);
}

TEST_P(LibrarySetListTest, AddAppendsAnEmptyRowAndStoringGoesThroughSave) {
    add_set(QStringLiteral("甲"));
    w_initlize* w = open_list();
    ASSERT_NE(w, nullptr);
    w->trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
    ASSERT_EQ(w->dw_2->rowcount(), 2);
    EXPECT_EQ(w->dw_2->getrow(), 2);
    for (const char* col : {"biao_name", "week_count", "class_count", "create_time"})
        EXPECT_TRUE(w->dw_2->getitem(2, QString::fromLatin1(col)).isNull()) << col;
    EXPECT_TRUE(w->cb_2->enabled());  // more than one set per opening

    // An empty appended row is not stored; "保存" says nothing.
    w->trigger(QStringLiteral("cb_3"), QStringLiteral("clicked"));
    EXPECT_EQ(count_all(QStringLiteral("biao_name")), 1);

    // Filled in, a row outside the limits is refused where it enters; within them it is stored.
    w->dw_2->setitem(2, QStringLiteral("biao_name"), QStringLiteral(" 乙 "));
    w->dw_2->setitem(2, QStringLiteral("week_count"), 9);
    w->dw_2->setitem(2, QStringLiteral("class_count"), 7);
    {
        Script script;
        script.expect_box(kWarn, QStringLiteral("第2行:安排天数必须在1至7之间!"));
        w->trigger(QStringLiteral("cb_3"), QStringLiteral("clicked"));
    }
    EXPECT_EQ(count_all(QStringLiteral("biao_name")), 1);
    w->dw_2->setitem(2, QStringLiteral("week_count"), 5);
    w->trigger(QStringLiteral("cb_3"), QStringLiteral("clicked"));
    EXPECT_EQ(count_rows(QStringLiteral("biao_name"), QStringLiteral("biao_name"), QStringLiteral("乙")), 1);

    // A stored set's days can be changed, within the limits, and stored again.
    w->dw_2->setitem(1, QStringLiteral("week_count"), 0);
    {
        Script script;
        script.expect_box(kWarn, QStringLiteral("第1行:安排天数必须在1至7之间!"));
        w->trigger(QStringLiteral("cb_3"), QStringLiteral("clicked"));
    }
    w->dw_2->setitem(1, QStringLiteral("week_count"), 6);
    w->trigger(QStringLiteral("cb_3"), QStringLiteral("clicked"));
    EXPECT_EQ(count_rows(QStringLiteral("biao_name"), QStringLiteral("week_count"), 6), 1);
}

ORVANE_DB_BACKENDS(LibrarySetListTest);

class LibraryDeleteTest : public CoreDbTest {
protected:
    void seed(const QString& set) {
        add_set(set);
        exec(QStringLiteral("INSERT INTO data_class (class_name, grade_name, term, hanghao) VALUES (?, ?, ?, ?)"),
             {QStringLiteral("一(1)"), QStringLiteral("一"), set, 1});
        exec(QStringLiteral("INSERT INTO th_subject (th_name, first_subject, biao_name, hanghao) VALUES (?, ?, ?, ?)"),
             {QStringLiteral("张"), QStringLiteral("语文"), set, 1});
        exec(QStringLiteral("INSERT INTO classroom_subject (class_room, class_1, biao_name, hanghao) VALUES (?, ?, ?, ?)"),
             {QStringLiteral("实验室"), QStringLiteral("一(1)"), set, 1});
    }
    w_delete* open_delete() { return open_as<w_delete>(QStringLiteral("w_delete")); }
    static int select(w_delete* w, const QString& name) {
        for (long i = 1; i <= w->lb_1->total_items(); ++i)
            if (w->lb_1->item_text(i) == name) return static_cast<int>(w->lb_1->select_item(i));
        return 0;
    }
};

TEST_P(LibraryDeleteTest, DeletesTheSelectedSetWithItsSpecialRoomTimetableAsOneUnit) {
    const QString a = QStringLiteral("甲'1"), b = QStringLiteral("乙");
    seed(a);
    seed(b);
    exec(QStringLiteral("INSERT INTO class_kecheng_prior (class_name, class_1, hanghao) VALUES (?, ?, ?)"),
         {QStringLiteral("一(1)"), QStringLiteral("语文*"), 1});
    w_delete* w = open_delete();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->lb_1, nullptr);
    EXPECT_FALSE(w->dw_1->widget()->isVisible());
    ASSERT_EQ(w->lb_1->total_items(), 2);

    struct Step {
        bool select_a;
        int answer;         // to the question; 0: none asked
        QString box;        // the message that follows, "" for none
        bool a_deleted;
    };
    const Step steps[] = {
        {false, 0, QStringLiteral("请选择你想删除的课程表!"), false},
        {true, 2, QString(), false},  // No
        {true, 3, QString(), false},  // Cancel
        {true, 1, QStringLiteral("数据成功删除!"), true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.answer);
        if (s.select_a) ASSERT_GT(select(w, a), 0);
        Script script;
        if (s.answer > 0) script.expect_box(QStringLiteral("提示"), QStringLiteral("你确实想删除") + a, s.answer);
        if (!s.box.isEmpty()) script.expect_box(QStringLiteral("提示"), s.box);
        w->trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
        // The question has "否" as its default button.
        if (s.answer > 0) {
            ASSERT_FALSE(script.boxes().empty());
            EXPECT_EQ(script.boxes()[0].box.default_button, 2);
        }
        const int left = s.a_deleted ? 0 : 1;
        EXPECT_EQ(count_rows(QStringLiteral("biao_name"), QStringLiteral("biao_name"), a), left);
        EXPECT_EQ(count_rows(QStringLiteral("data_class"), QStringLiteral("term"), a), left);
        EXPECT_EQ(count_rows(QStringLiteral("th_subject"), QStringLiteral("biao_name"), a), left);
        EXPECT_EQ(count_rows(QStringLiteral("classroom_subject"), QStringLiteral("biao_name"), a), left);
    }
    // Only the chosen set went; the list box lost its item; the fixed lessons belong to no set.
    ASSERT_EQ(w->lb_1->total_items(), 1);
    EXPECT_EQ(w->lb_1->item_text(1), b);
    for (const char* table : {"biao_name", "classroom_subject", "th_subject"})
        EXPECT_EQ(count_rows(QString::fromLatin1(table), QStringLiteral("biao_name"), b), 1) << table;
    EXPECT_EQ(count_all(QStringLiteral("class_kecheng_prior")), 1);
}

TEST_P(LibraryDeleteTest, AnyFailureDeletesNothingAndAsksForARestart) {
    struct Case {
        const char* what;
        QStringList statements;  // what makes the deletion fail
        bool sqlite_only;
    };
    const Case cases[] = {
        {"a table that cannot be read", {QStringLiteral("DROP TABLE disable_classroom")}, false},
        // The last table written refuses its delete, after the others were sent: all are rolled back.
        {"a refused delete",
         {QStringLiteral("INSERT INTO disable_classroom (classroom_name, biao_name, hanghao) VALUES ('实验室', '甲', 1)"),
          QStringLiteral("CREATE TRIGGER keep_rooms BEFORE DELETE ON disable_classroom BEGIN SELECT RAISE(ABORT, 'kept'); END")},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.sqlite_only && GetParam() != Backend::SQLite) continue;
        TearDown();
        SetUp();
        seed(QStringLiteral("甲"));
        w_delete* w = open_delete();
        ASSERT_NE(w, nullptr);
        for (const QString& sql : c.statements) exec(sql);
        ASSERT_GT(select(w, QStringLiteral("甲")), 0);
        {
            Script script;
            script.expect_box(QStringLiteral("提示"), QStringLiteral("你确实想删除甲"), 1);
            script.expect_box(QStringLiteral("提示"), QStringLiteral("请重新启动程序试几次!"));
            w->trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
        }
        EXPECT_EQ(count_rows(QStringLiteral("biao_name"), QStringLiteral("biao_name"), QStringLiteral("甲")), 1);
        EXPECT_EQ(count_rows(QStringLiteral("classroom_subject"), QStringLiteral("biao_name"), QStringLiteral("甲")), 1);
        EXPECT_EQ(count_rows(QStringLiteral("data_class"), QStringLiteral("term"), QStringLiteral("甲")), 1);
        EXPECT_EQ(w->lb_1->total_items(), 1);
    }
}

ORVANE_DB_BACKENDS(LibraryDeleteTest);

}  // namespace
}  // namespace orv::test

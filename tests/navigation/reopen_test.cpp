// A window whose opening could not read (the database out of reach while it opened) reads again
// when it is opened again from the navigation bar or from the frame's list of open windows; a
// window that opened whole and failed a later read only comes to the front, keeping what it shows.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/read_failure.h"
#include "navigation/m_popmenu.h"
#include "navigation/w_outlook.h"
#include "program/w_main.h"
#include "program/windows.h"
#include "runtime/ui/menu.h"
#include "support/script.h"
#include "support/seed_set.h"
#include "support/window_fixture.h"
#include "views/class_views.h"

namespace orv::test {
namespace {

const QString kSet = QStringLiteral("甲");

class ReopenTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        register_all_windows();
        SetSeed set(kSet, 5, 7);
        set.subjects({"语文"}).klass("一班", "高一").lessons("一班", "语文", 5, "张老师");
        ASSERT_TRUE(set.write());
        ASSERT_TRUE(seed_timetable_row(kSet, "一班", 1, "高一", {{1, "语文"}}));
        frame = dynamic_cast<w_main*>(open_window(QStringLiteral("w_main")));
        ASSERT_NE(frame, nullptr);
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        nav = dynamic_cast<w_outlook*>(find_window(QStringLiteral("w_outlook")));
        ASSERT_NE(nav, nullptr);
    }

    static void rename(const QString& from, const QString& to) {
        ASSERT_TRUE(seed_exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(from, to), {}));
    }

    // "班级课程表查询" double-clicked in the bar.
    w_class_query* open_from_bar() {
        nav->lanmu()[size_t(nav->wf_findlanmu(QStringLiteral("课程表查询")) - 1)]->trigger(QStringLiteral("clicked"));
        nav->lv_1->trigger(QStringLiteral("doubleclicked"), 2);
        return dynamic_cast<w_class_query*>(find_window(QStringLiteral("w_class_query")));
    }

    // The window's entry chosen in "窗口管理".
    w_class_query* open_from_window_list() {
        MenuItem* windows = frame->menu()->item(QStringLiteral("m_窗口管理"));
        list_open_windows(*windows);
        MenuItem* entry = windows->item(QStringLiteral("sheet:w_class_query"));
        if (!entry || !entry->trigger()) return nullptr;
        return dynamic_cast<w_class_query*>(find_window(QStringLiteral("w_class_query")));
    }

    // The sets the view's tree lists.
    static QStringList sets_listed(const w_class_query& w) {
        QStringList out;
        for (long root : w.tv_1->children(0))
            for (long set : w.tv_1->children(root)) out << w.tv_1->item(set)->label;
        return out;
    }

    // Opens the view while the sets cannot be read: it says so and lists nothing.
    void open_while_unreadable() {
        rename(QStringLiteral("biao_name"), QStringLiteral("gone"));
        {
            Script script;
            script.expect_box(QStringLiteral("警告"), kReadFailedText);
            const w_class_query* w = open_from_bar();
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(sets_listed(*w).isEmpty());
        }
        rename(QStringLiteral("gone"), QStringLiteral("biao_name"));
    }

    w_main* frame = nullptr;
    w_outlook* nav = nullptr;
};

TEST_P(ReopenTest, AViewThatCouldNotReadWhenItOpenedReadsWhenOpenedAgain) {
    open_while_unreadable();
    w_class_query* w = open_from_bar();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(sets_listed(*w), QStringList{kSet});
    w->close();

    open_while_unreadable();
    w = open_from_window_list();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(sets_listed(*w), QStringList{kSet});

    // Read whole, then a set that cannot be shown: opening it again only brings it to the front,
    // still on the set it showed.
    const long root = w->tv_1->children(0).front();
    w->tv_1->trigger(QStringLiteral("doubleclicked"), w->tv_1->children(root).front());
    ASSERT_EQ(w->ls_select_term, kSet);
    const int rows = w->dw_1->rowcount();
    ASSERT_GT(rows, 0);
    rename(QStringLiteral("class_kecheng"), QStringLiteral("gone"));
    {
        Script script;
        script.expect_box(QStringLiteral("警告"), kReadFailedText);
        w->tv_1->trigger(QStringLiteral("doubleclicked"), w->tv_1->children(root).front());
    }
    rename(QStringLiteral("gone"), QStringLiteral("class_kecheng"));
    EXPECT_EQ(open_from_bar(), w);
    EXPECT_EQ(w->ls_select_term, kSet);
    EXPECT_EQ(w->dw_1->rowcount(), rows);
}

ORVANE_DB_BACKENDS(ReopenTest);

}  // namespace
}  // namespace orv::test

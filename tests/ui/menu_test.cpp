/*
 * Checks a menu item's state and event by three routes: a pop-up answered by a script, a pop-up
 * shown by QtPrompter, and a window's menu bar. popmenu turns to the prompter installed at that
 * moment, so a script or prompter must be in place before the call. The chosen item's event then
 * runs, and the names GridMenu collects show which one it was.
 */
#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"
#include "support/script.h"

namespace orv {
namespace {

// A grid pop-up: one entry with five items, each asking the grid for an event by name.
struct GridMenu {
    Menu menu{QStringLiteral("datawindow_set")};
    std::vector<QString> asked;
    GridMenu() {
        MenuItem* top = menu.add(QStringLiteral("m_7"), QStringLiteral("操作"));
        const std::pair<const char*, const char*> items[] = {
            {"m_5", "首纪录"}, {"m_1", "上一条"}, {"m_2", "下一条"}, {"m_4", "末纪录"}, {"m_3", "设置列宽"}};
        for (auto [name, text] : items) {
            MenuItem* i = top->add(QString::fromLatin1(name), QString::fromUtf8(text));
            // The event keeps this and the item's address, so a GridMenu must stay where it was
            // built; in a copy, the events would still write to the first one's list.
            i->on_clicked([this, i] { asked.push_back(i->name()); });
        }
    }
    MenuItem* item(const char* name) { return menu.item(QString::fromLatin1(name)); }
};

TEST(PopupMenu, ShowsItemStatesAndRunsTheChosenItem) {
    GridMenu g;
    g.item("m_5")->set_enabled(false);
    g.item("m_4")->set_enabled(false);
    test::Script script;
    script.expect_popup(QStringLiteral("m_2"));
    g.menu.popmenu(100, 200);

    ASSERT_EQ(script.popups().size(), 1u);
    const ShownPopup& shown = script.popups()[0];
    EXPECT_EQ(shown.menu, QStringLiteral("datawindow_set"));
    // The entry m_7 counts as an item too. With m_5 and m_4 turned off above, four names are left,
    // in the order they were added.
    EXPECT_EQ(shown.enabled_items(), (std::vector<QString>{QStringLiteral("m_7"), QStringLiteral("m_1"),
                                                           QStringLiteral("m_2"), QStringLiteral("m_3")}));
    EXPECT_FALSE(shown.enabled(QStringLiteral("m_5")));
    ASSERT_NE(shown.find(QStringLiteral("m_3")), nullptr);
    EXPECT_EQ(shown.find(QStringLiteral("m_3"))->text, QStringLiteral("设置列宽"));
    EXPECT_EQ(shown.find(QStringLiteral("m_3"))->depth, 2);
    EXPECT_EQ(shown.chosen, QStringLiteral("m_2"));
    EXPECT_EQ(g.asked, (std::vector<QString>{QStringLiteral("m_2")}));
}

TEST(PopupMenu, StatesAreThoseOfTheMomentItWasShown) {
    GridMenu g;
    // Choosing m_1 turns m_5 off, yet the record below still has it enabled: the states are taken
    // before the event runs and do not follow the items.
    g.item("m_1")->on_clicked([&] { g.item("m_5")->set_enabled(false); });
    test::Script script;
    script.expect_popup(QStringLiteral("m_1"));
    g.item("m_7")->popmenu(0, 0);
    EXPECT_TRUE(script.popups()[0].enabled(QStringLiteral("m_5")));
    EXPECT_FALSE(g.item("m_5")->enabled());
}

TEST(PopupMenu, DismissedRunsNothing) {
    GridMenu g;
    test::Script script;
    script.expect_popup(QString());
    g.menu.popmenu(0, 0);
    EXPECT_TRUE(g.asked.empty());
    EXPECT_EQ(script.popups()[0].chosen, QString());
}

// Pops the grid menu up under a script that chooses one item.
void choose(GridMenu& g, const char* item) {
    test::Script script;
    script.expect_popup(QString::fromLatin1(item));
    g.menu.popmenu(0, 0);
}

TEST(PopupMenu, ChoosingADisabledItemFailsTheTest) {
    GridMenu g;
    g.item("m_5")->set_enabled(false);
    // The macro wants exactly one failure, so the refused choice must not be reported a second
    // time as a pop-up never shown when the script ends.
    EXPECT_NONFATAL_FAILURE(choose(g, "m_5"), "cannot be chosen");
    EXPECT_TRUE(g.asked.empty());

    // Nor can an item under a disabled entry be reached.
    g.item("m_5")->set_enabled(true);
    // m_3 is itself enabled and m_5 is on again, so m_7 alone stands in the way.
    g.item("m_7")->set_enabled(false);
    EXPECT_NONFATAL_FAILURE(choose(g, "m_3"), "cannot be chosen");
    EXPECT_TRUE(g.asked.empty());
}

TEST(PopupMenu, UnexpectedPopupAndUnknownItemFail) {
    GridMenu g;
    EXPECT_NONFATAL_FAILURE(g.menu.popmenu(0, 0), "unexpected pop-up menu datawindow_set");
    EXPECT_NONFATAL_FAILURE(choose(g, "m_9"), "has no item m_9");
    EXPECT_TRUE(g.asked.empty());
}

TEST(PopupMenu, ANewMenuStartsWithEveryItemEnabled) {
    for (int round = 0; round < 2; ++round) {
        GridMenu g;
        for (const char* n : {"m_5", "m_1", "m_2", "m_4", "m_3"}) EXPECT_TRUE(g.item(n)->enabled()) << n;
        g.item("m_5")->set_enabled(false);
    }
}

TEST(PopupMenu, QtPrompterShowsTheItemsAndRunsTheChosenOneOnce) {
    GridMenu g;
    g.item("m_5")->set_enabled(false);
    QtPrompter qt;
    Prompter* before = set_prompter(&qt);
    QStringList texts;
    bool first_enabled = true;
    // popmenu does not return while the pop-up is open, so the timer is set first and fires from
    // the event loop that runs meanwhile.
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(shown, nullptr);
        for (QAction* a : shown->actions()) texts << a->text();
        first_enabled = shown->actions()[0]->isEnabled();
        // Index 2 is m_2, the third item added. trigger() does not close a QMenu as a click would,
        // so close() is needed to let popmenu return.
        shown->actions()[2]->trigger();
        shown->close();
    });
    g.item("m_7")->popmenu(10, 10);
    // The prompter is installed by pointer and qt is a local, so the former one must be back
    // before this test ends.
    set_prompter(before);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("首纪录"), QStringLiteral("上一条"), QStringLiteral("下一条"),
                                  QStringLiteral("末纪录"), QStringLiteral("设置列宽")}));
    EXPECT_FALSE(first_enabled);
    EXPECT_EQ(g.asked, (std::vector<QString>{QStringLiteral("m_2")}));
}

TEST(MenuBar, ItemsShowTheirStateAndRunTheirEvent) {
    class Framed : public Window {};
    register_window(QStringLiteral("w_framed"), [] { return std::make_unique<Framed>(); });
    Window* w = open_window(QStringLiteral("w_framed"));
    auto menu = std::make_unique<Menu>(QStringLiteral("m_popmenu"));
    // The item pointers stay good after the move into the window: moving a unique_ptr hands over
    // ownership and leaves the Menu where it is.
    MenuItem* view = menu->add(QStringLiteral("m_view"), QStringLiteral("查看"));
    MenuItem* big = view->add(QStringLiteral("m_big"), QStringLiteral("大图标"));
    MenuItem* small = view->add(QStringLiteral("m_small"), QStringLiteral("小图标"));
    int clicks = 0;
    big->on_clicked([&] { ++clicks; });
    w->set_menu(std::move(menu));

    auto* bar = static_cast<QMainWindow*>(w->widget())->menuBar();
    ASSERT_EQ(bar->actions().size(), 1);
    QMenu* sub = bar->actions()[0]->menu();
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(sub->actions().size(), 2);
    EXPECT_EQ(sub->actions()[1]->text(), QStringLiteral("小图标"));

    small->set_enabled(false);
    big->set_checked(true);
    EXPECT_FALSE(sub->actions()[1]->isEnabled());
    EXPECT_TRUE(sub->actions()[0]->isChecked());

    // The user's choice runs the event; the checked flag stays what the program set.
    sub->actions()[0]->trigger();
    EXPECT_EQ(clicks, 1);
    // Qt flips a checkable action when it is triggered, so the mark has to be set back for this to
    // hold.
    EXPECT_TRUE(sub->actions()[0]->isChecked());
    EXPECT_TRUE(big->checked());

    // Items added later show up too; trigger runs by code.
    view->add(QStringLiteral("m_more"), QStringLiteral("更多"));
    EXPECT_EQ(sub->actions().size(), 3);
    EXPECT_TRUE(w->menu()->item(QStringLiteral("m_big"))->trigger());
    EXPECT_EQ(clicks, 2);
    // m_more was given no event, so trigger answers false, while m_big answers true and brings the
    // clicks to two.
    EXPECT_FALSE(w->menu()->item(QStringLiteral("m_more"))->trigger());
}

}  // namespace
}  // namespace orv

// The navigation tests' fixture: every window the bar opens is a stand-in of its own name (so the
// bar is tested without the windows' databases), the core windows are known, and helpers open the
// bar alone or inside the frame and let its queued start-up run.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <set>
#include <span>

#include "app/application.h"
#include "program/windows.h"
#include "navigation/catalogue.h"
#include "navigation/w_outlook.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"
#include "support/script.h"
#include "support/test_environment.h"

namespace orv::test {

// A top-level window that only bears its name as its title.
class StandIn : public Window {
public:
    StandIn() : Window(WindowKind::Main) {}
    static int opened;  // open events run, over all stand-ins

protected:
    void on_create() override {
        set_title(QStringLiteral("窗口 ") + name());
        resize(1200, 800);
    }
    void on_open() override { ++opened; }
};

inline int StandIn::opened = 0;

class NavTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_core_windows();
        for (const nav::NavGroup& g : nav::groups())
            for (const nav::NavItem& it : g.items)
                if (it.window) register_window(QString::fromLatin1(it.window), [] { return std::make_unique<StandIn>(); });
        StandIn::opened = 0;
    }

    // Runs the work the bar queued (its groups' layout passes and clicks).
    static void settle() {
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    }

    // The bar on its own, 2968 units high, after its start-up has settled.
    w_outlook* open_bar() {
        auto* nav = dynamic_cast<w_outlook*>(open_window(QStringLiteral("w_outlook")));
        EXPECT_NE(nav, nullptr);
        settle();
        return nav;
    }

    // Shows the group of that title by clicking its title button.
    static void show_group(w_outlook* nav, const QString& title) {
        const int n = nav->wf_findlanmu(title);
        ASSERT_GT(n, 0) << title.toStdString();
        nav->lanmu()[size_t(n - 1)]->trigger(QStringLiteral("clicked"));
    }

    static QStringList titles(const w_outlook* nav) {
        QStringList out;
        for (const CommandButton* b : nav->lanmu()) out << b->text();
        return out;
    }

    static QStringList labels(const w_outlook* nav) {
        QStringList out;
        for (long i = 1; i <= nav->lv_1->total_items(); ++i) out << nav->lv_1->item_label(i);
        return out;
    }
};

// A menu item's children as "name caption" ("-" for a separator's caption).
inline QStringList children(const MenuItem& item) {
    QStringList out;
    for (const auto& c : item.items()) out << c->name() + QLatin1Char(' ') + (c->separator() ? QStringLiteral("-") : c->text());
    return out;
}

// What an item of the bar is, by group and position: caption, picture and the window opened
// ("" ends the program).
struct NavRow {
    int group;
    long index;
    const char* caption;
    int picture;
    const char* window;
};

inline const QStringList kGroupTitles{QStringLiteral("课程表制作"), QStringLiteral("课程表查询"), QStringLiteral("考试安排"),
                                      QStringLiteral("系统")};

// The catalogue holds the four groups and exactly these items, in this order; answers the pictures
// the items use.
inline std::multiset<int> expect_catalogue(std::span<const NavRow> rows) {
    std::multiset<int> pictures_used;
    size_t rows_seen = 0;
    EXPECT_EQ(nav::groups().size(), 4u);
    for (int g = 1; g <= 4 && size_t(g) <= nav::groups().size(); ++g) {
        const nav::NavGroup& group = nav::groups()[size_t(g - 1)];
        EXPECT_EQ(QString::fromUtf8(group.title), kGroupTitles[g - 1]);
        EXPECT_EQ(nav::group(kGroupTitles[g - 1]), &group);
        for (long i = 1; i <= long(group.items.size()) && rows_seen < rows.size(); ++i) {
            const nav::NavItem* it = nav::item(g, i);
            EXPECT_NE(it, nullptr);
            if (!it) continue;
            const NavRow& row = rows[rows_seen++];
            SCOPED_TRACE(row.caption);
            EXPECT_EQ(row.group, g);
            EXPECT_EQ(row.index, i);
            EXPECT_STREQ(it->caption, row.caption);
            EXPECT_EQ(it->picture, row.picture);
            EXPECT_EQ(QString::fromLatin1(it->window ? it->window : ""), QString::fromLatin1(row.window));
            pictures_used.insert(it->picture);
        }
    }
    size_t items = 0;
    for (const nav::NavGroup& group : nav::groups()) items += group.items.size();
    EXPECT_EQ(items, rows.size());
    return pictures_used;
}

// Double-clicking each item of the bar shows it with its picture and opens its window as a window
// of its own; a second double-click brings the same window forward without opening it again.
inline void expect_dispatch(w_outlook* nav, std::span<const NavRow> rows) {
    int windows = 0;
    for (const NavRow& row : rows) {
        SCOPED_TRACE(row.caption);
        const int g = nav->wf_findlanmu(kGroupTitles[row.group - 1]);
        ASSERT_GT(g, 0);
        nav->lanmu()[size_t(g - 1)]->trigger(QStringLiteral("clicked"));
        ASSERT_EQ(nav->lv_1->item_label(row.index), QString::fromUtf8(row.caption));
        EXPECT_EQ(nav->lv_1->item_picture(row.index), row.picture);
        if (!*row.window) continue;
        const QString name = QString::fromLatin1(row.window);
        ASSERT_EQ(find_window(name), nullptr);
        nav->lv_1->trigger(QStringLiteral("doubleclicked"), row.index);
        Window* w = find_window(name);
        ASSERT_NE(w, nullptr);
        ++windows;
        EXPECT_EQ(w->kind(), WindowKind::Main);  // a window of its own, not inside the frame
        EXPECT_EQ(w->parent_window(), nullptr);
        nav->lv_1->trigger(QStringLiteral("doubleclicked"), row.index);
        EXPECT_EQ(find_window(name), w);
        EXPECT_EQ(StandIn::opened, windows);
    }
}

}  // namespace orv::test

// The program's windows on a real desktop: an X display with the openbox window manager, which
// stacks, focuses, decorates and minimizes the windows as a user's desktop does (tests/desktop/
// with-window-manager starts both). Clicks go through the X server, so the window manager sees
// them as a user's; what it makes of them (where it framed each window, their stacking order,
// which are shown) is read back from the X server.
//
// With ORVANE_SNAPSHOT_DIR set, pictures of the screen are written there to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "app/application.h"
#include "navigation/catalogue.h"
#include "navigation/w_outlook.h"
#include "program/w_main.h"
#include "program/windows.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/prompter.h"
#include "runtime/ui/units.h"
#include "runtime/ui/window.h"
#include "support/snapshot.h"
#include "support/testdb.h"
#include "x_server.h"

namespace orv::test {
namespace {

bool snapshots_wanted() { return !qEnvironmentVariableIsEmpty("ORVANE_SNAPSHOT_DIR"); }

class WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x_.ok()) << "not on the X11 platform: run through tests/desktop/with-window-manager";
        ASSERT_TRUE(x_.window_manager_running());
        ASSERT_TRUE(db_.ok()) << db_.error().toStdString();
        register_all_windows();
        frame_ = dynamic_cast<w_main*>(open_window(QStringLiteral("w_main")));
        ASSERT_NE(frame_, nullptr);
        nav_ = dynamic_cast<w_outlook*>(find_window(QStringLiteral("w_outlook")));
        ASSERT_NE(nav_, nullptr);
        // The frame maximised and framed, the bar laid out.
        ASSERT_TRUE(x_.settle());
    }

    // Where a window lies in the window manager's stack (0 at the bottom), -1 when it is not there.
    int stack_place(const Window& w) {
        const std::vector<xcb_window_t> stack = x_.stacking();
        const auto it = std::find(stack.begin(), stack.end(), XServer::window_of(w.widget()));
        return it == stack.end() ? -1 : int(it - stack.begin());
    }

    // Opens an item of the navigation bar as a double-click does.
    Window* open_from_bar(const char* group, long index, const char* window) {
        const int g = nav_->wf_findlanmu(QString::fromUtf8(group));
        if (g == 0) return nullptr;
        nav_->lanmu()[size_t(g - 1)]->trigger(QStringLiteral("clicked"));
        nav_->lv_1->trigger(QStringLiteral("doubleclicked"), index);
        return find_window(QString::fromLatin1(window));
    }

    // Whether a point of the screen (pixels) lies outside every one of the windows.
    static bool uncovered(QPoint p, const std::vector<Window*>& windows) {
        return std::none_of(windows.begin(), windows.end(), [p](Window* w) { return w->widget()->frameGeometry().contains(p); });
    }

    static xcb_window_t id(const Window* w) { return XServer::window_of(w->widget()); }

    // The frame's menu bar on the screen.
    QRect menu_bar() const {
        const auto* bar = frame_->widget()->findChild<QMenuBar*>();
        return bar ? QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()) : QRect();
    }

    // The part of a window's title bar (with the frame's border above it) that a window shown
    // above it in the window manager's stack covers, as the X server has them; empty when the
    // whole title bar is in sight.
    QRegion covered_title(const Window& w) {
        const QRect framed = x_.framed_rect(id(&w));
        const QRect title(framed.topLeft(), QSize(framed.width(), x_.frame_top(id(&w))));
        const std::vector<xcb_window_t> stack = x_.stacking();
        QRegion covered;
        for (auto above = std::find(stack.begin(), stack.end(), id(&w)); above != stack.end(); ++above)
            if (*above != id(&w) && x_.viewable(*above)) covered += QRegion(title).intersected(x_.framed_rect(*above));
        return covered;
    }

    // Waits until the window manager has framed the windows and put them where the program placed
    // them last (a window placed before it was framed is placed again once it is).
    bool placed(const std::vector<Window*>& windows) {
        return x_.settle() && x_.wait_until([&] {
            return std::all_of(windows.begin(), windows.end(), [&](const Window* w) {
                return x_.frame_top(id(w)) > 0 && x_.framed_rect(id(w)) == w->widget()->frameGeometry();
            });
        });
    }

    XServer x_;
    TestDatabase db_;
    w_main* frame_ = nullptr;
    w_outlook* nav_ = nullptr;
};

// A window opened from the bar belongs to the frame's window group for the window manager (it
// is a transient window of the whole group, the frame the group's only main window), so that a
// click on the bar, on the frame's empty work area or on its menu bar (an empty part, and a
// pull-down opened and closed again) makes the frame active but leaves the window above it.
TEST_F(WindowManagerTest, AWindowOpenedFromTheBarStaysAboveTheFrameWhateverOfTheFrameIsClicked) {
    Window* w = open_from_bar("系统", 2, "w_delete");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(x_.settle());
    const xcb_window_t frame_id = XServer::window_of(frame_->widget());
    EXPECT_EQ(x_.transient_for(id(w)), x_.root());
    EXPECT_NE(x_.group_of(frame_id), xcb_window_t(XCB_NONE));
    EXPECT_EQ(x_.group_of(id(w)), x_.group_of(frame_id));
    ASSERT_GE(stack_place(*frame_), 0);
    EXPECT_GT(stack_place(*w), stack_place(*frame_));

    auto* bar = frame_->widget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    const QRect menu_bar(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    const QRect windows_title = bar->actionGeometry(frame_->menu()->item(QStringLiteral("m_窗口管理"))->action());
    const QRect work(frame_->surface()->mapToGlobal(QPoint(0, 0)), frame_->surface()->size());
    struct Click {
        const char* what;
        QPoint at;
        int times;
    };
    const Click clicks[] = {
        {"the bar's first title", nav_->lanmu()[0]->widget()->mapToGlobal(QPoint(10, 10)), 1},
        {"the work area", work.bottomRight() - QPoint(20, 20), 1},
        {"the menu bar's empty end", QPoint(menu_bar.right() - 20, menu_bar.center().y()), 1},
        {"the pull-down 窗口管理, opened and closed", menu_bar.topLeft() + windows_title.center(), 2},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.what);
        const bool first = &c == &clicks[0];
        ASSERT_TRUE(uncovered(c.at, {w}));
        // Another window active first, so that each click has to make the frame active.
        w->widget()->activateWindow();
        ASSERT_TRUE(x_.wait_until_active(XServer::window_of(w->widget())));
        for (int i = 0; i < c.times; ++i) x_.click(c.at);
        EXPECT_TRUE(x_.wait_until_active(frame_id));
        ASSERT_TRUE(x_.settle());
        EXPECT_GT(stack_place(*w), stack_place(*frame_));
        if (first && snapshots_wanted()) save_screen_png(QStringLiteral("frame_window_after_bar_click"));
    }
}

// Every window of the bar opens inside the frame's work area: below the menu bar, right of the
// navigation bar, title bar and border included, as the window manager framed it; a window larger
// than that area is made smaller and scrolls its contents.
TEST_F(WindowManagerTest, EveryWindowOfTheBarOpensInsideTheWorkArea) {
    const QRect area = placement_area();
    const int bar_right = nav_->widget()->mapToGlobal(QPoint(nav_->widget()->width(), 0)).x();
    ASSERT_EQ(area.left(), bar_right);
    ASSERT_EQ(area.top(), menu_bar().bottom() + 1);
    ASSERT_EQ(area.bottom(), QGuiApplication::primaryScreen()->geometry().bottom());
    for (const nav::NavGroup& g : nav::groups()) {
        for (size_t i = 0; i < g.items.size(); ++i) {
            if (!g.items[i].window) continue;
            SCOPED_TRACE(g.items[i].window);
            Window* w = open_from_bar(g.title, long(i + 1), g.items[i].window);
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(placed({w}));
            const QRect framed = x_.framed_rect(id(w));
            EXPECT_TRUE(area.contains(framed)) << framed.x() << "," << framed.y() << " " << framed.width() << "x" << framed.height();
            // Its contents keep the size they were laid out for, scrolling where the window is smaller.
            EXPECT_GE(w->surface()->width(), units_to_pixels_x(w->width()));
            EXPECT_GE(w->surface()->height(), units_to_pixels_y(w->height()));
            if (std::string_view(g.items[i].window) == "w_diaoke" && snapshots_wanted()) save_screen_png(QStringLiteral("lesson_change_opened"));
            w->close();
            ASSERT_TRUE(x_.settle());
        }
    }
}

// With "临时调课" open (a window as large as the screen), the menu bar stays in reach: a click on
// "窗口管理" opens its pull-down.
TEST_F(WindowManagerTest, AClickOnTheWindowMenuOpensItWhileTheLessonChangeIsOpen) {
    Window* w = open_from_bar("课程表查询", 1, "w_diaoke");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(placed({w}));
    auto* bar = frame_->widget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QAction* windows = frame_->menu()->item(QStringLiteral("m_窗口管理"))->action();
    const QPoint at = menu_bar().topLeft() + bar->actionGeometry(windows).center();
    EXPECT_FALSE(x_.framed_rect(id(w)).contains(at));
    x_.click(at);
    EXPECT_TRUE(x_.wait_until([&] { return windows->menu()->isVisible(); }));
    if (snapshots_wanted()) save_screen_png(QStringLiteral("window_menu_over_lesson_change"));
    windows->menu()->hide();
    ASSERT_TRUE(x_.settle());
}

// Minimizing one window hides that window only: the frame and the other windows stay on the
// screen, and "窗口管理" brings it back. Minimizing the frame hides its windows with it, and
// restoring the frame brings them back.
TEST_F(WindowManagerTest, MinimizingOneWindowLeavesTheFrameAndTheOthersShown) {
    std::vector<Window*> opened;
    for (const auto& [group, index, name] : {std::tuple{"课程表查询", 1L, "w_diaoke"}, {"课程表查询", 2L, "w_class_query"},
                                             {"课程表制作", 3L, "w_class"}}) {
        Window* w = open_from_bar(group, index, name);
        ASSERT_NE(w, nullptr) << name;
        opened.push_back(w);
    }
    ASSERT_TRUE(x_.settle());
    const xcb_window_t frame_id = XServer::window_of(frame_->widget());
    Window* minimized = opened[1];
    x_.minimize(id(minimized));
    ASSERT_TRUE(x_.wait_until([&] { return !x_.viewable(id(minimized)); }));
    ASSERT_TRUE(x_.settle());
    if (snapshots_wanted()) save_screen_png(QStringLiteral("one_window_minimized"));
    EXPECT_TRUE(x_.viewable(frame_id));
    for (Window* w : opened)
        if (w != minimized) EXPECT_TRUE(x_.viewable(id(w))) << w->name().toStdString();

    ASSERT_TRUE(frame_->menu()->item(QStringLiteral("m_窗口管理"))->opening());
    ASSERT_TRUE(frame_->menu()->item(QStringLiteral("sheet:w_class_query"))->trigger());
    EXPECT_TRUE(x_.wait_until([&] { return x_.viewable(id(minimized)); }));

    x_.minimize(frame_id);
    EXPECT_TRUE(x_.wait_until([&] {
        return !x_.viewable(frame_id) && std::none_of(opened.begin(), opened.end(), [&](Window* w) { return x_.viewable(id(w)); });
    }));
    frame_->widget()->setWindowState(frame_->widget()->windowState() & ~Qt::WindowMinimized);
    EXPECT_TRUE(x_.wait_until([&] {
        return x_.viewable(frame_id) && std::all_of(opened.begin(), opened.end(), [&](Window* w) { return x_.viewable(id(w)); });
    }));
}

// A response window opened without a parent (the column-width dialog of a grid's pop-up menu)
// belongs to the window in use, so that it shows above it: the frame's windows stay above what
// of the frame's group nothing owns.
TEST_F(WindowManagerTest, AResponseWindowWithoutParentShowsAboveTheWindowInUse) {
    Window* w = open_from_bar("课程表制作", 3, "w_class");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(placed({w}));
    w->widget()->activateWindow();
    ASSERT_TRUE(x_.wait_until_active(id(w)));
    QtPrompter qt;
    Prompter* before = set_prompter(&qt);
    bool looked = false;
    QTimer::singleShot(0, [&] {
        Window* dialog = find_window(QStringLiteral("w_defination"));
        if (!dialog) return;
        EXPECT_TRUE(x_.wait_until([&] { return x_.viewable(id(dialog)); }));
        EXPECT_TRUE(x_.settle());
        EXPECT_GT(stack_place(*dialog), stack_place(*w));
        if (snapshots_wanted()) save_screen_png(QStringLiteral("response_over_window"));
        looked = true;
        dialog->close_with_return(-1.0);
    });
    open_response(QStringLiteral("w_defination"));
    set_prompter(before);
    EXPECT_TRUE(looked);
}

// "非重叠显示" and "重叠显示", with the four windows of "课程表查询" (each as large as the screen),
// with "课程课时数设置" and then "特殊安排", and with all the windows of "课程表制作": whatever their
// number and size, every window lies inside the work area, no two on one spot, and every window's
// whole title bar is in sight (nothing the window manager stacks above it covers it); the menu bar
// stays uncovered.
TEST_F(WindowManagerTest, ArrangedWindowsShowEveryTitleBarWhole) {
    struct Case {
        const char* what;
        const char* group;
        std::vector<std::pair<long, const char*>> windows;  // place in the group, name
        const char* picture;
    };
    const Case cases[] = {
        {"the queries", "课程表查询", {{1, "w_diaoke"}, {2, "w_class_query"}, {3, "w_teacher_kechengbiao"}, {4, "w_kerenjiao_query"}}, "queries"},
        {"the plan, then the pre-arrangement", "课程表制作", {{8, "w_class_keshishu"}, {11, "w_prior_step"}}, "plan_prior"},
        {"the timetable's data entry", "课程表制作",
         {{1, "w_initlize"}, {2, "w_subject_name"}, {3, "w_class"}, {4, "w_teacher_subject"}, {5, "w_classroom"}, {6, "w_subject_class"},
          {7, "w_classes"}, {8, "w_class_keshishu"}, {9, "w_class_teacher"}, {10, "w_class_classroom"}, {11, "w_prior_step"},
          {12, "w_class_kechengbiao"}},
         "entry"},
    };
    const QRect area = placement_area();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Window*> opened;
        for (const auto& [index, name] : c.windows) {
            Window* w = open_from_bar(c.group, index, name);
            ASSERT_NE(w, nullptr) << name;
            opened.push_back(w);
        }
        ASSERT_TRUE(x_.settle());
        for (const char* command : {"m_8", "m_6"}) {
            SCOPED_TRACE(command);
            ASSERT_TRUE(frame_->menu()->item(QString::fromLatin1(command))->trigger());
            ASSERT_TRUE(placed(opened));
            if (snapshots_wanted()) save_screen_png(QStringLiteral("arranged_%1_%2").arg(QString::fromLatin1(c.picture), QString::fromLatin1(command)));
            std::vector<QPoint> spots;
            for (Window* w : opened) {
                SCOPED_TRACE(w->name().toStdString());
                const QRect framed = x_.framed_rect(id(w));
                EXPECT_TRUE(area.contains(framed)) << framed.x() << "," << framed.y() << " " << framed.width() << "x" << framed.height();
                EXPECT_EQ(std::count(spots.begin(), spots.end(), framed.topLeft()), 0);
                spots.push_back(framed.topLeft());
                const QRegion covered = covered_title(*w);
                EXPECT_TRUE(covered.isEmpty()) << covered.boundingRect().x() << "," << covered.boundingRect().y() << " "
                                               << covered.boundingRect().width() << "x" << covered.boundingRect().height();
                EXPECT_FALSE(framed.intersects(menu_bar()));
            }
        }
        for (Window* w : opened) w->close();
        ASSERT_TRUE(x_.settle());
    }
}

// "非重叠显示" with three data-entry windows, each wider than half the free area at 1024 x 768
// (one wider than the whole of it): no window is made smaller than its controls need where the
// area holds that size, so every control, every button among them, lies in sight inside its
// window's work area; a window wider than the area takes the whole width and scrolls the rest.
TEST_F(WindowManagerTest, TiledEntryWindowsKeepEveryControlInSight) {
    std::vector<Window*> opened;
    for (const auto& [index, name] : {std::pair{3L, "w_class"}, {4L, "w_teacher_subject"}, {2L, "w_subject_name"}}) {
        Window* w = open_from_bar("课程表制作", index, name);
        ASSERT_NE(w, nullptr) << name;
        opened.push_back(w);
    }
    ASSERT_EQ(opened[0]->title(), QStringLiteral("班级资料管理"));
    ASSERT_TRUE(placed(opened));
    ASSERT_TRUE(frame_->menu()->item(QStringLiteral("m_8"))->trigger());
    ASSERT_TRUE(placed(opened));
    if (snapshots_wanted()) save_screen_png(QStringLiteral("windows_tiled"));

    const QRect area = placement_area();
    for (Window* w : opened) {
        SCOPED_TRACE(w->name().toStdString());
        const QRect outer = x_.framed_rect(id(w));
        EXPECT_TRUE(area.contains(outer)) << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
        const QSize least = w->needed_size() + w->widget()->frameGeometry().size() - w->widget()->size();
        const bool wide = least.width() > area.width();
        // As large as its controls need, or as the whole area where that is less.
        EXPECT_GE(outer.width(), std::min(least.width(), area.width()));
        EXPECT_GE(outer.height(), std::min(least.height(), area.height()));
        const QWidget* shown = w->surface()->parentWidget();  // the part of the work area in sight
        QStringList buttons;
        for (const Control* c : w->controls()) {
            if (!c->widget() || c->widget()->isHidden()) continue;
            const QRect at(c->widget()->mapTo(shown, QPoint(0, 0)), c->widget()->size());
            if (!wide) EXPECT_TRUE(shown->rect().contains(at)) << c->name().toStdString();
            EXPECT_TRUE(w->surface()->rect().contains(c->widget()->geometry())) << c->name().toStdString();
            if (dynamic_cast<const CommandButton*>(c)) buttons << c->text().trimmed();
        }
        EXPECT_TRUE(buttons.contains(QStringLiteral("保存"))) << buttons.join(QLatin1Char(' ')).toStdString();
    }
}

// "全视窗" makes every window fill the work area, the menu bar and the navigation bar left in
// sight, and a window made larger so gives its grid the room: the grid grows by all of it and the
// buttons right of it move along.
TEST_F(WindowManagerTest, FullViewFillsTheWorkAreaAndTheGridTakesTheRoom) {
    std::vector<Window*> opened;
    for (const auto& [index, name] : {std::pair{3L, "w_class"}, {2L, "w_subject_name"}}) {
        Window* w = open_from_bar("课程表制作", index, name);
        ASSERT_NE(w, nullptr) << name;
        opened.push_back(w);
    }
    ASSERT_TRUE(placed(opened));
    ASSERT_TRUE(frame_->menu()->item(QStringLiteral("m_10"))->trigger());
    ASSERT_TRUE(placed(opened));
    if (snapshots_wanted()) save_screen_png(QStringLiteral("full_view"));
    for (Window* w : opened) {
        SCOPED_TRACE(w->name().toStdString());
        EXPECT_EQ(x_.framed_rect(id(w)), placement_area());
        const QSize room = w->surface()->size() - QSize(units_to_pixels_x(w->width()), units_to_pixels_y(w->height()));
        ASSERT_GT(room.width(), 0);
        ASSERT_GT(room.height(), 0);
        const Control* grid = w->control(QStringLiteral("dw_1"));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->widget()->size(), grid->laid_out_rect().size() + room);
        const Control* save = nullptr;
        for (const Control* c : w->controls())
            if (dynamic_cast<const CommandButton*>(c) && c->text().trimmed() == QStringLiteral("保存")) save = c;
        ASSERT_NE(save, nullptr);
        EXPECT_EQ(save->widget()->pos(), save->laid_out_rect().topLeft() + QPoint(room.width(), 0));
    }
}

}  // namespace
}  // namespace orv::test

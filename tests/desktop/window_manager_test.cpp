// The program's windows on a real desktop: an X display with the openbox window manager, which
// stacks, focuses and decorates the windows as a user's desktop does (tests/desktop/
// with-window-manager starts both). Clicks go through the X server, so the window manager sees
// them as a user's; what it makes of them is read back from the X server.
//
// With ORVANE_SNAPSHOT_DIR set, pictures of the screen are written there to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "app/application.h"
#include "navigation/w_outlook.h"
#include "program/w_main.h"
#include "program/windows.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/menu.h"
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

    XServer x_;
    TestDatabase db_;
    w_main* frame_ = nullptr;
    w_outlook* nav_ = nullptr;
};

// A window opened from the bar belongs to the frame for the window manager, so that a click on
// the bar, on the frame's empty work area or on its menu bar (an empty part, and a pull-down
// opened and closed again) makes the frame active but leaves the window above it.
TEST_F(WindowManagerTest, AWindowOpenedFromTheBarStaysAboveTheFrameWhateverOfTheFrameIsClicked) {
    Window* w = open_from_bar("系统", 2, "w_delete");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(x_.settle());
    const xcb_window_t frame_id = XServer::window_of(frame_->widget());
    EXPECT_EQ(x_.transient_for(XServer::window_of(w->widget())), frame_id);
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

// "非重叠显示" with three data-entry windows, each wider than half the free area at 1024 x 768
// (one wider than the whole of it): no window is made smaller than its controls need, so every
// control, every button among them, lies inside its window's work area; every window lies whole
// on the screen, right of the navigation bar where it fits there, and shows a part of its title
// bar to click, whatever lies above it.
TEST_F(WindowManagerTest, TiledEntryWindowsKeepEveryControlInSight) {
    std::vector<Window*> opened;
    for (const auto& [index, name] : {std::pair{3L, "w_class"}, {4L, "w_teacher_subject"}, {2L, "w_subject_name"}}) {
        Window* w = open_from_bar("课程表制作", index, name);
        ASSERT_NE(w, nullptr) << name;
        opened.push_back(w);
    }
    ASSERT_EQ(opened[0]->title(), QStringLiteral("班级资料管理"));
    ASSERT_TRUE(x_.settle());
    ASSERT_TRUE(frame_->menu()->item(QStringLiteral("m_8"))->trigger());
    ASSERT_TRUE(x_.settle());
    if (snapshots_wanted()) save_screen_png(QStringLiteral("windows_tiled"));

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_EQ(screen.size(), QSize(1024, 768));
    const int bar_right = nav_->widget()->mapToGlobal(QPoint(nav_->widget()->width(), 0)).x();
    for (Window* w : opened) {
        SCOPED_TRACE(w->name().toStdString());
        const QRect outer = w->widget()->frameGeometry();
        EXPECT_TRUE(screen.contains(outer)) << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
        if (outer.width() <= screen.right() + 1 - bar_right) {
            EXPECT_GE(outer.left(), bar_right);
        }
        const QRect work(w->surface()->mapToGlobal(QPoint(0, 0)), w->surface()->size());
        QRegion title(QRect(outer.topLeft(), QPoint(outer.right(), work.top() - 1)));
        for (Window* above : opened)
            if (stack_place(*above) > stack_place(*w)) title -= above->widget()->frameGeometry();
        EXPECT_FALSE(title.isEmpty());
        QStringList buttons;
        for (const Control* c : w->controls()) {
            if (!c->widget() || c->widget()->isHidden()) continue;
            const QRect at(c->widget()->mapToGlobal(QPoint(0, 0)), c->widget()->size());
            EXPECT_TRUE(work.contains(at)) << c->name().toStdString();
            if (dynamic_cast<const CommandButton*>(c)) buttons << c->text().trimmed();
        }
        EXPECT_TRUE(buttons.contains(QStringLiteral("保存"))) << buttons.join(QLatin1Char(' ')).toStdString();
    }
}

}  // namespace
}  // namespace orv::test

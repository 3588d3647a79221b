#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QMdiSubWindow>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "runtime/ui/controls.h"
#include "runtime/grid/datawindow.h"
#include "runtime/ui/message.h"
#include "runtime/ui/prompter.h"
#include "runtime/ui/units.h"
#include "runtime/ui/window.h"
#include "schema/griddefs.h"
#include "support/script.h"
#include "support/test_environment.h"
#include "support/unknown_names.h"

namespace orv {
namespace {

std::vector<QString> events;

// A window that writes down its events; its button closes it and then goes on.
class LoggingWindow : public Window {
public:
    explicit LoggingWindow(WindowKind kind = WindowKind::Main) : Window(kind) {}
    int refuse = 0;

protected:
    void on_create() override {
        events.push_back(QStringLiteral("create"));
        add<CommandButton>(QStringLiteral("cb_1"), QStringLiteral("关闭"))->on(QStringLiteral("clicked"), [this] {
            close();
            events.push_back(QStringLiteral("after close"));
        });
    }
    void on_open() override {
        events.push_back(QStringLiteral("open ") + message.StringParm + QStringLiteral(" ") + string_of(message.DoubleParm));
    }
    int on_closequery() override {
        events.push_back(QStringLiteral("closequery"));
        return refuse;
    }
    void on_close() override { events.push_back(QStringLiteral("close")); }
    void on_destroy() override { events.push_back(QStringLiteral("destroy")); }

private:
    static QString string_of(double d) { return QString::number(d); }
};

int width_dialogs_made = 0;

// A modal entry dialog: OK answers the entry's text and refuses an empty one; Cancel answers -1.
class EntryDialog : public Window {
public:
    EntryDialog() : Window(WindowKind::Response) { ++width_dialogs_made; }

protected:
    void on_create() override {
        set_title(QStringLiteral("自定义列宽"));
        resize(919, 644);
        auto* em = add<EditMask>(QStringLiteral("em_1"), QStringLiteral("####"));
        em->set_spin(50, 100, 500);
        add<CommandButton>(QStringLiteral("cb_2"), QStringLiteral(" 确定"))->on(QStringLiteral("clicked"), [this, em] {
            if (em->text().isEmpty()) {
                messagebox(QStringLiteral("警告"), QStringLiteral("请输入自定义数据!"));
                return;
            }
            close_with_return(em->text());
        });
        auto* cancel = add<CommandButton>(QStringLiteral("cb_cancel"), QStringLiteral("放弃"));
        cancel->set_cancel(true);
        cancel->on(QStringLiteral("clicked"), [this] { close_with_return(-1.0); });
    }
    void on_open() override {
        control_as<EditMask>(QStringLiteral("em_1"))->set_text(QStringLiteral("250"));
        center();
    }
};

// A response window that answers in its open event from the parameter it was opened with.
class EchoDialog : public Window {
public:
    EchoDialog() : Window(WindowKind::Response) {}

protected:
    void on_open() override { close_with_return(message.StringParm + QStringLiteral("!")); }
};

class Frame : public MdiFrame {
protected:
    void on_create() override {
        set_title(QStringLiteral("Orvane"));
        auto menu = std::make_unique<Menu>(QStringLiteral("m_popmenu"));
        MenuItem* file = menu->add(QStringLiteral("m_file"), QStringLiteral("系统"));
        file->add(QStringLiteral("m_about"), QStringLiteral("关于"));
        set_menu(std::move(menu));
        add<StaticText>(QStringLiteral("st_1"), QStringLiteral("欢迎您使用Orvane"))->set_geometry(617, 1032, 4535, 248);
    }
    void on_open() override { open_window(QStringLiteral("w_nav")); }
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        events.clear();
        width_dialogs_made = 0;
        message.clear();
        register_window(QStringLiteral("w_log"), [] { return std::make_unique<LoggingWindow>(); });
        register_window(QStringLiteral("w_entry"), [] { return std::make_unique<EntryDialog>(); });
        register_window(QStringLiteral("w_echo"), [] { return std::make_unique<EchoDialog>(); });
        register_window(QStringLiteral("w_main"), [] { return std::make_unique<Frame>(); });
        register_window(QStringLiteral("w_nav"), [] { return std::make_unique<LoggingWindow>(WindowKind::Child); });
    }
};

TEST_F(WindowTest, OpenByNameRunsCreateThenOpenAndShowsTheWindow) {
    Window* w = open_window(QStringLiteral("w_log"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->is_open());
    EXPECT_EQ(w->name(), QStringLiteral("w_log"));
    EXPECT_EQ(find_window(QStringLiteral("w_log")), w);
    EXPECT_TRUE(w->widget()->isVisible());
    EXPECT_EQ(events, (std::vector<QString>{QStringLiteral("create"), QStringLiteral("open  0")}));
}

TEST_F(WindowTest, UnknownNameOpensNothing) {
    test::ExpectUnknownName unknown({"window w_missing", "window w_missing"});
    EXPECT_EQ(open_window(QStringLiteral("w_missing")), nullptr);
    EXPECT_EQ(open_response(QStringLiteral("w_missing")), -1);
    EXPECT_TRUE(open_windows().empty());
}

TEST_F(WindowTest, OpeningAnOpenWindowBringsItBackWithoutRunningItsEventsAgain) {
    Window* first = open_window(QStringLiteral("w_log"));
    first->widget()->hide();
    Window* second = open_window(QStringLiteral("w_log"));
    EXPECT_EQ(first, second);
    EXPECT_TRUE(second->widget()->isVisible());
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(open_windows().size(), 1u);
}

TEST_F(WindowTest, ParameterIsThereWhenTheOpenEventRuns) {
    open_window_with_parm(QStringLiteral("w_log"), QStringLiteral("课程表1,3"));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), QStringLiteral("open 课程表1,3 0"));
    close_all_windows();
    events.clear();
    open_window_with_parm(QStringLiteral("w_log"), 7.5);
    EXPECT_EQ(events.back(), QStringLiteral("open  7.5"));
}

TEST_F(WindowTest, ClosingRunsItsEventsAndTheClosingHandlerGoesOn) {
    Window* w = open_window(QStringLiteral("w_log"));
    events.clear();
    EXPECT_TRUE(w->trigger(QStringLiteral("cb_1"), QStringLiteral("clicked")));
    EXPECT_EQ(events, (std::vector<QString>{QStringLiteral("closequery"), QStringLiteral("close"),
                                            QStringLiteral("destroy"), QStringLiteral("after close")}));
    EXPECT_EQ(find_window(QStringLiteral("w_log")), nullptr);
    EXPECT_FALSE(w->widget()->isVisible());
    close_all_windows();  // releases it

    // Opened again, it is a new window with its events run anew.
    events.clear();
    Window* again = open_window(QStringLiteral("w_log"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(events.front(), QStringLiteral("create"));
}

TEST_F(WindowTest, CloseQueryCanKeepTheWindowOpen) {
    auto* w = static_cast<LoggingWindow*>(open_window(QStringLiteral("w_log")));
    w->refuse = 1;
    EXPECT_EQ(w->close(), -1);
    // The title bar's close box asks the same question.
    w->widget()->close();
    EXPECT_TRUE(w->is_open());
    EXPECT_TRUE(w->widget()->isVisible());
    EXPECT_EQ(std::count(events.begin(), events.end(), QStringLiteral("close")), 0);

    w->refuse = 0;
    w->widget()->close();
    EXPECT_FALSE(w->is_open());
    EXPECT_EQ(events.back(), QStringLiteral("destroy"));
}

TEST_F(WindowTest, ResponseWindowAnsweredByScriptIsNotOpened) {
    test::Script script;
    script.expect_response(QStringLiteral("w_entry"), QStringLiteral("300"));
    message.StringParm = QStringLiteral("old");
    EXPECT_EQ(open_response(QStringLiteral("w_entry")), 1);
    EXPECT_EQ(message.StringParm, QStringLiteral("300"));
    EXPECT_EQ(find_window(QStringLiteral("w_entry")), nullptr);
    EXPECT_EQ(script.responses(), (std::vector<QString>{QStringLiteral("w_entry")}));
}

TEST_F(WindowTest, ResponseWindowClosesWithItsTextThroughTheMessageObject) {
    test::Script script;
    bool centred = false;
    script.expect_response(QStringLiteral("w_entry"), [&](Window& w) {
        // Opened, centred on the 1024 x 768 test screen, showing its preset.
        centred = w.x() == (pixels_to_units_x(1024) - 919) / 2 && w.y() == (pixels_to_units_y(768) - 644) / 2;
        EXPECT_EQ(w.control(QStringLiteral("em_1"))->text(), QStringLiteral("250"));
        w.trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
    });
    EXPECT_EQ(open_response(QStringLiteral("w_entry")), 1);
    EXPECT_TRUE(centred);
    EXPECT_EQ(message.StringParm, QStringLiteral("250"));
    EXPECT_EQ(message.DoubleParm, 0);
}

TEST_F(WindowTest, ResponseWindowThatRefusesStaysOpenUntilAnswered) {
    test::Script script;
    script
        .expect_response(QStringLiteral("w_entry"),
                         [](Window& w) {
                             w.control(QStringLiteral("em_1"))->set_text(QString());
                             w.trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
                             EXPECT_TRUE(w.is_open());
                             w.control(QStringLiteral("em_1"))->set_text(QStringLiteral("40"));
                             w.trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
                             EXPECT_FALSE(w.is_open());
                         })
        .expect_box(QStringLiteral("警告"), QStringLiteral("请输入自定义数据!"));
    open_response(QStringLiteral("w_entry"));
    EXPECT_EQ(message.StringParm, QStringLiteral("40"));
}

TEST_F(WindowTest, NumberAnswerAndCloseBoxLeaveNoOlderAnswerBehind) {
    test::Script script;
    script.expect_response(QStringLiteral("w_entry"),
                           [](Window& w) { w.trigger(QStringLiteral("cb_cancel"), QStringLiteral("clicked")); });
    message.StringParm = QStringLiteral("500");
    open_response(QStringLiteral("w_entry"));
    EXPECT_EQ(message.DoubleParm, -1);
    EXPECT_EQ(message.StringParm, QString());

    // Closed through the close box: no answer, and the -1 of the earlier opening is gone.
    script.expect_response(QStringLiteral("w_entry"), [](Window& w) { w.widget()->close(); });
    open_response(QStringLiteral("w_entry"));
    EXPECT_EQ(message.DoubleParm, 0);
    EXPECT_EQ(message.StringParm, QString());

    // Left open by the script: closed as through its close box.
    script.expect_response(QStringLiteral("w_entry"), [](Window&) {});
    open_response(QStringLiteral("w_entry"));
    EXPECT_EQ(find_window(QStringLiteral("w_entry")), nullptr);
    EXPECT_EQ(message.StringParm, QString());

    script.expect_response(QStringLiteral("w_entry"), -1.0);
    open_response(QStringLiteral("w_entry"));
    EXPECT_EQ(message.DoubleParm, -1);
}

TEST_F(WindowTest, EscPressesTheCancelButton) {
    test::Script script;
    script.expect_response(QStringLiteral("w_entry"), [](Window& w) {
        QTest::keyClick(w.control(QStringLiteral("em_1"))->widget(), Qt::Key_Escape);
    });
    open_response(QStringLiteral("w_entry"));
    EXPECT_EQ(message.DoubleParm, -1);
}

TEST_F(WindowTest, ResponseWindowReadsItsParameter) {
    test::Script script;
    script.expect_response(QStringLiteral("w_echo"), [](Window&) { ADD_FAILURE() << "it closed while opening"; });
    EXPECT_EQ(open_response_with_parm(QStringLiteral("w_echo"), QStringLiteral("课程表2")), 1);
    EXPECT_EQ(message.StringParm, QStringLiteral("课程表2!"));
}

TEST_F(WindowTest, UnexpectedResponseWindowFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(open_response(QStringLiteral("w_entry")), "unexpected response window w_entry");
    EXPECT_EQ(width_dialogs_made, 1);  // made to learn its kind, never opened
    EXPECT_EQ(find_window(QStringLiteral("w_entry")), nullptr);
}

TEST_F(WindowTest, OpeningAResponseWindowByPlainOpenWaitsForItToo) {
    test::Script script;
    script.expect_response(QStringLiteral("w_entry"), QStringLiteral("350"));
    EXPECT_EQ(open_window(QStringLiteral("w_entry")), nullptr);
    EXPECT_EQ(message.StringParm, QStringLiteral("350"));
}

TEST_F(WindowTest, QtPrompterRunsTheResponseWindowUntilItCloses) {
    QtPrompter qt;
    Prompter* before = set_prompter(&qt);
    QTimer::singleShot(0, [] {
        Window* w = find_window(QStringLiteral("w_entry"));
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->widget()->isVisible());
        EXPECT_TRUE(w->widget()->isModal());
        w->control_as<EditMask>(QStringLiteral("em_1"))->spin(1);
        w->trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
    });
    EXPECT_EQ(open_response(QStringLiteral("w_entry")), 1);
    set_prompter(before);
    EXPECT_EQ(message.StringParm, QStringLiteral("300"));
    EXPECT_EQ(find_window(QStringLiteral("w_entry")), nullptr);
}

TEST_F(WindowTest, FrameCarriesMenuWorkAreaAndChildWindows) {
    auto* frame = dynamic_cast<MdiFrame*>(open_window(QStringLiteral("w_main")));
    ASSERT_NE(frame, nullptr);
    Window* nav = find_window(QStringLiteral("w_nav"));
    ASSERT_NE(nav, nullptr);
    // The child lies inside the frame, over its work area.
    EXPECT_EQ(nav->parent_window(), frame);
    EXPECT_EQ(nav->widget()->parentWidget(), frame->surface());
    EXPECT_FALSE(nav->widget()->isWindow());
    EXPECT_EQ(frame->work_area()->parentWidget(), frame->surface());
    auto* main_window = static_cast<QMainWindow*>(frame->widget());
    ASSERT_EQ(main_window->menuBar()->actions().size(), 1);
    EXPECT_EQ(main_window->menuBar()->actions()[0]->text(), QStringLiteral("系统"));
    EXPECT_NE(frame->menu()->item(QStringLiteral("m_about")), nullptr);

    // Closing the frame closes the child with it.
    events.clear();
    frame->close();
    EXPECT_EQ(find_window(QStringLiteral("w_nav")), nullptr);
    EXPECT_NE(std::find(events.begin(), events.end(), QStringLiteral("destroy")), events.end());
}

// Windows of their own opened while the frame is open belong to it, so the system keeps them above
// the maximised frame; a message box belongs to the window the user works in (even when the focus
// is nowhere, as right after a file dialog), so that the window comes back to the front with it.
TEST_F(WindowTest, WindowsStayAboveTheFrameAndOwnTheirMessageBoxes) {
    auto* frame = dynamic_cast<MdiFrame*>(open_window(QStringLiteral("w_main")));
    ASSERT_NE(frame, nullptr);
    Window* work = open_window(QStringLiteral("w_log"));
    ASSERT_NE(work, nullptr);
    EXPECT_TRUE(work->widget()->isWindow());
    EXPECT_EQ(work->widget()->parentWidget(), frame->widget());

    QtPrompter qt;
    Prompter* before = set_prompter(&qt);
    for (bool focus_nowhere : {false, true}) {
        SCOPED_TRACE(focus_nowhere);
        QApplication::setActiveWindow(focus_nowhere ? nullptr : work->widget());
        QWidget* owner = nullptr;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box || !box->isVisible()) continue;
                owner = box->parentWidget();
                box->button(QMessageBox::Ok)->click();
            }
        });
        EXPECT_EQ(messagebox(QStringLiteral("提示"), QStringLiteral("导出数据成功!")), 1);
        QCoreApplication::processEvents();
        EXPECT_EQ(owner, work->widget());
    }
    set_prompter(before);

    // Closing the frame first leaves the window whole and shown, no longer owned.
    QPointer<QWidget> kept = work->widget();
    frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(kept->parentWidget(), nullptr);
    EXPECT_TRUE(work->is_open());
    work->close();
}

TEST_F(WindowTest, AWindowOfItsOwnIsShownWholeOnTheScreen) {
    // 2700 x 2000 units are 600 x 500 pixels, less than the system's screen.
    struct Case {
        int x, y;
        bool at_right, at_bottom;  // pushed against the right or lower edge
    };
    const Case cases[] = {
        {0, 0, false, false},
        {9000, 152, true, false},  // past the right edge
        {4000, 6000, true, true},
        {-900, -400, false, false},  // moved off the top-left: it comes back to the corner
    };
    Window* w = open_window(QStringLiteral("w_log"));
    w->resize(2700, 2000);
    const QRect screen = w->widget()->screen()->availableGeometry();
    ASSERT_GT(screen.width(), 620);
    ASSERT_GT(screen.height(), 520);
    for (const Case& c : cases) {
        w->move(c.x, c.y);
        EXPECT_EQ(w->x(), c.x);  // what was set is what is read
        EXPECT_EQ(w->y(), c.y);
        const QRect shown = w->widget()->frameGeometry();
        EXPECT_TRUE(screen.contains(shown)) << c.x << "," << c.y;
        EXPECT_EQ(shown.right() == screen.right(), c.at_right) << c.x;
        EXPECT_EQ(shown.bottom() == screen.bottom(), c.at_bottom) << c.y;
        if (c.x <= 0) EXPECT_EQ(shown.topLeft(), screen.topLeft()) << c.x;
    }
}

// Tiling gives each window a cell of a grid where every window's controls fit their cell: as many
// columns as rows (or one more) when they fit so, else fewer columns; when no grid gives them room
// they overlap in a cascade instead of shrinking. Either way each window shows its controls whole,
// except that a window larger than the area takes all of it and scrolls the rest into sight.
TEST_F(WindowTest, TilingNeverMakesAWindowSmallerThanItsControlsNeed) {
    struct Case {
        const char* what;
        int windows;
        QSize button;  // pixels, at 10, 10 of each window's work area
        enum { SideBySide, OneColumn, Cascade, Whole } arrangement;
    };
    const Case cases[] = {
        {"two small ones side by side", 2, {330, 230}, Case::SideBySide},
        {"two wide ones one above the other", 2, {480, 230}, Case::OneColumn},
        {"three big ones overlap", 3, {480, 380}, Case::Cascade},
        {"one wider than the area", 1, {900, 100}, Case::Whole},
    };
    const char* names[] = {"w_log", "w_log2", "w_log3"};
    for (const char* name : names) register_window(QString::fromLatin1(name), [] { return std::make_unique<LoggingWindow>(); });
    const QRect area(0, 0, 760, 560);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Window*> windows;
        for (int i = 0; i < c.windows; ++i) {
            Window* w = open_window(QString::fromLatin1(names[i]));
            w->resize(pixels_to_units_x(c.button.width() + 20), pixels_to_units_y(c.button.height() + 20));
            w->control(QStringLiteral("cb_1"))->set_geometry(pixels_to_units_x(10), pixels_to_units_y(10), pixels_to_units_x(c.button.width()),
                                                             pixels_to_units_y(c.button.height()));
            windows.push_back(w);
        }
        tile_windows(windows, area);
        std::vector<QRect> outer;
        for (Window* w : windows) {
            const QWidget* button = w->control(QStringLiteral("cb_1"))->widget();
            const QWidget* shown = w->surface()->parentWidget();  // the part of the surface in sight
            const QRect in_sight(button->mapTo(shown, QPoint(0, 0)), button->size());
            EXPECT_EQ(shown->rect().contains(in_sight), c.arrangement != Case::Whole) << w->name().toStdString();
            EXPECT_TRUE(w->surface()->rect().contains(button->geometry())) << w->name().toStdString();
            outer.push_back(w->widget()->frameGeometry());
            EXPECT_TRUE(area.contains(outer.back())) << w->name().toStdString();
        }
        if (c.arrangement == Case::Whole) EXPECT_EQ(outer[0].width(), area.width());
        for (size_t i = 1; i < outer.size(); ++i) {
            const QRect& a = outer[i - 1];
            const QRect& b = outer[i];
            EXPECT_EQ(a.intersects(b), c.arrangement == Case::Cascade) << i;
            switch (c.arrangement) {
            case Case::SideBySide: EXPECT_EQ(a.top(), b.top()); break;
            case Case::OneColumn: EXPECT_EQ(a.left(), b.left()); break;
            case Case::Cascade: EXPECT_TRUE(b.top() > a.top() && b.left() > a.left()); break;
            case Case::Whole: break;
            }
        }
        for (Window* w : windows) w->close();
    }
}

// However many windows there are and however large, a cascade ("重叠显示", and "非重叠显示" when
// the windows cannot lie side by side) leaves every title bar in sight: each window at least a
// title bar's height lower than every window before it in the same column, so that none covers
// the title bar of one behind it; no two on one spot; all inside the area. Too many for one column
// of steps, they stand in columns side by side.
TEST_F(WindowTest, CascadedWindowsLeaveEveryTitleBarInSight) {
    constexpr int kTitle = 24;  // the least step: no title bar is higher here, without a window manager
    struct Case {
        const char* what;
        int windows;
        QSize size;  // each window's laid-out size, pixels
        bool tile;   // arranged by tile_windows (else cascade_windows)
        int columns;
    };
    const QRect area(100, 40, 900, 700);
    const Case cases[] = {
        {"three small ones", 3, {300, 200}, false, 1},
        {"four as large as the area, tiled", 4, {900, 700}, true, 1},
        {"thirty, more than a column holds", 30, {500, 400}, false, 2},
    };
    std::vector<QString> names;
    for (int i = 1; i <= 30; ++i) {
        names.push_back(QStringLiteral("w_cascade%1").arg(i));
        register_window(names.back(), [] { return std::make_unique<LoggingWindow>(); });
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Window*> windows;
        for (int i = 0; i < c.windows; ++i) {
            Window* w = open_window(names[size_t(i)]);
            w->resize(pixels_to_units_x(c.size.width()), pixels_to_units_y(c.size.height()));
            w->control(QStringLiteral("cb_1"))->set_geometry(0, 0, pixels_to_units_x(c.size.width()), pixels_to_units_y(c.size.height()));
            windows.push_back(w);
        }
        if (c.tile)
            tile_windows(windows, area);
        else
            cascade_windows(windows, area);
        std::vector<QRect> outer;
        for (Window* w : windows) outer.push_back(w->widget()->frameGeometry());
        for (size_t j = 0; j < outer.size(); ++j) {
            EXPECT_TRUE(area.contains(outer[j])) << j;
            for (size_t i = 0; i < j; ++i) {
                EXPECT_NE(outer[i].topLeft(), outer[j].topLeft()) << i << " " << j;
                EXPECT_FALSE(outer[j].intersects(QRect(outer[i].topLeft(), QSize(outer[i].width(), kTitle)))) << i << " " << j;
            }
        }
        // Each column starts at the area's top.
        EXPECT_EQ(std::count_if(outer.begin(), outer.end(), [&](const QRect& r) { return r.top() == area.top(); }), c.columns);
        for (Window* w : windows) w->close();
    }
}

// While the frame is shown, a window of its own opens inside the frame's work area, right of the
// bar and below the menu bar: moved in where it would reach past it, and made smaller where it is
// larger, its surface keeping the size its controls were laid out for so that the rest scrolls
// into sight. x(), y(), width() and height() keep what the window set.
TEST_F(WindowTest, AWindowOfTheFrameOpensInsideItsWorkArea) {
    auto* frame = dynamic_cast<MdiFrame*>(open_window(QStringLiteral("w_main")));
    ASSERT_NE(frame, nullptr);
    frame->widget()->setGeometry(20, 10, 900, 700);
    Window* nav = find_window(QStringLiteral("w_nav"));
    nav->move(0, 0);
    nav->resize(450, 2400);
    const QRect area = placement_area();
    EXPECT_EQ(area.left(), nav->widget()->mapToGlobal(QPoint(nav->widget()->width(), 0)).x());
    EXPECT_EQ(area.top(), frame->work_area()->mapToGlobal(QPoint(0, 0)).y());
    EXPECT_GT(area.top(), frame->widget()->geometry().top());  // below the menu bar
    EXPECT_EQ(area.bottom(), frame->widget()->geometry().bottom());

    struct Case {
        const char* what;
        int x, y, width, height;  // layout units
        bool fitted;              // made smaller than it was laid out
    };
    const Case cases[] = {
        {"small, inside", 1800, 1200, 1800, 1200, false},
        {"at the screen's corner", 0, 0, 1800, 1200, false},
        {"past the area's lower right", 9000, 6000, 1800, 1200, false},
        {"larger than the area", 400, 400, 4201, 2912, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Window* w = open_window(QStringLiteral("w_log"));
        ASSERT_NE(w, nullptr);
        w->move(c.x, c.y);
        w->resize(c.width, c.height);
        const QRect outer = w->widget()->frameGeometry();
        EXPECT_TRUE(area.contains(outer)) << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
        EXPECT_EQ(w->x(), c.x);
        EXPECT_EQ(w->width(), c.width);
        const QSize laid_out(units_to_pixels_x(c.width), units_to_pixels_y(c.height));
        EXPECT_EQ(w->surface()->size(), laid_out);
        EXPECT_EQ(w->widget()->size() != laid_out, c.fitted);
        if (c.fitted) EXPECT_EQ(outer.size(), area.size());
        w->close();
    }
    frame->close();
}

// A window made larger than the size its controls were laid out for gives the room to its largest
// grid: the grid grows by all of it, a control right of it moves right and one below it moves
// down, one beside it with its top and bottom edges (above it with its left and right edges)
// grows with it, and the rest stay. A grid on a tab page takes the room the tab is given. Back at
// its size, every control is where the window put it; what its controls need does not change.
TEST_F(WindowTest, AWindowMadeLargerGivesItsGridTheRoom) {
    // Places a control in pixels (even ones convert to layout units and back exactly).
    auto place = [](Control* c, int x, int y, int w, int h) {
        c->set_geometry(pixels_to_units_x(x), pixels_to_units_y(y), pixels_to_units_x(w), pixels_to_units_y(h));
    };
    class RoomWindow : public Window {
    protected:
        void on_create() override { resize(pixels_to_units_x(600), pixels_to_units_y(400)); }
    };
    register_window(QStringLiteral("w_room"), [] { return std::make_unique<RoomWindow>(); });
    Window* w = open_window(QStringLiteral("w_room"));
    ASSERT_NE(w, nullptr);
    place(w->add<DataWindow>(QStringLiteral("dw_small"), griddef(QStringLiteral("dw_biaoname"))), 10, 330, 60, 40);
    place(w->add<DataWindow>(QStringLiteral("dw_1"), griddef(QStringLiteral("dw_biaoname"))), 110, 40, 380, 280);
    place(w->add<ListView>(QStringLiteral("lv_beside")), 10, 40, 90, 280);
    place(w->add<StaticText>(QStringLiteral("st_above"), QStringLiteral("标题")), 110, 10, 380, 20);
    place(w->add<CommandButton>(QStringLiteral("cb_right"), QStringLiteral("保存")), 500, 40, 80, 28);
    place(w->add<CommandButton>(QStringLiteral("cb_below"), QStringLiteral("关闭")), 200, 340, 80, 28);
    place(w->add<CommandButton>(QStringLiteral("cb_corner"), QStringLiteral("打印")), 500, 340, 80, 28);
    place(w->add<CommandButton>(QStringLiteral("cb_stays"), QStringLiteral("增加")), 10, 10, 80, 20);
    const QSize needed = w->needed_size();

    const QSize room(120, 80);
    w->widget()->resize(QSize(600, 400) + room);
    QCoreApplication::processEvents();
    ASSERT_EQ(w->surface()->size(), QSize(600, 400) + room);
    struct Expected {
        const char* name;
        QRect at;
    };
    const Expected grown[] = {
        {"dw_1", {110, 40, 380 + 120, 280 + 80}},  {"lv_beside", {10, 40, 90, 280 + 80}},   {"st_above", {110, 10, 380 + 120, 20}},
        {"cb_right", {500 + 120, 40, 80, 28}},     {"cb_below", {200, 340 + 80, 80, 28}}, {"cb_corner", {500 + 120, 340 + 80, 80, 28}},
        {"cb_stays", {10, 10, 80, 20}},            {"dw_small", {10, 330 + 80, 60, 40}},
    };
    for (const Expected& e : grown) EXPECT_EQ(w->control(QString::fromLatin1(e.name))->widget()->geometry(), e.at) << e.name;
    EXPECT_EQ(w->needed_size(), needed);
    // Moved by the window while it has the room, a control takes its share at its new place.
    place(w->control(QStringLiteral("cb_below")), 300, 340, 80, 28);
    EXPECT_EQ(w->control(QStringLiteral("cb_below"))->widget()->geometry(), QRect(300, 340 + 80, 80, 28));
    EXPECT_EQ(w->control(QStringLiteral("cb_below"))->x(), pixels_to_units_x(300));

    w->widget()->resize(600, 400);
    QCoreApplication::processEvents();
    for (const Control* c : w->controls()) EXPECT_EQ(c->widget()->geometry(), c->laid_out_rect()) << c->name().toStdString();

    // A tab takes the room and gives it to its pages' grids.
    auto* tab = w->add<Tab>(QStringLiteral("tab_1"));
    place(tab, 0, 0, 600, 400);
    TabPage* page = tab->add_page(QStringLiteral("tabpage_1"), QStringLiteral("页"));
    place(page->add<DataWindow>(QStringLiteral("dw_page"), griddef(QStringLiteral("dw_biaoname"))), 10, 10, 400, 300);
    place(page->add<CommandButton>(QStringLiteral("cb_page"), QStringLiteral("保存")), 420, 10, 80, 28);
    w->widget()->resize(QSize(600, 400) + room);
    QCoreApplication::processEvents();
    EXPECT_EQ(tab->widget()->size(), QSize(600, 400) + room);
    EXPECT_EQ(w->control(QStringLiteral("dw_1"))->widget()->geometry(), w->control(QStringLiteral("dw_1"))->laid_out_rect());
    EXPECT_EQ(page->control(QStringLiteral("dw_page"))->widget()->geometry(), QRect(10, 10, 400 + 120, 300 + 80));
    EXPECT_EQ(page->control(QStringLiteral("cb_page"))->widget()->geometry(), QRect(420 + 120, 10, 80, 28));
    w->close();
}

TEST_F(WindowTest, SizesAndPositionsAreLayoutUnits) {
    Window* w = open_window(QStringLiteral("w_log"));
    w->resize(4000, 2784);
    w->move(823, 360);
    EXPECT_EQ(w->width(), 4000);
    EXPECT_EQ(w->x(), 823);
    EXPECT_EQ(w->surface()->width(), 889);
    EXPECT_EQ(w->surface()->height(), 696);
    EXPECT_EQ(w->workspace_width(), pixels_to_units_x(889));

    test::env().screen = QSize(800, 600);
    w->center();
    EXPECT_EQ(w->x(), (3600 - 4000) / 2);
    EXPECT_EQ(w->y(), (2400 - 2784) / 2);

    Control* b = w->control(QStringLiteral("cb_1"));
    b->set_geometry(1065, 2532, 325, 108);
    EXPECT_EQ(b->widget()->geometry(), QRect(237, 633, 72, 27));
    EXPECT_EQ(b->x(), 1065);
}

TEST_F(WindowTest, StyleChosenInTheCreateEventIsTheOneShown) {
    class Fixed : public Window {
    protected:
        void on_create() override {
            WindowStyle style;
            style.maximize_box = false;
            style.resizable = false;
            set_style(style);
            resize(1627, 1188);
        }
    };
    register_window(QStringLiteral("w_fixed"), [] { return std::make_unique<Fixed>(); });
    Window* w = open_window(QStringLiteral("w_fixed"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->widget()->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w->widget()->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(w->widget()->minimumSize(), w->widget()->maximumSize());
    EXPECT_EQ(w->widget()->width(), units_to_pixels_x(1627));
}

// A grid is one of the window's controls: placed in layout units, shown and hidden, found by its
// name, and gone with the window; its event handlers are dropped with the other controls'.
TEST_F(WindowTest, AGridIsAControlOfItsWindow) {
    class GridWindow : public Window {
    public:
        GridWindow() : Window(WindowKind::Main) {}
        DataWindow* dw_1 = nullptr;

    protected:
        void on_create() override {
            resize(4201, 2912);
            dw_1 = add<DataWindow>(QStringLiteral("dw_1"), griddef(QStringLiteral("dw_biaoname")));
            dw_1->set_geometry(64, 196, 4105, 2204);
        }
    };
    register_window(QStringLiteral("w_grid"), [] { return std::make_unique<GridWindow>(); });
    auto* w = static_cast<GridWindow*>(open_window(QStringLiteral("w_grid")));
    ASSERT_NE(w, nullptr);
    DataWindow* grid = w->dw_1;
    EXPECT_EQ(w->control(QStringLiteral("dw_1")), grid);
    QPointer<QWidget> view = grid->widget();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->parentWidget(), w->surface());
    EXPECT_EQ(view->geometry(), QRect(14, 49, 912, 551));
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(grid->width(), 4105);  // the control's width; a column's is asked by column
    grid->set_visible(false);
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(grid->visible());
    grid->set_visible(true);
    grid->resize(3000, grid->height());
    EXPECT_EQ(view->geometry(), QRect(14, 49, units_to_pixels_x(3000), 551));

    int clicks = 0;
    grid->clicked = [&clicks](int, int) { ++clicks; };
    grid->defineevent(QStringLiteral("ue_first"), [&clicks] { ++clicks; });
    w->shutdown_controls();
    EXPECT_FALSE(grid->clicked);
    EXPECT_EQ(grid->triggerevent(QStringLiteral("ue_first")), 0);
    EXPECT_EQ(clicks, 0);

    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(view);
}

// A frame with a pull-down of its own and a child window standing at its left edge.
class SheetFrame : public MdiFrame {
protected:
    void on_create() override {
        auto menu = std::make_unique<Menu>(QStringLiteral("m_bar"));
        MenuItem* file = menu->add(QStringLiteral("m_file"), QStringLiteral("文件"));
        file->add(QStringLiteral("m_new"), QStringLiteral("新建"))->set_toolbar(QStringLiteral("no such picture"), QStringLiteral("新建一个"), 2);
        MenuItem* windows = menu->add(QStringLiteral("m_window"), QStringLiteral("窗口"));
        windows->add(QStringLiteral("m_tile"), QStringLiteral("平铺"))->set_toolbar(QStringLiteral("tile!"), QStringLiteral("平铺窗口"), 1);
        windows->add(QStringLiteral("m_last"), QStringLiteral("最后"))->set_toolbar(QStringLiteral("tile!"), QStringLiteral("最后一个"), 2);
        set_menu(std::move(menu));
        resize(4000, 2784);
    }
    void on_open() override {
        Window* nav = open_window(QStringLiteral("w_nav"));
        nav->move(0, 0);
        nav->resize(450, 2000);
    }
};

class SheetTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        register_window(QStringLiteral("w_sheet_frame"), [] { return std::make_unique<SheetFrame>(); });
        register_window(QStringLiteral("w_log2"), [] { return std::make_unique<LoggingWindow>(); });
        register_toolbar_picture(QStringLiteral("tile!"), QStringLiteral(":/no/file.png"));
        frame = dynamic_cast<MdiFrame*>(open_window(QStringLiteral("w_sheet_frame")));
        ASSERT_NE(frame, nullptr);
        frame->widget()->resize(900, 700);
        events.clear();
    }
    QStringList listed(const char* bar_item) {
        QStringList out;
        for (const auto& c : frame->menu()->item(QString::fromLatin1(bar_item))->items())
            if (c->name().startsWith(QStringLiteral("sheet:"))) out << c->text();
        return out;
    }
    MdiFrame* frame = nullptr;
};

TEST_F(SheetTest, ASheetLiesInTheWorkAreaMovesThereAndLeavesWithItsCloseBox) {
    Window* w = open_sheet(QStringLiteral("w_log"), frame, 2, kOpenOriginal);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(events, (std::vector<QString>{QStringLiteral("create"), QStringLiteral("open  0")}));
    EXPECT_EQ(w->sheet_frame(), frame);
    EXPECT_EQ(w->parent_window(), frame);
    EXPECT_FALSE(w->widget()->isWindow());
    EXPECT_TRUE(frame->work_area()->isAncestorOf(w->widget()));
    EXPECT_EQ(frame->sheets(), std::vector<Window*>{w});
    w->set_title(QStringLiteral("日志"));

    // Positions and sizes are the window's client area in the work area's layout units.
    w->move(450, 200);
    w->resize(1800, 1200);
    const QRect g = frame->sheet_geometry(*w);
    EXPECT_EQ(g.topLeft(), QPoint(units_to_pixels_x(450), units_to_pixels_y(200)));
    EXPECT_GT(g.width(), units_to_pixels_x(1800));
    EXPECT_GT(g.height(), units_to_pixels_y(1200));
    EXPECT_EQ(w->x(), 450);
    EXPECT_EQ(w->width(), 1800);

    // A refusing closequery keeps the sheet; otherwise its close box closes it like close().
    auto* sub = frame->work_area()->subWindowList().value(0);
    ASSERT_NE(sub, nullptr);
    static_cast<LoggingWindow*>(w)->refuse = 1;
    events.clear();
    sub->close();
    EXPECT_EQ(find_window(QStringLiteral("w_log")), w);
    EXPECT_TRUE(sub->isVisible());
    static_cast<LoggingWindow*>(w)->refuse = 0;
    sub->close();
    EXPECT_EQ(find_window(QStringLiteral("w_log")), nullptr);
    EXPECT_EQ(events, (std::vector<QString>{QStringLiteral("closequery"), QStringLiteral("closequery"), QStringLiteral("close"),
                                            QStringLiteral("destroy")}));
    EXPECT_TRUE(frame->sheets().empty());
    EXPECT_TRUE(listed("m_window").isEmpty());
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->work_area()->subWindowList().isEmpty());
}

TEST_F(SheetTest, OnlyMainAndPopupWindowsOpenAsSheetsOfAnOpenFrame) {
    Window* plain = open_window(QStringLiteral("w_log2"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(open_sheet(QStringLiteral("w_log"), plain, 1, kOpenCascaded), nullptr);
    EXPECT_EQ(open_sheet(QStringLiteral("w_log"), nullptr, 1, kOpenCascaded), nullptr);
    EXPECT_EQ(open_sheet(QStringLiteral("w_entry"), frame, 1, kOpenCascaded), nullptr);
    EXPECT_EQ(open_sheet(QStringLiteral("w_nav"), frame, 1, kOpenCascaded), find_window(QStringLiteral("w_nav")));
    EXPECT_EQ(find_window(QStringLiteral("w_nav"))->sheet_frame(), nullptr);
    {
        test::ExpectUnknownName unknown({"window w_missing"});
        EXPECT_EQ(open_sheet(QStringLiteral("w_missing"), frame, 1, kOpenCascaded), nullptr);
    }
    EXPECT_TRUE(frame->sheets().empty());
    // An open window of that name comes to the front as it is.
    EXPECT_EQ(open_sheet(QStringLiteral("w_log2"), frame, 1, kOpenCascaded), plain);
    EXPECT_EQ(plain->sheet_frame(), nullptr);
}

TEST_F(SheetTest, NewSheetsCascadeOrFillTheAreaRightOfTheChildWindow) {
    const QRect area = frame->sheet_area();
    const Window* nav = find_window(QStringLiteral("w_nav"));
    EXPECT_EQ(area.left(), nav->widget()->geometry().right() + 1 - frame->work_area()->viewport()->mapTo(frame->surface(), QPoint()).x());
    EXPECT_EQ(area.right(), frame->work_area()->viewport()->rect().right());

    Window* first = open_sheet(QStringLiteral("w_log"), frame, 2, kOpenCascaded);
    ASSERT_NE(first, nullptr);
    first->resize(900, 600);
    Window* second = open_sheet(QStringLiteral("w_log2"), frame, 2, kOpenCascaded);
    ASSERT_NE(second, nullptr);
    const QRect g1 = frame->sheet_geometry(*first), g2 = frame->sheet_geometry(*second);
    EXPECT_EQ(g1.topLeft(), area.topLeft());
    EXPECT_GT(g2.x(), g1.x());
    EXPECT_EQ(g2.x() - g1.x(), g2.y() - g1.y());
    EXPECT_TRUE(area.contains(g2));
    EXPECT_EQ(frame->active_sheet(), second);
    first->close();

    Window* layered = open_sheet(QStringLiteral("w_log"), frame, 2, kOpenLayered);
    ASSERT_NE(layered, nullptr);
    EXPECT_EQ(frame->sheet_geometry(*layered), area);
    EXPECT_EQ(frame->arrangesheets(3), -1);
    EXPECT_EQ(frame->sheet_geometry(*layered), area);
}

// Sheets tile side by side where their controls fit their cells, and overlap otherwise: no sheet
// is made smaller than its controls need.
TEST_F(SheetTest, TiledSheetsKeepTheirControlsWhole) {
    const QRect area = frame->sheet_area();
    for (const int beyond_half : {-60, 60}) {
        SCOPED_TRACE(beyond_half);
        const QSize button = area.size() / 2 + QSize(beyond_half, beyond_half);
        std::vector<Window*> sheets;
        for (const char* name : {"w_log", "w_log2"}) {
            Window* w = open_sheet(QString::fromLatin1(name), frame, 2, kOpenCascaded);
            ASSERT_NE(w, nullptr);
            w->control(QStringLiteral("cb_1"))->set_geometry(45, 40, pixels_to_units_x(button.width()), pixels_to_units_y(button.height()));
            sheets.push_back(w);
        }
        ASSERT_EQ(frame->arrangesheets(kArrangeTiled), 1);
        for (Window* w : sheets)
            EXPECT_TRUE(w->surface()->rect().contains(w->control(QStringLiteral("cb_1"))->widget()->geometry())) << w->name().toStdString();
        EXPECT_EQ(frame->sheet_geometry(*sheets[0]).intersects(frame->sheet_geometry(*sheets[1])), beyond_half > 0);
        for (Window* w : sheets) w->close();
    }
}

// Cascaded sheets, each as large as the sheet area, step by at least a sheet's title bar: every
// title bar stays in sight, no two sheets on one spot, all inside the area.
TEST_F(SheetTest, CascadedSheetsLeaveEveryTitleBarInSight) {
    register_window(QStringLiteral("w_log3"), [] { return std::make_unique<LoggingWindow>(); });
    const QRect area = frame->sheet_area();
    std::vector<Window*> sheets;
    for (const char* name : {"w_log", "w_log2", "w_log3"}) {
        Window* w = open_sheet(QString::fromLatin1(name), frame, 2, kOpenCascaded);
        ASSERT_NE(w, nullptr);
        w->control(QStringLiteral("cb_1"))->set_geometry(0, 0, pixels_to_units_x(area.width()), pixels_to_units_y(area.height()));
        sheets.push_back(w);
    }
    ASSERT_EQ(frame->arrangesheets(kArrangeCascaded), 1);
    for (size_t j = 0; j < sheets.size(); ++j) {
        const QRect at = frame->sheet_geometry(*sheets[j]);
        EXPECT_TRUE(area.contains(at)) << j;
        for (size_t i = 0; i < j; ++i) {
            const QRect before = frame->sheet_geometry(*sheets[i]);
            const int title = sheets[i]->widget()->geometry().top();  // the sheet's frame above the window
            ASSERT_GT(title, 0);
            EXPECT_NE(before.topLeft(), at.topLeft());
            EXPECT_FALSE(at.intersects(QRect(before.topLeft(), QSize(before.width(), title)))) << i << " " << j;
        }
    }
    EXPECT_EQ(frame->active_sheet(), sheets.back());
}

TEST_F(SheetTest, TheMenuListsTheSheetsUnderTheBarItemOfTheLatestOpening) {
    ASSERT_NE(open_sheet(QStringLiteral("w_log"), frame, 2, kOpenCascaded), nullptr);
    find_window(QStringLiteral("w_log"))->set_title(QStringLiteral("  日志 "));
    ASSERT_NE(open_sheet(QStringLiteral("w_log2"), frame, 2, kOpenCascaded), nullptr);
    // After the bar item's own items, behind a separator, captioned with the titles.
    const auto& items = frame->menu()->item(QStringLiteral("m_window"))->items();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_TRUE(items[2]->separator());
    EXPECT_EQ(listed("m_window"), (QStringList{QString(), "日志", "w_log2"}));
    EXPECT_TRUE(listed("m_file").isEmpty());
    // A later opening naming another bar item moves the list; a position past the last bar item
    // names the last one.
    ASSERT_NE(open_sheet(QStringLiteral("w_log"), frame, 1, kOpenCascaded), nullptr);
    EXPECT_EQ(listed("m_file"), (QStringList{QString(), "日志", "w_log2"}));
    EXPECT_TRUE(listed("m_window").isEmpty());
    ASSERT_NE(open_sheet(QStringLiteral("w_log"), frame, 9, kOpenCascaded), nullptr);
    EXPECT_EQ(frame->sheet_list_position(), 9);
    EXPECT_EQ(listed("m_window"), (QStringList{QString(), "日志", "w_log2"}));
    // Choosing an entry brings its sheet to the front.
    frame->menu()->item(QStringLiteral("sheet:w_log"))->trigger();
    EXPECT_EQ(frame->active_sheet(), find_window(QStringLiteral("w_log")));

    // The frame closes its sheets with it.
    frame->close();
    EXPECT_EQ(find_window(QStringLiteral("w_log")), nullptr);
    EXPECT_EQ(find_window(QStringLiteral("w_log2")), nullptr);
}

TEST_F(SheetTest, ToolbarButtonsFollowTheOrderAndTheirItems) {
    auto* toolbar = frame->widget()->findChild<QToolBar*>();
    ASSERT_NE(toolbar, nullptr);
    const QList<QAction*> buttons = toolbar->actions();
    ASSERT_EQ(buttons.size(), 3);
    // Order 1 first; of the two of order 2 the one earlier in the tree. A picture never made
    // known shows the button's text.
    EXPECT_EQ(buttons[0]->toolTip(), QStringLiteral("平铺窗口"));
    EXPECT_EQ(buttons[1]->toolTip(), QStringLiteral("新建一个"));
    EXPECT_EQ(buttons[1]->text(), QStringLiteral("新建一个"));
    EXPECT_TRUE(buttons[1]->icon().isNull());
    EXPECT_EQ(buttons[2]->toolTip(), QStringLiteral("最后一个"));
    int chosen = 0;
    MenuItem* item = frame->menu()->item(QStringLiteral("m_new"));
    item->on_clicked([&] { ++chosen; });
    buttons[1]->trigger();
    EXPECT_EQ(chosen, 1);
    item->set_enabled(false);
    EXPECT_FALSE(buttons[1]->isEnabled());
    item->set_visible(false);
    EXPECT_FALSE(buttons[1]->isVisible());
    // A menu without pictures takes the toolbar away.
    frame->set_menu(std::make_unique<Menu>(QStringLiteral("m_empty")));
    EXPECT_EQ(frame->widget()->findChild<QToolBar*>(), nullptr);
}

TEST(Units, ConversionAndColours) {
    EXPECT_EQ(units_to_pixels_x(9), 2);
    EXPECT_EQ(units_to_pixels_y(4), 1);
    EXPECT_EQ(pixels_to_units_x(1024), 4608);
    EXPECT_EQ(pixels_to_units_y(768), 3072);
    EXPECT_EQ(rgb(166, 202, 240), 15780518);
    EXPECT_EQ(rgb(0, 128, 128), 8421376);
    EXPECT_EQ(to_qcolor(8388736), QColor(128, 0, 128));
}

}  // namespace
}  // namespace orv

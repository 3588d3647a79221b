// Pictures of the frame with its navigation bar and menu bar, for looking at under a real X
// display: run with ORVANE_SNAPSHOT_DIR set (skipped otherwise), e.g.
//   ORVANE_SNAPSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run -s "-screen 0 1024x768x24" \
//       build/test_navigation --gtest_filter='Screens.*'
#include <QAction>
#include <QFile>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include "program/windows.h"
#include "program/w_main.h"
#include "nav_fixture.h"
#include "runtime/ui/menu.h"
#include "support/snapshot.h"

namespace orv::test {
namespace {

// Drives the real frame through its navigation bar, menu bar and manual, and writes PNG pictures
// into the directory named by ORVANE_SNAPSHOT_DIR. Assertions cover only that windows, menus and
// the manual are found and that pictures are saved, so the look itself is judged by eye. Each test
// opens what it needs, settles the event loop and then grabs either one widget or, where pop-ups
// matter, the whole screen.
class Screens : public NavTest {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from here, so without the variable the base set-up is not run and
        // neither is the test body.
        if (qEnvironmentVariableIsEmpty("ORVANE_SNAPSHOT_DIR")) GTEST_SKIP() << "ORVANE_SNAPSHOT_DIR is not set";
        NavTest::SetUp();
    }
    // The whole screen, so that pop-up menus show with the frame.
    static QString shoot_screen(const QString& stem) {
        QCoreApplication::processEvents();
        QScreen* screen = QGuiApplication::primaryScreen();
        const QPixmap shot = screen->grabWindow(0);
        const QString dir = qEnvironmentVariable("ORVANE_SNAPSHOT_DIR");
        const QString path = dir + QLatin1Char('/') + stem + QStringLiteral(".png");
        // An empty string stands for a failed save; callers test for it.
        return shot.save(path) ? path : QString();
    }
};

TEST_F(Screens, FrameWithTheBarInEachGroupAndView) {
    auto* frame = dynamic_cast<w_main*>(open_window(QStringLiteral("w_main")));
    ASSERT_NE(frame, nullptr);
    settle();
    auto* nav = dynamic_cast<w_outlook*>(find_window(QStringLiteral("w_outlook")));
    ASSERT_NE(nav, nullptr);
    const QStringList groups{QStringLiteral("课程表制作"), QStringLiteral("课程表查询"), QStringLiteral("考试安排"),
                             QStringLiteral("系统")};
    // Every group in both views side by side, then the first group scrolled half-way.
    std::vector<QPixmap> bars;
    for (int view = 0; view < 2; ++view) {
        frame->menu()->item(view == 0 ? QStringLiteral("m_3") : QStringLiteral("m_4"))->trigger();
        for (int g = 0; g < groups.size(); ++g) {
            show_group(nav, groups[g]);
            // Taken once, with the last group open in the first view.
            if (view == 0 && g == 3) EXPECT_FALSE(save_png(*frame, QStringLiteral("frame")).isEmpty());
            QCoreApplication::processEvents();
            bars.push_back(nav->widget()->grab());
        }
    }
    frame->menu()->item(QStringLiteral("m_3"))->trigger();
    show_group(nav, groups[0]);
    // The scrolled picture is the ninth, after 2 views of 4 groups.
    for (int i = 0; i < 8; ++i) nav->pb_2->trigger(QStringLiteral("clicked"));
    nav->wf_isscroll();
    QCoreApplication::processEvents();
    bars.push_back(nav->widget()->grab());
    // The first bar's size serves for all: a wider bar would be overdrawn by its neighbour and a
    // taller one cut off. Each takes its width plus a 6 pixel gap, so with a width of 100 the
    // third starts at 212.
    QPixmap strip(int(bars.size()) * (bars[0].width() + 6), bars[0].height());
    strip.fill(Qt::black);
    QPainter p(&strip);
    for (size_t i = 0; i < bars.size(); ++i) p.drawPixmap(int(i) * (bars[0].width() + 6), 0, bars[i]);
    // Painting has to end before the pixmap is saved.
    p.end();
    EXPECT_TRUE(strip.save(qEnvironmentVariable("ORVANE_SNAPSHOT_DIR") + QStringLiteral("/nav_groups.png")));
}

TEST_F(Screens, MenuBarPullDowns) {
    auto* frame = dynamic_cast<w_main*>(open_window(QStringLiteral("w_main")));
    ASSERT_NE(frame, nullptr);
    settle();
    // Sheets are opened first so that the window list has entries to show.
    open_window(QStringLiteral("w_class_query"));
    open_window(QStringLiteral("w_kaoshi_data"));
    frame->widget()->activateWindow();
    settle();
    auto* bar = frame->widget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    const char* entries[] = {"m_rightclicked", "m_rightclickedontitle", "m_帮助", "m_窗口管理"};
    for (const char* name : entries) {
        MenuItem* entry = frame->menu()->item(QString::fromUtf8(name));
        ASSERT_NE(entry, nullptr);
        QAction* action = entry->action();
        QMenu* menu = action->menu();
        ASSERT_NE(menu, nullptr);
        // Opens the pull-down without blocking, so the test can go on to photograph it.
        bar->setActiveAction(action);
        settle();
        EXPECT_FALSE(shoot_screen(QStringLiteral("menu_%1").arg(QString::fromUtf8(name).mid(2))).isEmpty());

        // Left open, this menu could show in the next picture.
        menu->hide();
        settle();
    }
    open_window(QStringLiteral("w_anpai"));
    open_window(QStringLiteral("w_class"));
    // The second command starts from the arrangement the first one left.
    for (const char* command : {"m_6", "m_8"}) {
        frame->menu()->item(QString::fromLatin1(command))->trigger();
        settle();
        EXPECT_FALSE(shoot_screen(QStringLiteral("arranged_%1").arg(QString::fromLatin1(command))).isEmpty());
    }
}

// The manual beside the program, as a browser shows it (page by page).
TEST_F(Screens, ManualPages) {
    const QString manual = QCoreApplication::applicationDirPath() + QStringLiteral("/Orvane使用手册.html");
    ASSERT_TRUE(QFile::exists(manual));
    QTextBrowser browser;
    browser.resize(1000, 740);
    browser.setSource(QUrl::fromLocalFile(manual));
    browser.show();
    settle();
    QScrollBar* bar = browser.verticalScrollBar();
    // The page == 0 case gives a manual that fits the window its one picture. setValue stops at
    // the maximum: with a maximum of 1500 and a step of 740 the positions are 0, 740, 1480 and
    // 1500, so the last picture overlaps the one before.
    for (int page = 0; bar->value() < bar->maximum() || page == 0; ++page) {
        if (page > 0) bar->setValue(bar->value() + bar->pageStep());
        settle();
        // Two digits with a leading zero, as in manual_page01, keep the files in reading order.
        EXPECT_FALSE(save_png(&browser, QStringLiteral("manual_page%1").arg(page + 1, 2, 10, QLatin1Char('0'))).isEmpty());
        ASSERT_LT(page, 80);  // a scroll bar that never reaches its end
    }
}

}  // namespace
}  // namespace orv::test

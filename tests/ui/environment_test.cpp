#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "runtime/ui/controls.h"
#include "runtime/ui/environment.h"
#include "runtime/ui/window.h"
#include "support/snapshot.h"
#include "support/test_environment.h"

namespace orv {
namespace {

TEST(Environment, ScreenSizeComesFromTheTestEnvironment) {
    EXPECT_EQ(screen_width(), 1024);
    EXPECT_EQ(screen_height(), 768);
    test::env().screen = QSize(640, 480);
    EXPECT_EQ(screen_width(), 640);
    EXPECT_EQ(screen_height(), 480);
}

TEST(Environment, BusyPointerNestsAndRestores) {
    EXPECT_EQ(current_pointer(), Pointer::Arrow);
    {
        BusyPointer busy;
        EXPECT_EQ(current_pointer(), Pointer::HourGlass);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            BusyPointer inner;
            EXPECT_EQ(current_pointer(), Pointer::HourGlass);
        }
        EXPECT_EQ(current_pointer(), Pointer::HourGlass);
    }
    EXPECT_EQ(current_pointer(), Pointer::Arrow);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(set_pointer(Pointer::HourGlass), Pointer::Arrow);
    EXPECT_EQ(set_pointer(Pointer::Arrow), Pointer::HourGlass);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Environment, ProgramsDocumentsAndTheEndAreRecordedInTests) {
    EXPECT_TRUE(run_program(QStringLiteral("hh"), {QStringLiteral("Orvane使用手册.chm")}));
    EXPECT_TRUE(open_document(QStringLiteral("/opt/orvane/Orvane使用手册.chm")));
    halt();
    ASSERT_EQ(test::env().started.size(), 1u);
    EXPECT_EQ(test::env().started[0], (QStringList{QStringLiteral("hh"), QStringLiteral("Orvane使用手册.chm")}));
    EXPECT_EQ(test::env().documents, QStringList{QStringLiteral("/opt/orvane/Orvane使用手册.chm")});
    EXPECT_EQ(test::env().halts, 1);
}

// The system environment starts a program with its arguments as they are: no shell reads them.
TEST(Environment, SystemRunPassesArgumentsUntouched) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString odd = dir.filePath(QStringLiteral("a b;touch x$(id) '\"课表"));
    Environment system;
    ASSERT_TRUE(system.run(QStringLiteral("touch"), {odd}));
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(odd) && t.elapsed() < 10000) QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(odd));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    EXPECT_FALSE(system.run(QStringLiteral("/nonexistent/program"), {}));
}

TEST(Snapshot, SavesAWindowAsPng) {
    class About : public Window {
    protected:
        void on_create() override {
            set_title(QStringLiteral(" 系统信息"));
            resize(1627, 1188);
            add<StaticText>(QStringLiteral("st_1"), QStringLiteral(" 关   于   系   统"))->set_geometry(100, 100, 1400, 150);
            add<CommandButton>(QStringLiteral("cb_2"), QStringLiteral("确定"))->set_geometry(600, 800, 400, 120);
        }
    };
    register_window(QStringLiteral("w_about_test"), [] { return std::make_unique<About>(); });
    Window* w = open_window(QStringLiteral("w_about_test"));
    QTemporaryDir dir;
    qputenv("ORVANE_SNAPSHOT_DIR", dir.path().toUtf8());
    QString path = test::save_png(*w, QStringLiteral("w_about"));
    qunsetenv("ORVANE_SNAPSHOT_DIR");
    ASSERT_FALSE(path.isEmpty());
    QImage img(path);
    EXPECT_EQ(img.width(), 362);
    EXPECT_GT(img.height(), 0);
}

}  // namespace
}  // namespace orv

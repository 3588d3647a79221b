/*
 * Checks the pointer, the screen size and the starting of programs and documents on two levels.
 * The free functions end in test::env(), which records calls and can be told to fail, so those
 * tests start no process and count on a record that is empty when they begin. The others build an
 * Environment of their own, which starts real processes and is waited for. SystemOpener narrows
 * PATH to its own directory, so the xdg-open found is the one a test writes, or none. The last
 * test saves a window as a picture.
 */
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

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
        // The inner object puts back what it found, the hourglass; the arrow returns when the
        // outer one ends.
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
    QStringList failures;
    open_document(QStringLiteral("/opt/orvane/Orvane使用手册.chm"), [&failures](const QString& why) { failures << why; });
    // With no failure set, the first document calls nothing back. The text set here makes the
    // second fail, so failures holds one entry, yet both paths are recorded.
    test::env().open_failure = QStringLiteral("没有");
    open_document(QStringLiteral("b.html"), [&failures](const QString& why) { failures << why; });
    EXPECT_EQ(failures, QStringList{QStringLiteral("没有")});
    halt();
    ASSERT_EQ(test::env().started.size(), 1u);
    EXPECT_EQ(test::env().started[0], (QStringList{QStringLiteral("hh"), QStringLiteral("Orvane使用手册.chm")}));
    EXPECT_EQ(test::env().documents, (QStringList{QStringLiteral("/opt/orvane/Orvane使用手册.chm"), QStringLiteral("b.html")}));
    EXPECT_EQ(test::env().halts, 1);
}

// The system environment starts a program with its arguments as they are: no shell reads them.
TEST(Environment, SystemRunPassesArgumentsUntouched) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A shell would split this name at the space and the semicolon and run id. Passed whole, it
    // becomes one file of this very name.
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

// A desktop opener on a search path of the test's own, which ends as told: it says why it could
// not open a document only by its exit status, and the system environment passes that on in the
// user's words once the opener has ended.
class SystemOpener : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = qgetenv("PATH");
        browser_ = qgetenv("BROWSER");
        qputenv("PATH", dir_.path().toUtf8());
        qunsetenv("BROWSER");
    }
    void TearDown() override {
        qputenv("PATH", path_);
        if (!browser_.isEmpty()) qputenv("BROWSER", browser_);
    }
    // Writes xdg-open anew, replacing an earlier one. The body must do with shell builtins such as
    // echo, exit and kill, since PATH leads to no other commands.
    void opener(const QByteArray& body) {
        QFile f(dir_.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body + "\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    // Why the document could not be opened, once the environment has said so ("" when it did not
    // within ten seconds).
    QString failure_of(const QString& document) {
        // The callback shares ownership of the string, so a reason that comes after the ten
        // seconds still has somewhere to be written.
        auto why = std::make_shared<QString>();
        Environment system;
        system.open_document(document, [why](const QString& reason) { *why = reason; });
        // qWaitFor runs the event loop, through which the news of the opener's end arrives; a
        // plain sleep would hold it back.
        return QTest::qWaitFor([why] { return !why->isEmpty(); }, 10000) ? *why : QString();
    }
    QTemporaryDir dir_;
    QByteArray path_, browser_;
};

TEST_F(SystemOpener, AnOpenerThatGivesUpIsReportedWithItsReason) {
    // Statuses 3, 2 and 4 have wordings of their own, 1 gets a general one that carries the
    // number, and a killed opener is told apart from one that exits. What the first prints to
    // stderr is not in its reason.
    const struct {
        const char* body;
        const char* reason;
    } cases[] = {
        {"echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3", "系统中没有能打开这种文件的程序"},
        {"exit 2", "文件不存在"},
        {"exit 4", "打开这种文件的程序没能打开它"},
        {"exit 1", "打开文件的程序 xdg-open 出错（代码 1）"},
        {"kill -9 $$", "打开文件的程序 xdg-open 意外中止"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        opener(c.body);
        // The document is never created, yet status 2 alone is reported as a missing file: the
        // reason follows the opener, not a look at the disk.
        EXPECT_EQ(failure_of(dir_.filePath(QStringLiteral("手册.html"))), QString::fromUtf8(c.reason));
    }
}

TEST_F(SystemOpener, AnOpenerThatOpensTheDocumentIsNotReported) {
    opener("echo opened > \"$1.opened\"");
    bool reported = false;
    Environment system;
    system.open_document(dir_.filePath(QStringLiteral("手册.html")), [&reported](const QString&) { reported = true; });
    // The watch ends with the opener.
    EXPECT_TRUE(QTest::qWaitFor([] { return QCoreApplication::instance()->findChildren<QProcess*>().isEmpty(); }, 10000));
    EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("手册.html.opened"))));
    EXPECT_FALSE(reported);
}

TEST_F(SystemOpener, WithoutAnyOpenerTheReasonComesAtOnce) {
    QString why;
    Environment system;
    system.open_document(dir_.filePath(QStringLiteral("手册.html")), [&why](const QString& reason) { why = reason; });
    // No event loop runs between the call and this check, so the callback must come from inside
    // open_document.
    EXPECT_EQ(why, QStringLiteral("系统中没有能打开这种文件的程序"));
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
    // The sizes given to a window are not pixels: a width of 1627 makes a picture 362 pixels wide.
    EXPECT_EQ(img.width(), 362);
    EXPECT_GT(img.height(), 0);
}

}  // namespace
}  // namespace orv

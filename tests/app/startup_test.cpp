// Start-up: the screen-size warning, the database connection and its two failure paths, the frame
// with its welcome text, the navigation window and the menu bar's about item.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QProcess>
#include <QTemporaryDir>

#include "app/dialogs.h"
#include "app/save.h"
#include "runtime/grid/datastore.h"
#include "runtime/startup/startup.h"
#include "schema/griddefs.h"
#include "support/read_only_file.h"
#include "program/windows.h"
#include "program/w_main.h"
#include "core_fixture.h"
#include "navigation/w_outlook.h"
#include "scheduling/w_class_kechengbiao.h"
#include "runtime/ui/menu.h"
#include "runtime/startup/settings.h"
#include "schema/schema.h"

namespace orv::test {
namespace {

// Runs start-up with the message boxes scripted: a test lists the boxes it expects in a Script,
// makes the call, then reads the result from env(), sqlca and the open windows. The screen check
// and the connect failures run without a database, the latter on a fake transaction. The tests on
// a real source first write the settings and set env().screen, since application_open() takes no
// arguments. The environment variables, sqlca and the windows belong to the whole process, so
// repeated starts close the windows first and changed variables are put back. The last tests run
// the built programs as processes of their own and open the about box from the menu.
const QString kScreenText = QStringLiteral("请将你的屏幕分辨率至少调整至1024*768,否则有可能不能正常运行!");

TEST(ScreenCheck, WarnsBelow800By600Only) {
    struct Case {
        int width, height;
        bool warn;
    };
    // The limit itself passes and one short side is enough to warn: 1024x599 fails by its height
    // alone, 799x768 by its width alone. The limit is 800x600 although the text shown asks for
    // 1024*768.
    const Case cases[] = {{800, 600, false}, {1024, 768, false}, {1920, 1080, false},
                          {1024, 599, true}, {799, 768, true},   {640, 480, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_EQ(screen_too_small(c.width, c.height), c.warn);
        // check_screen() takes no size, so the same case is put into env() for it;
        // screen_too_small() gets the numbers directly.
        env().screen = QSize(c.width, c.height);
        Script script;
        if (c.warn) script.expect_box(QStringLiteral("提示"), kScreenText);
        check_screen();
    }
}

// A transaction whose connect and disconnect answer as told, recording what was asked.
struct FakeTransaction {
    // The type has no base class, so connect_transaction() must accept it by its members alone.
    // FailurePaths fills the first two by position, {connect_ok, disconnect_ok}, so they have to
    // stay first and in this order.
    bool connect_ok = false, disconnect_ok = true;
    int connects = 0, disconnects = 0, rollbacks = 0;
    // A recognisable driver text, so that FailurePaths can search the user's message for it and
    // prove it was not passed on.
    QString sqlerrtext = QStringLiteral("[driver] the server said no");
    bool connect() { ++connects; return connect_ok; }
    bool disconnect() { ++disconnects; return disconnect_ok; }
    bool rollback() { ++rollbacks; return true; }
};

TEST(Connection, FailurePaths) {
    struct Case {
        bool connect_ok, disconnect_ok;
        QStringList boxes;
        int rollbacks, halts;
        bool goes_on;
    };
    // Only the double failure stops the program. A failed connect with a working disconnect shows
    // one box and still returns true; if the disconnect fails too, a second box, one rollback and
    // one halt follow, and the result is false.
    const Case cases[] = {
        {true, true, {}, 0, 0, true},
        {false, true, {QStringLiteral("登录数据库失败!")}, 0, 0, true},
        {false, false, {QStringLiteral("登录数据库失败!"), QStringLiteral("断开数据时出错!")}, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boxes.join(QStringLiteral(" ")).toStdString());
        // The halts are compared with an exact number for each case, so the count must not carry
        // over from the case before.
        env().reset();
        FakeTransaction tr{c.connect_ok, c.disconnect_ok};
        Script script;
        for (const QString& text : c.boxes) script.expect_box(QStringLiteral("警告"), text);
        EXPECT_EQ(connect_transaction(tr, QStringLiteral("tessera")), c.goes_on);
        EXPECT_EQ(tr.connects, 1);  // never a second attempt
        // Only a failed connect shows a box, so at(0) has nothing to return in the first case.
        if (!c.connect_ok) {
            // The reason in the user's words; the driver's text is in the log, not under the message.
            const QString reason = script.boxes().at(0).box.reason;
            EXPECT_TRUE(reason.contains(QStringLiteral("数据源“tessera”无法连接"))) << reason.toStdString();
            EXPECT_FALSE(reason.contains(tr.sqlerrtext)) << reason.toStdString();
        }
        // A failed connect is still followed by exactly one disconnect, while a successful one
        // leaves the connection open.
        EXPECT_EQ(tr.disconnects, c.connect_ok ? 0 : 1);
        EXPECT_EQ(tr.rollbacks, c.rollbacks);
        EXPECT_EQ(env().halts, c.halts);
    }
}

TEST(Connection, ProgramDefaultsAreTesseraAndDba) {
    EXPECT_EQ(default_settings().data_source, QStringLiteral("tessera"));
    EXPECT_EQ(default_settings().user, QStringLiteral("dba"));
    EXPECT_TRUE(default_settings().password.isEmpty());
}

TEST(Connection, UnreadableSettingsCountAsAFailedConnect) {
    // This fake would connect if asked, so zero connects below proves that the settings error
    // alone prevents the attempt. The error text must arrive unchanged as the reason, and the
    // result is still true, so start-up goes on.
    FakeTransaction tr{true, true};
    Script script;
    script.expect_box(QStringLiteral("警告"), QStringLiteral("登录数据库失败!"));
    EXPECT_TRUE(connect_transaction(tr, QStringLiteral("tessera"), QStringLiteral("设置文件无法读取")));
    EXPECT_EQ(tr.connects, 0);
    EXPECT_EQ(script.boxes().at(0).box.reason, QStringLiteral("设置文件无法读取"));
    EXPECT_EQ(script.boxes().at(0).box.icon, Icon::Exclamation);
}

// Start-up against a real data source, with the settings file in a folder of the test's own.
class StartupTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp() returns only from that function, so it has
        // to be asked for here before the rest is prepared.
        if (IsSkipped() || HasFatalFailure()) return;
        register_core_windows();
        old_home_ = qgetenv("ORVANE_HOME");
        old_password_ = qgetenv("ORVANE_DB_PASSWORD");
        qputenv("ORVANE_HOME", home_.path().toLocal8Bit());
        // Removed so that the password in use is the one a test writes with write_settings(), not
        // one from the environment the tests were started in.
        qunsetenv("ORVANE_DB_PASSWORD");
        // Dropped so that a connection found after application_open() is one that start-up made
        // itself.
        sqlca.disconnect();
    }
    void TearDown() override {
        close_all_windows();
        qputenv("ORVANE_HOME", old_home_);
        // qgetenv() gives an empty value both for an unset and for an empty variable; both are put
        // back as unset.
        if (old_password_.isEmpty()) qunsetenv("ORVANE_DB_PASSWORD");
        else qputenv("ORVANE_DB_PASSWORD", old_password_);
        DbTest::TearDown();
    }
    // Call it before application_open(). The user always comes from the test database, so the
    // cases differ only in source and password.
    void write_settings(const QString& data_source, const QString& password) {
        DbSettings s;
        s.data_source = data_source;
        s.user = db().user();
        s.password = password;
        QString error;
        ASSERT_TRUE(save_settings(s, &error)) << error.toStdString();
    }

    QTemporaryDir home_;
    QByteArray old_home_, old_password_;
};

TEST_P(StartupTest, OpensTheFrameWithItsWelcomeAndTheNavigation) {
    write_settings(db().dsn(), db().password());
    env().screen = QSize(1024, 768);
    application_open();
    EXPECT_TRUE(sqlca.connected());
    EXPECT_FALSE(sqlca.AutoCommit);
    auto* frame = dynamic_cast<w_main*>(find_window(QStringLiteral("w_main")));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title(), QStringLiteral("Orvane"));
    EXPECT_EQ(frame->st_1->text(), QStringLiteral("欢迎您使用Orvane"));
    ASSERT_NE(frame->menu(), nullptr);
    EXPECT_NE(frame->menu()->item(QStringLiteral("m_关于Orvane")), nullptr);
    auto* nav = dynamic_cast<w_outlook*>(find_window(QStringLiteral("w_outlook")));
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->parent_window(), frame);  // inside the frame
    // Checked apart from parent_window(): the widgets themselves must be nested too, not just the
    // window objects.
    EXPECT_TRUE(frame->widget()->isAncestorOf(nav->widget()));

    // Closing the frame ends the program without a question, the connection closed first.
    frame->close();
    EXPECT_GE(env().halts, 1);
    EXPECT_FALSE(sqlca.connected());
}

TEST_P(StartupTest, FailedConnectIsReportedAndTheFrameOpensAnyway) {
    const QString secret = QStringLiteral("geheim-Pa55");
    write_settings(QStringLiteral("no_such_source"), secret);
    // Below the 800x600 limit on purpose, so that both warnings are due in one start: the screen
    // first, then the connection.
    env().screen = QSize(640, 480);
    Script script;
    script.expect_box(QStringLiteral("提示"), kScreenText);
    script.expect_box(QStringLiteral("警告"), QStringLiteral("登录数据库失败!"));
    application_open();
    EXPECT_FALSE(sqlca.connected());
    // The disconnect after the failed connect succeeds, so this is the path that goes on without a
    // halt.
    EXPECT_EQ(env().halts, 0);
    EXPECT_NE(find_window(QStringLiteral("w_main")), nullptr);
    for (const ShownBox& b : script.boxes()) EXPECT_FALSE(b.box.text.contains(secret));
    EXPECT_FALSE(sqlca.sqlerrtext.contains(secret));
}

// Each way a connect fails says why under "登录数据库失败!", without the password, and nothing is
// created on the way.
TEST_P(StartupTest, FailedConnectSaysWhy) {
    const QString secret = QStringLiteral("geheim-Pa55");
    // Neither the file nor its folder "typo" is ever created here, so the checks at the end can
    // tell whether a connect attempt made one of them.
    const QString missing_file = home_.filePath(QStringLiteral("typo/orvane.db"));
    {
        // Appended, because the last two cases still need the entry of db().dsn() in the same
        // file. The block closes the file, and so writes it out, before the first start reads it.
        QFile ini(db().odbc_ini());
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write(QStringLiteral("\n[orvt_nolib]\nDriver=/nonexistent/libnothing.so\nDatabase=%1\n"
                                 "\n[orvt_typo]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\nDatabase=%2\n")
                      .arg(home_.filePath(QStringLiteral("x.db")), missing_file)
                      .toUtf8());
    }
    struct Case {
        const char* what;
        QString data_source, password;
        const char* reason;  // in the user's words
        bool postgres_only;
    };
    // Each case fails for a different reason, from the name of the source to the login. The
    // semicolon in "pa;ss" separates the parts of an ODBC connection string. The wrong password is
    // tried on PostgreSQL only, since a plain SQLite file has no users or passwords to refuse.
    const Case cases[] = {
        {"unknown data source", QStringLiteral("no_such_source"), secret, "ODBC 中没有数据源“no_such_source”", false},
        {"driver library missing", QStringLiteral("orvt_nolib"), secret, "ODBC 驱动程序无法加载", false},
        {"database file missing", QStringLiteral("orvt_typo"), secret, "orvane.db 不存在", false},
        {"settings unusable", db().dsn(), QStringLiteral("pa;ss"), "连接设置不能使用", false},
        {"wrong password", db().dsn(), secret, "不接受这个用户名或密码", true},
    };
    for (const Case& c : cases) {
        if (c.postgres_only && GetParam() != Backend::PostgreSQL) continue;
        SCOPED_TRACE(c.what);
        // All cases start up in one process, so the frame and connection of the pass before must
        // be gone; otherwise the checks below could find the old ones.
        close_all_windows();
        sqlca.disconnect();
        write_settings(c.data_source, c.password);
        env().screen = QSize(1024, 768);
        Script script;
        script.expect_box(QStringLiteral("警告"), QStringLiteral("登录数据库失败!"));
        application_open();
        EXPECT_FALSE(sqlca.connected());
        ASSERT_EQ(script.boxes().size(), 1u);
        const QString reason = script.boxes()[0].box.reason;
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reason))) << reason.toStdString();
        EXPECT_FALSE(reason.contains(secret));
        EXPECT_NE(find_window(QStringLiteral("w_main")), nullptr);
    }
    EXPECT_FALSE(QFileInfo::exists(missing_file));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(missing_file).absolutePath()));
}

// A database without the program's tables, or with some tables or columns missing, is named at
// start, with the command that creates them; the frame opens all the same.
TEST_P(StartupTest, DatabaseWithoutTablesSaysSoAndNamesInitdb) {
    write_settings(db().dsn(), db().password());
    env().screen = QSize(1024, 768);
    {
        // The four starts share one database that loses more each time, so their order matters.
        // This first one, with the full schema, is the reference.
        Script script;
        application_open();  // every table there: no box
        EXPECT_TRUE(sqlca.connected());
    }
    close_all_windows();
    exec(QStringLiteral("ALTER TABLE class_room DROP COLUMN subject"));
    {
        Script script;
        script.expect_box(QStringLiteral("警告"),
                          QStringLiteral("数据源“%1”的数据表缺少1个列。\n请运行 scripts/initdb 补建缺少的列。").arg(db().dsn()));
        application_open();
        EXPECT_EQ(script.boxes().at(0).box.reason, QStringLiteral("class_room.subject"));
    }
    close_all_windows();
    // The column dropped before is still missing, yet the box and its reason now name only the
    // table: a missing table is reported ahead of missing columns.
    exec(QStringLiteral("DROP TABLE teacher_subject"));
    {
        Script script;
        script.expect_box(QStringLiteral("警告"),
                          QStringLiteral("数据源“%1”缺少1个Orvane的数据表。\n请运行 scripts/initdb 补建缺少的数据表。").arg(db().dsn()));
        application_open();
        EXPECT_EQ(script.boxes().at(0).box.reason, QStringLiteral("teacher_subject"));
    }
    close_all_windows();
    // teacher_subject is already gone, and a DROP TABLE without IF EXISTS would fail on it.
    for (const TableDdl& t : schema_tables())
        if (t.name != QLatin1String("teacher_subject")) exec(QStringLiteral("DROP TABLE %1").arg(t.name));
    {
        Script script;
        script.expect_box(QStringLiteral("警告"),
                          QStringLiteral("数据源“%1”中没有Orvane的数据表。\n请先运行 scripts/initdb 建立数据表,再启动本程序。").arg(db().dsn()));
        application_open();
        EXPECT_TRUE(sqlca.connected());
        EXPECT_NE(find_window(QStringLiteral("w_main")), nullptr);
    }
}

// A copy of the program that sits at its frame after starting holds no lock: another program
// writes at once (SQLite lets another connection commit; PostgreSQL shows the session idle, not
// idle in a transaction).
TEST_P(StartupTest, AProgramAtItsFrameLeavesOthersFreeToWrite) {
    write_settings(db().dsn(), db().password());
    env().screen = QSize(1024, 768);
    {
        Script script;
        application_open();
    }
    ASSERT_TRUE(sqlca.connected());
    ASSERT_NE(find_window(QStringLiteral("w_main")), nullptr);
    Transaction other;
    db().configure(other);
    // Kept short so that a lock held by the program shows up as a quick failure instead of a long
    // wait.
    other.LockTimeout = 200;
    ASSERT_TRUE(other.connect()) << other.sqlerrtext.toStdString();
    if (GetParam() == Backend::PostgreSQL) {
        // The program's own session gives its process id, but the other one must ask for the
        // state: a session that queries itself is shown as active. The answer "idle" also proves
        // that this select left no transaction open.
        std::vector<QVariantList> pid, state;
        ASSERT_TRUE(sqlca.select(QStringLiteral("SELECT pg_backend_pid()"), {}, pid));
        ASSERT_TRUE(other.select(QStringLiteral("SELECT state FROM pg_stat_activity WHERE pid = ?"), {pid[0][0]}, state));
        ASSERT_EQ(state.size(), 1u);
        EXPECT_EQ(state[0][0].toString().toStdString(), "idle");
    }
    EXPECT_TRUE(other.execute(QStringLiteral("INSERT INTO biao_name (biao_name, week_count, class_count) VALUES (?, 5, 7)"),
                              {QStringLiteral("乙")}))
        << other.sqlerrtext.toStdString();
    // The commit is checked as well as the insert, because with SQLite's rollback journal a
    // reader's lock can let the insert through and block only the commit.
    EXPECT_TRUE(other.commit()) << other.sqlerrtext.toStdString();
    other.disconnect();
    EXPECT_EQ(count_all(QStringLiteral("biao_name")), 1);
}

ORVANE_DB_BACKENDS(StartupTest);

// A database file that the program can only read is said so at start; once the file can be
// written again, the next save opens it for writing and stores its rows.
TEST(ReadOnlyDatabase, IsSaidSoAtStartAndOpenedForWritingWhenASaveFindsItWritable) {
    TestDatabase db;
    ASSERT_TRUE(db.ok()) << db.error().toStdString();
    register_core_windows();
    QTemporaryDir home;
    const QByteArray old_home = qgetenv("ORVANE_HOME");
    qputenv("ORVANE_HOME", home.path().toLocal8Bit());
    DbSettings settings;
    settings.data_source = db.dsn();
    settings.user = db.user();
    settings.password = db.password();
    QString error;
    ASSERT_TRUE(save_settings(settings, &error)) << error.toStdString();
    sqlca.disconnect();
    const QString file = read_data_source(db.dsn()).database;
    ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    env().screen = QSize(1024, 768);
    {
        // Held by pointer so that reset() can make the file writable in the middle of the test.
        // Some accounts, such as root, can write in spite of the permissions; the test has no
        // meaning there and is skipped.
        auto read_only = std::make_unique<ReadOnlyFile>(file);
        if (!read_only->ok() || QFileInfo(file).isWritable()) GTEST_SKIP() << "the file cannot be made read-only here";
        {
            Script script;
            script.expect_box(QStringLiteral("提示"), QString::fromUtf8(kReadOnlyAtStartText));
            application_open();
        }
        EXPECT_TRUE(sqlca.connected());
        EXPECT_TRUE(sqlca.read_only());
        DataStore ds(griddef(QStringLiteral("dw_biaoname")), sqlca);
        const int row = ds.insertrow(0);
        ds.setitem(row, QStringLiteral("biao_name"), QStringLiteral("甲"));
        ds.setitem(row, QStringLiteral("week_count"), 5);
        {
            Script script;
            script.expect_box(kWarn, kSaveFailed);
            // The failed save must leave the row pending: the second save below gets the same
            // DataStore with nothing set again and has to store it.
            EXPECT_EQ(save_datastore(ds), SaveResult::Failed);
            EXPECT_EQ(script.boxes().at(0).box.reason, QStringLiteral("数据库是只读的,不能写入。"));
        }
        read_only.reset();  // the file can be written again
        EXPECT_EQ(save_datastore(ds), SaveResult::Saved);
    }
    // The save itself changed the connection from read-only to writable; the test never
    // reconnects. The count of exactly 1 shows that the refused attempt left no row behind.
    EXPECT_FALSE(sqlca.read_only());
    EXPECT_EQ(count_rows(QStringLiteral("biao_name"), QStringLiteral("biao_name"), QStringLiteral("甲")), 1);
    close_all_windows();
    qputenv("ORVANE_HOME", old_home);
}

// The program started as a desktop launcher starts it: no ODBCINI, only the data folder named. It
// finds the data folder's odbc.ini and connects; initdb does the same, and the database file it
// creates is its owner's only.
TEST(StartedDirectly, FindsTheDataFolderAndConnects) {
    const QString bin = QStringLiteral(ORVANE_BINARY_DIR);
    if (!QFileInfo::exists(bin + QStringLiteral("/Orvane")) || !QFileInfo::exists(bin + QStringLiteral("/initdb")))
        GTEST_SKIP() << "Orvane and initdb are not built";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString db_file = home.filePath(QStringLiteral("orvane.db"));
    {
        QFile ini(home.filePath(QStringLiteral("odbc.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The entry is called tessera because that is the program's default data source, so no
        // settings file has to be written.
        ini.write(QStringLiteral("[tessera]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\nDatabase=%1\n")
                      .arg(db_file)
                      .toUtf8());
    }
    // Starts empty instead of as a copy of the system's environment, so no ODBCINI can slip in.
    // HOME points to the same folder, which keeps a personal ODBC configuration out as well.
    QProcessEnvironment only_home;
    only_home.insert(QStringLiteral("ORVANE_HOME"), home.path());
    only_home.insert(QStringLiteral("HOME"), home.path());
    only_home.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    only_home.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess initdb;
    initdb.setProcessEnvironment(only_home);
    initdb.start(bin + QStringLiteral("/initdb"), {});
    ASSERT_TRUE(initdb.waitForFinished(60000));
    const QString said = QString::fromUtf8(initdb.readAllStandardOutput() + initdb.readAllStandardError());
    ASSERT_EQ(initdb.exitCode(), 0) << said.toStdString();
    // Only what it did: the tables it created, no error of a driver.
    EXPECT_TRUE(said.startsWith(QStringLiteral("initdb: created %1 tables").arg(schema_tables().size()))) << said.toStdString();
    // Both output streams are joined in this text, so a single line break means that no driver
    // message came along on either.
    EXPECT_EQ(said.count(QLatin1Char('\n')), 1) << said.toStdString();
    EXPECT_EQ(QFile::permissions(db_file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                             QFileDevice::WriteOther),
              QFileDevice::Permissions());

    QProcess program;
    program.setProcessEnvironment(only_home);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(bin + QStringLiteral("/Orvane"), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    QString log;
    QElapsedTimer clock;
    clock.start();
    // The program stays open after starting, so its end cannot be awaited. The loop reads the log
    // until it names either outcome, and gives up when the program ends or 30 seconds have passed.
    while (!log.contains(QStringLiteral("connected to the data source")) && !log.contains(QStringLiteral("cannot connect")) &&
           program.state() == QProcess::Running && clock.elapsed() < 30000) {
        program.waitForReadyRead(500);
        log += QString::fromUtf8(program.readAll());
    }
    // By now the log has its answer or the wait is over, and the program would otherwise sit at
    // its frame.
    program.kill();
    program.waitForFinished(5000);
    EXPECT_TRUE(log.contains(QStringLiteral("connected to the data source \"tessera\""))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("cannot connect"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("lacks"))) << log.toStdString();
}

// ------------------------------------------------------------------ navigation and menu bar

class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override { register_core_windows(); }
};

TEST_F(NavigationTest, MenuBarOpensTheAboutBoxWhichEitherButtonCloses) {
    auto* frame = dynamic_cast<w_main*>(open_window(QStringLiteral("w_main")));
    ASSERT_NE(frame, nullptr);
    // The second pass opens the box again from the same menu item, so it also shows that closing
    // it leaves the item usable.
    for (const char* button : {"cb_2", "cb_1"}) {
        ASSERT_TRUE(frame->menu()->item(QStringLiteral("m_关于Orvane"))->trigger());
        auto* about = dynamic_cast<w_about*>(find_window(QStringLiteral("w_about")));
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(about->title(), QStringLiteral(" 系统信息"));
        EXPECT_EQ(about->st_2->text(), QStringLiteral(" 软件名称：Orvane（Selvin）"));
        EXPECT_EQ(about->st_4->text(), QStringLiteral(" 版本代号：13.04"));
        about->trigger(QString::fromLatin1(button), QStringLiteral("clicked"));
        EXPECT_EQ(find_window(QStringLiteral("w_about")), nullptr) << button;
        // Delivers events still queued from the closing before the next pass opens the box anew.
        QCoreApplication::processEvents();
    }
}

}  // namespace
}  // namespace orv::test

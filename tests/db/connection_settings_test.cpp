// Connection settings: where they live, how the file is protected, and that no setting can reach
// past the three values into the ODBC connection string or into any output.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "runtime/startup/settings.h"
#include "runtime/db/transaction.h"
#include "support/read_only_file.h"
#include "support/testdb.h"

namespace orv {
namespace {

// The exact mode the settings file must have: read and write for its owner, nothing for group or
// others.
constexpr QFileDevice::Permissions kOwnerRw = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// Mask laid over what QFile::permissions returns before it is compared. Qt also reports ReadUser
// and WriteUser bits for the current user, and with those left in, an equality check against
// kOwnerRw would fail on a correct file.
constexpr QFileDevice::Permissions kAllBits =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
    QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther |
    QFileDevice::ExeOther;

// Sets an environment variable for the lifetime of the object and restores it afterwards.
class ScopedEnv {
public:
    // The old value is taken in the initializer list, before the body changes the variable. Only
    // the pointer to the name is kept, so the name must outlive the object; the callers pass
    // literals.
    ScopedEnv(const char* name, const QString& value) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        // A null QString removes the variable, while an empty but non-null one would set it to an
        // empty value.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }
    ~ScopedEnv() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    // Keeps "was not set" apart from "was set to nothing", so that the destructor removes a
    // variable that did not exist instead of leaving it empty.
    bool had_;
    QByteArray old_;
};

// The folder of `path` must already exist. A failed ASSERT leaves only this helper, and the
// calling test goes on with its next statement.
void write_file(const QString& path, const QByteArray& text, QFileDevice::Permissions perms) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();
    ASSERT_TRUE(QFile::setPermissions(path, perms));
}

TEST(DataFolder, FollowsOrvaneHomeThenXdgThenHome) {
    struct Case {
        QString orvane_home, xdg, home, expected;
    };
    // Each row unsets one more variable. ORVANE_HOME is taken as the folder itself, whereas
    // XDG_DATA_HOME gets "/orvane" and HOME gets "/.local/share/orvane" appended: with only
    // HOME=/home/u the result is /home/u/.local/share/orvane.
    const Case cases[] = {
        {QStringLiteral("/srv/school/orvane"), QStringLiteral("/x/data"), QStringLiteral("/home/u"), QStringLiteral("/srv/school/orvane")},
        {QString(), QStringLiteral("/x/data"), QStringLiteral("/home/u"), QStringLiteral("/x/data/orvane")},
        {QString(), QString(), QStringLiteral("/home/u"), QStringLiteral("/home/u/.local/share/orvane")},
    };
    for (const Case& c : cases) {
        ScopedEnv a("ORVANE_HOME", c.orvane_home), b("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        EXPECT_EQ(data_dir(), c.expected);
        EXPECT_EQ(settings_path(), c.expected + QStringLiteral("/orvane.ini"));
    }
}

TEST(SettingsFile, MissingFileGivesDefaultsWithoutPassword) {
    QTemporaryDir tmp;
    // The "data" folder is never created, so there is no file to load. Unsetting
    // ORVANE_DB_PASSWORD keeps a password in the environment of the test run out of the result.
    ScopedEnv home("ORVANE_HOME", tmp.filePath(QStringLiteral("data"))), pw("ORVANE_DB_PASSWORD", QString());
    DbSettings s;
    // Filled in beforehand to show that loading clears a stale password rather than leaving the
    // field as it was.
    s.password = QStringLiteral("left over");
    ASSERT_TRUE(load_settings(s));
    EXPECT_EQ(s.data_source, QStringLiteral("tessera"));
    EXPECT_EQ(s.user, QStringLiteral("dba"));
    EXPECT_TRUE(s.password.isEmpty());

    Transaction t;
    configure_transaction(t, s);
    EXPECT_EQ(t.DBMS, QStringLiteral("ODBC"));
    EXPECT_FALSE(t.AutoCommit);
    EXPECT_EQ(t.Database, QStringLiteral("tessera"));
    EXPECT_EQ(t.UserId, QStringLiteral("dba"));
    EXPECT_TRUE(t.DBPass.isEmpty());
}

TEST(SettingsFile, IsCreatedForItsOwnerOnlyAndRoundTrips) {
    QTemporaryDir tmp;
    // Neither "nested" nor "orvane" exists yet, so saving has to create the whole path.
    const QString dir = tmp.filePath(QStringLiteral("nested/orvane"));
    ScopedEnv home("ORVANE_HOME", dir), pw("ORVANE_DB_PASSWORD", QString());
    DbSettings s;
    s.data_source = QStringLiteral("school_pg");
    s.user = QStringLiteral("教务处");
    // Holds '=', a space and '#', characters at which an ini reader could split the value or take
    // the rest for a comment.
    s.password = QStringLiteral("p=w d#1");
    ASSERT_TRUE(save_settings(s));

    EXPECT_EQ(QFile::permissions(settings_path()) & kAllBits, kOwnerRw);
    // The folder needs the execute bit as well, without which its owner could not reach the file
    // inside.
    EXPECT_EQ(QFile::permissions(dir) & kAllBits, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    DbSettings back;
    ASSERT_TRUE(load_settings(back));
    EXPECT_EQ(back.data_source, s.data_source);
    EXPECT_EQ(back.user, s.user);
    EXPECT_EQ(back.password, s.password);

    // Rewriting a file that others could read takes their access away before the password goes in.
    ASSERT_TRUE(QFile::setPermissions(settings_path(), kOwnerRw | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_TRUE(save_settings(s));
    EXPECT_EQ(QFile::permissions(settings_path()) & kAllBits, kOwnerRw);
}

TEST(SettingsFile, AWriteThatFailsLeavesTheOldFileWhole) {
    QTemporaryDir tmp;
    ScopedEnv home("ORVANE_HOME", tmp.filePath(QStringLiteral("orvane"))), pw("ORVANE_DB_PASSWORD", QString());
    DbSettings old;
    old.data_source = QStringLiteral("school_pg");
    old.password = QStringLiteral("old-secret");
    ASSERT_TRUE(save_settings(old));

    DbSettings next = old;
    next.data_source = QStringLiteral("other");
    {
        // Confined to this block, so the failing condition is over before the old file is read
        // back below.
        test::NoFileGrows full_disk;
        ASSERT_TRUE(full_disk.ok());
        QString error;
        EXPECT_FALSE(save_settings(next, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    DbSettings back;
    ASSERT_TRUE(load_settings(back));
    EXPECT_EQ(back.data_source, old.data_source);
    EXPECT_EQ(back.password, old.password);
    // The listing must be the ini file alone: a failed save may not leave a second file beside it.
    EXPECT_EQ(QDir(tmp.filePath(QStringLiteral("orvane"))).entryList(QDir::Files), QStringList{QStringLiteral("orvane.ini")});
    EXPECT_EQ(QFile::permissions(settings_path()) & kAllBits, kOwnerRw);
}

TEST(SettingsFile, EnsureCreatesDefaultsOnceAndKeepsAnExistingFile) {
    QTemporaryDir tmp;
    ScopedEnv home("ORVANE_HOME", tmp.path()), pw("ORVANE_DB_PASSWORD", QString());
    ASSERT_TRUE(ensure_settings_file());
    EXPECT_EQ(QFile::permissions(settings_path()) & kAllBits, kOwnerRw);
    DbSettings s;
    s.data_source = QStringLiteral("other");
    ASSERT_TRUE(save_settings(s));
    // The second call finds a file and must leave it alone; had it written the defaults again, the
    // load below would give "tessera" instead of "other".
    ASSERT_TRUE(ensure_settings_file());
    DbSettings back;
    ASSERT_TRUE(load_settings(back));
    EXPECT_EQ(back.data_source, QStringLiteral("other"));
}

TEST(SettingsFile, PasswordFromEnvironmentWinsAndReadableFileIsTightened) {
    QTemporaryDir tmp;
    ScopedEnv home("ORVANE_HOME", tmp.path());
    // Written by hand to cover what save_settings need not produce: blanks around a key and its
    // value, and a key the loader does not know.
    write_file(settings_path(),
               "[database]\n data_source = tessera \nuser=dba\npassword=from-file\nunknown_key=ignored\n",
               kOwnerRw | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    {
        ScopedEnv pw("ORVANE_DB_PASSWORD", QString());
        DbSettings s;
        ASSERT_TRUE(load_settings(s));
        EXPECT_EQ(s.data_source, QStringLiteral("tessera"));
        EXPECT_EQ(s.password, QStringLiteral("from-file"));
        // Loading alone narrows the mode; nothing has been saved in this test.
        EXPECT_EQ(QFile::permissions(settings_path()) & kAllBits, kOwnerRw);
    }
    {
        // The file still says "from-file", so the value read shows which source wins.
        ScopedEnv pw("ORVANE_DB_PASSWORD", QStringLiteral("from-env"));
        DbSettings s;
        ASSERT_TRUE(load_settings(s));
        EXPECT_EQ(s.password, QStringLiteral("from-env"));
    }
}

TEST(SettingsFile, ValuesWithLineBreaksAreRefused) {
    QTemporaryDir tmp;
    DbSettings s;
    // Written out as it stands, the part after the line break would read back as a password entry
    // of its own.
    s.user = QStringLiteral("dba\npassword=injected");
    QString error;
    // The path is passed directly, so this test needs no ORVANE_HOME.
    EXPECT_FALSE(save_settings(s, &error, tmp.filePath(QStringLiteral("orvane.ini"))));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(tmp.filePath(QStringLiteral("orvane.ini"))));
}

// Each of the three settings, holding text that would add an attribute to the connection string
// (here: another database file for the SQLite driver, which it would create and open), is refused
// before the driver sees it.
TEST(ConnectionSettings, CannotAddAttributesToTheConnectionString) {
    test::TestDatabase db(test::Backend::SQLite, {false, false});
    ASSERT_TRUE(db.ok()) << db.error().toStdString();
    // Serves as a tell-tale: the file does not exist beforehand, and if the added attribute took
    // effect the driver would create it.
    const QString other = db.dir() + QStringLiteral("/other.db");
    const QString attr = QStringLiteral(";Database=") + other;
    struct Case {
        const char* what;
        QString data_source, user, password;
    };
    const Case cases[] = {
        {"password", db.dsn(), QStringLiteral("dba"), QStringLiteral("secret") + attr},
        {"braced password", db.dsn(), QStringLiteral("dba"), QStringLiteral("{secret") + attr + QLatin1Char('}')},
        {"user", db.dsn(), QStringLiteral("dba") + attr, QString()},
        {"data source", db.dsn() + attr, QStringLiteral("dba"), QString()},
        {"data source as driver string",
         QStringLiteral("DRIVER=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so;Database=") + other, QStringLiteral("dba"),
         QString()},
        {"data source as file", QStringLiteral("orvane.dsn"), QStringLiteral("dba"), QString()},
        {"data source with line break", db.dsn() + QStringLiteral("\nDatabase=x"), QStringLiteral("dba"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Transaction t;
        t.Database = c.data_source;
        t.UserId = c.user;
        t.DBPass = c.password;
        EXPECT_FALSE(t.connect());
        EXPECT_EQ(t.sqlcode, -1);
        EXPECT_FALSE(t.connected());
        EXPECT_FALSE(QFile::exists(other));
        // Skipped for rows without a password, because every string contains the empty string and
        // the check would fail.
        if (!c.password.isEmpty()) {
            EXPECT_FALSE(t.sqlerrtext.contains(c.password));
            // Looks for the fragment too, since an error quoting only part of the password would
            // pass the check above.
            EXPECT_FALSE(t.sqlerrtext.contains(QStringLiteral("secret")));
        }
    }
    // The same data source with harmless values connects.
    Transaction t;
    // Counterpart to the loop, which would also pass if connect() refused everything.
    t.Database = db.dsn();
    t.UserId = QStringLiteral("dba");
    t.DBPass = QStringLiteral("p=w d#1");
    EXPECT_TRUE(t.connect()) << t.sqlerrtext.toStdString();
}

// The password appears in no error text and in no message Qt or a driver logs, also when the
// connection fails.
TEST(ConnectionSettings, PasswordIsNeverInErrorsOrLogs) {
    // Static because the handler must be a plain function pointer, so its lambda cannot capture a
    // local list. It therefore outlives the test and is emptied first in case the test is repeated
    // in one process.
    static QStringList logged;
    logged.clear();
    const QtMessageHandler old = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& msg) { logged.append(msg); });
    const QString password = QStringLiteral("Pw-7c1f9e0b");
    {
        test::TestDatabase db(test::Backend::SQLite, {false, false});
        Transaction t;
        t.Database = QStringLiteral("orvane_missing_source");
        t.UserId = QStringLiteral("dba");
        t.DBPass = password;
        EXPECT_FALSE(t.connect());
        EXPECT_FALSE(t.sqlerrtext.contains(password));
        // With the semicolon the value is of the kind refused before the driver sees it, so this
        // error path is checked as well as that of the unknown data source.
        t.DBPass = password + QStringLiteral(";x=1");
        EXPECT_FALSE(t.connect());
        EXPECT_FALSE(t.sqlerrtext.contains(password));
    }
    if (test::postgres_configured()) {
        test::TestDatabase db(test::Backend::PostgreSQL, {false, false});
        ASSERT_TRUE(db.ok()) << db.error().toStdString();
        Transaction t;
        db.configure(t);
        // Set after configure(), so that this is the password connect() uses.
        t.DBPass = password;  // wrong password
        EXPECT_FALSE(t.connect());
        // Makes sure there is an error text to search; an empty one would pass the next check
        // without proving anything.
        EXPECT_FALSE(t.sqlerrtext.isEmpty());
        EXPECT_FALSE(t.sqlerrtext.contains(password));
    }
    // Put back before the list is walked, so no further message is appended during the loop.
    qInstallMessageHandler(old);
    for (const QString& m : logged) EXPECT_FALSE(m.contains(password)) << m.toStdString();
}

}  // namespace
}  // namespace orv

// initdb: creates every missing table on an empty database, leaves existing tables alone, and a
// second run changes nothing. Runs the real tool against SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include "app/application.h"
#include "app/save.h"
#include "runtime/db/transaction.h"
#include "runtime/grid/datastore.h"
#include "schema/griddefs.h"
#include "schema/schema.h"
#include "support/private_postgres.h"
#include "support/script.h"
#include "support/testdb.h"

namespace orv {
namespace {

using test::Backend;
using test::TestDatabase;

const QStringList kAllTables = [] {
    QStringList t = {"anpai_jieguo",  "biao_name",      "class_classes",     "class_classroom", "class_kecheng",
                     "class_kecheng_prior", "class_room", "class_subject",   "class_teacher",   "classroom_subject",
                     "data_class",    "disable_classroom", "disable_teacher", "kaoshi_anpai",   "kaoshi_data",
                     "kaoshi_name",   "subject_class",  "subject_new",       "teacher_subject", "th_anpai",
                     "th_subject"};
    t.sort();
    return t;
}();

struct ToolRun {
    int exit_code = -1;
    QString output;  // standard output and error together
};

class InitdbTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (GetParam() == Backend::PostgreSQL && !test::postgres_configured())
            ORVANE_SKIP_WITHOUT_SERVICE("ORVANE_TEST_PG names no PostgreSQL server");
        db_ = std::make_unique<TestDatabase>(GetParam(), TestDatabase::Options{false, false, true});
        ASSERT_TRUE(db_->ok()) << db_->error().toStdString();
        home_ = db_->dir() + QStringLiteral("/home");
        // The settings file names the test's data source; the password (if any) comes from the
        // environment, as a deployment would supply it.
        QDir().mkpath(home_);
        QFile f(home_ + QStringLiteral("/orvane.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[database]\ndata_source=%1\nuser=%2\n").arg(db_->dsn(), db_->user()).toUtf8());
    }

    // The password the tool gets: the server's for PostgreSQL; a marker for SQLite, which takes none.
    QString password() const {
        return db_->password().isEmpty() ? QStringLiteral("Marker-5d0c2a") : db_->password();
    }

    ToolRun run_initdb(const QStringList& args = {}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORVANE_HOME"), home_);
        env.insert(QStringLiteral("ODBCINI"), db_->odbc_ini());
        env.insert(QStringLiteral("ORVANE_DB_PASSWORD"), password());
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(ORVANE_BINARY_DIR "/initdb"), args);
        ToolRun r;
        if (!p.waitForFinished(60000)) return r;
        r.exit_code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.output = QString::fromUtf8(p.readAll());
        return r;
    }

    std::unique_ptr<TestDatabase> db_;
    QString home_;
};

TEST_P(InitdbTest, CreatesAllTablesOnAnEmptyDatabaseAndASecondRunChangesNothing) {
    ASSERT_TRUE(db_->tables().isEmpty());

    const ToolRun first = run_initdb();
    ASSERT_EQ(first.exit_code, 0) << first.output.toStdString();
    EXPECT_TRUE(first.output.contains(QStringLiteral("created 21 tables"))) << first.output.toStdString();
    // Only what it did: no driver complains about a table it looked for.
    EXPECT_EQ(first.output.count(QLatin1Char('\n')), 1) << first.output.toStdString();
    EXPECT_EQ(db_->tables(), kAllTables);

    // Data stored between the runs survives the second run untouched.
    Transaction t;
    db_->configure(t);
    ASSERT_TRUE(t.connect()) << t.sqlerrtext.toStdString();
    ASSERT_TRUE(t.execute(QStringLiteral("INSERT INTO subject_new (subject_name, subject_no) VALUES (?, ?)"),
                          {QStringLiteral("语文"), 1}));
    ASSERT_TRUE(t.commit());
    t.disconnect();

    const ToolRun second = run_initdb();
    ASSERT_EQ(second.exit_code, 0) << second.output.toStdString();
    EXPECT_TRUE(second.output.contains(QStringLiteral("nothing changed"))) << second.output.toStdString();
    EXPECT_EQ(db_->tables(), kAllTables);
    ASSERT_TRUE(t.connect());
    std::vector<QVariantList> rows;
    ASSERT_TRUE(t.select(QStringLiteral("SELECT subject_name, subject_no FROM subject_new"), {}, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("语文"));

    for (const ToolRun& r : {first, second}) EXPECT_FALSE(r.output.contains(password())) << r.output.toStdString();
}

// The program's schema keys the fixed lessons by class and set; the library edition's (--library)
// has no set column and keys them by class name alone. Everything else is the same tables.
TEST_P(InitdbTest, CreatesTheProgramOrTheLibrarySchema) {
    struct Case {
        QStringList args;
        bool set_column;
    };
    for (const Case& c : {Case{{}, true}, Case{{QStringLiteral("--library")}, false}}) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        db_.reset();
        SetUp();  // a fresh empty database for each case
        const ToolRun r = run_initdb(c.args);
        ASSERT_EQ(r.exit_code, 0) << r.output.toStdString();
        EXPECT_EQ(db_->tables(), kAllTables);
        Transaction t;
        db_->configure(t);
        ASSERT_TRUE(t.connect()) << t.sqlerrtext.toStdString();
        const QString with_set =
            QStringLiteral("INSERT INTO class_kecheng_prior (class_name, class_1, term_name) VALUES (?, ?, ?)");
        const QString without_set = QStringLiteral("INSERT INTO class_kecheng_prior (class_name, class_1) VALUES (?, ?)");
        if (c.set_column) {
            // One class in two sets is two rows; a row needs its set.
            EXPECT_TRUE(t.execute(with_set, {QStringLiteral("一(1)"), QStringLiteral("语文*"), QStringLiteral("甲")}));
            EXPECT_TRUE(t.execute(with_set, {QStringLiteral("一(1)"), QStringLiteral("数学*"), QStringLiteral("乙")}));
            EXPECT_TRUE(t.commit());
            EXPECT_FALSE(t.execute(without_set, {QStringLiteral("一(2)"), QStringLiteral("语文*")}));
        } else {
            // No set column at all; the class name alone is the key.
            EXPECT_FALSE(t.execute(with_set, {QStringLiteral("一(1)"), QStringLiteral("语文*"), QStringLiteral("甲")}));
            t.rollback();
            EXPECT_TRUE(t.execute(without_set, {QStringLiteral("一(1)"), QStringLiteral("语文*")}));
            EXPECT_TRUE(t.commit());
            EXPECT_FALSE(t.execute(without_set, {QStringLiteral("一(1)"), QStringLiteral("数学*")}));
        }
        t.rollback();
        t.disconnect();
    }
}

// A column missing from a table is added and said; a table without a column of its key is named
// as one initdb cannot mend, and the run fails.
TEST_P(InitdbTest, AddsMissingColumnsAndNamesATableWithoutItsKey) {
    ASSERT_EQ(run_initdb().exit_code, 0);
    Transaction t;
    db_->configure(t);
    ASSERT_TRUE(t.connect()) << t.sqlerrtext.toStdString();
    ASSERT_TRUE(t.execute(QStringLiteral("ALTER TABLE class_room DROP COLUMN subject")));
    ASSERT_TRUE(t.commit());
    const ToolRun added = run_initdb();
    EXPECT_EQ(added.exit_code, 0) << added.output.toStdString();
    EXPECT_TRUE(added.output.contains(QStringLiteral("added 1 missing columns"))) << added.output.toStdString();
    EXPECT_TRUE(added.output.contains(QStringLiteral("class_room.subject"))) << added.output.toStdString();
    EXPECT_TRUE(run_initdb().output.contains(QStringLiteral("nothing changed")));

    ASSERT_TRUE(t.execute(QStringLiteral("DROP TABLE kaoshi_name")));
    ASSERT_TRUE(t.execute(QStringLiteral("CREATE TABLE kaoshi_name (max_student integer)")));
    ASSERT_TRUE(t.commit());
    t.disconnect();
    const ToolRun keyless = run_initdb();
    EXPECT_EQ(keyless.exit_code, 1) << keyless.output.toStdString();
    EXPECT_TRUE(keyless.output.contains(QStringLiteral("kaoshi_name.kaoshi_name"))) << keyless.output.toStdString();
}

TEST_P(InitdbTest, UnknownArgumentIsRefusedAndNothingIsCreated) {
    const ToolRun r = run_initdb({QStringLiteral("--libary")});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_TRUE(r.output.contains(QStringLiteral("--libary"))) << r.output.toStdString();
    EXPECT_TRUE(db_->tables().isEmpty());
}

TEST_P(InitdbTest, FailureIsReportedWithoutThePassword) {
    QFile f(home_ + QStringLiteral("/orvane.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[database]\ndata_source=orvane_no_such_source\nuser=dba\n");
    f.close();
    const ToolRun r = run_initdb();
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(r.output.contains(QStringLiteral("orvane_no_such_source"))) << r.output.toStdString();
    EXPECT_FALSE(r.output.contains(password())) << r.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Db, InitdbTest, ::testing::ValuesIn(test::all_backends()), test::backend_param_name);

// Tables of another owner on a server of the test's own: one the program's user has no rights to
// at all, one it may use but not add columns to. Both are there, not missing: initdb leaves them
// and says why in Chinese, start-up names the first as "没有权限" (not as missing), and a save that
// uses it says so too.
TEST(InitdbRights, ATableWithoutRightsIsNamedSoAndNotCreated) {
    test::PrivatePostgres server;
    if (!server.ok()) ORVANE_SKIP_WITHOUT_SERVICE("no PostgreSQL server of the test's own: " + server.error().toStdString());
    const QByteArray shared = qgetenv("ORVANE_TEST_PG");
    qputenv("ORVANE_TEST_PG", server.test_pg().toUtf8());
    TestDatabase db(Backend::PostgreSQL);
    qputenv("ORVANE_TEST_PG", shared);
    ASSERT_TRUE(db.ok()) << db.error().toStdString();
    std::vector<QVariantList> schema;
    ASSERT_TRUE(sqlca.select(QStringLiteral("SELECT current_schema()"), {}, schema));
    const QString own = QStringLiteral("\"%1\".").arg(schema.at(0).at(0).toString());
    ASSERT_TRUE(server.superuser({QStringLiteral("ALTER TABLE %1class_room OWNER TO postgres").arg(own),
                                  QStringLiteral("ALTER TABLE %1th_anpai DROP COLUMN hanghao").arg(own),
                                  QStringLiteral("ALTER TABLE %1th_anpai OWNER TO postgres").arg(own),
                                  QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON %1th_anpai TO orvane_test").arg(own)}))
        << server.error().toStdString();

    QStringList missing, lacking, denied, not_owned;
    ASSERT_TRUE(missing_tables(sqlca, missing));
    EXPECT_TRUE(missing.isEmpty()) << missing.join(' ').toStdString();
    ASSERT_TRUE(missing_columns(sqlca, lacking));
    EXPECT_EQ(lacking, QStringList{"th_anpai.hanghao"});
    ASSERT_TRUE(tables_without_rights(sqlca, denied, &not_owned));
    EXPECT_EQ(denied, QStringList{"class_room"});
    EXPECT_EQ(not_owned, (QStringList{"class_room", "th_anpai"}));

    // initdb touches neither table, and says why.
    const QString home = db.dir() + QStringLiteral("/home");
    QDir().mkpath(home);
    QFile ini(home + QStringLiteral("/orvane.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[database]\ndata_source=%1\nuser=%2\n").arg(db.dsn(), db.user()).toUtf8());
    ini.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVANE_HOME"), home);
    env.insert(QStringLiteral("ODBCINI"), db.odbc_ini());
    env.insert(QStringLiteral("ORVANE_DB_PASSWORD"), db.password());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(ORVANE_BINARY_DIR "/initdb"), {});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString said = QString::fromUtf8(p.readAll());
    EXPECT_EQ(p.exitCode(), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("数据库用户“orvane_test”没有权限使用这些数据表,initdb 没有改动它们"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("权限): class_room"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("只有数据表的所有者才有权限补建"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("th_anpai.hanghao"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("created"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("added"))) << said.toStdString();

    // Start-up names the table the user has no rights to (the missing column comes first).
    ASSERT_TRUE(server.superuser({QStringLiteral("ALTER TABLE %1th_anpai ADD COLUMN hanghao integer").arg(own)}))
        << server.error().toStdString();
    {
        test::Script script;
        script.expect_box(QStringLiteral("警告"), QStringLiteral("数据源“%1”中有1个Orvane的数据表,本程序的数据库用户“orvane_test”没有权限使用。\n"
                                                              "请数据库管理员授予这个用户读写这些数据表的权限(SELECT、INSERT、UPDATE、DELETE)。")
                                                   .arg(db.dsn()));
        EXPECT_FALSE(check_schema(db.dsn()));
        ASSERT_EQ(script.boxes().size(), 1u);
        EXPECT_EQ(script.boxes()[0].box.reason, QStringLiteral("class_room"));
    }
    // A save that uses the table says it has no rights, not that the table is missing.
    DataStore rooms(griddef(QStringLiteral("class_room")));
    const int row = rooms.insertrow(0);
    rooms.setitem(row, QStringLiteral("class_room"), QStringLiteral("机房"));
    {
        test::Script script;
        script.expect_box(QStringLiteral("警告"), QStringLiteral("发生错误,造成数据无法储存"));
        EXPECT_EQ(save_datastore(rooms), SaveResult::Failed);
        ASSERT_EQ(script.boxes().size(), 1u);
        EXPECT_EQ(script.boxes()[0].box.reason,
                  QStringLiteral("本程序的数据库用户没有权限使用数据表“class_room”,请数据库管理员授予它读写这个数据表的权限。"));
    }
}

TEST(Initdb, CreatesTheSettingsFileForItsOwnerOnlyWhenMissing) {
    TestDatabase db(Backend::SQLite, {false, false});
    ASSERT_TRUE(db.ok()) << db.error().toStdString();
    const QString home = db.dir() + QStringLiteral("/fresh");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVANE_HOME"), home);
    env.insert(QStringLiteral("ODBCINI"), db.odbc_ini());
    env.remove(QStringLiteral("ORVANE_DB_PASSWORD"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ORVANE_BINARY_DIR "/initdb"), {});
    ASSERT_TRUE(p.waitForFinished(60000));
    // The default data source "tessera" is not defined in the test's odbc.ini, so the run fails,
    // but the settings file is in place with the defaults.
    EXPECT_NE(p.exitCode(), 0);
    const QString ini = home + QStringLiteral("/orvane.ini");
    ASSERT_TRUE(QFile::exists(ini));
    EXPECT_EQ(QFile::permissions(ini) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                         QFileDevice::WriteOther),
              QFileDevice::Permissions{});
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("data_source=tessera")));
    EXPECT_TRUE(text.contains(QStringLiteral("user=dba")));
}

// In-process: tables that exist keep their rows and gain only the schema's columns they lack; a
// table without a column of its key is not the schema's and is left as it is; the missing tables
// are made.
class CreateMissingTablesTest : public test::DbTest {};

TEST_P(CreateMissingTablesTest, LeavesExistingTablesAloneAndCreatesTheRest) {
    // The fixture applied the whole schema; start again from a database that has three tables only:
    // one of a different shape than the schema's, one of the schema's own with a row, and one that
    // lacks a column (as an older copy of the schema would).
    for (const QString& table : kAllTables) ASSERT_TRUE(sqlca.execute(QStringLiteral("DROP TABLE %1").arg(table)));
    ASSERT_TRUE(sqlca.execute(QStringLiteral("CREATE TABLE subject_new (legacy integer)")));
    ASSERT_TRUE(sqlca.execute(QStringLiteral("INSERT INTO subject_new (legacy) VALUES (?)"), {7}));
    for (const TableDdl& t : schema_tables()) {
        if (t.name == QLatin1String("kaoshi_name")) {
            ASSERT_TRUE(sqlca.execute(t.sql));
        }
    }
    ASSERT_TRUE(sqlca.execute(QStringLiteral("INSERT INTO kaoshi_name (kaoshi_name, max_student, hanghao) VALUES (?, ?, ?)"),
                              {QStringLiteral("101室"), 30, 1}));
    ASSERT_TRUE(sqlca.execute(QStringLiteral("CREATE TABLE class_room (name varchar(20) NOT NULL, hanghao integer, PRIMARY KEY (name))")));
    ASSERT_TRUE(sqlca.execute(QStringLiteral("INSERT INTO class_room (name, hanghao) VALUES (?, ?)"), {QStringLiteral("机房"), 1}));
    ASSERT_TRUE(sqlca.commit());

    QStringList lacking;
    ASSERT_TRUE(missing_columns(sqlca, lacking));
    EXPECT_EQ(lacking, (QStringList{"subject_new.subject_name", "subject_new.subject_no", "class_room.limit_count",
                                    "class_room.subject"}));
    EXPECT_EQ(tables_lacking(sqlca, QStringLiteral("subject")), QStringList{"class_room"});

    const SchemaResult r = create_missing_tables(sqlca);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.created.size(), 18);
    QStringList present = r.present;
    present.sort();
    EXPECT_EQ(present, (QStringList{"class_room", "kaoshi_name", "subject_new"}));
    EXPECT_EQ(r.added, (QStringList{"class_room.limit_count", "class_room.subject"}));
    EXPECT_EQ(r.keyless, QStringList{"subject_new.subject_name"});
    EXPECT_EQ(db().tables(), kAllTables);

    std::vector<QVariantList> rows;
    ASSERT_TRUE(sqlca.select(QStringLiteral("SELECT legacy FROM subject_new"), {}, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toInt(), 7);
    ASSERT_TRUE(sqlca.select(QStringLiteral("SELECT kaoshi_name FROM kaoshi_name"), {}, rows));
    ASSERT_EQ(rows.size(), 1u);
    // The room keeps its row; the added columns hold nothing until a window writes them.
    ASSERT_TRUE(sqlca.select(QStringLiteral("SELECT name, limit_count, subject FROM class_room"), {}, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("机房"));
    EXPECT_TRUE(rows[0][1].isNull());
    EXPECT_TRUE(rows[0][2].isNull());

    const SchemaResult again = create_missing_tables(sqlca);
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    EXPECT_TRUE(again.created.isEmpty());
    EXPECT_TRUE(again.added.isEmpty());
    EXPECT_EQ(again.keyless, QStringList{"subject_new.subject_name"});
    EXPECT_EQ(again.present.size(), 21);
}

ORVANE_DB_BACKENDS(CreateMissingTablesTest);

}  // namespace
}  // namespace orv

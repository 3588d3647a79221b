// A connection lost at any moment of a save, on both databases: the save connects again and runs
// its whole transaction once more, `also` included (reading afresh), without a message, and the
// copy goes on working afterwards: later reads and saves need no restart of the program. On
// PostgreSQL a server of the test's own is restarted as a crash would (pg_ctl -m immediate) at the
// chosen moment; on SQLite the driver's connection is closed then. When no connection can be had
// again, the save says so and keeps the edits, and once the database is back the next read and
// save work.
#include <QSqlDatabase>

#include <memory>

#include "app/save.h"
#include "core_fixture.h"
#include "runtime/grid/datastore.h"
#include "schema/griddefs.h"
#include "support/private_postgres.h"

namespace orv::test {
namespace {

class LostConnectionTest : public CoreDbTest {
protected:
    static void TearDownTestSuite() { server_.reset(); }
    void SetUp() override {
        if (GetParam() == Backend::PostgreSQL) {
            if (!server_) server_ = std::make_unique<PrivatePostgres>();
            if (!server_->ok()) ORVANE_SKIP_WITHOUT_SERVICE("no PostgreSQL server of the test's own: " + server_->error().toStdString());
            const QByteArray shared = qgetenv("ORVANE_TEST_PG");
            qputenv("ORVANE_TEST_PG", server_->test_pg().toUtf8());
            CoreDbTest::SetUp();
            qputenv("ORVANE_TEST_PG", shared);
        } else {
            CoreDbTest::SetUp();
        }
        if (IsSkipped() || HasFatalFailure()) return;
        add_set(QStringLiteral("甲"));
        const QStringList rooms = {QStringLiteral("机房"), QStringLiteral("琴房"), QStringLiteral("实验室")};
        for (int i = 0; i < rooms.size(); ++i)
            exec(QStringLiteral("INSERT INTO class_room (name, limit_count, hanghao) VALUES (?, 1, ?)"), {rooms[i], i + 1});
    }
    void TearDown() override {
        sqlca.before_statement = nullptr;
        CoreDbTest::TearDown();
    }

    // The connection goes, as a server's crash takes it; `for_good`: the database stays out of
    // reach until back() (SQLite: the data source points nowhere).
    void lose(bool for_good = false) {
        if (GetParam() == Backend::PostgreSQL) {
            ASSERT_TRUE(for_good ? server_->stop() : server_->restart(true)) << server_->error().toStdString();
            return;
        }
        QSqlDatabase d = sqlca.db();
        d.rollback();
        d.close();
        if (for_good) {
            source_ = sqlca.Database;
            sqlca.Database = QStringLiteral("orvane_no_such_source");
        }
    }
    void back() {
        if (GetParam() == Backend::PostgreSQL) ASSERT_TRUE(server_->start()) << server_->error().toStdString();
        else sqlca.Database = source_;
    }

    // The rooms as a window holds them: 机房 given room for two classes, 琴房 deleted, 音乐室 added.
    void edit_rooms(DataStore& ds) {
        ASSERT_EQ(ds.retrieve(), 3);
        ds.setsort(QStringLiteral("hanghao a"));
        ds.sort();
        ds.setitem(1, QStringLiteral("limit_count"), 2);
        ASSERT_EQ(ds.deleterow(2), 1);
        const int row = ds.insertrow(0);
        ds.setitem(row, QStringLiteral("class_room"), QStringLiteral("音乐室"));
        ds.setitem(row, QStringLiteral("hanghao"), 3);
    }
    // "name/limit/order" of every stored room, in row order.
    static QStringList rooms() {
        std::vector<QVariantList> rows;
        EXPECT_TRUE(sqlca.select(QStringLiteral("SELECT name, limit_count, hanghao FROM class_room ORDER BY hanghao"), {}, rows))
            << sqlca.sqlerrtext.toStdString();
        QStringList out;
        for (const QVariantList& r : rows) out << QStringLiteral("%1/%2/%3").arg(r[0].toString(), r[1].toString(), r[2].toString());
        return out;
    }
    static int class_count() {
        std::vector<QVariantList> rows;
        EXPECT_TRUE(sqlca.select(QStringLiteral("SELECT class_count FROM biao_name WHERE biao_name = ?"), {QStringLiteral("甲")}, rows));
        return rows.size() == 1 ? rows[0][0].toInt() : -1;
    }

    static std::unique_ptr<PrivatePostgres> server_;
    QString source_;
};

std::unique_ptr<PrivatePostgres> LostConnectionTest::server_;

// Wherever the connection goes, the save stores everything, once: the rooms as edited, and what
// `also` writes from what it reads, read after another copy's change that came while the
// connection was away.
TEST_P(LostConnectionTest, ASaveWhoseConnectionIsLostAnywhereIsStoredWholeOnANewOne) {
    struct Case {
        const char* what;
        const char* statement;  // the connection goes just before the first statement that begins so
        bool in_also;           // ... or in `also`'s first run, after its write
        int tries;              // runs of `also`
    };
    const bool sqlite = GetParam() == Backend::SQLite;
    const Case cases[] = {
        // The locked read: SQLite takes its write lock first, PostgreSQL reads the rows FOR UPDATE.
        {"before the locked read", sqlite ? "DELETE FROM class_room WHERE 1 = 0" : "SELECT", false, 1},
        {"between the locked read and the write", "UPDATE class_room", false, 1},
        {"before the commit", nullptr, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("UPDATE class_room SET limit_count = 1"));
        DataStore ds(griddef(QStringLiteral("class_room")), sqlca);
        ASSERT_NO_FATAL_FAILURE(edit_rooms(ds));
        bool lost = false;
        // Another copy changes 实验室 while this one is away.
        const auto go = [&] {
            lost = true;
            lose();
            const QString error = db().execute_elsewhere(QStringLiteral("UPDATE class_room SET limit_count = 9 WHERE name = '实验室'"));
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        };
        sqlca.before_statement = [&](const QString& sql) {
            if (!lost && c.statement && sql.startsWith(QLatin1String(c.statement))) go();
        };
        int tries = 0;
        const auto also = [&] {
            ++tries;
            std::vector<QVariantList> read;
            if (!sqlca.select(QStringLiteral("SELECT limit_count FROM class_room WHERE name = ?"), {QStringLiteral("实验室")}, read) ||
                read.size() != 1)
                return false;
            if (!sqlca.execute(QStringLiteral("UPDATE biao_name SET class_count = ? WHERE biao_name = ?"), {read[0][0], QStringLiteral("甲")}))
                return false;
            if (c.in_also && !lost) go();
            return true;
        };
        {
            Script script;  // no message
            EXPECT_EQ(save_all({&ds}, also), SaveResult::Saved) << sqlca.sqlerrtext.toStdString();
        }
        sqlca.before_statement = nullptr;
        EXPECT_TRUE(lost);
        EXPECT_EQ(tries, c.tries);
        EXPECT_EQ(ds.modifiedcount() + ds.deletedcount(), 0);
        EXPECT_EQ(rooms(), QStringList({"机房/2/1", "实验室/9/3", "音乐室/1/3"}));
        EXPECT_EQ(class_count(), 9);

        // The copy goes on: a later save and a read.
        ds.setitem(1, QStringLiteral("limit_count"), 1);
        ASSERT_EQ(ds.deleterow(3), 1);  // 音乐室
        EXPECT_EQ(save_datastore(ds), SaveResult::Saved) << sqlca.sqlerrtext.toStdString();
        DataStore fresh(griddef(QStringLiteral("class_room")), sqlca);
        EXPECT_EQ(fresh.retrieve(), 2);
        exec(QStringLiteral("INSERT INTO class_room (name, limit_count, hanghao) VALUES (?, 1, 2)"), {QStringLiteral("琴房")});
    }
}

// The connection goes between the save's locked read and its write and cannot be made again: the
// save says the connection is lost (not an error the program does not know), stores nothing and
// keeps every edit; once the database is back, the copy reads and stores them without a restart.
TEST_P(LostConnectionTest, ASaveThatCannotConnectAgainKeepsItsEditsAndTheCopyGoesOnOnceTheDatabaseIsBack) {
    DataStore ds(griddef(QStringLiteral("class_room")), sqlca);
    ASSERT_NO_FATAL_FAILURE(edit_rooms(ds));
    bool lost = false;
    sqlca.before_statement = [&](const QString& sql) {
        if (lost || !sql.startsWith(QLatin1String("UPDATE class_room"))) return;
        lost = true;
        lose(true);
    };
    {
        Script script;
        script.expect_box(kWarn, kSaveFailed);
        EXPECT_EQ(save_datastore(ds), SaveResult::Failed);
        ASSERT_EQ(script.boxes().size(), 1u);
        EXPECT_EQ(script.boxes()[0].box.reason, QStringLiteral("与数据库的连接已断开,也无法重新连接,请稍后再试。"));
    }
    sqlca.before_statement = nullptr;
    ASSERT_TRUE(lost);
    EXPECT_EQ(ds.modifiedcount(), 2);
    EXPECT_EQ(ds.deletedcount(), 1);
    ASSERT_NO_FATAL_FAILURE(back());
    {
        Script script;  // no message
        DataStore window(griddef(QStringLiteral("class_room")), sqlca);
        EXPECT_EQ(window.retrieve(), 3) << sqlca.sqlerrtext.toStdString();
        EXPECT_EQ(save_datastore(ds), SaveResult::Saved) << sqlca.sqlerrtext.toStdString();
    }
    EXPECT_EQ(rooms(), QStringList({"机房/2/1", "实验室/1/3", "音乐室/1/3"}));
}

ORVANE_DB_BACKENDS(LostConnectionTest);

}  // namespace
}  // namespace orv::test

// A connection that is lost between reading and saving: the next read connects again, and a save
// runs its whole transaction once more on a new connection, so that nothing the user changed is
// lost and nothing is stored by halves. Two saves of the same rows at the same time: the second
// waits, tries once more and stores its rows. The reasons a save gives, in the user's words.
#include <QElapsedTimer>

#include <future>
#include <thread>

#include "app/read_failure.h"
#include "app/save.h"
#include "core_fixture.h"
#include "runtime/grid/datastore.h"
#include "schema/griddefs.h"
#include "support/log_capture.h"

namespace orv::test {
namespace {

class ReconnectTest : public CoreDbTest {
protected:
    // The connection of sqlca goes away under it: on PostgreSQL the server ends its session (as a
    // restart does), on SQLite the driver's connection is closed.
    void lose_connection() {
        if (GetParam() == Backend::PostgreSQL) {
            std::vector<QVariantList> pid;
            ASSERT_TRUE(sqlca.select(QStringLiteral("SELECT pg_backend_pid()"), {}, pid));
            Transaction admin;
            db().configure(admin);
            ASSERT_TRUE(admin.connect()) << admin.sqlerrtext.toStdString();
            std::vector<QVariantList> ended;
            ASSERT_TRUE(admin.select(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid[0][0]}, ended))
                << admin.sqlerrtext.toStdString();
            admin.disconnect();
            // The server ends the session a moment after it was asked to.
            QElapsedTimer clock;
            clock.start();
            for (;;) {
                Transaction probe;
                db().configure(probe);
                ASSERT_TRUE(probe.connect());
                std::vector<QVariantList> left;
                ASSERT_TRUE(probe.select(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {pid[0][0]}, left));
                if (left[0][0].toInt() == 0) break;
                ASSERT_LT(clock.elapsed(), 5000) << "the session did not end";
            }
        } else {
            // What the first try wrote goes with the connection, as on a server.
            QSqlDatabase d = sqlca.db();
            d.rollback();
            d.close();
        }
    }
    // The set list as a window holds it: read, then one row changed, one added and one deleted.
    void edit_sets(DataStore& ds) {
        ASSERT_EQ(ds.retrieve(), 3);
        ds.setsort(QStringLiteral("biao_name a"));
        ds.sort();
        ds.setitem(1, QStringLiteral("week_count"), 6);  // 甲
        ASSERT_EQ(ds.deleterow(2), 1);                   // 乙
        const int row = ds.insertrow(0);
        ds.setitem(row, QStringLiteral("biao_name"), QStringLiteral("丁"));
        ds.setitem(row, QStringLiteral("week_count"), 5);
    }
    void expect_sets_stored() {
        EXPECT_EQ(count_all(QStringLiteral("biao_name")), 3);
        EXPECT_EQ(count_rows(QStringLiteral("biao_name"), QStringLiteral("week_count"), 6), 1);
        EXPECT_EQ(count_rows(QStringLiteral("biao_name"), QStringLiteral("biao_name"), QStringLiteral("乙")), 0);
        EXPECT_EQ(count_rows(QStringLiteral("biao_name"), QStringLiteral("biao_name"), QStringLiteral("丁")), 1);
    }
    void SetUp() override {
        CoreDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* name : {"甲", "乙", "丙"}) add_set(QString::fromUtf8(name));
    }
};

TEST_P(ReconnectTest, AReadAfterTheConnectionWasLostConnectsAgain) {
    ASSERT_NO_FATAL_FAILURE(lose_connection());
    DataStore ds(griddef(QStringLiteral("dw_biaoname")), sqlca);
    Script script;  // no message
    EXPECT_EQ(ds.retrieve(), 3) << sqlca.sqlerrtext.toStdString();
    EXPECT_TRUE(sqlca.connected());
}

TEST_P(ReconnectTest, ASaveThatFindsTheConnectionLostStoresEverythingOnANewOne) {
    DataStore ds(griddef(QStringLiteral("dw_biaoname")), sqlca);
    ASSERT_NO_FATAL_FAILURE(edit_sets(ds));
    ASSERT_NO_FATAL_FAILURE(lose_connection());
    {
        Script script;  // no message
        EXPECT_EQ(save_datastore(ds), SaveResult::Saved) << sqlca.sqlerrtext.toStdString();
    }
    EXPECT_EQ(ds.modifiedcount() + ds.deletedcount(), 0);
    expect_sets_stored();
}

// The connection goes in the middle of the save: the first try's writes are gone with it, and the
// second try writes them all again, with the statements that belong to the same transaction.
TEST_P(ReconnectTest, AConnectionLostInTheMiddleOfASaveRunsTheWholeSaveAgain) {
    DataStore ds(griddef(QStringLiteral("dw_biaoname")), sqlca);
    ASSERT_NO_FATAL_FAILURE(edit_sets(ds));
    int tries = 0;
    const auto also = [&] {
        ++tries;
        if (!sqlca.execute(QStringLiteral("UPDATE biao_name SET class_count = 8 WHERE biao_name = ?"), {QStringLiteral("丙")}))
            return false;
        if (tries == 1) lose_connection();
        return true;
    };
    {
        Script script;  // no message
        EXPECT_EQ(save_all({&ds}, also), SaveResult::Saved) << sqlca.sqlerrtext.toStdString();
    }
    EXPECT_EQ(tries, 2);
    expect_sets_stored();
    EXPECT_EQ(count_rows(QStringLiteral("biao_name"), QStringLiteral("class_count"), 8), 1);
}

// When no new connection can be had, the save fails with the reason and the edits stay for the
// next save, which stores them once the database can be reached again.
TEST_P(ReconnectTest, ASaveThatCannotConnectAgainKeepsTheEditsForTheNextSave) {
    DataStore ds(griddef(QStringLiteral("dw_biaoname")), sqlca);
    ASSERT_NO_FATAL_FAILURE(edit_sets(ds));
    ASSERT_NO_FATAL_FAILURE(lose_connection());
    const QString source = sqlca.Database;
    sqlca.Database = QStringLiteral("orvane_no_such_source");
    {
        Script script;
        script.expect_box(kWarn, kSaveFailed);
        EXPECT_EQ(save_datastore(ds), SaveResult::Failed);
        EXPECT_EQ(script.boxes().at(0).box.reason, QStringLiteral("与数据库的连接已断开,也无法重新连接,请稍后再试。"));
    }
    EXPECT_EQ(ds.modifiedcount(), 2);
    EXPECT_EQ(ds.deletedcount(), 1);
    sqlca.Database = source;
    EXPECT_EQ(save_datastore(ds), SaveResult::Saved) << sqlca.sqlerrtext.toStdString();
    expect_sets_stored();
}

// Another program saves the same rows at the same time and commits while this save waits for its
// lock: this save meets the other's new rows, tries once more and stores its own.
TEST_P(ReconnectTest, ASaveThatMeetsAnothersSaveOfTheSameRowsTriesOnceMore) {
    DataStore ds(griddef(QStringLiteral("dw_biaoname")), sqlca);
    ASSERT_EQ(ds.retrieve(), 3);
    for (int r = ds.rowcount(); r >= 1; --r) ASSERT_EQ(ds.deleterow(r), 1);
    for (const char* name : {"甲", "乙"}) {
        const int row = ds.insertrow(0);
        ds.setitem(row, QStringLiteral("biao_name"), QString::fromUtf8(name));
        ds.setitem(row, QStringLiteral("week_count"), 6);
    }
    // The other program stores the same rows again as they were (a delete that compares finds them
    // as read), in a thread of its own, and commits a moment after this save has started waiting
    // for its locks.
    std::promise<bool> written;
    std::future<bool> other_written = written.get_future();
    std::promise<bool> committed;
    std::future<bool> other_committed = committed.get_future();
    const TestDatabase& database = db();
    std::thread other_program([&] {
        Transaction other;
        database.configure(other);
        const QString insert = QStringLiteral("INSERT INTO biao_name (biao_name, week_count, class_count, create_time) VALUES (?, 5, 7, ?)");
        const QDateTime created(QDate(2024, 1, 1), QTime(0, 0));
        bool ok = other.connect() && other.execute(QStringLiteral("DELETE FROM biao_name")) &&
                  other.execute(insert, {QStringLiteral("甲"), created}) && other.execute(insert, {QStringLiteral("乙"), created});
        written.set_value(ok);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        committed.set_value(ok && other.commit());
        other.disconnect();
    });
    ASSERT_TRUE(other_written.get());
    SaveResult result;
    {
        Script script;  // no message
        result = save_datastore(ds);
    }
    other_program.join();
    ASSERT_TRUE(other_committed.get());
    EXPECT_EQ(result, SaveResult::Saved) << sqlca.sqlerrtext.toStdString();
    EXPECT_EQ(count_all(QStringLiteral("biao_name")), 2);
    EXPECT_EQ(count_rows(QStringLiteral("biao_name"), QStringLiteral("week_count"), 6), 2);
}

// A row that another program changed since it was read is no passing cause: the save fails at
// once, naming the row, and its transaction is not run a second time.
TEST_P(ReconnectTest, ASaveThatFindsARowChangedByAnotherIsNotTriedAgain) {
    DataStore ds(griddef(QStringLiteral("dw_biaoname")), sqlca);
    ASSERT_NO_FATAL_FAILURE(edit_sets(ds));
    const QString changed = ds.getitemstring(1, QStringLiteral("biao_name"));  // its week_count edited
    {
        Transaction other;
        db().configure(other);
        ASSERT_TRUE(other.connect()) << other.sqlerrtext.toStdString();
        ASSERT_TRUE(other.execute(QStringLiteral("UPDATE biao_name SET week_count = 7 WHERE biao_name = ?"), {changed}));
        ASSERT_TRUE(other.commit());
        other.disconnect();
    }
    // The transaction of the save, counted every time it begins: it runs once.
    int runs = 0;
    EXPECT_FALSE(save_transaction(sqlca, [&] {
        ++runs;
        return ds.update(true, false) > 0 && sqlca.commit();
    }));
    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(sqlca.rollback());
    LogCapture log;
    {
        Script script;
        script.expect_box(kWarn, kSaveFailed);
        EXPECT_EQ(save_all({&ds}), SaveResult::Failed);
        ASSERT_EQ(script.boxes().size(), 1u);
        EXPECT_TRUE(script.boxes()[0].box.reason.startsWith(QStringLiteral("“%1”已被另一个用户修改").arg(changed)))
            << script.boxes()[0].box.reason.toStdString();
    }
    EXPECT_FALSE(log.has({QStringLiteral("trying once more")}));
    EXPECT_EQ(ds.modifiedcount(), 2);
    EXPECT_EQ(ds.deletedcount(), 1);
    EXPECT_EQ(count_all(QStringLiteral("biao_name")), 3);  // 乙 not deleted, 丁 not added
    EXPECT_EQ(count_rows(QStringLiteral("biao_name"), QStringLiteral("week_count"), 7), 1);
}

// The reasons a failed save gives, for failures the databases really report.
TEST_P(ReconnectTest, AFailedSaveSaysWhyInTheUsersWords) {
    const auto reason_of_save = [](DataStore& ds) {
        Script script;
        script.expect_box(kWarn, kSaveFailed);
        EXPECT_EQ(save_datastore(ds), SaveResult::Failed);
        return script.boxes().empty() ? QString() : script.boxes().at(0).box.reason;
    };
    {
        DataStore ds(griddef(QStringLiteral("dw_biaoname")), sqlca);
        const int row = ds.insertrow(0);
        ds.setitem(row, QStringLiteral("biao_name"), QStringLiteral("甲"));  // stored already
        EXPECT_EQ(reason_of_save(ds), QStringLiteral("名称重复:要保存的名称已经存在。"));
    }
    {
        DataStore ds(griddef(QStringLiteral("dw_biaoname")), sqlca);
        const int row = ds.insertrow(0);
        ds.setitem(row, QStringLiteral("week_count"), 5);  // no name
        EXPECT_EQ(reason_of_save(ds), QStringLiteral("有必须填写的内容是空的。"));
    }
    if (GetParam() == Backend::SQLite) {
        // A database that cannot grow, as on a full disk: SQLite reports both alike.
        std::vector<QVariantList> limit;
        ASSERT_TRUE(sqlca.select(QStringLiteral("PRAGMA max_page_count = 1"), {}, limit)) << sqlca.sqlerrtext.toStdString();
        DataStore ds(griddef(QStringLiteral("dw_biaoname")), sqlca);
        for (int i = 0; i < 2000; ++i) {
            const int row = ds.insertrow(0);
            ds.setitem(row, QStringLiteral("biao_name"), QStringLiteral("满%1").arg(i));
        }
        EXPECT_EQ(reason_of_save(ds), QStringLiteral("磁盘已满,数据库无法写入。"));
    }
}

ORVANE_DB_BACKENDS(ReconnectTest);

}  // namespace
}  // namespace orv::test

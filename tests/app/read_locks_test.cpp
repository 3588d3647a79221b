// Locks between Orvane and other programs on the same database: a window that has read its rows
// holds no lock (SQLite lets another connection write; PostgreSQL shows the session idle, not idle
// in a transaction), and a write that meets another connection's lock waits the configured time,
// then fails with the usual save message and succeeds once the lock is gone.
#include <QElapsedTimer>

#include "app/save.h"
#include "app/w_initlize.h"
#include "core_fixture.h"
#include "runtime/grid/datastore.h"
#include "schema/griddefs.h"

namespace orv::test {
namespace {

const QString kInsertSet =
    QStringLiteral("INSERT INTO biao_name (biao_name, week_count, class_count, create_time) VALUES (?, 5, 7, ?)");

class ReadLocksTest : public CoreDbTest {
protected:
    // Another program's connection to the same database, which gives up on a lock quickly.
    void connect_other() {
        db().configure(other);
        other.LockTimeout = 200;
        ASSERT_TRUE(other.connect()) << other.sqlerrtext.toStdString();
    }
    void TearDown() override {
        other.disconnect();
        sqlca.LockTimeout = Transaction().LockTimeout;
        CoreDbTest::TearDown();
    }
    Transaction other;
};

TEST_P(ReadLocksTest, AWindowOpenAfterItsReadLeavesOthersFreeToWrite) {
    add_set(QStringLiteral("甲"));
    std::vector<QVariantList> rows;
    const bool pg = GetParam() == Backend::PostgreSQL;
    if (pg) ASSERT_TRUE(sqlca.select(QStringLiteral("SELECT pg_backend_pid()"), {}, rows));

    auto* w = open_as<w_initlize>(QStringLiteral("w_initlize"));  // reads the set list
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->dw_2->rowcount(), 1);

    ASSERT_NO_FATAL_FAILURE(connect_other());
    if (pg) {
        std::vector<QVariantList> state;
        ASSERT_TRUE(other.select(QStringLiteral("SELECT state FROM pg_stat_activity WHERE pid = ?"), {rows[0][0]}, state));
        ASSERT_EQ(state.size(), 1u);
        EXPECT_EQ(state[0][0].toString().toStdString(), "idle");
    }
    EXPECT_TRUE(other.execute(kInsertSet, {QStringLiteral("乙"), QDateTime(QDate(2024, 1, 2), QTime(0, 0))}))
        << other.sqlerrtext.toStdString();
    EXPECT_TRUE(other.commit()) << other.sqlerrtext.toStdString();
    EXPECT_EQ(count_all(QStringLiteral("biao_name")), 2);
}

TEST_P(ReadLocksTest, AWriteWaitsForAnothersLockThenFailsAndSucceedsOnceItIsGone) {
    sqlca.LockTimeout = 300;
    ASSERT_TRUE(sqlca.connect()) << sqlca.sqlerrtext.toStdString();
    ASSERT_NO_FATAL_FAILURE(connect_other());
    // The other program is in the middle of adding the same set.
    ASSERT_TRUE(other.execute(kInsertSet, {QStringLiteral("甲"), QDateTime(QDate(2024, 1, 2), QTime(0, 0))}));

    DataStore ds(griddef(QStringLiteral("dw_biaoname")), sqlca);
    const int row = ds.insertrow(0);
    ds.setitem(row, QStringLiteral("biao_name"), QStringLiteral("甲"));
    ds.setitem(row, QStringLiteral("week_count"), 5);
    QElapsedTimer clock;
    clock.start();
    {
        Script script;
        script.expect_box(kWarn, kSaveFailed);
        EXPECT_EQ(save_datastore(ds), SaveResult::Failed);
    }
    const qint64 waited = clock.elapsed();
    EXPECT_GE(waited, 250);   // it waited for the lock ...
    EXPECT_LT(waited, 3000);  // ... a while, not for ever
    EXPECT_EQ(ds.modifiedcount(), 1);

    ASSERT_TRUE(other.rollback());
    EXPECT_EQ(save_datastore(ds), SaveResult::Saved);
    EXPECT_EQ(count_rows(QStringLiteral("biao_name"), QStringLiteral("biao_name"), QStringLiteral("甲")), 1);
}

ORVANE_DB_BACKENDS(ReadLocksTest);

}  // namespace
}  // namespace orv::test

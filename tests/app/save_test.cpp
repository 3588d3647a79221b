// The save helpers over the real ODBC connection: what they write, commit, report and keep.
#include "app/save.h"

#include <functional>

#include "core_fixture.h"
#include "runtime/grid/datawindow.h"
#include "schema/griddefs.h"

namespace orv::test {
namespace {

class SaveTest : public CoreDbTest {
protected:
    static const GridDef& sets() { return griddef(QStringLiteral("dw_biaoname")); }
    static int append(DataStore& ds, const QString& name) {
        const int row = ds.insertrow(0);
        ds.setitem(row, QStringLiteral("biao_name"), name);
        return row;
    }
    // Rows that a roll-back on the connection cannot take back any more.
    static int committed(const QString& name) {
        sqlca.rollback();
        return count_rows(QStringLiteral("biao_name"), QStringLiteral("biao_name"), name);
    }
};

TEST_P(SaveTest, NothingChangedIsNotWritten) {
    DataStore ds(sets());
    ASSERT_EQ(ds.retrieve(), 0);
    ds.insertrow(0);  // an empty new row counts for nothing
    EXPECT_EQ(save_datastore(ds), SaveResult::Unchanged);
}

TEST_P(SaveTest, InsertsAndDeletionsAreCommitted) {
    add_set(QStringLiteral("旧"));
    DataStore ds(sets());
    ASSERT_EQ(ds.retrieve(), 1);
    append(ds, QStringLiteral("新"));
    EXPECT_EQ(save_datastore(ds), SaveResult::Saved);
    EXPECT_EQ(committed(QStringLiteral("新")), 1);

    // Only deleted rows.
    ds.deleterow(1);
    EXPECT_EQ(save_datastore(ds), SaveResult::Saved);
    EXPECT_EQ(committed(QStringLiteral("旧")), 0);
    EXPECT_EQ(save_datastore(ds), SaveResult::Unchanged);
}

TEST_P(SaveTest, FailureIsReportedOnceKeepsTheRowsAndIsRetried) {
    add_set(QStringLiteral("甲"));
    DataStore ds(sets());
    ASSERT_EQ(ds.retrieve(), 1);
    append(ds, QStringLiteral("甲"));
    // Work not yet committed on the connection goes with the roll-back.
    ASSERT_TRUE(sqlca.execute(QStringLiteral("INSERT INTO biao_name (biao_name) VALUES (?)"), {QStringLiteral("未提交")}));
    {
        Script script;
        script.expect_box(kWarn, kSaveFailed);
        EXPECT_EQ(save_datastore(ds), SaveResult::Failed);
    }
    EXPECT_EQ(count_rows(QStringLiteral("biao_name"), QStringLiteral("biao_name"), QStringLiteral("未提交")), 0);
    EXPECT_EQ(ds.modifiedcount(), 1);
    EXPECT_TRUE(ds.isrownew(2));
    {
        Script script;
        script.expect_box(kWarn, kSaveFailed);
        EXPECT_EQ(save_datastore(ds), SaveResult::Failed);
    }
    ds.setitem(2, QStringLiteral("biao_name"), QStringLiteral("乙"));
    EXPECT_EQ(save_datastore(ds), SaveResult::Saved);
    EXPECT_EQ(committed(QStringLiteral("乙")), 1);
}

TEST_P(SaveTest, AFailedCommitKeepsTheChangesForTheNextSave) {
    // Only PostgreSQL can refuse a commit after every statement succeeded: a deferred constraint
    // trigger fires at commit time.
    if (GetParam() != Backend::PostgreSQL) GTEST_SKIP() << "needs a deferred check at commit";
    ASSERT_TRUE(sqlca.execute(QStringLiteral(
        "CREATE FUNCTION refuse_at_commit() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
        "LANGUAGE plpgsql")));
    ASSERT_TRUE(sqlca.execute(QStringLiteral(
        "CREATE CONSTRAINT TRIGGER refuse_sets AFTER INSERT ON biao_name DEFERRABLE INITIALLY DEFERRED "
        "FOR EACH ROW EXECUTE FUNCTION refuse_at_commit()")));
    ASSERT_TRUE(sqlca.commit());

    DataStore ds(sets());
    append(ds, QStringLiteral("晚拒"));
    {
        Script script;
        script.expect_box(kWarn, kSaveFailed);
        EXPECT_EQ(save_datastore(ds), SaveResult::Failed);
    }
    EXPECT_EQ(committed(QStringLiteral("晚拒")), 0);
    EXPECT_EQ(ds.modifiedcount(), 1);

    ASSERT_TRUE(sqlca.execute(QStringLiteral("DROP TRIGGER refuse_sets ON biao_name")));
    ASSERT_TRUE(sqlca.commit());
    EXPECT_EQ(save_datastore(ds), SaveResult::Saved);
    EXPECT_EQ(committed(QStringLiteral("晚拒")), 1);
    EXPECT_EQ(ds.modifiedcount(), 0);
}

// A failed save says why under its message: a short reason for the common causes, the database's
// own text for the rest.
TEST_P(SaveTest, FailureSaysWhy) {
    add_set(QStringLiteral("甲"));
    const bool pg = GetParam() == Backend::PostgreSQL;
    Transaction other;  // another program on the same database
    db().configure(other);
    struct Case {
        const char* what;
        QString name;                   // the name the save inserts
        std::function<void()> before;   // sets the cause up
        std::function<void()> after;    // takes it back
        const char* reason;             // the short reason, or "" for the database's own text
    };
    const auto run = [](const QString& sql) { ASSERT_TRUE(sqlca.execute(sql)) << sql.toStdString(); };
    const Case cases[] = {
        {"duplicate name", QStringLiteral("甲"), [] {}, [] {}, "名称重复"},
        {"read-only database", QStringLiteral("乙"),
         [&] {
             run(pg ? QStringLiteral("SET default_transaction_read_only = on") : QStringLiteral("PRAGMA query_only = ON"));
             ASSERT_TRUE(sqlca.commit());
         },
         [&] {
             sqlca.rollback();
             run(pg ? QStringLiteral("SET default_transaction_read_only = off") : QStringLiteral("PRAGMA query_only = OFF"));
             ASSERT_TRUE(sqlca.commit());
         },
         "数据库是只读的"},
        {"database in use", QStringLiteral("丙"),
         [&] {
             // The other program holds a write of the same row; this one waits briefly, then gives up
             // (SQLite: the wait is set when connecting).
             if (pg) {
                 run(QStringLiteral("SET lock_timeout = '100ms'"));
                 ASSERT_TRUE(sqlca.commit());
             } else {
                 sqlca.disconnect();
                 sqlca.LockTimeout = 100;
                 ASSERT_TRUE(sqlca.connect()) << sqlca.sqlerrtext.toStdString();
             }
             ASSERT_TRUE(other.connect()) << other.sqlerrtext.toStdString();
             ASSERT_TRUE(other.execute(QStringLiteral("INSERT INTO biao_name (biao_name) VALUES (?)"), {QStringLiteral("丙")}))
                 << other.sqlerrtext.toStdString();
         },
         [&] {
             other.disconnect();
             if (!pg) {
                 sqlca.disconnect();
                 sqlca.LockTimeout = Transaction().LockTimeout;
                 ASSERT_TRUE(sqlca.connect()) << sqlca.sqlerrtext.toStdString();
             }
         },
         "数据库正被另一个程序使用"},
        {"anything else", QString(), [] {}, [] {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        if (HasFatalFailure()) return;
        DataStore ds(sets());
        append(ds, c.name);
        {
            Script script;
            script.expect_box(kWarn, kSaveFailed);
            EXPECT_EQ(save_datastore(ds), SaveResult::Failed);
            ASSERT_EQ(script.boxes().size(), 1u);
            const QString reason = script.boxes()[0].box.reason;
            if (*c.reason)
                EXPECT_TRUE(reason.startsWith(QString::fromUtf8(c.reason))) << reason.toStdString();
            else  // the database's own words, not one of the short reasons
                EXPECT_TRUE(!reason.isEmpty() && !reason.contains(QStringLiteral("名称重复")) &&
                            !reason.contains(QStringLiteral("只读")) && !reason.contains(QStringLiteral("另一个程序")))
                    << reason.toStdString();
        }
        c.after();
    }
    // The causes gone, the same kind of save succeeds.
    DataStore ds(sets());
    append(ds, QStringLiteral("丁"));
    EXPECT_EQ(save_datastore(ds), SaveResult::Saved);
}

TEST_P(SaveTest, TwoSavesAreTwoTransactions) {
    add_set(QStringLiteral("甲"));
    DataStore first(sets()), second(sets());
    first.settransobject(sqlca);
    second.settransobject(sqlca);
    append(first, QStringLiteral("乙"));
    append(second, QStringLiteral("甲"));  // taken
    EXPECT_EQ(save_datastore(first), SaveResult::Saved);
    Script script;
    script.expect_box(kWarn, kSaveFailed);
    EXPECT_EQ(save_datastore(second), SaveResult::Failed);
    EXPECT_EQ(committed(QStringLiteral("乙")), 1);
}

TEST_P(SaveTest, SeveralStoresAreOneTransaction) {
    // A grid with a pending edit, a store with a deletion and a store whose insert is refused: the
    // refusal stores nothing of any of them, and all of them keep their changes for the next try.
    add_set(QStringLiteral("甲"));
    add_set(QStringLiteral("丙"));
    DataWindow dw(sets());
    DataStore deleting(sets()), refused(sets());
    ASSERT_EQ(deleting.retrieve(eq(QStringLiteral("biao_name"), QStringLiteral("丙"))), 1);
    deleting.deleterow(1);
    const int row = append(dw, QStringLiteral("未改"));
    dw.scrolltorow(row);
    dw.setcolumn(QStringLiteral("biao_name"));
    ASSERT_EQ(dw.settext(QStringLiteral("乙")), 1);
    append(refused, QStringLiteral("甲"));  // taken
    {
        Script script;
        script.expect_box(kWarn, kSaveFailed);
        EXPECT_EQ(save_all({&dw, &deleting, &refused}), SaveResult::Failed);
    }
    EXPECT_EQ(committed(QStringLiteral("乙")), 0);
    EXPECT_EQ(committed(QStringLiteral("丙")), 1);
    EXPECT_EQ(dw.modifiedcount(), 1);
    EXPECT_EQ(deleting.deletedcount(), 1);
    EXPECT_EQ(refused.modifiedcount(), 1);

    refused.setitem(1, QStringLiteral("biao_name"), QStringLiteral("丁"));
    EXPECT_EQ(save_all({&dw, &deleting, &refused}), SaveResult::Saved);
    EXPECT_EQ(committed(QStringLiteral("乙")), 1);
    EXPECT_EQ(committed(QStringLiteral("丙")), 0);
    EXPECT_EQ(committed(QStringLiteral("丁")), 1);
    EXPECT_EQ(dw.modifiedcount() + deleting.deletedcount() + refused.modifiedcount(), 0);
    EXPECT_EQ(save_all({&dw, &deleting, &refused}), SaveResult::Unchanged);
}

TEST_P(SaveTest, GridSaveTakesOverThePendingEdit) {
    DataWindow dw(sets());
    const int row = append(dw, QStringLiteral("未改"));
    dw.scrolltorow(row);
    dw.setcolumn(QStringLiteral("biao_name"));
    ASSERT_EQ(dw.settext(QStringLiteral("已改")), 1);
    EXPECT_EQ(save(dw), SaveResult::Saved);
    EXPECT_EQ(committed(QStringLiteral("已改")), 1);
    EXPECT_EQ(committed(QStringLiteral("未改")), 0);
}

TEST_P(SaveTest, LostConnectionIsAFailure) {
    DataStore ds(sets());
    append(ds, QStringLiteral("甲"));
    sqlca.disconnect();
    Script script;
    script.expect_box(kWarn, kSaveFailed);
    EXPECT_EQ(save_datastore(ds), SaveResult::Failed);
    EXPECT_EQ(ds.modifiedcount(), 1);
}

ORVANE_DB_BACKENDS(SaveTest);

}  // namespace
}  // namespace orv::test

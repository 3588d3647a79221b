// Data store against a real database (SQLite through its ODBC driver, and PostgreSQL when one is
// configured): retrieve, row status of stored rows, original values, and update.
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/grid/datastore.h"
#include "schema/griddefs.h"
#include "support/testdb.h"
#include "support/unknown_names.h"

namespace orv {
namespace {

class DataStoreDb : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The sets the rows below belong to: rows are stored only while their set is.
        for (const char* set : {"s0", "s1", "s2"})
            ASSERT_TRUE(sqlca.execute("INSERT INTO biao_name (biao_name) VALUES (?)", {QString::fromLatin1(set)}));
        ASSERT_TRUE(sqlca.commit());
    }
    // Stores classes (name, grade, set, row order) and commits.
    void seed(const std::vector<QVariantList>& rows) {
        for (const QVariantList& r : rows)
            ASSERT_TRUE(sqlca.execute("INSERT INTO data_class (class_name, grade_name, term, hanghao) VALUES (?, ?, ?, ?)", r))
                << sqlca.sqlerrtext.toStdString();
        ASSERT_TRUE(sqlca.commit());
    }
    // "name/grade/term/hanghao" of every stored class, sorted by character codes.
    QStringList stored() {
        std::vector<QVariantList> rows;
        EXPECT_TRUE(sqlca.select("SELECT class_name, grade_name, term, hanghao FROM data_class", {}, rows));
        QStringList out;
        for (const QVariantList& r : rows) {
            QStringList f;
            for (const QVariant& v : r) f << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            out << f.join('/');
        }
        out.sort();
        return out;
    }
    static const GridDef& classes() { return griddef(QStringLiteral("dw_class")); }
    // While this connection's transaction holds what it read, another connection's statement waits
    // for it, and fails at the end of a short lock wait.
    void expect_held_against(const QString& sql) {
        Transaction other;
        db().configure(other);
        other.LockTimeout = 200;
        ASSERT_TRUE(other.connect()) << other.sqlerrtext.toStdString();
        EXPECT_FALSE(other.execute(sql));
        EXPECT_EQ(other.failure(), DbFailure::Locked) << other.sqlerrtext.toStdString();
        other.disconnect();
    }
    static QVariant null_text() { return QVariant(QMetaType::fromType<QString>()); }
};

TEST_P(DataStoreDb, RetrieveGivesStoredRowsWithTypedValues) {
    seed({{"一班", "初一", "s1", 1}, {"二班", QString(""), "s1", 2}, {"三班", null_text(), "s1", 3}});
    DataStore ds(classes());
    ASSERT_EQ(ds.retrieve(), 3) << sqlca.sqlerrtext.toStdString();
    ds.setsort("hanghao a");
    ds.sort();
    EXPECT_EQ(ds.getitemstring(1, "class_name"), "一班");
    EXPECT_EQ(ds.getitem(1, "hanghao"), QVariant(qlonglong(1)));
    EXPECT_FALSE(ds.isnull(2, "grade_name"));
    EXPECT_TRUE(ds.getitemstring(2, "grade_name").isEmpty());
    EXPECT_TRUE(ds.isnull(3, "grade_name"));
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(ds.getitemstatus(r), RowStatus::NotModified);
        EXPECT_EQ(ds.getitem(r, "class_name", Buffer::Primary, true), ds.getitem(r, "class_name"));
    }
    EXPECT_EQ(ds.modifiedcount(), 0);

    DataStore sets(griddef(QStringLiteral("dw_biaoname")));
    const QDateTime created(QDate(2024, 9, 1), QTime(0, 0));
    ASSERT_TRUE(sqlca.execute("INSERT INTO biao_name (biao_name, week_count, class_count, create_time) VALUES (?, ?, ?, ?)",
                              {QStringLiteral("课程表1"), 5, 7, created}));
    ASSERT_EQ(sets.retrieve(eq("biao_name", QStringLiteral("课程表1"))), 1);
    EXPECT_EQ(sets.getitemdatetime(1, "create_time"), created);
    EXPECT_EQ(sets.getitemnumber(1, "class_count"), 7);
}

TEST_P(DataStoreDb, ChangedAndDeletedRowsAreCountedExactly) {
    seed({{"一班", "初一", "s1", 1}, {"二班", "初一", "s1", 2}, {"三班", "初二", "s1", 3}});
    DataStore ds(classes());
    ASSERT_EQ(ds.retrieve(), 3);
    ds.setsort("hanghao a");
    ds.sort();
    ds.setitem(1, "grade_name", "初三");
    ds.setitem(1, "hanghao", 9);
    EXPECT_EQ(ds.getitemstatus(1), RowStatus::DataModified);
    EXPECT_EQ(ds.getitemstatus(1, ds.column_no("grade_name")), RowStatus::DataModified);
    EXPECT_EQ(ds.getitemstatus(1, 1), RowStatus::NotModified);
    EXPECT_EQ(ds.getitemstring(1, "grade_name", Buffer::Primary, true), "初一");
    EXPECT_EQ(ds.modifiedcount(), 1);
    ds.insertrow(0);  // not filled: not counted
    EXPECT_EQ(ds.modifiedcount(), 1);
    ds.deleterow(2);
    EXPECT_EQ(ds.deletedcount(), 1);
    EXPECT_EQ(ds.getitemstring(1, "class_name", Buffer::Delete), "二班");
    EXPECT_EQ(ds.rowcount(), 3);
}

TEST_P(DataStoreDb, UpdateWritesEveryKindOfChangeAndMakesValuesOriginal) {
    seed({{"一班", "初一", "s1", 1}, {"二班", "初一", "s1", 2}, {"三班", "初二", "s1", 3}, {"一班", "初一", "s2", 1}});
    DataStore ds(classes());
    ds.setfilter(eq("term", "s1"));
    ds.filter();
    ASSERT_EQ(ds.retrieve(), 3);
    ds.setsort("hanghao a");
    ds.sort();
    ds.setitem(1, "grade_name", null_text());
    ds.deleterow(2);  // 二班
    const int r = ds.insertrow(0);
    ds.setitem(r, "class_name", "四班");
    ds.setitem(r, "term", "s1");
    ds.setitem(r, "grade_name", "");
    const int unfilled = ds.insertrow(0);

    ASSERT_EQ(ds.update(), 1) << sqlca.sqlerrtext.toStdString();
    ASSERT_TRUE(sqlca.commit());
    EXPECT_EQ(stored(), QStringList({"一班/<null>/s1/1", "一班/初一/s2/1", "三班/初二/s1/3", "四班//s1/<null>"}));

    EXPECT_EQ(ds.modifiedcount(), 0);
    EXPECT_EQ(ds.deletedcount(), 0);
    EXPECT_EQ(ds.getitemstatus(r), RowStatus::NotModified);
    EXPECT_EQ(ds.getitemstring(r, "class_name", Buffer::Primary, true), "四班");
    EXPECT_TRUE(ds.isnull(1, "grade_name", Buffer::Primary, true));
    // The row that was never filled was not written and is still a new row.
    EXPECT_EQ(ds.getitemstatus(unfilled), RowStatus::New);
    EXPECT_EQ(ds.rowcount(), 4);
    // Nothing left to write: a second update sends nothing, even without a connection.
    sqlca.disconnect();
    EXPECT_EQ(ds.update(), 1);
}

TEST_P(DataStoreDb, DeleteAndInsertOfTheSameKeyInOneUpdate) {
    seed({{"一班", "初一", "s1", 1}});
    DataStore ds(classes());
    ASSERT_EQ(ds.retrieve(), 1);
    ds.deleterow(1);
    const int r = ds.insertrow(0);
    ds.setitem(r, "class_name", "一班");
    ds.setitem(r, "term", "s1");
    ds.setitem(r, "grade_name", "初二");
    ASSERT_EQ(ds.update(), 1) << sqlca.sqlerrtext.toStdString();
    ASSERT_TRUE(sqlca.commit());
    EXPECT_EQ(stored(), QStringList({"一班/初二/s1/<null>"}));
}

TEST_P(DataStoreDb, KeyChangesUseTheOriginalKey) {
    seed({{"一班", "初一", "s1", 1}, {"二班", "初一", "s1", 2}});
    DataStore ds(classes());
    ASSERT_EQ(ds.retrieve(eq("class_name", "一班")), 1);
    ds.setitem(1, "class_name", "九班");
    ASSERT_EQ(ds.update(), 1) << sqlca.sqlerrtext.toStdString();
    ds.setitem(1, "class_name", "十班");  // keyed on 九班 now
    ASSERT_EQ(ds.update(), 1) << sqlca.sqlerrtext.toStdString();
    ASSERT_TRUE(sqlca.commit());
    EXPECT_EQ(stored(), QStringList({"二班/初一/s1/2", "十班/初一/s1/1"}));
}

// Names passed among the rows of one update (the user typed one over another) are stored as the
// rows show them, though both databases check the key row by row: each row keeps its other values,
// the rows of another set are untouched, and the update answers old and new key of each renamed row.
TEST_P(DataStoreDb, NamesPassedAmongTheRowsOfOneUpdateAreStoredAsShown) {
    struct Case {
        const char* what;
        QStringList before, after;  // names of rows 1..n; "" in after: the row is deleted
    };
    const Case cases[] = {
        {"two swapped", {"机房", "琴房", "实验室"}, {"琴房", "机房", "实验室"}},
        {"three rotated", {"a", "b", "c"}, {"b", "c", "a"}},
        {"passed along a chain", {"a", "b", "c"}, {"b", "c", "d"}},
        {"taking a deleted row's name", {"a", "b"}, {"b", ""}},
        {"two swapped, a third renamed", {"a", "b", "c"}, {"b", "a", "x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(sqlca.execute("DELETE FROM data_class", {}));
        std::vector<QVariantList> rows;
        for (int i = 0; i < c.before.size(); ++i) rows.push_back({c.before[i], QStringLiteral("年%1").arg(i + 1), "s1", i + 1});
        rows.push_back({c.before[0], "其他", "s2", 1});
        seed(rows);
        DataStore ds(classes());
        ASSERT_EQ(ds.retrieve(eq("term", "s1")), c.before.size());
        ds.setsort("hanghao a");
        ds.sort();
        QStringList expected{QStringLiteral("%1/其他/s2/1").arg(c.before[0])};
        std::vector<std::pair<QString, QString>> renames;
        for (int i = c.after.size(); i >= 1; --i) {
            const QString to = c.after[i - 1];
            if (to.isEmpty()) {
                ds.deleterow(i);
                continue;
            }
            expected << QStringLiteral("%1/年%2/s1/%2").arg(to).arg(i);
            if (to != c.before[i - 1]) {
                ds.setitem(i, "class_name", to);
                renames.emplace_back(c.before[i - 1], to);
            }
        }
        ASSERT_EQ(ds.update(), 1) << sqlca.sqlerrtext.toStdString();
        ASSERT_TRUE(sqlca.commit());
        expected.sort();
        EXPECT_EQ(stored(), expected);
        std::vector<std::pair<QString, QString>> answered;
        for (const DataStore::Renamed& r : ds.renamed()) {
            EXPECT_EQ(r.from.value(1).toString(), "s1");
            EXPECT_EQ(r.to.value(1).toString(), "s1");
            answered.emplace_back(r.from.value(0).toString(), r.to.value(0).toString());
        }
        std::sort(renames.begin(), renames.end());
        std::sort(answered.begin(), answered.end());
        EXPECT_EQ(answered, renames);
    }
    // A name that a row keeps is no name to rename another row to: nothing is stored.
    ASSERT_TRUE(sqlca.execute("DELETE FROM data_class", {}));
    seed({{"a", "年1", "s1", 1}, {"b", "年2", "s1", 2}, {"c", "年3", "s1", 3}});
    DataStore ds(classes());
    ASSERT_EQ(ds.retrieve(), 3);
    ds.setsort("hanghao a");
    ds.sort();
    ds.setitem(1, "class_name", "b");
    ds.setitem(2, "class_name", "c");
    EXPECT_EQ(ds.update(), -1);
    EXPECT_TRUE(ds.renamed().empty());
    ASSERT_TRUE(sqlca.rollback());
    EXPECT_EQ(stored(), QStringList({"a/年1/s1/1", "b/年2/s1/2", "c/年3/s1/3"}));
}

TEST_P(DataStoreDb, FailedUpdateKeepsEveryRowAndMarkAndCanBeRetried) {
    seed({{"一班", "初一", "s1", 1}, {"二班", "初一", "s1", 2}, {"三班", "初一", "s1", 3}});
    const QStringList before = stored();
    DataStore ds(classes());
    ASSERT_EQ(ds.retrieve(), 3);
    ds.setsort("hanghao a");
    ds.sort();
    ds.deleterow(3);                    // 三班
    ds.setitem(1, "grade_name", "初二");  // 一班
    int r = ds.insertrow(0);
    ds.setitem(r, "class_name", "五班");
    ds.setitem(r, "term", "s1");
    r = ds.insertrow(0);
    ds.setitem(r, "class_name", "二班");  // the key of a stored row that stays: refused
    ds.setitem(r, "term", "s1");

    EXPECT_EQ(ds.update(), -1);
    EXPECT_EQ(sqlca.sqlcode, -1);
    EXPECT_FALSE(sqlca.sqlerrtext.isEmpty());
    ASSERT_TRUE(sqlca.rollback());
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(ds.rowcount(), 4);
    EXPECT_EQ(ds.deletedcount(), 1);
    EXPECT_EQ(ds.modifiedcount(), 3);
    EXPECT_EQ(ds.getitemstatus(1), RowStatus::DataModified);
    EXPECT_EQ(ds.getitemstring(1, "grade_name", Buffer::Primary, true), "初一");
    EXPECT_EQ(ds.getitemstatus(3), RowStatus::NewModified);
    EXPECT_EQ(ds.getitemstatus(4), RowStatus::NewModified);

    // The same call again fails the same way; after the user renames the row it goes through whole.
    EXPECT_EQ(ds.update(), -1);
    ASSERT_TRUE(sqlca.rollback());
    ds.setitem(4, "class_name", "六班");
    ASSERT_EQ(ds.update(), 1) << sqlca.sqlerrtext.toStdString();
    ASSERT_TRUE(sqlca.commit());
    EXPECT_EQ(stored(), QStringList({"一班/初二/s1/1", "二班/初一/s1/2", "五班/<null>/s1/<null>", "六班/<null>/s1/<null>"}));
}

TEST_P(DataStoreDb, ManyNewRowsAreStoredOnceEachAndADuplicateAmongThemFailsTheUpdate) {
    // More new rows than one statement takes, in full statements and a shorter last one.
    DataStore ds(classes());
    constexpr int kRows = 150;
    QStringList want;
    for (int i = 1; i <= kRows; ++i) {
        const int r = ds.insertrow(0);
        const QString name = QStringLiteral("班%1").arg(i, 3, 10, QLatin1Char('0'));
        ds.setitem(r, "class_name", name);
        ds.setitem(r, "term", "s1");
        if (i % 3) ds.setitem(r, "grade_name", QStringLiteral("初%1").arg(i % 3));
        ds.setitem(r, "hanghao", i);
        want << QStringLiteral("%1/%2/s1/%3").arg(name, i % 3 ? QStringLiteral("初%1").arg(i % 3) : QStringLiteral("<null>")).arg(i);
    }
    ASSERT_EQ(ds.update(), 1) << sqlca.sqlerrtext.toStdString();
    ASSERT_TRUE(sqlca.commit());
    want.sort();
    EXPECT_EQ(stored(), want);
    EXPECT_EQ(ds.modifiedcount(), 0);

    // A key stored twice among the rows of a later statement: nothing is kept, the marks stay.
    DataStore more(classes());
    for (int i = 1; i <= kRows; ++i) {
        const int r = more.insertrow(0);
        more.setitem(r, "class_name", i == 140 ? QStringLiteral("班001") : QStringLiteral("新%1").arg(i));
        more.setitem(r, "term", "s1");
    }
    EXPECT_EQ(more.update(), -1);
    EXPECT_EQ(sqlca.failure(), DbFailure::Duplicate) << sqlca.sqlerrtext.toStdString();
    ASSERT_TRUE(sqlca.rollback());
    EXPECT_EQ(stored(), want);
    EXPECT_EQ(more.modifiedcount(), kRows);
}

// An update finds its row by the key and the values read of the columns it changes: a row that
// another connection changed in those columns, or deleted, since it was read is not overwritten,
// and the store says which row. Changes of other columns, and of the key, go through.
TEST_P(DataStoreDb, UpdateOfARowAnotherConnectionChangedOrDeletedFailsAndNamesIt) {
    struct Case {
        const char* what;
        const char* other;              // what the other connection does to 二班 after the read
        QString column;                 // what this store then changes in 二班's row
        QVariant value;
        enum { Stored, Changed, Deleted } outcome;
        QString stored;                 // 二班's stored row afterwards
    };
    const Case cases[] = {
        {"the same column changed", "UPDATE data_class SET grade_name = '初三' WHERE class_name = '二班'", "grade_name", "初二",
         Case::Changed, "二班/初三/s1/<null>"},
        {"the row order, set by both: this copy's stands", "UPDATE data_class SET hanghao = 5 WHERE class_name = '二班'",
         "hanghao", 7, Case::Stored, "二班/<null>/s1/7"},
        {"the row deleted", "DELETE FROM data_class WHERE class_name = '二班'", "grade_name", "初二", Case::Deleted, ""},
        {"another column changed", "UPDATE data_class SET hanghao = 5 WHERE class_name = '二班'", "grade_name", "初二",
         Case::Stored, "二班/初二/s1/5"},
        {"a null read and still null", "UPDATE data_class SET grade_name = '初一' WHERE class_name = '二班'", "hanghao", 7,
         Case::Stored, "二班/初一/s1/7"},
        {"the key renamed, another column changed", "UPDATE data_class SET grade_name = '初三' WHERE class_name = '二班'",
         "class_name", "九班", Case::Stored, "九班/初三/s1/<null>"},
        {"nothing changed by the other", nullptr, "grade_name", "初二", Case::Stored, "二班/初二/s1/<null>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(sqlca.execute("DELETE FROM data_class"));
        seed({{"一班", "初一", "s1", 1}, {"二班", null_text(), "s1", QVariant(QMetaType::fromType<int>())}});
        DataStore ds(classes());
        ASSERT_EQ(ds.retrieve(eq("class_name", "二班")), 1);
        if (c.other) {
            const QString error = db().execute_elsewhere(QString::fromUtf8(c.other));
            ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        }
        ASSERT_EQ(ds.setitem(1, c.column, c.value), 1);
        if (c.outcome == Case::Stored) {
            ASSERT_EQ(ds.update(), 1) << sqlca.sqlerrtext.toStdString();
            EXPECT_FALSE(ds.stale_row());
            ASSERT_TRUE(sqlca.commit());
        } else {
            EXPECT_EQ(ds.update(), -1);
            EXPECT_EQ(sqlca.failure(), DbFailure::RowChanged) << sqlca.sqlerrtext.toStdString();
            ASSERT_TRUE(ds.stale_row());
            EXPECT_EQ(ds.stale_row()->row, 1);
            EXPECT_EQ(ds.stale_row()->name, "二班");
            EXPECT_EQ(ds.stale_row()->deleted, c.outcome == Case::Deleted);
            EXPECT_EQ(ds.getitemstatus(1), RowStatus::DataModified);  // the edit stays for the user
            ASSERT_TRUE(sqlca.rollback());
        }
        QStringList want = {"一班/初一/s1/1"};
        if (!QString(c.stored).isEmpty()) want << c.stored;
        want.sort();
        EXPECT_EQ(stored(), want);
    }
}

// Taking the row out is the way past it: the delete of a row that is gone already counts as done,
// and the other rows' changes are stored.
TEST_P(DataStoreDb, AfterARowWasFoundDeletedDeletingItStoresTheRest) {
    seed({{"一班", "初一", "s1", 1}, {"二班", "初一", "s1", 2}});
    DataStore ds(classes());
    ASSERT_EQ(ds.retrieve(), 2);
    ds.setsort("hanghao a");
    ds.sort();
    ASSERT_TRUE(sqlca.execute("DELETE FROM data_class WHERE class_name = ?", {QStringLiteral("二班")}));
    ASSERT_TRUE(sqlca.commit());
    ds.setitem(1, "grade_name", "初二");
    ds.setitem(2, "grade_name", "初三");
    EXPECT_EQ(ds.update(), -1);
    ASSERT_TRUE(ds.stale_row());
    EXPECT_EQ(ds.stale_row()->row, 2);
    EXPECT_TRUE(ds.stale_row()->deleted);
    ASSERT_TRUE(sqlca.rollback());
    EXPECT_EQ(stored(), QStringList({"一班/初一/s1/1"}));

    ASSERT_EQ(ds.deleterow(2), 1);
    ASSERT_EQ(ds.update(), 1) << sqlca.sqlerrtext.toStdString();
    EXPECT_FALSE(ds.stale_row());
    ASSERT_TRUE(sqlca.commit());
    EXPECT_EQ(stored(), QStringList({"一班/初二/s1/1"}));
}

// A delete compares the row as an update does, in every column read but the key and the row
// order: a row that another connection changed since it was read is not deleted unseen (the store
// names it, in its delete buffer); one it only renumbered goes, and one it deleted counts as
// deleted. A row stored anew under the key is another's row, not the one read.
TEST_P(DataStoreDb, ADeleteComparesTheRowAsAnUpdateDoes) {
    struct Case {
        const char* what;
        QStringList other;  // the other connection's statements, after the read
        bool refused;
        QStringList stored;  // afterwards
    };
    const Case cases[] = {
        {"another column changed", {"UPDATE data_class SET grade_name = '初三' WHERE class_name = '二班'"}, true,
         {"一班/初一/s1/1", "二班/初三/s1/2"}},
        {"deleted and stored anew", {"DELETE FROM data_class WHERE class_name = '二班'",
                                     "INSERT INTO data_class (class_name, grade_name, term, hanghao) VALUES ('二班', '初二', 's1', 2)"},
         true, {"一班/初一/s1/1", "二班/初二/s1/2"}},
        {"the row order changed", {"UPDATE data_class SET hanghao = 5 WHERE class_name = '二班'"}, false, {"一班/初一/s1/1"}},
        {"the row deleted", {"DELETE FROM data_class WHERE class_name = '二班'"}, false, {"一班/初一/s1/1"}},
        {"nothing changed by the other", {}, false, {"一班/初一/s1/1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(sqlca.execute("DELETE FROM data_class"));
        seed({{"一班", "初一", "s1", 1}, {"二班", "初一", "s1", 2}});
        DataStore ds(classes());
        ASSERT_EQ(ds.retrieve(eq("class_name", "二班")), 1);
        for (const QString& sql : c.other) {
            const QString error = db().execute_elsewhere(sql);
            ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        }
        ASSERT_EQ(ds.deleterow(1), 1);
        if (c.refused) {
            EXPECT_EQ(ds.update(), -1);
            EXPECT_EQ(sqlca.failure(), DbFailure::RowChanged) << sqlca.sqlerrtext.toStdString();
            ASSERT_TRUE(ds.stale_row());
            EXPECT_EQ(ds.stale_row()->kind, DataStore::StaleRow::Kind::Row);
            EXPECT_EQ(ds.stale_row()->buffer, Buffer::Delete);
            EXPECT_EQ(ds.stale_row()->row, 1);
            EXPECT_EQ(ds.stale_row()->name, "二班");
            EXPECT_FALSE(ds.stale_row()->deleted);
            EXPECT_EQ(ds.deletedcount(), 1);  // still to delete, once the user has seen the change
            ASSERT_TRUE(sqlca.rollback());
        } else {
            ASSERT_EQ(ds.update(), 1) << sqlca.sqlerrtext.toStdString();
            EXPECT_FALSE(ds.stale_row());
            ASSERT_TRUE(sqlca.commit());
        }
        EXPECT_EQ(stored(), c.stored);
    }
}

// Rows of a set are stored only while the set is: its row of biao_name is read before any row is
// written, new or changed, and held until the transaction ends, so that another connection can
// neither have deleted it nor delete it before the rows are committed.
TEST_P(DataStoreDb, RowsOfASetAreStoredOnlyWhileTheSetIs) {
    struct Case {
        const char* what;
        bool add;  // a new class; else a changed one
    };
    for (const Case& c : {Case{"a row added", true}, Case{"a row changed", false}}) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(sqlca.execute("DELETE FROM data_class"));
        seed({{"一班", "初一", "s1", 1}, {"一班", "初一", "s2", 1}});
        DataStore ds(classes());
        ds.setfilter(eq("term", "s1"));
        ASSERT_EQ(ds.retrieve(eq("term", "s1")), 1);
        const auto edit = [&] {
            if (!c.add) return ds.setitem(1, "grade_name", "初二");
            const int row = ds.insertrow(0);
            ds.setitem(row, "class_name", "二班");
            return ds.setitem(row, "term", "s1");
        };
        ASSERT_EQ(edit(), 1);
        const QString error = db().execute_elsewhere("DELETE FROM biao_name WHERE biao_name = 's1'");
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(ds.update(), -1);
        EXPECT_EQ(sqlca.failure(), DbFailure::RowChanged) << sqlca.sqlerrtext.toStdString();
        ASSERT_TRUE(ds.stale_row());
        EXPECT_EQ(ds.stale_row()->kind, DataStore::StaleRow::Kind::Owner);
        EXPECT_EQ(ds.stale_row()->name, "s1");
        EXPECT_EQ(ds.stale_row()->row, c.add ? 2 : 1);
        ASSERT_TRUE(sqlca.rollback());
        EXPECT_EQ(stored(), QStringList({"一班/初一/s1/1", "一班/初一/s2/1"}));

        // The set stored again: the rows are stored, and while they are not committed yet no other
        // connection can delete the set.
        ASSERT_TRUE(sqlca.execute("INSERT INTO biao_name (biao_name) VALUES ('s1')"));
        ASSERT_TRUE(sqlca.commit());
        ASSERT_EQ(ds.update(), 1) << sqlca.sqlerrtext.toStdString();
        ASSERT_NO_FATAL_FAILURE(expect_held_against("DELETE FROM biao_name WHERE biao_name = 's1'"));
        ASSERT_TRUE(sqlca.commit());
        EXPECT_EQ(stored(), c.add ? QStringList({"一班/初一/s1/1", "一班/初一/s2/1", "二班/<null>/s1/<null>"})
                                  : QStringList({"一班/初一/s2/1", "一班/初二/s1/1"}));
    }
}

// A grid whose columns stand for a list (one column per subject) stores only while the list is as
// the window laid its columns out: the list is read again in its order and held until the
// transaction ends. Another copy's insert, rename, removal or reordering stops the store, which
// names the list and writes nothing; numbers changed in the same order do not.
TEST_P(DataStoreDb, AGridWhoseColumnsStandForAListStoresOnlyWhileTheListIsAsRead) {
    struct Case {
        const char* what;
        QStringList other;  // the other connection's statements, after the read
        bool stored;
    };
    const Case cases[] = {
        {"nothing changed", {}, true},
        {"numbered anew in the same order", {"UPDATE subject_new SET subject_no = subject_no * 10"}, true},
        {"a subject inserted before the second",
         {"UPDATE subject_new SET subject_no = 3 WHERE subject_name = '数学'", "INSERT INTO subject_new VALUES ('物理', 2)"}, false},
        {"a subject appended", {"INSERT INTO subject_new VALUES ('物理', 3)"}, false},
        {"a subject renamed", {"UPDATE subject_new SET subject_name = '算术' WHERE subject_name = '数学'"}, false},
        {"a subject removed", {"DELETE FROM subject_new WHERE subject_name = '语文'"}, false},
        {"two subjects swapped", {"UPDATE subject_new SET subject_no = 3 - subject_no"}, false},
    };
    const auto subject_2 = [] {
        std::vector<QVariantList> rows;
        EXPECT_TRUE(sqlca.select("SELECT subject_2 FROM class_subject", {}, rows));
        return rows.size() == 1 ? rows[0][0].toInt() : -1;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(sqlca.execute("DELETE FROM subject_new"));
        ASSERT_TRUE(sqlca.execute("DELETE FROM class_subject"));
        ASSERT_TRUE(sqlca.execute("INSERT INTO subject_new VALUES ('语文', 1)"));
        ASSERT_TRUE(sqlca.execute("INSERT INTO subject_new VALUES ('数学', 2)"));
        ASSERT_TRUE(sqlca.execute("INSERT INTO class_subject (class_name, biao_name, hanghao, subject_1, subject_2) "
                                  "VALUES ('一班', 's1', 1, 5, 5)"));
        ASSERT_TRUE(sqlca.commit());
        DataStore ds(griddef(QStringLiteral("dw_subject_keshishu")));
        ASSERT_EQ(ds.retrieve(eq("term_name", "s1")), 1);
        ds.setcolumnlist({"subject_new", "subject_name", "subject_no", {"语文", "数学"}, "课程列表"});
        ASSERT_EQ(ds.setitem(1, "subject_2", 6), 1);
        for (const QString& sql : c.other) {
            const QString error = db().execute_elsewhere(sql);
            ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        }
        if (!c.stored) {
            EXPECT_EQ(ds.update(), -1);
            EXPECT_EQ(sqlca.failure(), DbFailure::RowChanged) << sqlca.sqlerrtext.toStdString();
            ASSERT_TRUE(ds.stale_row());
            EXPECT_EQ(ds.stale_row()->kind, DataStore::StaleRow::Kind::List);
            EXPECT_EQ(ds.stale_row()->name, "课程列表");
            ASSERT_TRUE(sqlca.rollback());
            EXPECT_EQ(subject_2(), 5);
            continue;
        }
        ASSERT_EQ(ds.update(), 1) << sqlca.sqlerrtext.toStdString();
        // Until the count is committed, no other connection can change the list.
        ASSERT_NO_FATAL_FAILURE(expect_held_against("UPDATE subject_new SET subject_no = 3 WHERE subject_name = '数学'"));
        ASSERT_TRUE(sqlca.commit());
        EXPECT_EQ(subject_2(), 6);
    }
}

// Rows to delete and rows to update are found many to a statement: rows of one set, rows of
// several sets, and more rows than one statement takes. Every row is found by its own key (a class
// of the same name in another set is left alone), and a row another connection changed is found
// among them.
TEST_P(DataStoreDb, ManyRowsAreDeletedAndCheckedByTheirOwnKeys) {
    const struct {
        const char* what;
        int rows;
        int sets;
    } cases[] = {{"one row", 1, 1}, {"one set", 30, 1}, {"three sets", 30, 3}, {"more than a statement takes", 1200, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(sqlca.execute("DELETE FROM data_class"));
        ASSERT_TRUE(sqlca.execute("INSERT INTO data_class (class_name, grade_name, term, hanghao) VALUES ('班0', '初一', '其他', -1)"));
        for (int i = 0; i < c.rows; ++i)
            ASSERT_TRUE(sqlca.execute("INSERT INTO data_class (class_name, grade_name, term, hanghao) VALUES (?, ?, ?, ?)",
                                      {QStringLiteral("班%1").arg(i / c.sets), QStringLiteral("初一"), QStringLiteral("s%1").arg(i % c.sets), i}));
        ASSERT_TRUE(sqlca.commit());
        DataStore ds(classes());
        ASSERT_EQ(ds.retrieve(), c.rows + 1);
        ds.setsort("hanghao a");
        ds.sort();
        ASSERT_EQ(ds.getitemstring(1, "term"), "其他");
        // Of the sets' rows (2 ..), every odd one deleted, every even one changed.
        for (int row = c.rows + 1; row >= 2; --row) {
            if (row % 2) ASSERT_EQ(ds.deleterow(row), 1);
            else ds.setitem(row, "grade_name", "初二");
        }
        ASSERT_EQ(ds.update(), 1) << sqlca.sqlerrtext.toStdString();
        ASSERT_TRUE(sqlca.commit());
        const int kept = (c.rows + 1) / 2;
        std::vector<QVariantList> rows;
        ASSERT_TRUE(sqlca.select("SELECT term, grade_name, COUNT(*) FROM data_class GROUP BY term, grade_name ORDER BY term", {}, rows));
        int changed = 0;
        for (const QVariantList& r : rows) {
            if (r[0].toString() == QStringLiteral("其他")) {
                EXPECT_EQ(r[1].toString(), "初一");
                EXPECT_EQ(r[2].toInt(), 1);
            } else {
                EXPECT_EQ(r[1].toString(), "初二");
                changed += r[2].toInt();
            }
        }
        EXPECT_EQ(changed, kept);

        // The last row changed by another connection: found, wherever it stands.
        for (int row = 2; row <= ds.rowcount(); ++row) ds.setitem(row, "grade_name", "初三");
        ASSERT_TRUE(sqlca.execute("UPDATE data_class SET grade_name = '高一' WHERE class_name = ? AND term = ?",
                                  {ds.getitemstring(ds.rowcount(), "class_name"), ds.getitemstring(ds.rowcount(), "term")}));
        ASSERT_TRUE(sqlca.commit());
        EXPECT_EQ(ds.update(), -1);
        ASSERT_TRUE(ds.stale_row());
        EXPECT_EQ(ds.stale_row()->row, ds.rowcount());
        EXPECT_FALSE(ds.stale_row()->deleted);
        ASSERT_TRUE(sqlca.rollback());
    }
}

// A row of a definition without a name column is named by its key values; a date-time read
// compares equal to what is stored, however it was written.
TEST_P(DataStoreDb, ARowWithoutANameIsNamedByItsKeysAndDateTimesCompareAsStored) {
    ASSERT_TRUE(sqlca.execute("INSERT INTO biao_name (biao_name, week_count, create_time) VALUES (?, ?, ?)",
                              {QStringLiteral("甲"), 5, QDateTime(QDate(2024, 9, 1), QTime(8, 30, 15))}));
    // Written as text by another program: the stored form is the database's own.
    ASSERT_TRUE(sqlca.execute("INSERT INTO biao_name (biao_name, week_count, create_time) VALUES ('乙', 5, '2024-09-02 00:00:00')"));
    ASSERT_TRUE(sqlca.commit());
    DataStore sets(griddef(QStringLiteral("dw_biaoname")));
    ASSERT_EQ(sets.retrieve(), 5);
    for (int row = 1; row <= 5; ++row)
        if (!sets.isnull(row, "create_time")) sets.setitem(row, "create_time", sets.getitemdatetime(row, "create_time").addDays(1));
    ASSERT_EQ(sets.update(), 1) << sqlca.sqlerrtext.toStdString();
    ASSERT_TRUE(sqlca.commit());

    GridDef unnamed = classes();
    unnamed.name_column.clear();
    seed({{"一班", "初一", "s1", 1}});
    DataStore ds(unnamed);
    ASSERT_EQ(ds.retrieve(), 1);
    ASSERT_TRUE(sqlca.execute("UPDATE data_class SET grade_name = ?", {QStringLiteral("初三")}));
    ASSERT_TRUE(sqlca.commit());
    ds.setitem(1, "grade_name", "初二");
    EXPECT_EQ(ds.update(), -1);
    ASSERT_TRUE(ds.stale_row());
    EXPECT_EQ(ds.stale_row()->name, "一班 / s1");
    EXPECT_FALSE(ds.stale_row()->deleted);
    ASSERT_TRUE(sqlca.rollback());
}

TEST_P(DataStoreDb, FilteredOutRowsAreNeitherCountedNorWritten) {
    seed({{"一班", "初一", "s1", 1}, {"二班", "初一", "s2", 1}});
    DataStore ds(classes());
    ASSERT_EQ(ds.retrieve(), 2);
    const int s2 = ds.find(eq("term", "s2"), 1, 2);
    ds.setitem(s2, "grade_name", "初九");
    ds.setfilter(eq("term", "s1"));
    ds.filter();
    EXPECT_EQ(ds.modifiedcount(), 0);
    ASSERT_EQ(ds.update(), 1);
    ASSERT_TRUE(sqlca.commit());
    EXPECT_EQ(stored(), QStringList({"一班/初一/s1/1", "二班/初一/s2/1"}));
    EXPECT_EQ(ds.getitemstatus(1, 0, Buffer::Filter), RowStatus::DataModified);

    // Back in view, the held change is written.
    ds.setfilter(Criteria());
    ds.filter();
    EXPECT_EQ(ds.modifiedcount(), 1);
    ASSERT_EQ(ds.update(), 1);
    ASSERT_TRUE(sqlca.commit());
    EXPECT_EQ(stored(), QStringList({"一班/初一/s1/1", "二班/初九/s2/1"}));
}

TEST_P(DataStoreDb, NamesWithQuotesSelectOnlyTheirOwnRows) {
    const QStringList sets = {"a'b", "a'b'", "a\"b", "a%", "a' OR '1'='1", "x"};
    for (int i = 0; i < sets.size(); ++i) seed({{QStringLiteral("班%1").arg(i), "g", sets[i], i}});
    for (const QString& name : sets) {
        // A filter set before the retrieve stays in force through it.
        DataStore ds(classes());
        ds.setfilter(eq("term", name));
        ds.filter();
        ASSERT_EQ(ds.retrieve(), 1) << name.toStdString();
        EXPECT_EQ(ds.getitemstring(1, "term"), name);
        EXPECT_EQ(ds.filteredcount(), sets.size() - 1);

        DataStore cond(classes());
        ASSERT_EQ(cond.retrieve(eq("term", name)), 1) << name.toStdString();
        EXPECT_EQ(cond.getitemstring(1, "term"), name);
    }
    DataStore ds(classes());
    EXPECT_EQ(ds.retrieve(eq("term", "a") && eq("hanghao", 1)), 0);
    EXPECT_EQ(ds.retrieve(eq("term", "x") && eq("hanghao", 5)), 1);
    {
        test::ExpectUnknownName unknown({"column nosuch"});
        EXPECT_EQ(ds.retrieve(eq("nosuch", "x")), -1);
    }
}

TEST_P(DataStoreDb, CellsPastTheWeekAreNotReadAndKeepTheirStoredValues) {
    // A teacher's unavailable cells: cell 3 inside a week of 40 cells, cell 45 past it.
    QStringList cols{QStringLiteral("th_name"), QStringLiteral("biao_name"), QStringLiteral("hanghao")};
    QStringList marks{QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")};
    QVariantList values{QStringLiteral("张老师"), QStringLiteral("s1"), 1};
    for (int k = 1; k <= 100; ++k) {
        cols << QStringLiteral("c_%1").arg(k);
        marks << QStringLiteral("?");
        values << (k == 3 || k == 45 ? QStringLiteral("禁止") : QStringLiteral("允许"));
    }
    ASSERT_TRUE(sqlca.execute(QStringLiteral("INSERT INTO disable_teacher (%1) VALUES (%2)")
                                  .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                              values))
        << sqlca.sqlerrtext.toStdString();
    ASSERT_TRUE(sqlca.commit());
    const auto stored_cell = [](int k) {
        std::vector<QVariantList> rows;
        EXPECT_TRUE(sqlca.select(QStringLiteral("SELECT c_%1 FROM disable_teacher").arg(k), {}, rows));
        return rows.size() == 1 ? rows[0][0].toString() : QStringLiteral("<%1 rows>").arg(rows.size());
    };

    DataStore ds(griddef(QStringLiteral("dis_teacher")));
    ds.setcellsread(40);
    ASSERT_EQ(ds.retrieve(eq("term_name", "s1")), 1) << sqlca.sqlerrtext.toStdString();
    EXPECT_EQ(ds.getitemstring(1, "c_3"), "禁止");
    EXPECT_EQ(ds.getitemstring(1, "c_40"), "允许");
    EXPECT_TRUE(ds.isnull(1, "c_41"));
    EXPECT_TRUE(ds.isnull(1, "c_45"));
    EXPECT_EQ(ds.getitemstring(1, "th_name"), "张老师");
    EXPECT_EQ(ds.getitemnumber(1, "hanghao"), 1);

    // A change inside the week is written; the cells that were not read stay as stored.
    ds.setitem(1, "c_3", "允许");
    ASSERT_EQ(ds.update(), 1) << sqlca.sqlerrtext.toStdString();
    ASSERT_TRUE(sqlca.commit());
    EXPECT_EQ(stored_cell(3), "允许");
    EXPECT_EQ(stored_cell(45), "禁止");

    // A cell past the week has no value read to compare with: setting it stores it.
    ds.setitem(1, "c_45", "允许");
    ASSERT_EQ(ds.update(), 1) << sqlca.sqlerrtext.toStdString();
    ASSERT_TRUE(sqlca.commit());
    EXPECT_EQ(stored_cell(45), "允许");
    ASSERT_TRUE(sqlca.execute("UPDATE disable_teacher SET c_45 = ?", {QStringLiteral("禁止")}));
    ASSERT_TRUE(sqlca.commit());

    // The limit holds through later reads; 0 reads every cell, and a new definition drops the limit.
    ASSERT_EQ(ds.retrieve(), 1);
    EXPECT_TRUE(ds.isnull(1, "c_45"));
    ds.setcellsread(0);
    ASSERT_EQ(ds.retrieve(), 1);
    EXPECT_EQ(ds.getitemstring(1, "c_45"), "禁止");
    ds.setcellsread(40);
    ds.setdataobject(griddef(QStringLiteral("dis_teacher")));
    ASSERT_EQ(ds.retrieve(), 1);
    EXPECT_EQ(ds.getitemstring(1, "c_45"), "禁止");
}

ORVANE_DB_BACKENDS(DataStoreDb);

}  // namespace
}  // namespace orv

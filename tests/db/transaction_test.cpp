// The transaction object against real databases: SQLite through its ODBC driver always, and
// PostgreSQL through psqlODBC when a server is configured.
#include <gtest/gtest.h>

#include <QDateTime>

#include "runtime/db/transaction.h"
#include "support/log_capture.h"
#include "support/read_only_file.h"
#include "support/testdb.h"

namespace orv {
namespace {

using test::DbTest;

// The placeholders take their values in the order set_row lists them. Tests that repeat an insert
// pass this one string, so the statement text is identical each time.
const QString kInsertSet =
    QStringLiteral("INSERT INTO biao_name (biao_name, week_count, class_count, create_time) VALUES (?, ?, ?, ?)");

// Rows differ only in their name. ReportsRowCountsNoRowsAndTypes expects the 5 and the midnight
// time back, and the wildcard test relies on no row starting with a week_count of 6.
QVariantList set_row(const QString& name) {
    return {name, 5, 7, QDateTime(QDate(2024, 9, 1), QTime(0, 0))};
}

// Names of the sets, as stored, in name order.
QStringList set_names(Transaction& t) {
    // A select that fails gives an empty list, the same as a table with no sets.
    std::vector<QVariantList> rows;
    QStringList names;
    if (t.select(QStringLiteral("SELECT biao_name FROM biao_name ORDER BY biao_name"), {}, rows))
        for (const auto& r : rows) names.append(r[0].toString());
    return names;
}

// The tests work on sqlca and use names_seen_elsewhere to tell what is really committed from what
// sqlca alone can see.
class TransactionTest : public DbTest {
protected:
    // A second connection to the same database, as another program would see it.
    QStringList names_seen_elsewhere() {
        Transaction other;
        db().configure(other);
        // With automatic commit the read is complete in itself, so there is no transaction to end
        // before the disconnect.
        other.AutoCommit = true;
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so
        // cannot be used in a function that returns one.
        EXPECT_TRUE(other.connect()) << other.sqlerrtext.toStdString();
        const QStringList names = set_names(other);
        other.disconnect();
        return names;
    }
};

// Each change is looked at from the second connection before and after it is ended, through the
// sequence commit, roll-back, commit. The two later rounds show that ending a transaction does not
// leave the connection committing statement by statement.
TEST_P(TransactionTest, ChangesStayPrivateUntilCommitAndRollbackDiscardsThem) {
    ASSERT_TRUE(sqlca.execute(kInsertSet, set_row(QStringLiteral("A"))));
    EXPECT_EQ(sqlca.sqlnrows, 1);
    EXPECT_EQ(names_seen_elsewhere(), QStringList{}) << "automatic commit must be off";
    ASSERT_TRUE(sqlca.commit());
    EXPECT_EQ(sqlca.sqlcode, 0);
    EXPECT_EQ(names_seen_elsewhere(), QStringList{"A"});

    // After a commit the next change is in a transaction again.
    ASSERT_TRUE(sqlca.execute(kInsertSet, set_row(QStringLiteral("B"))));
    EXPECT_EQ(names_seen_elsewhere(), QStringList{"A"});
    ASSERT_TRUE(sqlca.rollback());
    // Read through sqlca, which would still see its own uncommitted B. That B is absent here
    // proves the roll-back, where the second connection would prove only isolation.
    EXPECT_EQ(set_names(sqlca), QStringList{"A"});

    // And after a roll-back too.
    ASSERT_TRUE(sqlca.execute(kInsertSet, set_row(QStringLiteral("C"))));
    EXPECT_EQ(names_seen_elsewhere(), QStringList{"A"});
    ASSERT_TRUE(sqlca.commit());
    EXPECT_EQ(names_seen_elsewhere(), (QStringList{"A", "C"}));
}

TEST_P(TransactionTest, DuplicateKeyFailsWithMinusOneAndTextAndRollbackRecovers) {
    ASSERT_TRUE(sqlca.execute(kInsertSet, set_row(QStringLiteral("课程表1"))));
    ASSERT_TRUE(sqlca.commit());

    // The name was committed just before, so the key of biao_name refuses a second row with it.
    EXPECT_FALSE(sqlca.execute(kInsertSet, set_row(QStringLiteral("课程表1"))));
    EXPECT_EQ(sqlca.sqlcode, -1);
    // A failed statement counts zero rows; it does not keep the count of an earlier one.
    EXPECT_EQ(sqlca.sqlnrows, 0);
    EXPECT_FALSE(sqlca.sqlerrtext.trimmed().isEmpty());

    // PostgreSQL refuses further statements in a transaction after an error until it is rolled
    // back, so this must come before the next insert. It also clears the code and text the failure
    // left.
    ASSERT_TRUE(sqlca.rollback());
    EXPECT_EQ(sqlca.sqlcode, 0);
    EXPECT_TRUE(sqlca.sqlerrtext.isEmpty());
    ASSERT_TRUE(sqlca.execute(kInsertSet, set_row(QStringLiteral("课程表2")))) << sqlca.sqlerrtext.toStdString();
    ASSERT_TRUE(sqlca.commit());
    EXPECT_EQ(set_names(sqlca), (QStringList{"课程表1", "课程表2"}));
}

TEST_P(TransactionTest, ChineseTextRoundTripsAtFullWidth) {
    // Widths count characters: a 30-character set name and 10-character class names fit.
    const QString set = QStringLiteral("二〇二四学年第一学期高中部全体班级课程总表（正式版本）甲乙丙");
    // size() counts UTF-16 units, and each of these characters takes one. In UTF-8 each takes
    // three bytes, so the name is 90 bytes long and would not fit a width of 30 counted in bytes.
    ASSERT_EQ(set.size(), 30);
    const QString cls = QStringLiteral("高一（３）班理科实验班");
    ASSERT_EQ(cls.size(), 11);
    // Drops the last of the 11 characters, leaving a name of exactly ten.
    const QString cls10 = cls.left(10);
    ASSERT_TRUE(sqlca.execute(kInsertSet, set_row(set))) << sqlca.sqlerrtext.toStdString();
    ASSERT_TRUE(sqlca.execute(QStringLiteral("INSERT INTO data_class (class_name, grade_name, term, hanghao) VALUES (?, ?, ?, ?)"),
                              {cls10, QStringLiteral("高一"), set, 1}))
        << sqlca.sqlerrtext.toStdString();
    ASSERT_TRUE(sqlca.commit());

    std::vector<QVariantList> rows;
    // The 30-character name is also the search value, so it has to pass whole as a parameter as
    // well as come back whole as a result.
    ASSERT_TRUE(sqlca.select(QStringLiteral("SELECT class_name, grade_name, term FROM data_class WHERE term = ?"), {set}, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toString(), cls10);
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("高一"));
    EXPECT_EQ(rows[0][2].toString(), set);
}

TEST_P(TransactionTest, NamesWithQuotesAndWildcardsAreStoredAndMatchedAsValues) {
    // The names are chosen to be mistaken for each other if they were not plain values: as a LIKE
    // pattern "100%" would also match "1000" and "_" would match "x"; with its quote lost
    // "O'Brien" would equal "OBrien"; and "x' OR '1'='1" pasted into the statement would match
    // every row.
    const QStringList names = {QStringLiteral("O'Brien"),  QStringLiteral("say \"hi\""), QStringLiteral("100%"),
                               QStringLiteral("%"),        QStringLiteral("_"),          QStringLiteral("x' OR '1'='1"),
                               QStringLiteral("a\\b"),     QStringLiteral("1000"),       QStringLiteral("x"),
                               QStringLiteral("OBrien")};
    for (const QString& n : names) ASSERT_TRUE(sqlca.execute(kInsertSet, set_row(n))) << n.toStdString();
    ASSERT_TRUE(sqlca.commit());

    for (const QString& n : names) {
        std::vector<QVariantList> rows;
        ASSERT_TRUE(sqlca.select(QStringLiteral("SELECT biao_name FROM biao_name WHERE biao_name = ?"), {n}, rows));
        // Exactly one row: none would mean the name was altered on its way in or out, more would
        // mean it was read as a pattern or as SQL.
        ASSERT_EQ(rows.size(), 1u) << n.toStdString();
        EXPECT_EQ(rows[0][0].toString(), n);
        EXPECT_EQ(sqlca.sqlnrows, 1);
    }
    // A change keyed on such a name touches that row only.
    ASSERT_TRUE(sqlca.execute(QStringLiteral("UPDATE biao_name SET week_count = ? WHERE biao_name = ?"),
                              {6, QStringLiteral("x' OR '1'='1")}));
    EXPECT_EQ(sqlca.sqlnrows, 1);
    // Taken as a pattern, "%" would delete all ten rows.
    ASSERT_TRUE(sqlca.execute(QStringLiteral("DELETE FROM biao_name WHERE biao_name = ?"), {QStringLiteral("%")}));
    EXPECT_EQ(sqlca.sqlnrows, 1);
    ASSERT_TRUE(sqlca.commit());
    std::vector<QVariantList> rows;
    // set_row stores 5 in every row, so 6 finds just the row the update reached.
    ASSERT_TRUE(sqlca.select(QStringLiteral("SELECT biao_name FROM biao_name WHERE week_count = ?"), {6}, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("x' OR '1'='1"));
    EXPECT_EQ(set_names(sqlca).size(), names.size() - 1);
}

TEST_P(TransactionTest, NullAndEmptyTextStayDistinct) {
    const QString insert = QStringLiteral("INSERT INTO data_class (class_name, grade_name, term, hanghao) VALUES (?, ?, ?, ?)");
    // A variant built from a type alone is null but still says which type it stands for.
    const QVariant null_text(QMetaType::fromType<QString>());
    const QVariant null_int(QMetaType::fromType<int>());
    ASSERT_TRUE(sqlca.execute(insert, {QStringLiteral("1班"), null_text, QStringLiteral("S"), null_int}))
        << sqlca.sqlerrtext.toStdString();
    // QString("") is empty but not null, unlike QString(). The test depends on that difference.
    ASSERT_TRUE(sqlca.execute(insert, {QStringLiteral("2班"), QString(""), QStringLiteral("S"), 2}))
        << sqlca.sqlerrtext.toStdString();
    ASSERT_TRUE(sqlca.commit());

    std::vector<QVariantList> rows;
    ASSERT_TRUE(sqlca.select(QStringLiteral("SELECT class_name, grade_name, hanghao FROM data_class ORDER BY class_name"), {}, rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0][1].isNull());
    EXPECT_TRUE(rows[0][2].isNull());
    EXPECT_FALSE(rows[1][1].isNull());
    // QString compares null and empty text as equal, so this line alone would accept either; the
    // isNull check before it is what tells them apart.
    EXPECT_EQ(rows[1][1].toString(), QString());
    EXPECT_EQ(rows[1][2].toInt(), 2);
    // Asks the database itself. Had the empty text been stored as null, class 2班 would be found
    // too and there would be two rows.
    ASSERT_TRUE(sqlca.select(QStringLiteral("SELECT class_name FROM data_class WHERE grade_name IS NULL"), {}, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("1班"));
}

TEST_P(TransactionTest, ReportsRowCountsNoRowsAndTypes) {
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(sqlca.execute(QStringLiteral("INSERT INTO subject_new (subject_name, subject_no) VALUES (?, ?)"),
                                  {QStringLiteral("科目%1").arg(i), i}));
    // Of the subjects numbered 1, 2 and 3, the last two match and become 12 and 13, hence a count
    // of 2.
    ASSERT_TRUE(sqlca.execute(QStringLiteral("UPDATE subject_new SET subject_no = subject_no + ? WHERE subject_no >= ?"), {10, 2}));
    EXPECT_EQ(sqlca.sqlcode, 0);
    EXPECT_EQ(sqlca.sqlnrows, 2);

    std::vector<QVariantList> rows;
    ASSERT_TRUE(sqlca.select(QStringLiteral("SELECT subject_no FROM subject_new WHERE subject_name = ?"), {QStringLiteral("无")}, rows));
    // Finding no row is not a failure: select returns true, and only the code 100 tells it from a
    // result with rows.
    EXPECT_EQ(sqlca.sqlcode, 100);
    EXPECT_EQ(sqlca.sqlnrows, 0);
    EXPECT_TRUE(rows.empty());

    ASSERT_TRUE(sqlca.execute(kInsertSet, set_row(QStringLiteral("T"))));
    ASSERT_TRUE(sqlca.select(QStringLiteral("SELECT week_count, create_time FROM biao_name"), {}, rows));
    // The 100 of the earlier empty select must not linger once a select finds a row.
    EXPECT_EQ(sqlca.sqlcode, 0);
    EXPECT_EQ(sqlca.sqlnrows, 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toInt(), 5);
    EXPECT_EQ(rows[0][1].toDateTime(), QDateTime(QDate(2024, 9, 1), QTime(0, 0)));
}

TEST_P(TransactionTest, ManyRowsOfManyColumnsComeBackWholeAndInPlace) {
    // More rows of more columns than one block of a read holds: every cell comes back in its row
    // and column, nulls as nulls, empty text as empty text, numbers as numbers.
    constexpr int kRows = 300;
    // The value follows from row and column alone, so the same function fills the table and later
    // checks it. For row 1, column 6 is null (1 + 6 = 7), column 10 is empty text (1 + 10 = 11)
    // and column 1 is "语1数1". The test for 7 comes first, so a sum of 77 gives null.
    const auto cell = [](int row, int c) -> QVariant {
        if ((row + c) % 7 == 0) return QVariant(QMetaType::fromType<QString>());
        if ((row + c) % 11 == 0) return QString("");
        return QStringLiteral("语%1数%2").arg(row).arg(c);
    };
    // Three leading columns and then class_1 to class_100 make 103; the inserted values and the
    // cell index used in the checks depend on this order.
    QStringList columns{QStringLiteral("class_name"), QStringLiteral("term_name"), QStringLiteral("hanghao")};
    for (int c = 1; c <= 100; ++c) columns << QStringLiteral("class_%1").arg(c);
    const QString insert = QStringLiteral("INSERT INTO class_kecheng_prior (%1) VALUES (%2)")
                               .arg(columns.join(QStringLiteral(", ")),
                                    QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    for (int row = 1; row <= kRows; ++row) {
        // Padding to three digits makes text order equal number order, as the checks by index
        // need: 班002 sorts before 班010, while 班2 would sort after 班10. Every fifth row has a null
        // number, so nulls occur in a numeric column too.
        QVariantList values{QStringLiteral("班%1").arg(row, 3, 10, QLatin1Char('0')), QStringLiteral("表"),
                            row % 5 == 0 ? QVariant(QMetaType::fromType<int>()) : QVariant(row)};
        for (int c = 1; c <= 100; ++c) values << cell(row, c);
        ASSERT_TRUE(sqlca.execute(insert, values)) << sqlca.sqlerrtext.toStdString();
    }
    ASSERT_TRUE(sqlca.commit());

    std::vector<QVariantList> rows;
    ASSERT_TRUE(sqlca.select(QStringLiteral("SELECT %1 FROM class_kecheng_prior WHERE term_name = ? ORDER BY class_name")
                                 .arg(columns.join(QStringLiteral(", "))),
                             {QStringLiteral("表")}, rows))
        << sqlca.sqlerrtext.toStdString();
    ASSERT_EQ(rows.size(), size_t(kRows));
    EXPECT_EQ(sqlca.sqlnrows, kRows);
    for (int row = 1; row <= kRows; ++row) {
        const QVariantList& r = rows[size_t(row - 1)];
        ASSERT_EQ(r.size(), columns.size());
        EXPECT_EQ(r[0].toString(), QStringLiteral("班%1").arg(row, 3, 10, QLatin1Char('0')));
        if (row % 5 == 0) {
            EXPECT_TRUE(r[2].isNull()) << row;
        } else {
            // toInt would also accept the text "7", so the type is checked as well as the value.
            EXPECT_EQ(r[2].typeId(), QMetaType::Int) << row;
            EXPECT_EQ(r[2].toInt(), row);
        }
        for (int c = 1; c <= 100; ++c) {
            const QVariant want = cell(row, c);
            // class_1 is at index 3, after the leading columns, so column c is at c + 2.
            const QVariant& got = r[c + 2];
            // ASSERT stops at the first wrong cell; a shift in the data could otherwise report
            // thousands of the 30,000.
            ASSERT_EQ(got.isNull(), want.isNull()) << "row " << row << " cell " << c;
            if (!want.isNull()) {
                ASSERT_EQ(got.typeId(), QMetaType::QString) << "row " << row << " cell " << c;
                ASSERT_EQ(got.toString(), want.toString()) << "row " << row << " cell " << c;
            }
        }
    }

    // SQLite keeps text longer than its column's declared width; such a value comes back whole,
    // and so do the rows around it.
    if (GetParam() == test::Backend::SQLite) {
        // Limited to SQLite because PostgreSQL rejects text too long for a varchar column.
        const QString longer = QStringLiteral("这段文字比这一列规定的十个字长得多，数据库照样保存了它");
        ASSERT_TRUE(sqlca.execute(QStringLiteral("UPDATE class_kecheng_prior SET class_40 = ? WHERE class_name = ?"),
                                  {longer, QStringLiteral("班150")}));
        ASSERT_TRUE(sqlca.commit());
        ASSERT_TRUE(sqlca.select(QStringLiteral("SELECT class_name, class_40, class_41 FROM class_kecheng_prior ORDER BY class_name"),
                                 {}, rows));
        ASSERT_EQ(rows.size(), size_t(kRows));
        // Rows are numbered from 1 and the vector from 0, so 班150 is at index 149.
        EXPECT_EQ(rows[149][1].toString(), longer);
        // The row just before the long value. 149 + 40 = 189 is a multiple of 7, so this cell is
        // null, and it is compared with a plain QVariant() rather than the typed null that cell
        // returns.
        EXPECT_EQ(rows[148][1], cell(149, 40).isNull() ? QVariant() : cell(149, 40));
        EXPECT_EQ(rows[299][0].toString(), QStringLiteral("班300"));
        // 300 + 41 = 341 is 31 times 11, so the last row holds empty text here.
        EXPECT_EQ(rows[299][2].toString(), cell(300, 41).toString());
    }
}

TEST_P(TransactionTest, StatementErrorsGiveMinusOne) {
    EXPECT_FALSE(sqlca.execute(QStringLiteral("INSERT INTO no_such_table (x) VALUES (?)"), {1}));
    EXPECT_EQ(sqlca.sqlcode, -1);
    EXPECT_FALSE(sqlca.sqlerrtext.isEmpty());
    // Needed before the next case: on PostgreSQL the select would otherwise fail because of the
    // earlier error and not because of its own unknown column.
    ASSERT_TRUE(sqlca.rollback());

    // Starts with a row in it, so finding it empty afterwards shows that a failing select clears
    // what the caller passed in.
    std::vector<QVariantList> rows{{1}};
    EXPECT_FALSE(sqlca.select(QStringLiteral("SELECT nothing FROM biao_name"), {}, rows));
    EXPECT_EQ(sqlca.sqlcode, -1);
    EXPECT_TRUE(rows.empty());
    ASSERT_TRUE(sqlca.rollback());
}

TEST_P(TransactionTest, AfterAFailedCommitAndRollBackTheNextStatementsAreOneTransactionAgain) {
    // SQLite ends the transaction by itself when its file cannot be written at commit; its driver
    // still counts the transaction open, and without a new one later statements commit one by one.
    if (GetParam() != test::Backend::SQLite) GTEST_SKIP() << "needs a database file of its own";
    ASSERT_TRUE(sqlca.execute(kInsertSet, set_row(QStringLiteral("A"))));
    ASSERT_TRUE(sqlca.commit());
    // B is left uncommitted, so that the commit below has something to write.
    ASSERT_TRUE(sqlca.execute(kInsertSet, set_row(QStringLiteral("B"))));
    {
        // Made read-only only after B was inserted, so that it is the commit that meets the
        // unwritable file. The block ends before the inserts that must be able to write again.
        test::ReadOnlyFile read_only(db().dir() + QStringLiteral("/test.db"));
        // Some accounts, such as root on Unix, can write to a file whatever its permissions say,
        // and then the failure cannot be brought about.
        if (!read_only.ok()) GTEST_SKIP() << "no file can be made read-only here";
        EXPECT_FALSE(sqlca.commit());
        EXPECT_EQ(sqlca.sqlcode, -1);
        EXPECT_FALSE(sqlca.sqlerrtext.isEmpty());
        // The result is not checked, since SQLite may have ended the transaction already; what
        // counts is how the statements after it behave.
        sqlca.rollback();
    }
    // Two statements, then a roll-back: neither may have been stored.
    ASSERT_TRUE(sqlca.execute(kInsertSet, set_row(QStringLiteral("C")))) << sqlca.sqlerrtext.toStdString();
    ASSERT_TRUE(sqlca.execute(kInsertSet, set_row(QStringLiteral("D"))));
    EXPECT_TRUE(sqlca.rollback()) << sqlca.sqlerrtext.toStdString();
    // Had C or D been committed on its own, the second connection would see it here. B must be
    // gone as well, as its commit failed.
    EXPECT_EQ(names_seen_elsewhere(), QStringList{"A"});
    ASSERT_TRUE(sqlca.execute(kInsertSet, set_row(QStringLiteral("E"))));
    EXPECT_TRUE(sqlca.commit()) << sqlca.sqlerrtext.toStdString();
    EXPECT_EQ(names_seen_elsewhere(), (QStringList{"A", "E"}));
}

TEST_P(TransactionTest, OneStatementRunsForManyRowsAcrossFailuresAndCommits) {
    // The same statement text again and again in one transaction, reads in between.
    for (int i = 1; i <= 30; ++i) {
        ASSERT_TRUE(sqlca.execute(kInsertSet, set_row(QStringLiteral("表%1").arg(i, 2, 10, QLatin1Char('0')))))
            << sqlca.sqlerrtext.toStdString();
        EXPECT_EQ(sqlca.sqlnrows, 1);
        // After 10, 20 and 30 inserts the connection sees its own uncommitted rows, and the reads
        // do not disturb the inserts that follow.
        if (i % 10 == 0) EXPECT_EQ(set_names(sqlca).size(), i);
    }
    ASSERT_TRUE(sqlca.commit()) << sqlca.sqlerrtext.toStdString();
    EXPECT_EQ(names_seen_elsewhere().size(), 30);

    // A failed run of it, then the same text runs again after the roll-back, and after a commit.
    EXPECT_FALSE(sqlca.execute(kInsertSet, set_row(QStringLiteral("表01"))));
    EXPECT_EQ(sqlca.sqlcode, -1);
    ASSERT_TRUE(sqlca.rollback());
    ASSERT_TRUE(sqlca.execute(kInsertSet, set_row(QStringLiteral("表31")))) << sqlca.sqlerrtext.toStdString();
    ASSERT_TRUE(sqlca.commit());
    ASSERT_TRUE(sqlca.execute(kInsertSet, set_row(QStringLiteral("表32")))) << sqlca.sqlerrtext.toStdString();
    const QString remove = QStringLiteral("DELETE FROM biao_name WHERE biao_name = ?");
    ASSERT_TRUE(sqlca.execute(remove, {QStringLiteral("表02")}));
    EXPECT_EQ(sqlca.sqlnrows, 1);
    // A delete that matches nothing still succeeds; only the count of 0 shows it.
    ASSERT_TRUE(sqlca.execute(remove, {QStringLiteral("没有")}));
    EXPECT_EQ(sqlca.sqlnrows, 0);
    ASSERT_TRUE(sqlca.commit()) << sqlca.sqlerrtext.toStdString();
    const QStringList seen = names_seen_elsewhere();
    // Thirty sets from the loop, plus 表31 and 表32, less the deleted 表02.
    EXPECT_EQ(seen.size(), 31);
    EXPECT_TRUE(seen.contains(QStringLiteral("表32")));
    EXPECT_FALSE(seen.contains(QStringLiteral("表02")));

    // A reconnect drops what was prepared on the old connection.
    ASSERT_TRUE(sqlca.connect()) << sqlca.sqlerrtext.toStdString();
    // This delete text already ran on the old connection, so it must work again although connect
    // was called without a disconnect first.
    ASSERT_TRUE(sqlca.execute(remove, {QStringLiteral("表03")})) << sqlca.sqlerrtext.toStdString();
    EXPECT_EQ(sqlca.sqlnrows, 1);
    ASSERT_TRUE(sqlca.commit());
}

// TEST_P cases run only for the parameters they are given; the TEST cases below take none and set
// up SQLite or no connection themselves.
ORVANE_DB_BACKENDS(TransactionTest);

// The driver's texts go to the database log, never with the password in them, even when the
// driver echoes it.
TEST(DatabaseLog, DriverTextsAreLoggedWithoutThePassword) {
    test::TestDatabase db(test::Backend::SQLite, {.schema = false, .connect_sqlca = false});
    ASSERT_TRUE(db.ok()) << db.error().toStdString();
    Transaction t;
    db.configure(t);
    // SQLite takes no password, so any text connects, and this one is distinctive enough to search
    // for.
    t.DBPass = QStringLiteral("Geheim9x");
    ASSERT_TRUE(t.connect()) << t.sqlerrtext.toStdString();
    test::LogCapture log;
    // The table name contains the password, so the driver's "no such table" message repeats it.
    // The log must show that name as t_***, which proves the message was logged and masked, not
    // dropped.
    EXPECT_FALSE(t.execute(QStringLiteral("SELECT * FROM t_Geheim9x")));
    EXPECT_FALSE(t.sqlerrtext.contains(QStringLiteral("Geheim9x")));
    EXPECT_TRUE(log.has({QStringLiteral("no such table"), QStringLiteral("t_***")})) << log.messages().join(QLatin1Char('\n')).toStdString();
    for (const QString& m : log.messages()) EXPECT_FALSE(m.contains(QStringLiteral("Geheim9x"))) << m.toStdString();
    t.disconnect();
}

// Without a connection every call fails with -1; a disconnect of nothing succeeds, which is what
// the start-up relies on after a failed connect.
TEST(TransactionWithoutConnection, CallsFailAndDisconnectSucceeds) {
    test::ensure_app();
    Transaction t;
    EXPECT_FALSE(t.connected());
    EXPECT_FALSE(t.execute(QStringLiteral("SELECT 1")));
    EXPECT_EQ(t.sqlcode, -1);
    EXPECT_FALSE(t.commit());
    EXPECT_EQ(t.sqlcode, -1);
    EXPECT_FALSE(t.rollback());
    EXPECT_EQ(t.sqlcode, -1);
    // Besides succeeding, disconnect replaces the -1 of the calls before it with 0.
    EXPECT_TRUE(t.disconnect());
    EXPECT_EQ(t.sqlcode, 0);
}

TEST(TransactionConnect, UnknownDataSourceFailsThenDisconnectSucceeds) {
    test::TestDatabase db(test::Backend::SQLite, {false, false});
    ASSERT_TRUE(db.ok()) << db.error().toStdString();
    Transaction t;
    db.configure(t);
    // Set after configure, which fills in the working settings, so the data source name is the
    // only thing wrong.
    t.Database = QStringLiteral("orvane_no_such_source");
    EXPECT_FALSE(t.connect());
    EXPECT_EQ(t.sqlcode, -1);
    EXPECT_FALSE(t.sqlerrtext.isEmpty());
    EXPECT_FALSE(t.connected());
    EXPECT_TRUE(t.disconnect());
    EXPECT_EQ(t.sqlcode, 0);

    // The good data source is put back first, so the next failure can come only from the DBMS
    // name.
    t.Database = db.dsn();
    t.DBMS = QStringLiteral("ORACLE");
    EXPECT_FALSE(t.connect());
    EXPECT_EQ(t.sqlcode, -1);

    t.DBMS = QStringLiteral("ODBC");
    // The same object connects after two failed attempts, so a failure leaves nothing behind that
    // blocks a later connect.
    EXPECT_TRUE(t.connect()) << t.sqlerrtext.toStdString();
    EXPECT_TRUE(t.connected());
    EXPECT_TRUE(t.disconnect());
    EXPECT_FALSE(t.connected());
}

}  // namespace
}  // namespace orv

/*
 * Reads timetable rows back for checks and plays the part of a second program writing to the same
 * database. The plain readers go through `sqlca`, while the functions for another copy open their
 * own connection and commit there. `derive_teachers()` rebuilds the teacher timetable from the
 * class rows over whichever connection it is given, and serves both the check of stored rows and
 * the simulated save. Table and column names are pasted into the SQL, and values are bound in the
 * reads and row changes.
 */
#include "support/stored_rows.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/db/transaction.h"
#include "support/seed_set.h"

namespace orv::test {

// An sqlcode of 100 means that no row was found and is not a failure. The result is also empty
// when several rows match, so a duplicate row shows up as a mismatch in the caller's comparison.
QStringList stored_cells(const QString& table, const QString& name_column, const QString& name, const QString& set,
                         int n) {
    QStringList cols;
    for (int k = 1; k <= n; ++k) cols << QStringLiteral("class_%1").arg(k);
    std::vector<QVariantList> rows;
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND biao_name = ?")
                            .arg(cols.join(QStringLiteral(", ")), table, name_column);
    EXPECT_TRUE(sqlca.select(sql, {name, set}, rows) || sqlca.sqlcode == 100) << sqlca.sqlerrtext.toStdString();
    QStringList out;
    if (rows.size() != 1) return out;
    for (const QVariant& v : rows[0]) out << (v.isNull() ? QString() : v.toString());
    return out;
}

// COUNT(*) gives a row even for an empty set, so 0 means no rows and -1 means that the query gave
// nothing.
int stored_rows(const QString& table, const QString& set) {
    std::vector<QVariantList> rows;
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE biao_name = ?").arg(table);
    EXPECT_TRUE(sqlca.select(sql, {set}, rows)) << sqlca.sqlerrtext.toStdString();
    return rows.empty() ? -1 : rows[0][0].toInt();
}

QVariant stored_hanghao(const QString& table, const QString& name_column, const QString& name, const QString& set) {
    std::vector<QVariantList> rows;
    const QString sql = QStringLiteral("SELECT hanghao FROM %1 WHERE %2 = ? AND biao_name = ?").arg(table, name_column);
    EXPECT_TRUE(sqlca.select(sql, {name, set}, rows) || sqlca.sqlcode == 100) << sqlca.sqlerrtext.toStdString();
    return rows.empty() ? QVariant() : rows[0][0];
}

// Joins in memory: subject name to number, class and number to teacher, then each class row's
// cells to that teacher's list. Failed reads are reported as test failures and treated as empty.
DerivedTeachers derive_teachers(Transaction& tr, const QString& set, int n) {
    DerivedTeachers out;
    const auto read = [&](const QString& sql, const QVariantList& params) {
        std::vector<QVariantList> rows;
        EXPECT_TRUE(tr.select(sql, params, rows) || tr.sqlcode == 100) << tr.sqlerrtext.toStdString();
        return rows;
    };
    std::map<QString, int> subject_no;
    for (const QVariantList& r : read(QStringLiteral("SELECT subject_name, subject_no FROM subject_new ORDER BY subject_no DESC"), {}))
        subject_no[r[0].toString()] = r[1].toInt();  // the lowest number of a name stays
    std::vector<QString> teachers;
    for (const QVariantList& r : read(QStringLiteral("SELECT th_name FROM th_subject WHERE biao_name = ? ORDER BY hanghao"), {set})) {
        teachers.push_back(r[0].toString());
        // Every teacher starts with n null cells, so one without lessons still gets an entry. Null
        // marks a cell as not yet taken, which the double-booking test below relies on.
        out.cells.emplace(r[0].toString(), QStringList(n, QString()));
    }
    QStringList subjects;
    // The class name comes first in the select, so subject number s is found at index s of the
    // row; the same holds for week cell k further down.
    for (int s = 1; s <= 50; ++s) subjects << QStringLiteral("subject_%1").arg(s);
    std::map<QString, QVariantList> assigned;
    for (QVariantList& r : read(QStringLiteral("SELECT class_name, %1 FROM class_teacher WHERE biao_name = ?").arg(subjects.join(", ")), {set}))
        assigned.emplace(r[0].toString(), r);
    QStringList cells;
    for (int k = 1; k <= n; ++k) cells << QStringLiteral("class_%1").arg(k);
    for (const QVariantList& r : read(QStringLiteral("SELECT class_name, %1 FROM class_kecheng WHERE biao_name = ? ORDER BY hanghao, class_name")
                                          .arg(cells.join(", ")),
                                      {set})) {
        const QString cls = r[0].toString();
        const auto a = assigned.find(cls);
        if (a == assigned.end()) continue;
        for (int k = 1; k <= n; ++k) {
            const auto s = subject_no.find(r[k].toString());
            // Free cells and texts that are not a listed subject are skipped. The range check
            // keeps the number inside the 50 selected subject columns before it is used as an
            // index.
            if (r[k].isNull() || s == subject_no.end() || s->second < 1 || s->second > 50) continue;
            const auto t = out.cells.find(a->second[s->second].toString());
            if (t == out.cells.end()) continue;
            QString& there = t->second[k - 1];
            // The later class replaces the earlier one, so three classes in one cell give two
            // entries: first with second, then second with third.
            if (!there.isNull()) out.double_bookings << QStringLiteral("%1 %2: %3 %4").arg(t->first).arg(k).arg(there, cls);
            there = cls;
        }
    }
    return out;
}

// Comparing the number of rows as well as each teacher's cells catches rows left over for teachers
// who are no longer in the set.
void expect_teachers_derived(const QString& set, int n) {
    const DerivedTeachers derived = derive_teachers(sqlca, set, n);
    EXPECT_TRUE(derived.double_bookings.isEmpty()) << derived.double_bookings.join(", ").toStdString();
    EXPECT_EQ(stored_rows(QStringLiteral("teacher_subject"), set), static_cast<int>(derived.cells.size()));
    for (const auto& [teacher, cells] : derived.cells)
        EXPECT_EQ(stored_cells(QStringLiteral("teacher_subject"), QStringLiteral("th_name"), teacher, set, n), cells)
            << teacher.toStdString();
}

QString run_elsewhere(const TestDatabase& db, const std::vector<std::pair<QString, QVariantList>>& statements) {
    Transaction other;
    db.configure(other);
    bool ok = other.connect();
    // The first failure stops the remaining statements and the commit.
    for (const auto& [sql, params] : statements) ok = ok && other.execute(sql, params);
    ok = ok && other.commit();
    // Empty text means success to the caller, so a failure without a database message still
    // returns a word.
    const QString error = ok ? QString() : (other.sqlerrtext.isEmpty() ? QStringLiteral("failed") : other.sqlerrtext);
    other.disconnect();
    return error;
}

// The lesson change, the derivation and the rebuilt teacher rows share one transaction, so other
// connections see the old timetable or the complete new one.
QString lesson_change_elsewhere(const TestDatabase& db, const QString& set, const QString& cls, int cell,
                                const QVariant& subject, int n) {
    Transaction other;
    db.configure(other);
    bool ok = other.connect();
    if (ok && subject.isNull())
        ok = other.execute(QStringLiteral("DELETE FROM class_kecheng WHERE biao_name = ? AND class_name = ?"), {set, cls});
    else if (ok)
        ok = other.execute(QStringLiteral("UPDATE class_kecheng SET class_%1 = ? WHERE biao_name = ? AND class_name = ?").arg(cell),
                           {subject, set, cls});
    // The teacher rows as that copy's save rebuilds them, from the class rows it has just stored.
    std::vector<QVariantList> hanghao;
    // A set without teachers gives 100 here; the change then goes on and simply stores no teacher
    // rows.
    ok = ok && (other.select(QStringLiteral("SELECT th_name, hanghao FROM th_subject WHERE biao_name = ?"), {set}, hanghao) ||
                other.sqlcode == 100);
    // Reads through `other` because the changed class row is not committed yet and only this
    // connection is sure to see it.
    const DerivedTeachers derived = ok ? derive_teachers(other, set, n) : DerivedTeachers{};
    ok = ok && other.execute(QStringLiteral("DELETE FROM teacher_subject WHERE biao_name = ?"), {set});
    for (const QVariantList& t : hanghao) {
        if (!ok) break;
        QStringList cols{QStringLiteral("th_name"), QStringLiteral("biao_name"), QStringLiteral("hanghao")};
        QVariantList vals{t[0], set, t[1]};
        // `at()` expects every teacher read above to be in the derived map; both come from
        // `th_subject` for the same set.
        const QStringList& cells = derived.cells.at(t[0].toString());
        for (int k = 1; k <= n; ++k) {
            cols << QStringLiteral("class_%1").arg(k);
            // A free cell is bound as a null of string type, so the column is stored as NULL and
            // not as empty text.
            vals << (cells[k - 1].isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(cells[k - 1]));
        }
        // One placeholder per column: with n = 35 there are 3 + 35 = 38.
        ok = other.execute(QStringLiteral("INSERT INTO teacher_subject (%1) VALUES (%2)")
                               .arg(cols.join(", "), QStringList(cols.size(), QStringLiteral("?")).join(", ")),
                           vals);
    }
    ok = ok && other.commit();
    const QString error = ok ? QString() : (other.sqlerrtext.isEmpty() ? QStringLiteral("failed") : other.sqlerrtext);
    other.disconnect();
    return error;
}

// Deletes still pass, so a save that deletes rows and then inserts them fails only at the insert.
void refuse_writes(Backend backend, const QString& table) {
    if (backend == Backend::SQLite) {
        // An SQLite trigger handles a single kind of event, so inserts and updates need one each.
        for (const char* op : {"INSERT", "UPDATE"})
            seed_exec(QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                          .arg(table, QLatin1String(op)),
                      {});
    } else {
        // PostgreSQL triggers call a function. All refused tables share this one, and OR REPLACE
        // lets the call be repeated for another table.
        seed_exec(QStringLiteral("CREATE OR REPLACE FUNCTION refuse_write() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                                 "'refused'; END $$ LANGUAGE plpgsql"),
                  {});
        seed_exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT OR UPDATE ON %1 FOR EACH ROW EXECUTE FUNCTION "
                                 "refuse_write()")
                      .arg(table),
                  {});
    }
}

// The trigger names must match those made by `refuse_writes()`. On PostgreSQL the shared function
// stays, as other tables may still use it.
void allow_writes(Backend backend, const QString& table) {
    if (backend == Backend::SQLite) {
        for (const char* op : {"INSERT", "UPDATE"})
            seed_exec(QStringLiteral("DROP TRIGGER refuse_%1_%2").arg(table, QLatin1String(op)), {});
    } else {
        seed_exec(QStringLiteral("DROP TRIGGER refuse_%1 ON %1").arg(table), {});
    }
}

}  // namespace orv::test

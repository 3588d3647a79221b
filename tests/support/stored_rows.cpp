#include "support/stored_rows.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/db/transaction.h"
#include "support/seed_set.h"

namespace orv::test {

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

void refuse_writes(Backend backend, const QString& table) {
    if (backend == Backend::SQLite) {
        for (const char* op : {"INSERT", "UPDATE"})
            seed_exec(QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                          .arg(table, QLatin1String(op)),
                      {});
    } else {
        seed_exec(QStringLiteral("CREATE OR REPLACE FUNCTION refuse_write() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                                 "'refused'; END $$ LANGUAGE plpgsql"),
                  {});
        seed_exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT OR UPDATE ON %1 FOR EACH ROW EXECUTE FUNCTION "
                                 "refuse_write()")
                      .arg(table),
                  {});
    }
}

void allow_writes(Backend backend, const QString& table) {
    if (backend == Backend::SQLite) {
        for (const char* op : {"INSERT", "UPDATE"})
            seed_exec(QStringLiteral("DROP TRIGGER refuse_%1_%2").arg(table, QLatin1String(op)), {});
    } else {
        seed_exec(QStringLiteral("DROP TRIGGER refuse_%1 ON %1").arg(table), {});
    }
}

}  // namespace orv::test

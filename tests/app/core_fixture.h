// Shared pieces of the application-core tests: a fixture over both database backends with the core
// windows registered and the current set cleared (orv::clear_current_set), and small helpers to seed and count rows.
#pragma once

#include <gtest/gtest.h>

#include <QVariant>
#include <vector>

#include "app/application.h"
#include "program/windows.h"
#include "app/current_set.h"
#include "engine/working_state.h"
#include "runtime/db/transaction.h"
#include "runtime/ui/window.h"
#include "support/script.h"
#include "support/testdb.h"
#include "support/test_environment.h"
#include "support/window_fixture.h"

namespace orv::test {

inline const QString kWarn = QStringLiteral("警告");
inline const QString kSaveFailed = QStringLiteral("发生错误,造成数据无法储存");

// Runs a statement on sqlca and commits it; fails the test when either fails.
inline void exec(const QString& sql, const QVariantList& params = {}) {
    ASSERT_TRUE(sqlca.execute(sql, params)) << sql.toStdString() << ": " << sqlca.sqlerrtext.toStdString();
    ASSERT_TRUE(sqlca.commit()) << sqlca.sqlerrtext.toStdString();
}

// Rows of a table whose column equals the value.
inline int count_rows(const QString& table, const QString& column, const QVariant& value) {
    std::vector<QVariantList> rows;
    const bool ok = sqlca.select(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, column), {value}, rows);
    EXPECT_TRUE(ok) << sqlca.sqlerrtext.toStdString();
    return ok && !rows.empty() ? rows[0][0].toInt() : -1;
}

inline int count_all(const QString& table) {
    std::vector<QVariantList> rows;
    const bool ok = sqlca.select(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table), {}, rows);
    EXPECT_TRUE(ok) << sqlca.sqlerrtext.toStdString();
    return ok && !rows.empty() ? rows[0][0].toInt() : -1;
}

inline void add_set(const QString& name, int days = 5, int periods = 7, const QString& created = QStringLiteral("2024-01-01 00:00:00")) {
    exec(QStringLiteral("INSERT INTO biao_name (biao_name, week_count, class_count, create_time) VALUES (?, ?, ?, ?)"),
         {name, days, periods, QDateTime::fromString(created, QStringLiteral("yyyy-MM-dd hh:mm:ss"))});
}

class CoreDbTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        register_core_windows();
        clear_current_set();
    }
    void TearDown() override {
        close_all_windows();
        clear_current_set();
        DbTest::TearDown();
    }
};

}  // namespace orv::test

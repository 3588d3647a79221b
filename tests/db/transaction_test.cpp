#include <gtest/gtest.h>

#include "runtime/transaction.h"
#include "support/testdb.h"

namespace orv {
namespace {

using test::DbTest;

class TransactionTest : public DbTest {};

TEST_P(TransactionTest, Smoke) {
    ASSERT_TRUE(sqlca.execute("INSERT INTO subject_new (subject_name, subject_no) VALUES (?, ?)", {QStringLiteral("语文"), 1}));
    EXPECT_EQ(sqlca.sqlnrows, 1);
    ASSERT_TRUE(sqlca.commit());
    std::vector<QVariantList> rows;
    ASSERT_TRUE(sqlca.select("SELECT subject_name, subject_no FROM subject_new", {}, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("语文"));
}

ORVANE_DB_BACKENDS(TransactionTest);

}  // namespace
}  // namespace orv

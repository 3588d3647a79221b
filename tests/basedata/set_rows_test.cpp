// Rows that follow a list of names: paired by name, never by position.
#include <gtest/gtest.h>

#include "entrykit/set_rows.h"
#include "runtime/grid/datastore.h"
#include "schema/griddefs.h"

namespace orv {
namespace {

QStringList col(const DataStore& ds, const QString& c) {
    QStringList out;
    for (int r = 1; r <= ds.rowcount(); ++r) out << ds.getitemstring(r, c);
    return out;
}

TEST(SyncRowsByName, KeepsListedRowsAddsNewNamesDropsDepartedOnesInListOrder) {
    DataStore ds(griddef(QStringLiteral("dw_class")));
    // 二班 twice (only the first is kept), 旧班 no longer listed.
    ASSERT_EQ(ds.importstring(QStringLiteral("二班\t初二\n旧班\t初一\n一班\t初一\n二班\t重\n")), 4);
    int made = 0;
    const bool changed = sync_rows_by_name(ds, QStringLiteral("class_name"), {"一班", "新班", "二班"}, kRowOrder,
                                           [&](int row) {
                                               ++made;
                                               ds.setitem(row, QStringLiteral("grade_name"), QStringLiteral("待定"));
                                           });
    EXPECT_TRUE(changed);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(col(ds, "class_name"), QStringList({"一班", "新班", "二班"}));
    EXPECT_EQ(col(ds, "grade_name"), QStringList({"初一", "待定", "初二"}));  // marks stay with their names
    EXPECT_EQ(col(ds, kRowOrder), QStringList({"1", "2", "3"}));
    // In step already: nothing changes.
    EXPECT_FALSE(sync_rows_by_name(ds, QStringLiteral("class_name"), {"一班", "新班", "二班"}, kRowOrder));
}

}  // namespace
}  // namespace orv

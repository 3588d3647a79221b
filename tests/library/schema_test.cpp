// The library edition's tests run on the library edition's schema, on SQLite and PostgreSQL alike:
// its fixed lessons (class_kecheng_prior) have no set column and are keyed by class name alone.
#include <gtest/gtest.h>

#include "runtime/db/transaction.h"
#include "schema/schema.h"
#include "support/testdb.h"

namespace orv::test {
namespace {

class LibrarySchemaTest : public DbTest {};

TEST_P(LibrarySchemaTest, FixedLessonsAreKeyedByClassNameAlone) {
    EXPECT_EQ(kOwnSchema, SchemaKind::Library);
    const QString insert = QStringLiteral("INSERT INTO class_kecheng_prior (class_name, class_1, hanghao) VALUES (?, ?, ?)");
    ASSERT_TRUE(sqlca.execute(insert, {QStringLiteral("一(1)"), QStringLiteral("语文*"), 1})) << sqlca.sqlerrtext.toStdString();
    ASSERT_TRUE(sqlca.execute(insert, {QStringLiteral("一(2)"), QStringLiteral("数学*"), 2})) << sqlca.sqlerrtext.toStdString();
    ASSERT_TRUE(sqlca.commit());
    // A second row for a class is refused: there is no set to tell the two apart.
    EXPECT_FALSE(sqlca.execute(insert, {QStringLiteral("一(1)"), QStringLiteral("英语*"), 3}));
    ASSERT_TRUE(sqlca.rollback());
    std::vector<QVariantList> rows;
    EXPECT_FALSE(sqlca.select(QStringLiteral("SELECT term_name FROM class_kecheng_prior"), {}, rows));
    ASSERT_TRUE(sqlca.rollback());
    ASSERT_TRUE(sqlca.select(QStringLiteral("SELECT class_name, class_1 FROM class_kecheng_prior ORDER BY hanghao"), {}, rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("语文*"));
    // Every other table is the program's: the schemas differ in that one table only.
    const auto& lib = schema_tables(SchemaKind::Library);
    const auto& prog = schema_tables(SchemaKind::Program);
    ASSERT_EQ(lib.size(), prog.size());
    for (std::size_t i = 0; i < lib.size(); ++i) {
        EXPECT_EQ(lib[i].name, prog[i].name);
        EXPECT_EQ(lib[i].sql == prog[i].sql, lib[i].name != QLatin1String("class_kecheng_prior")) << lib[i].name.toStdString();
    }
}

ORVANE_DB_BACKENDS(LibrarySchemaTest);

}  // namespace
}  // namespace orv::test

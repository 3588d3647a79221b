// The grid definitions and schema/tables.sql describe the same tables: a grid that names a column
// the table lacks, at another width or type, or keys a row on other columns than the table's
// primary key would fail or truncate only at run time.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <map>
#include <set>

#include "schema/columns.h"
#include "schema/griddefs.h"
#include "schema/schema.h"

namespace orv {
namespace {

struct SqlColumn {
    QString name, type;  // type as written, lower case: "varchar(30)", "integer", "timestamp"
};

struct SqlTable {
    std::vector<SqlColumn> columns;
    QStringList primary_key;
};

std::map<QString, SqlTable> parse_schema() {
    std::map<QString, SqlTable> out;
    static const QRegularExpression column(QStringLiteral("^\\s*([a-z_0-9]+)\\s+(varchar\\(\\d+\\)|integer|timestamp)(?![a-z_])"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression key(QStringLiteral("PRIMARY KEY\\s*\\(([^)]*)\\)"), QRegularExpression::CaseInsensitiveOption);
    for (const TableDdl& t : schema_tables()) {
        SqlTable& table = out[t.name];
        for (const QString& line : t.sql.split(QLatin1Char('\n'))) {
            const auto m = column.match(line);
            if (m.hasMatch()) table.columns.push_back({m.captured(1).toLower(), m.captured(2).toLower()});
        }
        const auto k = key.match(t.sql);
        if (k.hasMatch())
            for (const QString& c : k.captured(1).split(QLatin1Char(','))) table.primary_key.append(c.trimmed().toLower());
    }
    return out;
}

QString sql_type(const ColumnDef& c) {
    switch (c.type) {
        case ColType::Text: return QStringLiteral("varchar(%1)").arg(c.width);
        case ColType::Integer: return QStringLiteral("integer");
        case ColType::DateTime: return QStringLiteral("timestamp");
    }
    return {};
}

TEST(Schema, HoldsTheTwentyOneTablesEachWithAPrimaryKey) {
    const auto tables = parse_schema();
    EXPECT_EQ(tables.size(), 21u);
    for (const auto& [name, t] : tables) {
        EXPECT_FALSE(t.columns.empty()) << name.toStdString();
        EXPECT_FALSE(t.primary_key.isEmpty()) << name.toStdString();
    }
}

TEST(GridDefs, MatchTheirTablesColumnForColumn) {
    const auto tables = parse_schema();
    std::map<QString, int> defs_per_table;
    for (const QString& name : griddef_names()) {
        SCOPED_TRACE(name.toStdString());
        const GridDef& g = griddef(name);
        EXPECT_EQ(g.name, name);
        if (g.table.isEmpty()) {  // a grid that only the window fills
            EXPECT_FALSE(g.updatable);
            continue;
        }
        const auto it = tables.find(g.table);
        ASSERT_NE(it, tables.end()) << "no table " << g.table.toStdString();
        const SqlTable& t = it->second;
        if (name.endsWith(QLatin1String("_early"))) {
            // The earlier build's grid over the same table: some of its columns, each once, in any
            // order.
            std::set<QString> seen;
            for (const ColumnDef& c : g.columns) {
                size_t at = 0;
                while (at < t.columns.size() && t.columns[at].name != c.column()) ++at;
                ASSERT_LT(at, t.columns.size()) << c.name.toStdString();
                EXPECT_TRUE(seen.insert(c.column()).second) << c.name.toStdString();
                EXPECT_EQ(sql_type(c), t.columns[at].type) << c.name.toStdString();
            }
            continue;
        }
        ++defs_per_table[g.table];
        // Computed columns (a weekly total) are the grid's own; the others are the table's.
        std::vector<ColumnDef> stored;
        for (const ColumnDef& c : g.columns) {
            if (c.compute) EXPECT_FALSE(c.updatable || c.editable) << c.name.toStdString();
            else stored.push_back(c);
        }
        ASSERT_EQ(stored.size(), t.columns.size());
        for (size_t i = 0; i < stored.size(); ++i) {
            EXPECT_EQ(stored[i].column(), t.columns[i].name) << "column " << i + 1;
            EXPECT_EQ(sql_type(stored[i]), t.columns[i].type) << stored[i].name.toStdString();
        }
        QStringList key_columns;
        for (const QString& k : g.keys) {
            const int no = g.column_no(k);
            ASSERT_GT(no, 0) << "key " << k.toStdString() << " is no column";
            key_columns.append(g.columns[no - 1].column());
        }
        EXPECT_EQ(key_columns, t.primary_key);
    }
    for (const auto& [name, t] : tables) EXPECT_EQ(defs_per_table[name], 1) << name.toStdString();
}

// The windows address week cells and subjects by column number: cell k (or subject k) is column k + 1.
TEST(GridDefs, NumberedColumnsFollowTheRowName) {
    const struct {
        const char* def;
        const char* prefix;
        int count;
    } cases[] = {
        {"dw_kechengbiao", "class_", 100},   {"dw_teacher_subject", "class_", 100}, {"dw_classroom_subject", "class_", 100},
        {"dw_class_classes", "class_", 100}, {"dw_prior_kechengbiao", "class_", 100}, {"dis_teacher", "c_", 100},
        {"dis_classroom", "c_", 100},        {"dw_subject_class", "class_", 14},    {"dw_subject_keshishu", "subject_", 50},
        {"dw_class_teacher", "subject_", 50}, {"dw_class_classroom", "subject_", 50}, {"dw_anpai_jieguo", "anpai_", 15},
    };
    for (const auto& c : cases) {
        const GridDef& g = griddef(QString::fromLatin1(c.def));
        for (int k = 1; k <= c.count; ++k)
            EXPECT_EQ(g.column_no(QString::fromLatin1(c.prefix) + QString::number(k)), k + 1) << c.def << " " << k;
    }
}

// Each name of the shared column table is a column of a grid definition (a row that drifts from
// the definitions fails here), and no name is in the table twice.
TEST(GridDefs, SharedColumnNamesAreColumnsOfTheDefinitions) {
    std::set<QString> defined;
    for (const QString& name : griddef_names())
        for (const ColumnDef& c : griddef(name).columns) defined.insert(c.name);
    const QStringList shared = col::all();
    EXPECT_EQ(std::set<QString>(shared.begin(), shared.end()).size(), size_t(shared.size()));
    for (const QString& name : shared) EXPECT_TRUE(defined.count(name)) << name.toStdString();
}

TEST(GridDefsDeathTest, UnknownNameIsAFault) {
    EXPECT_FALSE(has_griddef(QStringLiteral("dw_nothing")));
    EXPECT_TRUE(has_griddef(QStringLiteral("dw_biaoname")));
    EXPECT_DEATH(griddef(QStringLiteral("dw_nothing")), "dw_nothing");
}

}  // namespace
}  // namespace orv

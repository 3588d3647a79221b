#include "app/renames.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <map>
#include <vector>

#include "core/edition.h"
#include "runtime/db/transaction.h"
#include "runtime/grid/datastore.h"

namespace orv {

namespace {

using Pairs = std::vector<std::pair<QString, QString>>;  // old name, new name

// Where a table names a list's names: its row name (a key column) or the cells of numbered
// columns. The set column is empty where the rows of every set take the rename.
struct Naming {
    const char* table;
    const char* column;  // the key column, or the cells' prefix ("class_" for class_1 ...)
    int cells;           // 0: the key column
    const char* set_column;
};

QStringList columns_of(const Naming& n) {
    if (n.cells == 0) return {QString::fromLatin1(n.column)};
    QStringList out;
    for (int k = 1; k <= n.cells; ++k) out << QString::fromLatin1(n.column) + QString::number(k);
    return out;
}

// The table names a list's rows: which tables and columns name a class, teacher, room or subject.
std::vector<Naming> namings(NameList list) {
    switch (list) {
    case NameList::Classes:
        return {
            {"class_classes", "class_name", 0, "biao_name"},
            {"class_subject", "class_name", 0, "biao_name"},
            {"class_teacher", "class_name", 0, "biao_name"},
            {"class_classroom", "class_name", 0, "biao_name"},
            // The earlier build's fixed lessons have no set column: one row per class name.
            {"class_kecheng_prior", "class_name", 0, kLibraryEdition ? "" : "term_name"},
            {"class_kecheng", "class_name", 0, "biao_name"},
            {"teacher_subject", "class_", 100, "biao_name"},
            {"classroom_subject", "class_", 100, "biao_name"},
        };
    case NameList::Teachers:
        return {
            {"class_teacher", "subject_", 50, "biao_name"},
            {"disable_teacher", "th_name", 0, "biao_name"},
            {"teacher_subject", "th_name", 0, "biao_name"},
        };
    case NameList::Rooms:
        return {
            {"class_classroom", "subject_", 50, ""},
            {"disable_classroom", "classroom_name", 0, ""},
            {"classroom_subject", "class_room", 0, ""},
        };
    case NameList::Subjects:
        return {
            {"th_subject", "first_subject", -1, ""},  // the six subject columns, named below
            {"subject_class", "subject_name", 0, ""},
            {"class_kecheng_prior", "class_", 100, ""},
            {"class_kecheng", "class_", 100, ""},
            {"kaoshi_anpai", "anpai_", 15, ""},
        };
    }
    return {};
}

QStringList teacher_subject_columns() {
    return {QStringLiteral("first_subject"), QStringLiteral("second_subject"), QStringLiteral("third_subject"),
            QStringLiteral("forth_subject"), QStringLiteral("fifth_subject"), QStringLiteral("sixth_subject")};
}

// Parameters of one statement at most (the limit of older SQLite libraries).
constexpr qsizetype kMaxParameters = 900;

// The rows a statement changes: those of one set (no condition where the rename holds for every
// set).
struct Scope {
    QString condition;  // "biao_name = ?", or empty
    QVariantList params;
};

QString where(const QStringList& conditions) {
    return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

// Sets every cell of `columns` that holds an old name of `pairs` to its new name, in as few
// statements as the parameters allow. A key column (`key`) is only read where it holds an old name.
// The pairs chain nowhere: no new name is an old one.
bool map_names(Transaction& tr, const QString& table, const QStringList& columns, const Pairs& pairs, const Scope& scope,
               bool key) {
    const qsizetype per_pair = 2 * columns.size() + (key ? 1 : 0);
    const qsizetype pairs_per = std::max<qsizetype>(1, (kMaxParameters - 1) / per_pair);
    const qsizetype columns_per = std::max<qsizetype>(1, (kMaxParameters - 1) / 2 / std::min<qsizetype>(pairs_per, qsizetype(pairs.size())));
    for (size_t at = 0; at < pairs.size(); at += static_cast<size_t>(pairs_per)) {
        const size_t end = std::min(pairs.size(), at + static_cast<size_t>(pairs_per));
        const QString whens = QStringList(qsizetype(end - at), QStringLiteral("WHEN ? THEN ?")).join(QLatin1Char(' '));
        for (qsizetype c = 0; c < columns.size(); c += columns_per) {
            QStringList sets;
            QVariantList params;
            for (qsizetype j = c; j < std::min(columns.size(), c + columns_per); ++j) {
                sets << QStringLiteral("%1 = CASE %1 %2 ELSE %1 END").arg(columns[j], whens);
                for (size_t p = at; p < end; ++p) params << pairs[p].first << pairs[p].second;
            }
            QStringList conditions;
            if (key) {
                conditions << QStringLiteral("%1 IN (%2)").arg(columns.front(), QStringList(qsizetype(end - at), QStringLiteral("?")).join(QStringLiteral(", ")));
                for (size_t p = at; p < end; ++p) params << pairs[p].first;
            }
            if (!scope.condition.isEmpty()) {
                conditions << scope.condition;
                params << scope.params;
            }
            if (!tr.execute(QStringLiteral("UPDATE %1 SET %2").arg(table, sets.join(QStringLiteral(", "))) + where(conditions), params))
                return false;
        }
    }
    return true;
}

// The rows of a key column that hold one of `names` go.
bool delete_rows(Transaction& tr, const QString& table, const QString& column, const QStringList& names, const Scope& scope) {
    for (qsizetype at = 0; at < names.size(); at += kMaxParameters - 1) {
        const QStringList batch = names.mid(at, kMaxParameters - 1);
        QStringList conditions{QStringLiteral("%1 IN (%2)").arg(column, QStringList(batch.size(), QStringLiteral("?")).join(QStringLiteral(", ")))};
        QVariantList params;
        for (const QString& n : batch) params << n;
        if (!scope.condition.isEmpty()) {
            conditions << scope.condition;
            params << scope.params;
        }
        if (!tr.execute(QStringLiteral("DELETE FROM %1").arg(table) + where(conditions), params)) return false;
    }
    return true;
}

bool carry(Transaction& tr, const Naming& n, const Pairs& pairs, const Scope& scope) {
    const QString table = QString::fromLatin1(n.table);
    const QStringList columns = n.cells < 0 ? teacher_subject_columns() : columns_of(n);
    const bool key = n.cells == 0;
    QSet<QString> old_names;
    for (const auto& [from, to] : pairs) old_names.insert(from);
    QStringList taken;  // new names that no renamed row held before
    bool chained = false;
    for (const auto& [from, to] : pairs) {
        if (old_names.contains(to)) chained = true;
        else taken << to;
    }
    // A row of a new name belongs to a name the list no longer holds: the renamed row takes its place.
    if (key && !taken.isEmpty() && !delete_rows(tr, table, columns.front(), taken, scope)) return false;
    if (!chained) return map_names(tr, table, columns, pairs, scope, key);
    // Names passed among each other go through a value that no name holds (names hold no control
    // character), so that no old name is taken for one just given.
    Pairs aside, back;
    for (size_t i = 0; i < pairs.size(); ++i) {
        const QString stand_in = QString(QChar(0x1)) + QString::number(i + 1);
        aside.emplace_back(pairs[i].first, stand_in);
        back.emplace_back(stand_in, pairs[i].second);
    }
    return map_names(tr, table, columns, aside, scope, key) && map_names(tr, table, columns, back, scope, key);
}

}  // namespace

bool carry_renames(NameList list, const DataStore& rows) {
    const bool per_set = list == NameList::Classes || list == NameList::Teachers;
    std::map<QString, Pairs> by_set;  // the set ("" for a list of every set) -> its renames
    for (const DataStore::Renamed& r : rows.renamed()) {
        if (r.from.isEmpty() || r.to.isEmpty()) continue;
        const QString from = r.from[0].toString(), to = r.to[0].toString();
        const QString set = per_set ? r.to.value(1).toString() : QString();
        // A row that had no name names nothing elsewhere (an empty cell is no such name); a row taken
        // over into another set is no rename within it.
        if (from.trimmed().isEmpty() || to.trimmed().isEmpty() || from == to) continue;
        if (per_set && r.from.value(1).toString() != set) continue;
        by_set[set].emplace_back(from, to);
    }
    Transaction& tr = rows.transobject();
    for (const auto& [set, pairs] : by_set) {
        for (const Naming& n : namings(list)) {
            Scope scope;
            if (per_set && *n.set_column) scope = {QString::fromLatin1(n.set_column) + QStringLiteral(" = ?"), {set}};
            if (!carry(tr, n, pairs, scope)) return false;
        }
    }
    return true;
}

}  // namespace orv

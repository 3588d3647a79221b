// Reading stored rows back in tests, and making the database refuse writes to a table.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "support/testdb.h"

namespace orv::test {

// Week cells 1..n of a stored row (null cells as null QStrings); empty when there is no such row.
QStringList stored_cells(const QString& table, const QString& name_column, const QString& name, const QString& set,
                         int n);
int stored_rows(const QString& table, const QString& set);
QVariant stored_hanghao(const QString& table, const QString& name_column, const QString& name, const QString& set);

// Makes the database refuse every insert and update of a table, and takes it back.
void refuse_writes(Backend backend, const QString& table);
void allow_writes(Backend backend, const QString& table);

}  // namespace orv::test

// Reading stored rows back in tests, and making the database refuse writes to a table.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <utility>
#include <vector>

#include "support/testdb.h"

namespace orv::test {

// Week cells 1..n of a stored row (null cells as null QStrings); empty when there is no such row.
QStringList stored_cells(const QString& table, const QString& name_column, const QString& name, const QString& set,
                         int n);
int stored_rows(const QString& table, const QString& set);
QVariant stored_hanghao(const QString& table, const QString& name_column, const QString& name, const QString& set);

// The teacher timetable that a set's class timetable as stored derives, read through `tr`: for every
// teacher of the set (th_subject, in row order) the class taught in week cells 1..n, found by the
// class-teacher assignments and the subject numbers; and every cell where one teacher would teach
// two classes at once ("张 5: 一班 二班").
struct DerivedTeachers {
    std::map<QString, QStringList> cells;
    QStringList double_bookings;
};
DerivedTeachers derive_teachers(Transaction& tr, const QString& set, int n);

// Checks that the set's stored teacher timetable is the one its stored class timetable derives
// (one row per teacher, week cells 1..n) and that no teacher teaches two classes at once.
void expect_teachers_derived(const QString& set, int n);

// Statements run as another copy of the program runs them: on a connection of its own, in one
// transaction, then committed. Empty when they ran, else the database's text.
QString run_elsewhere(const TestDatabase& db, const std::vector<std::pair<QString, QVariantList>>& statements);

// Another copy's save of a lesson change, on a connection of its own and in one transaction: week
// cell `cell` of the class takes `subject` (null: the class's row is deleted), and the set's
// teacher timetable is rebuilt from the class rows as then stored. Empty when it was stored, else
// the database's text.
QString lesson_change_elsewhere(const TestDatabase& db, const QString& set, const QString& cls, int cell,
                                const QVariant& subject, int n);

// Makes the database refuse every insert and update of a table, and takes it back.
void refuse_writes(Backend backend, const QString& table);
void allow_writes(Backend backend, const QString& table);

}  // namespace orv::test

// A small timetable set in the database and in the working state, as the scheduling window holds it
// after loading the set and running: the class timetable grid (dw_kechengbiao) with the run's
// result in its cells and the hidden teacher timetable grid (dw_teacher_subject).
//
// The set has 2 days of 3 periods, subjects 语文 数学 英语 体育, classes 一班 二班 and teachers
// 张 李 王 赵 (in that row order; 赵 teaches nothing):
//             语文  数学  英语  体育
//   一班      张    李    王    (none)
//   二班      王    李    张    外聘 (no teacher of the set)
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "runtime/datawindow.h"
#include "support/script.h"
#include "support/testdb.h"

namespace orv::test {

inline const QStringList kSubjects = {QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral("英语"),
                                      QStringLiteral("体育")};
inline const QStringList kClasses = {QStringLiteral("一班"), QStringLiteral("二班")};
inline const QStringList kTeachers = {QStringLiteral("张"), QStringLiteral("李"), QStringLiteral("王"),
                                      QStringLiteral("赵")};
// Teacher of each class (row) and subject (column); "" for none.
inline const std::vector<QStringList> kAssigned = {
    {QStringLiteral("张"), QStringLiteral("李"), QStringLiteral("王"), QString()},
    {QStringLiteral("王"), QStringLiteral("李"), QStringLiteral("张"), QStringLiteral("外聘")},
};
inline constexpr int kDays = 2;
inline constexpr int kPeriods = 3;

// Runs a statement on sqlca and commits it.
void exec_sql(const QString& sql, const QVariantList& params = {});
// Week cells 1..n of a stored row (null cells as null QStrings); empty when there is no such row.
QStringList stored_cells(const QString& table, const QString& name_column, const QString& name, const QString& set,
                         int n);
int stored_rows(const QString& table, const QString& set);
QVariant stored_hanghao(const QString& table, const QString& name_column, const QString& name, const QString& set);

// Makes the database refuse every insert and update of a table, and takes it back.
void refuse_writes(Backend backend, const QString& table);
void allow_writes(Backend backend, const QString& table);

class TimetableTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts the set into the database: set row, subjects, classes, teachers, class-teacher rows.
    void seed_set(const QString& set);
    // Sets the working state and the grids as loading the set leaves them: globals, teacher
    // numbers, one lesson record per class and subject, dw_1 read from class_kecheng (rows added for
    // classes without one), dw_2 bound.
    void load_set(const QString& set);
    // Writes a run's result into the shown cells of dw_1: one text per week cell, by class.
    void show_result(const std::vector<QStringList>& cells);

    QString set_;
    std::unique_ptr<DataWindow> dw_1, dw_2;
};

}  // namespace orv::test

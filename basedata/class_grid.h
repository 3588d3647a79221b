// What the class x subject grids of a set share (the teaching plan, the teacher and the room
// assignment): one row per class of the set, column subject_N for subject number N.
//
//   - the set's classes and the subject list, read by the window itself (their counts are what it
//     read, never a count another window left behind);
//   - the subject columns laid out for the subject list: used columns shown and headed with the
//     subjects' names, the others hidden;
//   - the rows kept in step with the classes by class name;
//   - the grade-wide copy: a value set for the first class of a grade goes to the same column of
//     every later class of that grade, each row's class and grade found by its name.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace orv {

class DataStore;
class DataWindow;

// One class of a set as the class list holds it.
struct SetClass {
    QString name;
    QString grade;  // empty: the class belongs to no grade
};

// A set's classes in row order.
class SetClasses {
public:
    std::vector<SetClass> list;

    int size() const { return static_cast<int>(list.size()); }
    bool empty() const { return list.empty(); }
    // The class of that exact name; nullptr when the set has none.
    const SetClass* find(const QString& name) const;
    QStringList names() const;
    // Whether the class `name` is the first class (in row order) of its grade; false for a class
    // that is missing or belongs to no grade.
    bool first_of_grade(const QString& name) const;
};

// Reads the classes of `set` in row order. False when the read failed (reported as a database
// error; `out` is then empty).
bool read_set_classes(const QString& set, SetClasses& out);

// Reads the subject names in subject-number order, at most 50. False when the read failed
// (reported; `out` is then empty).
bool read_subject_names(QStringList& out);

// Column name of subject number n (1..50).
QString subject_column(int n);
// The column names subject_1 .. subject_50.
QStringList subject_columns();
// Subject number (1..50) of a column name, 0 for any other column.
int subject_of_column(const QString& column);

// Shows and heads the columns of subjects 1..subjects.size() with their names and hides the
// columns of the numbers beyond.
void lay_out_subject_columns(DataWindow& dw, const QStringList& subjects);

// Hides the columns that only the window writes: the set's name, the row order and a copied grade.
void hide_bookkeeping_columns(DataWindow& dw);

// Keeps the rows of a class x subject grid in step with the classes, by class name: a class still
// listed keeps its row and values, a new class gets a new row (its name, the set's name, then
// `init`), the row of a class no longer listed is deleted; rows stand in class order with their
// positions in "hanghao". Nothing is stored.
void sync_rows_with_classes(DataStore& ds, const SetClasses& classes, const QString& set,
                            const std::function<void(int row, const SetClass&)>& init = {});

// The grade-wide copy after `value` was set in row `row`, column `col`: when the row's class is the
// first of its grade, every later row whose class is of that grade gets `value` in the same column.
// Rows are paired with classes by name; a row of no listed class is left alone. Returns the rows
// written.
int copy_to_later_classes_of_grade(DataWindow& dw, int row, int col, const QVariant& value, const SetClasses& classes);

}  // namespace orv

// What the per-class grids of a set share (the lesson cells, the teaching plan, the teacher and the
// room assignment): one row per class of the set; in the class x subject grids column subject_N is
// subject number N. Each window reads the classes and the subject list itself (read_set_classes,
// read_subject_names), so its counts are what it read, never a count another window left behind.
//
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

#include "entrykit/entry_window.h"
#include "entrykit/set_rows.h"

namespace orv {

class DataStore;
class DataWindow;

// The controls of a class x subject window: the set picker with its caption above the grid, and
// "保存", "上一步", "下一步", "关闭" in one row under it; the step buttons need a set (`step_no_set`).
std::vector<Item> class_grid_items(const Prompt& step_no_set);

// A class x subject window: the columns only the window writes are hidden, and a changed cell goes
// to the window's item_changed.
class ClassGridWindow : public DataEntryWindow {
public:
    using DataEntryWindow::DataEntryWindow;

protected:
    void on_create() override;
    virtual int item_changed(int row, int col, const QString& data) = 0;
};

// Column name of subject number n (1..50).
QString subject_column(int n);
// The column names subject_1 .. subject_50.
QStringList subject_columns();
// Subject number (1..50) of a column name, 0 for any other column.
int subject_of_column(const QString& column);

// Shows and heads the columns of subjects 1..subjects.size() with their names and hides the
// columns of the numbers beyond; the grid's saves then store only while the subject list is still
// `subjects` (DataStore::setcolumnlist). Returns the number of subject columns in use (at most 50).
int lay_out_subject_columns(DataWindow& dw, const QStringList& subjects);

// Hides the columns that only the window writes: the set's name, the row order and a copied grade.
void hide_bookkeeping_columns(DataWindow& dw);

// Keeps the rows of a class x subject grid in step with the classes, by class name: a class still
// listed keeps its row and values, a new class gets a new row (its name, the set's name, then
// `init`), the row of a class no longer listed is deleted; rows stand in class order, each with its
// class's "hanghao". Nothing is stored.
void sync_rows_with_classes(DataStore& ds, const std::vector<SetClass>& classes, const QString& set_column, const QString& set,
                            const std::function<void(int row, const SetClass&)>& init = {});

// The grade-wide copy after `value` was set in row `row`, column `col`: when the row's class is the
// first of its grade, every later row whose class is of that grade gets `value` in the same column.
// Rows are paired with classes by name; a row of no listed class is left alone. Returns the rows
// written.
int copy_to_later_classes_of_grade(DataWindow& dw, int row, int col, const QVariant& value, const std::vector<SetClass>& classes);
// The same over the classes of set `set` as read now; a failed read is reported and copies nothing.
void copy_to_later_classes_of_grade(DataWindow& dw, const QString& set, int row, int col, const QVariant& value);

}  // namespace orv

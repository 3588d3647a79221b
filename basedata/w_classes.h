// "班级课时安排": for every class of a set, which cells of the week carry its lessons (a ticked
// cell "不安排" has none; a cell never touched holds nothing and stays so until clicked). Beside
// the shared data-entry behaviour it shows the set's cells headed by period and weekday, keeps one
// row per class of the class list (paired by name, in class order), sends the user to the class
// list when the set has no classes, and makes the first class of each grade the template of its
// grade: a cell changed there is changed in every later class of that grade.
#pragma once

#include "entrykit/entry_window.h"

namespace orv {

class w_classes : public DataEntryWindow {
public:
    w_classes();

protected:
    void on_create() override;
    void load() override;

private:
    void show_cells(int days, int periods);
    int item_changed(int row, int col, const QString& data);
};

}  // namespace orv

// "班级资料管理": the classes of a set with their grades. Beside the shared data-entry behaviour it
// carries the grade of the row above into new rows, keeps the row order equal to the position on
// every row change, warns about repeated and empty class names as they are typed, and carries a
// changed grade down to the rows below.
#pragma once

#include "entrykit/entry_window.h"

namespace orv {

class w_class : public DataEntryWindow {
public:
    w_class();

protected:
    void on_create() override;
    void add_row() override;
    void insert_row() override;
    void delete_row() override;

private:
    int item_changed(int row, int col, const QString& data);
    void new_row(int row);
};

}  // namespace orv

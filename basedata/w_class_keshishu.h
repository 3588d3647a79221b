// "课程课时数设置": the lessons per week of every class of a set and every subject, with the weekly
// total of each class. Beside the shared class x subject grid behaviour it checks every class's total
// against its lesson cells before a step (all cells of the week but those holding "不安排") and
// before "保存" (the cells holding "安排"), sends the user to the class or lesson-cell window when
// those data are missing (storing the counts typed so far first), and its "关闭" ends the current set.
#pragma once

#include "entrykit/class_grid.h"

namespace orv {

class w_class_keshishu : public ClassGridWindow {
public:
    w_class_keshishu();

protected:
    void load() override;
    bool may_store(Role role) override;
    int item_changed(int row, int col, const QString& data) override;
    // A count: a whole number from 0 to the shown set's week of cells.
    QString value_problem(int col, QString& value) const override;
};

}  // namespace orv

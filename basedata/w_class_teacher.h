// "科任教师设置": the teacher of every class of a set and every subject. Beside the shared class x
// subject grid behaviour each subject column offers the set's teachers of that subject; a teacher
// chosen for a subject the class has no lessons of is refused; every subject with lessons, no
// teacher and a teacher who could take it is asked about before the grid is stored; and its "关闭"
// ends the current set.
#pragma once

#include "entrykit/class_grid.h"

namespace orv {

class w_class_teacher : public ClassGridWindow {
public:
    w_class_teacher();

protected:
    void load() override;
    bool may_store(Role role) override;
    int item_changed(int row, int col, const QString& data) override;
};

}  // namespace orv

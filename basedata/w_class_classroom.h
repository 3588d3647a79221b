// "课程教室安排": the room of every class of a set and every subject, "固定" (the class's own room)
// or a special room. Beside the shared class x subject grid behaviour each subject column offers the
// special rooms and "固定", and a room chosen for the first class of a grade goes to the later
// classes of that grade. "下一步" leads to the pre-arrangement window.
#pragma once

#include "entrykit/class_grid.h"

namespace orv {

class w_class_classroom : public ClassGridWindow {
public:
    w_class_classroom();

protected:
    void load() override;
    int item_changed(int row, int col, const QString& data) override;
};

}  // namespace orv

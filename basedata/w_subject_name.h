// "课程管理": the school's subject list, one list for every set. A subject's number is its position
// in the list and selects the columns subject_N of the class x subject tables; a store that changes
// numbers moves those columns of every set with it, in the same transaction.
#pragma once

#include "entrykit/entry_window.h"

namespace orv {

class w_subject_name : public DataEntryWindow {
public:
    w_subject_name();

protected:
    void load() override;
    void open_without_set() override;
    void add_row() override;
    void insert_row() override;
    void delete_row() override;
    SaveResult write() override;
    bool ready_for(Role step) override;
};

// Moves the per-subject columns subject_1..subject_50 of class_subject, class_teacher and
// class_classroom of every set after the subject numbers changed: `moved_from[n]` is the former
// number of the subject that now has number n (0: a new subject, whose columns are cleared), and
// `former` every number in use before (a number no longer used has its columns cleared). True when
// every statement succeeded; commits nothing.
bool move_subject_columns(const std::vector<int>& moved_from, const std::vector<int>& former);

}  // namespace orv

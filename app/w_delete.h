// "数据处理": deletes one timetable set with everything stored for it: its row of biao_name and
// its rows of the twelve per-set tables. All of it is written in one transaction: either the whole
// set is gone, or nothing is deleted and "发生错误,造成数据无法储存" is shown once.
// The stored special-room timetable (classroom_subject) keeps its rows. The library edition picks
// the set in a list box, deletes its special-room timetable too and reports the outcome. The list
// is read again whenever the window becomes the active one.
#pragma once

#include <memory>

#include "runtime/ui/controls.h"
#include "runtime/grid/datawindow.h"
#include "runtime/ui/window.h"

namespace orv {

// Grid definitions of the per-set tables deleted with a set, in the order they are written, with
// the name of their set column.
struct SetTable {
    const char* griddef;
    const char* set_column;
};
extern const SetTable kSetTables[12];

class w_delete : public Window {
public:
    w_delete();
    ~w_delete() override;

    DataWindow* dw_1 = nullptr;  // every set, read-only
    CommandButton* cb_2 = nullptr;     // "确定"
    CommandButton* cb_3 = nullptr;     // "关闭"
    GroupBox* gb_1 = nullptr;
    // The library edition lists the set names here, in place of the grid, and deletes the
    // selected one.
    ListBox* lb_1 = nullptr;

    QString biao;          // the set chosen for deletion; "" when none
    int selected_row = 0;  // its row in dw_1 while biao is not empty

protected:
    void on_create() override;
    void on_open() override;
    // The list shows the sets as they are stored when the window comes to the front again (a set
    // added or deleted in another window meanwhile).
    void on_activate() override;

private:
    // Reads the sets again, the chosen one still chosen while it is stored; a failed read is said
    // when `report` (the list then stays as it was). False when the read failed.
    bool show_sets(bool report);
    void choose(int row);
    void delete_set();
    // Writes the deletion of the chosen set; false (nothing written) on any failure.
    bool write_deletion();
    // The library edition's deletion of the set selected in lb_1.
    void delete_selected();
};

}  // namespace orv

// The timetable-set list "初始数据": every set of table biao_name in one grid; add one new set per
// opening, store it, choose the current set by double-clicking its row, and go on to the subjects
// window. Stored rows are read-only; only a row added here and not yet stored can be edited.
#pragma once

#include <memory>

#include "runtime/ui/controls.h"
#include "runtime/grid/datawindow.h"
#include "runtime/ui/window.h"

namespace orv {

// Why a set's name, days and periods cannot be stored or chosen; "" when they can. The name is
// tested as it will be stored, trimmed.
QString set_problem(const QString& name, const QVariant& days, const QVariant& periods);

class w_initlize : public Window {
public:
    w_initlize();
    ~w_initlize() override;

    DataWindow* dw_2 = nullptr;  // the sets
    CommandButton* cb_2 = nullptr;     // "增加"
    CommandButton* cb_3 = nullptr;     // "保存"
    CommandButton* cb_4 = nullptr;     // "下一步"
    CommandButton* cb_5 = nullptr;     // "关闭"

protected:
    void on_create() override;
    void on_open() override;

private:
    void add_set();
    void store_sets();
    void next_step();
    void close_list();
    void choose_set(int row);
    // Trims the names of the rows not yet stored, or refuses (message under "警告", cursor on the
    // offending cell) when one of them cannot be stored.
    bool check_new_rows();

    int chosen_new_row_ = 0;  // a new row double-clicked, to become the current set once stored
};

}  // namespace orv

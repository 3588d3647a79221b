// " 复制数据窗口" of the shared library: picks another timetable set as the source of a copy of
// teacher data, and answers with a ready filter text on the set column.
#pragma once

#include <QString>

#include "runtime/ui/controls.h"
#include "runtime/ui/window.h"

namespace orv {

// A pop-up (it does not wait for the choice) listing every stored set but the one its opener
// shows (the current set when the opener shows none), sorted. "确定" closes it with the filter
// text of the selected set in message.StringParm
// (set_filter_text; with nothing selected the text holds an empty name). Its close box is a cancel:
// it leaves StringParm empty and DoubleParm 0, so no answer of an earlier dialog is ever read as
// this one's.
class w_teacher_copy : public Window {
public:
    w_teacher_copy();
    GroupBox* gb_1 = nullptr;       // " 请选择数据来源"
    ListBox* lb_1 = nullptr;        // every set but the opener's, sorted; nothing selected at first
    CommandButton* cb_2 = nullptr;  // "确定"

protected:
    void on_create() override;
    void on_open() override;
    void on_close() override;

private:
    bool answered_ = false;
};

// The answer's form, biao_name='<name>', with every quote in the name doubled as a quoted SQL
// text writes it, so that the text compares the set column with exactly that name. The name is
// kept as stored, blanks included.
QString set_filter_text(const QString& name);

}  // namespace orv

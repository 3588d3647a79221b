// The small windows of the application core: the copy-source dialog, the about box and the
// column-width dialog.
#pragma once

#include "runtime/ui/controls.h"
#include "runtime/ui/window.h"

namespace orv {

// "复制数据窗口": picks the set from which rows are copied into the set its opener shows. Answers with the
// chosen set's name in message.StringParm, "" when none was chosen or the dialog was closed
// through its close box.
class w_class_copy : public Window {
public:
    w_class_copy();
    GroupBox* gb_1 = nullptr;
    DropDownListBox* ddlb_1 = nullptr;  // every set but the opener's, sorted
    CommandButton* cb_2 = nullptr;      // " 确定"

protected:
    void on_create() override;
    void on_open() override;
};

// " 系统信息": the product's name, edition and version code.
class w_about : public Window {
public:
    w_about();
    StaticText* st_1 = nullptr;
    StaticText* st_2 = nullptr;
    StaticText* st_4 = nullptr;
    CommandButton* cb_2 = nullptr;  // "确定"
    CommandButton* cb_1 = nullptr;  // " 关   闭"
    StaticText* st_14 = nullptr;

protected:
    void on_create() override;
    void on_open() override;
};

// "自定义列宽": asks one column width (spin 100..500 by 50, starts at 250). " 确定" answers with
// the entry's text in message.StringParm; an empty entry is refused. The close box answers "".
class w_defination : public Window {
public:
    w_defination();
    CommandButton* cb_2 = nullptr;  // " 确定"
    EditMask* em_1 = nullptr;       // "####"
    StaticText* st_1 = nullptr;
    GroupBox* gb_1 = nullptr;

protected:
    void on_create() override;
    void on_open() override;
};

}  // namespace orv

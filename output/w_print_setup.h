// "打印机设置": what to print and how many copies. Answers "确定" with the print-setup answer in
// message.StringParm: the mode ("1" all pages, "2" a page range, "3" the current page), "&", the
// range ("0" in mode 1, the typed text in mode 2, empty in mode 3), "&", the copies. "放弃", Esc
// and the close box cancel: -1 in message.DoubleParm and no text.
//
// The range may hold digits, blanks, "-" and ","; the copies must be at least 1. Both are
// checked when the user leaves their box and again by "确定", which stays open while one fails.
#pragma once

#include "runtime/ui/controls.h"
#include "runtime/ui/window.h"

namespace orv {

class w_print_setup : public Window {
public:
    w_print_setup();

    GroupBox* gb_2 = nullptr;             // "副本"
    GroupBox* gb_1 = nullptr;             // "页面范围"
    RadioButton* rb_all = nullptr;        // "全部(&A)"
    RadioButton* rb_range = nullptr;      // "页码范围(&G)"
    SingleLineEdit* sle_page_range = nullptr;
    StaticText* st_1 = nullptr;
    StaticText* st_2 = nullptr;
    StaticText* st_3 = nullptr;           // "打印份数"
    EditMask* em_copy = nullptr;          // "###", spin from 1
    RadioButton* rb_curr = nullptr;       // "当前页(&e)"
    CommandButton* cb_1 = nullptr;        // "确定"
    CommandButton* cb_2 = nullptr;        // "放弃"

    int ii_print_mode = 0;
    QString is_print_range;
    int ii_print_copies = 0;

    // The checks; each shows its message and puts the focus back when it fails.
    bool check_range();
    bool check_copies();

protected:
    void on_create() override;
    void on_open() override;
    void on_close() override;

private:
    void choose_mode(int mode);
    bool answered_ = false;
};

}  // namespace orv

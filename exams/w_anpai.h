// "考试监考安排": the invigilation plan of the current exam. The grid holds one row per exam room
// (rows follow the rooms by name when the window opens) and one column per slot of the current
// exam; " 开始安排" draws the invigilators (exams/invigilation.h) into the grid, " 保存" stores the
// grid, "另存为" exports it as text, "打印" prints it with the print panel's settings, "关闭"
// closes without a question (unsaved cells are dropped).
#pragma once

#include <memory>

#include "runtime/window.h"

namespace orv {

class CommandButton;
class DataWindow;
class PrintPanel;

class w_anpai : public Window {
public:
    w_anpai();
    ~w_anpai() override;

    // " 开始安排": reads the tables, draws and fills the grid; false when it refused or a read
    // failed (the grid then is unchanged).
    bool run();

    DataWindow* dw_1 = nullptr;
    std::unique_ptr<PrintPanel> panel;  // "打印" and "关闭" are the panel's
    CommandButton* cb_1 = nullptr;   // " 开始安排"
    CommandButton* cb_26 = nullptr;  // " 保存"
    CommandButton* cb_27 = nullptr;  // "另存为"

protected:
    void on_create() override;
    void on_open() override;
};

}  // namespace orv

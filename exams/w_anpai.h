// "考试监考安排": the invigilation plan of the current exam. The grid holds one row per exam room
// (rows follow the rooms by name when the window opens) and one column per slot of the current
// exam; " 开始安排" draws the invigilators (exams/invigilation.h) into the grid, " 保存" stores the
// grid, "另存为" exports it as text, "打印" prints it with the print panel's settings, "关闭"
// closes without a question (unsaved cells are dropped).
#pragma once

#include <memory>
#include <vector>

#include "runtime/ui/window.h"

namespace orv {

class CheckBox;
class CommandButton;
class DataWindow;
class PanelColumn;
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
    // Five more columns of the panel's controls, each gathered at one point above the client area,
    // where they are not seen; they act on the same grid and print settings as the visible one.
    std::vector<std::unique_ptr<PanelColumn>> hidden_panels;
    CommandButton* cb_21 = nullptr;  // a second ">" of the visible column's font zoom, above the client area
    CheckBox* cbx_5 = nullptr;       // a second ruler box of the fourth hidden column, on its own point
    CommandButton* cb_1 = nullptr;   // " 开始安排"
    CommandButton* cb_26 = nullptr;  // " 保存"
    CommandButton* cb_27 = nullptr;  // "另存为"

protected:
    void on_create() override;
    void on_open() override;

private:
    void add_hidden_panels();
};

}  // namespace orv

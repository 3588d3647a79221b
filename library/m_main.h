// The library's full menu bar m_main: "文件", "设置", "查询", "窗口" and "帮助". Its items open the
// set list, the data-entry sequence, the scheduling window, the lesson change and the timetable
// queries as sheets of the frame w_main (found by name, whichever window carries the menu);
// "数据库维护" opens the set deletion as a window of its own; "退出" closes the frame at once;
// the three window items arrange the frame's sheets, at most one of them checked; "关于本系统"
// opens the about box. Every item that names a toolbar picture is also a button of the frame's
// toolbar. No window of the program carries this menu: a frame takes it through set_menu.
#pragma once

#include "runtime/ui/menu.h"

namespace orv {

class m_main : public Menu {
public:
    m_main();
    ~m_main() override;

    // The menu bar while one exists (the latest made), else nullptr.
    static m_main* current();
};

}  // namespace orv

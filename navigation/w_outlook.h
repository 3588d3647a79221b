// The navigation window, a child of the frame: a list of items that open the program's windows.
// For now it holds the items of the set list, the deletion window, the about box and the end of
// the program.
#pragma once

#include "runtime/controls.h"
#include "runtime/window.h"

namespace orv {

class w_outlook : public Window {
public:
    w_outlook();
    ListView* lv_1 = nullptr;

    // What a double-click on the item at that position does.
    void open_item(long index);

protected:
    void on_create() override;
    void on_open() override;
};

}  // namespace orv

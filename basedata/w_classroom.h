// "功能室管理": the special rooms, one list shared by every set, with the number of classes each
// room takes in one period and its main use. Beside the shared data-entry behaviour it shows its
// rooms whether or not a set is chosen, leaves them alone on a set switch, counts them after each
// add and delete, and warns about repeated room names.
#pragma once

#include "entrykit/entry_window.h"

namespace orv {

class w_classroom : public DataEntryWindow {
public:
    w_classroom();
    StaticText* st_2 = nullptr;  // the number of rooms

protected:
    void on_create() override;
    void load() override;
    void open_without_set() override { load(); }
    void add_row() override;
    void delete_row() override;

private:
    void show_count();
};

}  // namespace orv

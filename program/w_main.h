// The frame "Orvane": a multiple-document frame with the menu bar m_popmenu, the work area and a
// welcome text. Opening it opens the navigation window; closing it ends the program at once,
// without a question and without saving.
#pragma once

#include "runtime/ui/controls.h"
#include "runtime/ui/window.h"

namespace orv {

class w_main : public MdiFrame {
public:
    w_main();
    StaticText* st_1 = nullptr;  // "欢迎您使用Orvane"; in the library edition the screen-resolution hint

protected:
    void on_create() override;
    void on_open() override;
    int on_closequery() override;
    void on_close() override;
};

}  // namespace orv

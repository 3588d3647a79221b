// The frame's menu bar: "图标管理    " switches the navigation list between large and small
// icons, "颜色管理     " sets its text and background colours through the colour dialog,
// "帮助  " opens the user manual and the about box, "窗口管理" lists the open windows (choosing
// one brings it to the front), and two entries without caption end the bar.
#pragma once

#include <QString>
#include <memory>

#include "runtime/menu.h"

namespace orv {

std::unique_ptr<Menu> make_m_popmenu();

// The user manual's file name; it lies beside the program.
inline constexpr const char* kManualFile = "Orvane使用手册.html";

// Opens the manual of that folder in the desktop's viewer without waiting for it; a manual that
// is missing or that no viewer takes is reported. True when a viewer took it.
bool open_manual(const QString& folder);

// The entries the window pull-down lists after its own items: one per open window other than the
// frame and the navigation bar, captioned with the window's title.
void list_open_windows(MenuItem& window_menu);

}  // namespace orv

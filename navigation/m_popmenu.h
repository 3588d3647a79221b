// The frame's menu bar: "图标管理    " switches the navigation list between large and small
// icons, "颜色管理     " sets its text and background colours through the colour dialog,
// "帮助  " opens the user manual and the about box, "窗口管理" lists the open windows (choosing
// one brings it to the front), and two entries without caption end the bar. The library's earlier
// bar has the icon, colour and window pull-downs only.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

namespace orv {

std::unique_ptr<Menu> make_m_popmenu();

// The user manual's file name; it lies beside the program.
inline constexpr const char* kManualFile = "Orvane使用手册.html";

// Opens the manual of that folder in the desktop's viewer without waiting for it. A manual that is
// missing is reported at once (false); one that no viewer takes is reported with the reason when
// that is known, at once or when the desktop's opener gives up.
bool open_manual(const QString& folder);

// The windows the user works in: the open windows other than the frame and the windows inside it
// (the navigation bar), in the order they were opened.
std::vector<Window*> working_windows();

// The entries the window pull-down lists after its own items: one per working window, captioned
// with its title. Its own items arrange the working windows: "重叠显示" overlapping and
// "非重叠显示" side by side, both over the frame's work area right of the navigation bar, and
// "全视窗" each filling the screen.
void list_open_windows(MenuItem& window_menu);

}  // namespace orv

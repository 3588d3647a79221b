// The frame's menu bar. For now it carries the help pull-down with "关于Orvane", which opens the
// about box.
#pragma once

#include <memory>

#include "runtime/menu.h"

namespace orv {

std::unique_ptr<Menu> make_m_popmenu();

}  // namespace orv

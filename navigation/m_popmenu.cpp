#include "navigation/m_popmenu.h"

#include "runtime/window.h"

namespace orv {

std::unique_ptr<Menu> make_m_popmenu() {
    auto menu = std::make_unique<Menu>(QStringLiteral("m_popmenu"));
    MenuItem* help = menu->add(QStringLiteral("m_帮助"), QStringLiteral("帮助  "));
    MenuItem* about = help->add(QStringLiteral("m_关于Orvane"), QStringLiteral("关于Orvane"));
    about->on_clicked([] { open_window(QStringLiteral("w_about")); });
    return menu;
}

}  // namespace orv

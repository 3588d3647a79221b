/*
 * Sets up the main frame for the edition in use, opens the navigation window w_outlook when it
 * opens, and ends the program when it is closed.
 */
#include "program/w_main.h"

#include "app/application.h"
#include "schema/window_names.h"
#include "navigation/m_popmenu.h"
#include "core/edition.h"
#include "runtime/ui/environment.h"
#include "runtime/ui/units.h"

namespace orv {

w_main::w_main() = default;

void w_main::on_create() {
    if constexpr (kLibraryEdition)
        set_title(QStringLiteral("Orvane排课系统"));
    else
        set_title(QStringLiteral("Orvane"));
    set_icon(QStringLiteral("CAB.ICO"));
    set_menu(make_m_popmenu());
    set_background_color(rgb(166, 202, 240));
    set_work_area_color(rgb(0, 128, 128));
    resize(4000, 2784);
    set_maximized(true);
    if constexpr (kLibraryEdition) {
        st_1 = add<StaticText>(QStringLiteral("st_1"),
                               QStringLiteral("温馨提示:为了使程序正常运行,请将屏幕分辨率设为1024*768像素或更高"));
        st_1->set_geometry(617, 1032, 3291, 248);
        st_1->set_font(QStringLiteral("宋体"), 16, true);
    } else {
        st_1 = add<StaticText>(QStringLiteral("st_1"), QStringLiteral("欢迎您使用Orvane"));
        st_1->set_geometry(617, 1032, 4535, 248);
        st_1->set_font(QStringLiteral("宋体"), 36, true);
    }
    // Both branches above must have set st_1, since these shared lines dereference it.
    st_1->set_text_color(rgb(128, 0, 128));
    st_1->set_background_color(rgb(166, 202, 240));
}

void w_main::on_open() {
    center();
    open_window(win::w_outlook);
}

// Ends the program's work while the frame is still there, then returns 0 to let the close go
// ahead; on_close halts the application afterwards.
int w_main::on_closequery() {
    end_program();
    return 0;
}

void w_main::on_close() {
    halt();
}

}  // namespace orv

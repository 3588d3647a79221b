#include "app/application.h"

#include "runtime/edition.h"
#include "runtime/transaction.h"
#include "runtime/window.h"

namespace orv {

bool screen_too_small(int width, int height) {
    return height < 600 || width < 800;
}

void check_screen() {
    if (screen_too_small(screen_width(), screen_height()))
        messagebox(QStringLiteral("提示"), QString::fromUtf8(kScreenWarning));
}

DbSettings default_settings() {
    DbSettings d;
    if constexpr (kLibraryEdition) d.data_source = QStringLiteral("tesssera");
    return d;
}

bool connect_database() {
    DbSettings settings;
    // An unreadable settings file counts as a failed connect; its error text is not shown.
    const bool usable = load_settings(settings, default_settings());
    configure_transaction(sqlca, settings);
    return connect_transaction(sqlca, usable);
}

void application_open() {
    check_screen();
    if (!connect_database()) return;
    open_window(QStringLiteral("w_main"));
}

}  // namespace orv

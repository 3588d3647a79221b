// The application object: start-up of the program (screen-size warning, database connection,
// frame window) and the registration of the windows it opens by name.
#pragma once

#include <QString>

#include "runtime/environment.h"
#include "runtime/prompter.h"
#include "runtime/settings.h"

namespace orv {

inline constexpr const char* kAppName = "tessera";      // the application's own name
inline constexpr const char* kDisplayName = "Orvane";   // shown to the user

// The screen-size warning: shown when the screen is less than 800 pixels wide or 600 high.
inline constexpr const char* kScreenWarning = "请将你的屏幕分辨率至少调整至1024*768,否则有可能不能正常运行!";
bool screen_too_small(int width, int height);
// Reads the primary screen's size and shows the warning under "提示" when it is too small.
void check_screen();

// The connection settings that hold where the settings file is silent: the data source "tessera",
// in the library edition "tesssera"; the user "dba"; no password.
DbSettings default_settings();

// Connects sqlca to the configured ODBC data source (automatic commit off). A failed connect is
// reported ("登录数据库失败!") and followed by a disconnect; when that fails too, the program ends
// after "断开数据时出错!" and a roll-back. The password is never logged or shown. Returns false
// when the program was ended.
bool connect_database();

// The connect and its failure handling on any transaction-like object (connect, disconnect,
// rollback answering bool); `usable` is false when the settings could not be read. A failed
// connect is never tried again. Returns false when the program was ended.
template <class Tr>
bool connect_transaction(Tr& tr, bool usable) {
    if (usable && tr.connect()) return true;
    messagebox(QStringLiteral("警告"), QStringLiteral("登录数据库失败!"));
    if (tr.disconnect()) return true;
    messagebox(QStringLiteral("警告"), QStringLiteral("断开数据时出错!"));
    tr.rollback();
    halt();
    return false;
}

// Makes the windows of the application core and the navigation known by name.
void register_core_windows();

// The open event of the application object: screen check, connection, frame window.
void application_open();

}  // namespace orv

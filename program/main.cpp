// The program Orvane: the application object's start-up, then the event loop.
#include "app/application.h"
#include "program/windows.h"
#include "runtime/startup/startup.h"

int main(int argc, char** argv) {
    // Before anything can create a file or open a data source.
    orv::use_private_umask();
    orv::use_data_folder_odbc_ini();
    return orv::run_application(argc, argv, QString::fromLatin1(orv::kAppName), QString::fromLatin1(orv::kDisplayName), [] {
        orv::register_all_windows();
        orv::application_open();
    });
}

// The program Orvane: the application object's start-up, then the event loop.
#include "app/application.h"
#include "basedata/entry_window.h"
#include "prearrange/w_prior_step.h"
#include "runtime/startup.h"
#include "scheduling/w_class_kechengbiao.h"

int main(int argc, char** argv) {
    // Before anything can create a file or open a data source.
    orv::use_private_umask();
    orv::use_data_folder_odbc_ini();
    return orv::run_application(argc, argv, QString::fromLatin1(orv::kAppName), QString::fromLatin1(orv::kDisplayName), [] {
        orv::register_core_windows();
        orv::register_scheduling_windows();
        orv::register_basedata_windows();
        orv::register_prearrange_windows();
        orv::application_open();
    });
}

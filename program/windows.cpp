/*
 * Connects window names to the factories that build them, so that code such as w_main::on_open can
 * open a window by name without including its class. register_all_windows is the entry point and
 * must run before the first such opening, as the program's start-up does.
 */
#include "program/windows.h"

#include "app/dialogs.h"
#include "app/w_delete.h"
#include "app/w_initlize.h"
#include "program/w_main.h"
#include "schema/window_names.h"
#include "basedata/windows.h"
#include "exams/setup_windows.h"
#include "navigation/w_outlook.h"
#include "output/w_print_setup.h"
#include "prearrange/w_prior_step.h"
#include "core/edition.h"
#include "runtime/ui/window.h"
#include "scheduling/w_class_kechengbiao.h"
#include "views/class_views.h"
#include "library/windows.h"

namespace orv {

// Each factory returns a std::unique_ptr, so whoever calls it owns the new window.
void register_core_windows() {
    register_window(win::w_main, [] { return std::make_unique<w_main>(); });
    register_window(win::w_outlook, [] { return std::make_unique<w_outlook>(); });
    register_window(win::w_initlize, [] { return std::make_unique<w_initlize>(); });
    register_window(win::w_class_copy, [] { return std::make_unique<w_class_copy>(); });
    register_window(win::w_about, [] { return std::make_unique<w_about>(); });
    register_window(win::w_delete, [] { return std::make_unique<w_delete>(); });
    register_window(win::w_defination, [] { return std::make_unique<w_defination>(); });
    register_window(win::w_print_setup, [] { return std::make_unique<w_print_setup>(); });
    register_view_windows();
    register_exam_windows();
}

void register_all_windows() {
    register_core_windows();
    register_scheduling_windows();
    register_basedata_windows();
    register_prearrange_windows();
    // Outside the library edition these names stay unregistered, so code shared by both editions
    // must not rely on them.
    if constexpr (kLibraryEdition) register_library_windows();
}

}  // namespace orv

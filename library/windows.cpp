/*
 * Ties four window names to factories that build a new window on each call; the navigation bar
 * skips an item whose window name is not registered when it is double-clicked.
 */
#include "library/windows.h"

#include "schema/window_names.h"
#include "library/print_datawindow.h"
#include "library/special_rooms.h"
#include "library/w_teacher_copy.h"

namespace orv {

void register_library_windows() {
    register_window(win::w_classroom_kechengbiao, [] { return std::make_unique<w_classroom_kechengbiao>(); });
    register_window(win::w_single_classroom, [] { return std::make_unique<w_single_classroom>(); });
    register_window(win::w_print, [] { return std::make_unique<w_print>(); });
    register_window(win::w_teacher_copy, [] { return std::make_unique<w_teacher_copy>(); });
}

}  // namespace orv

/*
 * Registers the view windows, pairing a name constant with a lambda that builds the matching
 * class. The lambdas construct nothing until called, and each call makes a new window whose
 * ownership passes to the caller.
 */
#include "schema/window_names.h"
#include "views/class_views.h"
#include "views/teacher_views.h"
#include "views/w_diaoke.h"

namespace orv {

void register_view_windows() {
    register_window(win::w_class_query, [] { return std::make_unique<w_class_query>(); });
    register_window(win::w_single_class, [] { return std::make_unique<w_single_class>(); });
    register_window(win::w_teacher_kechengbiao, [] { return std::make_unique<w_teacher_kechengbiao>(); });
    register_window(win::w_single_teacher, [] { return std::make_unique<w_single_teacher>(); });
    register_window(win::w_kerenjiao_query, [] { return std::make_unique<w_kerenjiao_query>(); });
    register_window(win::w_diaoke, [] { return std::make_unique<w_diaoke>(); });
}

}  // namespace orv

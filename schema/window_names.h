// Every window of the program by name, in one table: the registration of a window, the navigation
// bar and the windows that open one another name it through these constants (`win::w_delete`), so
// that a name cannot be spelt two ways and a misspelt one does not compile. The table also holds
// the windows the navigation offers before they are built. A new window adds its row here.
#pragma once

#include <QStringList>

// X(name) for every window.
#define ORVANE_WINDOW_NAMES(X)                                                                        \
    X(w_about) X(w_anpai) X(w_class) X(w_class_classroom) X(w_class_copy) X(w_class_kechengbiao)     \
    X(w_class_keshishu) X(w_class_query) X(w_class_teacher) X(w_classes) X(w_classroom)               \
    X(w_classroom_kechengbiao) X(w_defination) X(w_delete) X(w_diaoke) X(w_initlize)                 \
    X(w_jiankao_anpai) X(w_kaoshi_anpai) X(w_kaoshi_data) X(w_kaoshi_name) X(w_kerenjiao_query)       \
    X(w_main) X(w_outlook) X(w_print) X(w_print_setup) X(w_prior_step) X(w_single_class) X(w_single_classroom)     \
    X(w_single_teacher)                                                                            \
    X(w_subject_class) X(w_subject_name) X(w_teacher_anpai) X(w_teacher_copy) X(w_teacher_kechengbiao)  \
    X(w_teacher_subject)

namespace orv::win {

#define ORVANE_WINDOW_NAME(n) inline constexpr char n[] = #n;
ORVANE_WINDOW_NAMES(ORVANE_WINDOW_NAME)
#undef ORVANE_WINDOW_NAME

// The names of the table, in its order.
inline QStringList all() {
#define ORVANE_WINDOW_NAME(n) QString::fromLatin1(n),
    return {ORVANE_WINDOW_NAMES(ORVANE_WINDOW_NAME)};
#undef ORVANE_WINDOW_NAME
}

}  // namespace orv::win

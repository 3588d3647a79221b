/*
 * Ties each exam window's name to a factory that returns a new window object owned by its caller.
 */
#include "schema/window_names.h"
#include "exams/setup_windows.h"
#include "exams/w_anpai.h"

namespace orv {

void register_exam_windows() {
    // The factories capture nothing, so they stay valid after this function returns, however late
    // a window is built.
    register_window(win::w_kaoshi_data, [] { return std::make_unique<w_kaoshi_data>(); });
    register_window(win::w_kaoshi_name, [] { return std::make_unique<w_kaoshi_name>(); });
    register_window(win::w_kaoshi_anpai, [] { return std::make_unique<w_kaoshi_anpai>(); });
    // The earlier build knows the availability window as w_teacher_anpai.
    register_window(kLibraryEdition ? win::w_teacher_anpai : win::w_jiankao_anpai,
                    [] { return std::make_unique<w_jiankao_anpai>(); });
    register_window(win::w_anpai, [] { return std::make_unique<w_anpai>(); });
}

}  // namespace orv

/*
 * Defines the pointer behind ws(), null until a UseWorkingState scope sets it, and the abort for
 * using it while null.
 */
#include "engine/working_state.h"

#include <cstdio>
#include <cstdlib>

namespace orv::detail {

WorkingState* active_state = nullptr;

void no_active_state() {
    std::fprintf(stderr, "the scheduling engine was used with no working state active\n");
    std::abort();
}

}  // namespace orv::detail

// The windows only the shared library carries (not part of the program).
#pragma once

namespace orv {

void register_library_windows();

}  // namespace orv

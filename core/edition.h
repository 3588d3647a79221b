// Which deliverable this translation unit is compiled for. The application objects are compiled
// twice: once for the program Orvane, and once with ORVANE_LIBRARY_EDITION defined for the shared
// library tessera, which carries the earlier build of the same objects. Code branches with
// `if constexpr (kLibraryEdition)` exactly where that earlier build behaves otherwise.
#pragma once

namespace orv {

#ifdef ORVANE_LIBRARY_EDITION
inline constexpr bool kLibraryEdition = true;
#else
inline constexpr bool kLibraryEdition = false;
#endif

}  // namespace orv

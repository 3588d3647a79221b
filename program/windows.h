// The registry of the program's windows: every window the program (or the shared library) opens
// by name is made known here, from each window folder's own registration.
#pragma once

namespace orv {

// Makes the windows of the application core and the navigation known by name.
void register_core_windows();
// Makes every window of the program known by name: the core's and each folder's (a folder with new
// windows adds its registration here); in the library edition the library's own windows as well.
void register_all_windows();

}  // namespace orv

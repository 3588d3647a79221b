// The data-entry windows of a set, by name.
#pragma once

#include <QString>

#include <vector>

namespace orv {

// Every data-entry window by name, for the program's registry and the contract test.
const std::vector<QString>& data_entry_windows();
void register_basedata_windows();

}  // namespace orv

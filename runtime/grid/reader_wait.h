// How a window waits for the reader of a workbook it imports (runtime/files/sheetreader.h): through
// the prompter, with the hourglass, and after a second a progress box with "取消" that stops the
// reader (runtime/ui/prompter.h). The windows stay painted meanwhile.
#pragma once

#include <QString>

#include "runtime/files/sheetfile.h"

namespace orv {

// The wait for reading the file named `file_name` (its name alone, as the progress box shows it).
ReaderWait wait_in_window(const QString& file_name);

}  // namespace orv

// The logging category of reading files ("orvane.files"): what the workbook reader and the
// libraries it uses said about a file they could not read, beside the words the user is shown.
#pragma once

#include <QLoggingCategory>

namespace orv {

Q_DECLARE_LOGGING_CATEGORY(lcFiles)

}  // namespace orv

/*
 * Holds the single definition of the category its header declares.
 */
#include "runtime/files/fileslog.h"

namespace orv {

Q_LOGGING_CATEGORY(lcFiles, "orvane.files")

}  // namespace orv

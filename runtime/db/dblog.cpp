#include "runtime/db/dblog.h"

namespace orv {

Q_LOGGING_CATEGORY(lcDb, "orvane.db")

}  // namespace orv

#include "runtime/message.h"

namespace orv {

Message message;

}  // namespace orv

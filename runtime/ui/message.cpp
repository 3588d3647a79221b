#include "runtime/ui/message.h"

namespace orv {

Message message;

}  // namespace orv

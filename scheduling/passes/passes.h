// The placement and repair passes of a scheduling run. Each is the action of a hidden button of
// the scheduling window and is fired by the button's name; each works only on the active working
// state and runs to its end before it returns.
#pragma once

#include <QString>

namespace orv {

using PassFn = void (*)();

// The pass registered under a button name, or nullptr when this build has no such pass.
PassFn pass_by_name(const QString& name);

}  // namespace orv

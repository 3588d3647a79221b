/*
 * Installs each Script as the prompter while it lives, then reinstates the one it replaced.
 */
#include "support/script.h"

#include <gtest/gtest.h>

namespace orv::test {

Script::Script()
    : ScriptedPrompter([](const QString& what) { ADD_FAILURE() << what.toStdString(); }),
      previous_(set_prompter(this)) {}

Script::~Script() {
    // Leftover expectations are reported first.
    finish();
    set_prompter(previous_);
}

}  // namespace orv::test

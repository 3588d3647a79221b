// The scripted prompter for GoogleTest: while a Script lives, every message box, response window
// and pop-up menu goes to it. Anything it was not told to expect fails the running test, and so
// does every expectation still waiting when it goes out of scope.
//
//     orv::test::Script script;
//     script.expect_box("提示", "你确实想删除课程表1的所有资料吗？", 1);
//     window->trigger("cb_2", "clicked");
//
// Outside any Script, the test main keeps a script with no expectations installed, so a box that
// a test did not plan for fails it instead of waiting for a user.
#pragma once

#include "support/scripted_prompter.h"

namespace orv::test {

class Script : public ScriptedPrompter {
public:
    Script();
    ~Script() override;
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

private:
    Prompter* previous_;
};

}  // namespace orv::test

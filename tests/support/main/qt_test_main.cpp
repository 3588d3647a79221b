// The main of every test program: one QApplication for the whole run (on Qt's offscreen platform
// unless QT_QPA_PLATFORM says otherwise), the test environment, and a script with no expectations
// as the standing prompter, so that an unplanned message box fails the test instead of waiting.
// After each test every window still open is closed and the environment is reset. Tests of the
// engine work on one working state made active for the whole run.
#include <QApplication>
#include <gtest/gtest.h>

#include <memory>

#include "engine/working_state.h"
#include "runtime/ui/window.h"
#include "support/script.h"
#include "support/unknown_names.h"
#include "support/test_environment.h"

namespace orv::test {
namespace {

class Cleanup : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        close_all_windows();
        env().reset();
    }
};

}  // namespace
}  // namespace orv::test

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);

    orv::set_environment(&orv::test::env());
    orv::test::Script standing;
    orv::test::fail_on_unknown_names();
    // The working state that engine tests build their schools in; windows use their own.
    auto state = std::make_unique<orv::WorkingState>();
    orv::UseWorkingState use_state(*state);

    ::testing::UnitTest::GetInstance()->listeners().Append(new orv::test::Cleanup);
    int rc = RUN_ALL_TESTS();
    orv::close_all_windows();
    orv::set_environment(nullptr);
    return rc;
}

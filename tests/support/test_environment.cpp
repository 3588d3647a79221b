/*
 * Hands out the one shared `TestEnvironment`, created on first use.
 */
#include "support/test_environment.h"

namespace orv::test {

TestEnvironment& env() {
    static TestEnvironment e;
    return e;
}

}  // namespace orv::test

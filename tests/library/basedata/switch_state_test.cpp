// The earlier build's switches, which cleared the scheduling arrays, leave a loaded set's working
// state alone too.
#include "basedata/switch_state_test.cpp"

// Working in the pre-arrangement window, in the earlier build.
#include "prearrange/editing_test.cpp"

// The pre-arrangement window's opening holds in the earlier build too, where it differs as its
// tests say.
#include "prearrange/opening_test.cpp"

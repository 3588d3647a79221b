// The bulk tools of the pre-arrangement window, in the earlier build.
#include "prearrange/bulk_test.cpp"

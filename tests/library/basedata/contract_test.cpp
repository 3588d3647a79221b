// The contract of every data-entry window holds in the earlier build too.
#include "basedata/contract_test.cpp"

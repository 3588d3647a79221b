// The same cases in the earlier build, where it differs as the cases say (kLibraryEdition).
#include "basedata/class_teacher_test.cpp"

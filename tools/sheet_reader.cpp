// orvane-sheet-reader: reads one workbook from its standard input and writes the rows of its first
// sheet to its standard output, for the program that started it (runtime/files/sheetreader.h). It
// opens no database and no window; the program that starts it sets its limits.
#include "runtime/files/sheetreader.h"

int main() { return orv::sheet_reader_main(); }

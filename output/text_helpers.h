// Column letters and Chinese numerals for the spreadsheet layouts.
#pragma once

#include <QString>

namespace orv {

// The spreadsheet letters of the column with the 0-based index: 0 "A", 25 "Z", 26 "AA", 415 "OZ",
// 416 "PA", and on without end. A negative index gives "".
QString get_char(int curren_pos);

// The Chinese numeral of 1..10 ("一" … "十"); "" for any other number.
QString convert_chinese(int week_no);

}  // namespace orv

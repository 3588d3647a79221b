/*
 * Converts column indexes to spreadsheet letters and small numbers to Chinese numerals.
 */
#include "output/text_helpers.h"

#include "runtime/files/workbook.h"

namespace orv {

QString get_char(int curren_pos) { return column_letters(curren_pos); }

QString convert_chinese(int week_no) {
    static const char16_t* const numerals[] = {u"一", u"二", u"三", u"四", u"五", u"六", u"七", u"八", u"九", u"十"};
    if (week_no < 1 || week_no > 10) return QString();
    // The table is 0-based: 1 reads entry 0, 10 entry 9.
    return QString::fromUtf16(numerals[week_no - 1]);
}

}  // namespace orv

// The checks that every value of the base data passes however it enters: typed into a grid,
// pasted from the clipboard, imported from a file, or loaded from the database for a run. Each
// answers the reason a value is refused (empty when it is taken), in words for a message; a value
// is quoted through `quoted` (runtime/text/clean_text.h), so a message stays short whatever it
// quotes. The caller says where the value stood (row and column).
#pragma once

#include <QString>
#include <QStringList>

namespace orv {

class DataWindow;

// A text without any blank, line break or full-width space (a heading as it is compared).
QString without_blanks(const QString& text);
// A column's heading as a message names it: without its blanks (the column's name when it has no
// heading).
QString column_title(const DataWindow& dw, int col);
// A refusal with the place of the value first: "第3行“班级”列:" and the reason.
QString at_cell(int row, const QString& column_title, const QString& problem);

// Lessons a class may have of one subject in a week: no more than the week's cells, and never more
// than this.
inline constexpr int kMaxLessonsPerWeek = 98;
// Classes a special room takes in one period.
inline constexpr int kMinRoomCapacity = 1;
inline constexpr int kMaxRoomCapacity = 200;

// The most lessons per week of a subject in a week of `days` × `periods` cells.
int lessons_per_week_limit(int days, int periods);

// A name (of a set, subject, class, grade, teacher, room or exam), trimmed in place first: refused
// when it is empty and `required`, holds a character that a name may not hold (a tab or line
// break, a control or format character, a lone surrogate, U+FFFD), or begins with "=", "+", "-" or
// "@" (which a spreadsheet reading the text export would take for a formula).
QString name_problem(QString& name, bool required);

// Free text that is no name (a room's main use): none of the characters a name may not hold.
QString text_problem(const QString& text);

// A text for a column of `width` characters.
QString width_problem(const QString& text, int width);

// A name that another row of its column (number `other_row`) holds already, where each name may
// stand once: nothing was stored.
QString repeated_name_problem(const QString& name, int other_row);

// A subject chosen for a teacher or a class: trimmed in place first, empty or one of `subjects`
// (the subjects that exist).
QString subject_problem(QString& value, const QStringList& subjects);

// A whole number as text, trimmed in place first: empty is taken (no value), else a whole number
// from `lo` to `hi`.
QString number_problem(QString& text, long long lo, long long hi);
// The same for a number read from the database.
QString number_problem(long long n, long long lo, long long hi);

// Lessons per week as text, trimmed in place first: empty is taken (no lessons), else a whole
// number from 0 to `limit`.
QString lessons_problem(QString& text, int limit);
// The same for a number read from the database.
QString lessons_problem(long long count, int limit);

}  // namespace orv

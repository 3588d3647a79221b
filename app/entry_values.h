// The checks that every value of the base data passes however it enters: typed into a grid,
// pasted from the clipboard, imported from a file, or loaded from the database for a run. Each
// answers the reason a value is refused (empty when it is taken), in words for a message.
#pragma once

#include <QString>
#include <QStringList>

namespace orv {

// Lessons a class may have of one subject in a week: no more than the week's cells, and never more
// than this.
inline constexpr int kMaxLessonsPerWeek = 98;

// The most lessons per week of a subject in a week of `days` × `periods` cells.
int lessons_per_week_limit(int days, int periods);

// A name (of a set, subject, class, grade, teacher or room), trimmed in place first: refused when
// it is empty and `required`, holds a tab or a line break, or begins with "=", "+", "-" or "@"
// (which a spreadsheet reading the text export would take for a formula).
QString name_problem(QString& name, bool required);

// A subject chosen for a teacher or a class: trimmed in place first, empty or one of `subjects`
// (the subjects that exist).
QString subject_problem(QString& value, const QStringList& subjects);

// Lessons per week as text, trimmed in place first: empty is taken (no lessons), else a whole
// number from 0 to `limit`.
QString lessons_problem(QString& text, int limit);
// The same for a number read from the database.
QString lessons_problem(long long count, int limit);

}  // namespace orv

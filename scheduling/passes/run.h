// The non-window core of the scheduling run ("正式排课"): the passes fired for the set's number of
// school days, the double lessons of consecutive mode, and what the window shows afterwards (the
// subjects of the grid's cells and the lessons still unplaced). Works on the active working state
// that the loading of a set left behind.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace orv {

// The placement passes fired for a set of `days` school days, in firing order; empty for a number
// of days the run does not schedule.
QStringList pass_sequence(int days);

// True when the run schedules sets of `days` school days per week (4 to 7; the library edition's
// earlier run 2 to 7).
bool run_supported(int days);

// Finds the action of a pass by its button name; an empty function when the build has none.
using PassLookup = std::function<std::function<void()>(const QString& name)>;

// The run's work: reseeds the random engine; in consecutive mode places the double lessons (which
// marks every record taken); then, for a supported number of days (`week_count`), fires the
// placement passes in order and then the repair passes (the library edition's run has none). A
// pass missing from the lookup is skipped. Returns false, having fired nothing, when the set's
// number of days is not supported.
bool fire_passes(bool consecutive);
bool fire_passes(bool consecutive, const PassLookup& lookup);

// One class and subject whose placed lessons differ from the plan.
struct Unplaced {
    int class_no = 0;
    int subject_no = 0;
    int missing = 0;  // planned minus placed; negative when more were placed than planned
};

// Every class 1..ban_shu and subject 1..subject_count whose class_use differs from class_subject,
// in class order and, within a class, in subject order.
std::vector<Unplaced> unplaced_lessons();

// The line of the unplaced list: class name, seven blanks, subject name, nine blanks, the count.
QString unplaced_text(const QString& class_name, const Unplaced& item);

// The grid's text of a week cell without a lesson: one blank.
inline const QString kBlankCell = QStringLiteral(" ");

// What the grid shows for a cell of the working timetable: its text without the marker (its last
// character), trimmed; one blank for a free cell or a cell without lesson.
QString shown_subject(const QString& cell);

// The shown subjects of week cells 1..week_count * class_count of the class, in cell order.
QStringList shown_week(int class_no);

}  // namespace orv

#include "timetable/hand_edit.h"

#include <algorithm>
#include <vector>

#include "engine/working_state.h"
#include "engine/engine.h"
#include "engine/limits.h"
#include "runtime/grid/datawindow.h"
#include "runtime/ui/prompter.h"
#include "scheduling/passes/lesson_moves.h"

namespace orv {

namespace {

// The marker of a lesson placed by hand, as the placement marks the lessons it places.
constexpr QChar kHandMarker = QLatin1Char('1');

// Week cell number of a column named class_k, 0 for any other column.
int week_cell_of(const QString& column) {
    const QString prefix = QStringLiteral("class_");
    if (!column.startsWith(prefix)) return 0;
    bool ok = false;
    const int k = column.mid(prefix.size()).toInt(&ok);
    return ok ? k : 0;
}


// The subject of the lesson in a working cell, 0 when it holds none.
int lesson_in(Cell at, int cls) {
    const int s = get_subjectno(at.day, at.period, cls);
    return s <= subjects_in_use() ? s : 0;
}

// Why the subject may not enter the cell of the class (whose own lesson is already taken out),
// or null when it may. A teacher conflict is told first, as it always was.
const QString* refusal(int cls, int s, Cell at, WeeklyCounts counts) {
    switch (lesson_misfit(cls, s, at.day, at.period)) {
    case Misfit::Teacher: return &kConflictText;
    case Misfit::Period: return &kForbiddenPeriodText;
    case Misfit::Room: return &kRoomUnusableText;
    case Misfit::None: break;
    }
    if (counts == WeeklyCounts::Checked && ws().class_use(cls, s) >= ws().class_subject(cls, s)) return &kPlanFullText;
    return nullptr;
}

int refuse(const QString& text) {
    messagebox(kConflictTitle, text, Icon::Exclamation);
    return DataWindow::kRejectRestore;
}

}  // namespace

int hand_edit_itemchanged(const DataStore& grid, int row, int col, const QString& data) {
    return hand_edit_itemchanged(grid, row, row, col, data);
}

int hand_edit_itemchanged(const DataStore& grid, int row, int cls, int col, const QString& data, WeeklyCounts counts) {
    if (ws().class_count < 1 || ws().class_count > kMaxPeriods || ws().week_count < 1 || ws().week_count > kMaxDays)
        return DataWindow::kAccept;
    const int k = week_cell_of(grid.columnname(col));
    if (k < 1 || k > ws().week_count * ws().class_count || k > kMaxWeekCells) return DataWindow::kAccept;
    if (row < 1 || row > grid.rowcount() || cls < 1 || cls > ws().ban_shu || cls > kMaxClasses) return DataWindow::kAccept;

    if (grid.getitemstring(row, col) == data) return DataWindow::kAccept;
    const Cell at{cell_day(k, ws().class_count), cell_period(k, ws().class_count)};
    const QString held = ws().class_(at.day, at.period, cls);
    if (held == kNoLesson) return refuse(kNoLessonCellText);
    if (is_fixed(held)) return refuse(kFixedLessonText);

    const int before = lesson_in(at, cls);
    const int chosen = subject_number(data);
    if (chosen == before) return DataWindow::kAccept;  // the cell keeps its lesson

    // The chosen subject is judged as if the lesson there had gone: its teacher and its room are
    // then free of it. A refusal puts that lesson back as it was.
    if (before != 0) remove_lesson(cls, before, at);
    if (const QString* why = chosen != 0 ? refusal(cls, chosen, at, counts) : nullptr) {
        if (before != 0) place_lesson(cls, before, at, held.back());
        return refuse(*why);
    }
    if (chosen != 0) place_lesson(cls, chosen, at, kHandMarker);
    return DataWindow::kAccept;
}

int book_shown_timetable(const DataStore& grid) {
    std::vector<int> classes(static_cast<size_t>(grid.rowcount()));
    for (int row = 1; row <= grid.rowcount(); ++row) classes[static_cast<size_t>(row - 1)] = row;
    return book_shown_timetable(grid, classes);
}

int book_shown_timetable(const DataStore& grid, const std::vector<int>& class_of_row, WeeklyCounts counts) {
    const int periods = periods_per_day();
    if (periods < 1 || ws().week_count < 1 || ws().week_count > kMaxDays) return 0;
    const int cells = std::min(ws().week_count * periods, kMaxWeekCells);
    const int rows = std::min(grid.rowcount(), static_cast<int>(class_of_row.size()));
    int booked = 0;
    for (int row = 1; row <= rows; ++row) {
        const int cls = class_of_row[static_cast<size_t>(row - 1)];
        if (cls < 1 || cls > ws().ban_shu || cls > kMaxClasses) continue;
        for (int k = 1; k <= cells; ++k) {
            const int s = subject_number(grid.getitemstring(row, QStringLiteral("class_%1").arg(k)));
            if (s == 0) continue;
            const Cell at{cell_day(k, periods), cell_period(k, periods)};
            // Cells the set's inputs decide (a fixed lesson, no lesson for the class) stay theirs.
            if (ws().class_(at.day, at.period, cls) != kFree) continue;
            if (!lesson_fits(cls, s, at.day, at.period)) continue;
            if (counts == WeeklyCounts::Checked && ws().class_use(cls, s) >= ws().class_subject(cls, s)) continue;
            place_lesson(cls, s, at, kHandMarker);
            ++booked;
        }
    }
    return booked;
}

void take_out_unfixed_lessons() {
    const int periods = periods_per_day();
    const int days = std::clamp(ws().week_count, 0, kMaxDays);
    const int classes = std::clamp(ws().ban_shu, 0, kMaxClasses);
    for (int c = 1; c <= classes; ++c)
        for (int d = 1; d <= days; ++d)
            for (int p = 1; p <= periods; ++p) {
                const QString& held = ws().class_(d, p, c);
                if (held == kFree || held == kNoLesson || is_fixed(held)) continue;
                const int s = lesson_in({d, p}, c);
                if (s != 0) remove_lesson(c, s, {d, p});
            }
}

}  // namespace orv

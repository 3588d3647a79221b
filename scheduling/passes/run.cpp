/*
 * Turns the pass table into an ordered list of names for the week's number of days, then runs each
 * name through a lookup that yields the action. The passes work on the shared working state, so
 * firing order decides which cells later passes still find free. The remaining functions only read
 * that state, to list the differences from the plan and the text of each cell, and so belong after
 * a run.
 */
#include "scheduling/passes/run.h"

#include <algorithm>

#include "engine/working_state.h"
#include "core/edition.h"
#include "core/random.h"
#include "scheduling/passes/passes.h"
#include "scheduling/passes/week4.h"

namespace orv {

namespace {

// The passes of one run group (a number of days, or the repair), by their step.
QStringList passes_of(int run_days) {
    // The library edition's earlier window runs its own passes in its own order.
    const auto days_of = [](const PassInfo& p) { return kLibraryEdition ? p.library_run_days : p.run_days; };
    const auto step_of = [](const PassInfo* p) { return kLibraryEdition ? p->library_run_step : p->run_step; };
    std::vector<const PassInfo*> group;
    for (const PassInfo& p : pass_table())
        if (days_of(p) == run_days && !(kLibraryEdition && p.program_only)) group.push_back(&p);
    // std::sort does not keep the order of equal elements, so two passes of one group need
    // different steps for a fixed firing order.
    std::sort(group.begin(), group.end(), [&](const PassInfo* a, const PassInfo* b) { return step_of(a) < step_of(b); });
    QStringList names;
    for (const PassInfo* p : group) names << QString::fromLatin1(p->name);
    return names;
}

}  // namespace

QStringList pass_sequence(int days) { return days >= 1 ? passes_of(days) : QStringList(); }

// Support follows from the table: a number of days counts as supported once one pass is listed for
// it.
bool run_supported(int days) { return !pass_sequence(days).isEmpty(); }

bool fire_passes(bool consecutive) {
    return fire_passes(consecutive, [](const QString& name) -> std::function<void()> {
        if (PassFn fn = pass_by_name(name)) return fn;
        return {};
    });
}

bool fire_passes(bool consecutive, const PassLookup& lookup) {
    // Must come first, because place_double_lessons already draws random numbers.
    reseed_random();
    // The double lessons come before the test of the days, as the run has always done it.
    if (consecutive) place_double_lessons();
    // A false result does not undo the double lessons: their bookings and the has_sort marks stay.
    if (!run_supported(ws().week_count)) return false;
    QStringList names = pass_sequence(ws().week_count);
    names << passes_of(kRepair);
    for (const QString& name : names) {
        if (std::function<void()> pass = lookup(name)) pass();
    }
    return true;
}

std::vector<Unplaced> unplaced_lessons() {
    std::vector<Unplaced> out;
    const int classes = std::min(ws().ban_shu, kMaxClasses);
    const int subjects = std::min(ws().subject_count, kMaxSubjects);
    // Compares with != so that surpluses are listed too: 5 planned and 6 placed gives -1.
    for (int i = 1; i <= classes; ++i)
        for (int j = 1; j <= subjects; ++j)
            if (ws().class_use(i, j) != ws().class_subject(i, j))
                out.push_back({i, j, ws().class_subject(i, j) - ws().class_use(i, j)});
    return out;
}

QString unplaced_text(const QString& class_name, const Unplaced& item) {
    const QString name = item.subject_no >= 1 && item.subject_no <= kMaxSubjects ? ws().subject(item.subject_no) : QString();
    return class_name + QString(7, QLatin1Char(' ')) + name + QString(9, QLatin1Char(' ')) +
           QString::number(item.missing);
}

QString shown_subject(const QString& cell) {
    if (cell.isEmpty() || cell == kFree || cell == kNoLesson) return kBlankCell;
    // The marker goes before the trimming, so that blanks between name and marker are removed as
    // well.
    return cell.chopped(1).trimmed();
}

QStringList shown_week(int class_no) {
    QStringList out;
    if (class_no < 1 || class_no > kMaxClasses) return out;
    const int days = std::min(ws().week_count, kMaxDays);
    const int periods = std::min(ws().class_count, kMaxPeriods);
    // With 5 days of 7 periods j runs from 1 to 35; zero days or periods give an empty list.
    for (int j = 1; j <= days * periods && j <= kMaxWeekCells; ++j)
        out << shown_subject(ws().class_(cell_day(j, periods), cell_period(j, periods), class_no));
    return out;
}

}  // namespace orv

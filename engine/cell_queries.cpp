// The cell and day queries and the lesson booking: small routines that the slot search, the plan
// executor and the passes ask many times in a run. All work on the active working state only.
#include "engine/engine.h"
#include "engine/limits.h"
#include "core/edition.h"

namespace orv {

QString get_subjectname(int week_no, int keshi_no, int banji_no) {
    if (!valid_day(week_no) || !valid_period(keshi_no) || !valid_class(banji_no)) return QString();
    const QString& cell = ws().class_(week_no, keshi_no, banji_no);
    // The last character is the marker; everything before it is the subject.
    return cell.isEmpty() ? QString() : cell.chopped(1);
}

int get_subjectno(int week_no, int keshi_no, int banji_no) {
    const int n = subjects_in_use();
    if (!valid_day(week_no) || !valid_period(keshi_no) || !valid_class(banji_no)) return n + 1;
    const QString& cell = ws().class_(week_no, keshi_no, banji_no);
    if (cell.isEmpty()) return n + 1;
    const QStringView name = QStringView(cell).chopped(1);
    for (int s = 1; s <= n; ++s)
        if (ws().subject(s) == name) return s;
    return n + 1;
}

int subject_number(const QString& text) {
    const QString bare = text.trimmed();
    if (bare.isEmpty()) return 0;
    const int n = subjects_in_use();
    for (int s = 1; s <= n; ++s)
        if (ws().subject(s) == text) return s;
    for (int s = 1; s <= n; ++s)
        if (ws().subject(s).trimmed() == bare) return s;
    return 0;
}

int unsort(int banji_no, int week_no) {
    if (!valid_class(banji_no) || !valid_day(week_no)) return 0;
    int unsorted_count = 0;
    const int periods = periods_per_day();
    for (int p = 1; p <= periods; ++p)
        if (ws().class_(week_no, p, banji_no) == kFree) ++unsorted_count;
    return unsorted_count;
}

bool keshi_fix(int banji_no, int subject_no, int week_no) {
    if (!valid_class(banji_no) || !valid_subject(subject_no) || !valid_day(week_no)) return false;
    const int n = ws().class_days_used(banji_no, subject_no, week_no);
    if (n == 0) return true;
    return n == 1 && ws().class_double(banji_no, subject_no) > ws().class_double_used(banji_no, subject_no);
}

bool classroom_using(int classroom_no, int week_no, int keshi_no) {
    if constexpr (kLibraryEdition) {
        // The earlier build tests only the upper end. A room number below 1 would read before the
        // start of the room tables; it names no special room, so it stands for the class's own
        // room here too.
        if (classroom_no > ws().classroom_count || classroom_no > kMaxRooms) return true;
        if (classroom_no < 1) return true;
    } else {
        if (!real_room(classroom_no)) return true;  // the class's own room
    }
    // A special room in a cell outside the tables cannot be vouched for.
    if (!valid_day(week_no) || !in_range(keshi_no, 1, kMaxPeriods + 1)) return false;
    if (ws().disable_classroom(classroom_no, week_no, keshi_no)) return false;
    return ws().classroom_used(classroom_no, week_no, keshi_no) < ws().limit_count(classroom_no);
}

int paike(int banji_no, int week_no, int keshi_no, int subject_no) {
    if (!valid_class(banji_no) || !valid_day(week_no) || !valid_period(keshi_no) || !valid_subject(subject_no))
        return 1;
    const class_data& cd = ws().data_class(banji_no, subject_no);
    if (real_teacher(cd.th_no)) {
        ws().th_using(cd.th_no, week_no, keshi_no) = true;
        ws().th_used(cd.th_no, week_no) += 1;
    }
    if (real_room(cd.classroom_no)) ws().classroom_used(cd.classroom_no, week_no, keshi_no) += 1;
    int& today = ws().class_days_used(banji_no, subject_no, week_no);
    today += 1;
    if (today == 2) ws().class_double_used(banji_no, subject_no) += 1;
    ws().class_use(banji_no, subject_no) += 1;
    return 1;
}

}  // namespace orv

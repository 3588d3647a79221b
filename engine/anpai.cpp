// The plan executor: carries out a placement plan of the slot search in the working timetable and
// the usage counts, then books the new lesson.
#include "engine/engine.h"
#include "engine/plan.h"

namespace orv {

int anpai(int class_no, int week_no, const QString& keshi_no, int subject_no, int th_no, int classroom_no) {
    // The new lesson's teacher and room are booked from data_class, as paike books every lesson;
    // th_no and classroom_no only say what the search was asked for.
    const auto p = plan::parse(keshi_no);
    if (!p) return 1;
    const auto e = plan::effect_of(class_no, week_no, *p, subject_no);
    if (!e) return 1;
    // Case 1 writes its cell whatever it holds: the pre-placement and the swap passes use it so.
    // Every other case moves lessons, and a move that would lose, duplicate or misplace a lesson
    // is refused whole.
    if (p->kase != 1 && !plan::sound(*e)) return 1;
    plan::apply(*e);
    return 1;
}

}  // namespace orv

#include "scheduling/passes/difficult.h"

#include <algorithm>
#include <vector>

#include "engine/engine.h"
#include "engine/limits.h"
#include "core/random.h"
#include "scheduling/passes/frame.h"
#include "scheduling/passes/lesson_moves.h"
#include "scheduling/passes/week56_steps.h"

namespace orv {

namespace {

PassMessageSink message_sink = nullptr;

int classes() { return std::clamp(ws().ban_shu, 0, kMaxClasses); }
int days() { return std::clamp(ws().week_count, 0, kMaxDays); }

bool record_in_range(const PassRecord& r) { return valid_class(r.class_no) && in_range(r.subject_no, 1, subjects_in_use()); }

// The lessons of a picked record in a 5-day week, by its lessons per week.
void place_restricted_teacher(const PassRecord& r) {
    static constexpr int kPairs[5][2] = {{1, 3}, {2, 4}, {3, 5}, {1, 4}, {2, 5}};
    static constexpr int kTriples[6][3] = {{1, 3, 5}, {1, 4, 5}, {1, 2, 4}, {1, 2, 5}, {2, 3, 5}, {2, 4, 5}};
    const int placed = lessons_placed(r);
    switch (r.week_count) {
        case 1:
            if (placed == 0)
                if (const int day = draw_day_with_free_cell(r.class_no)) place_on_day(r, day);
            break;
        case 2:
            if (placed == 0) pattern_search(r, kPairs, 100);
            else place_leftover(r, 2, no_lesson_that_day(r));
            break;
        case 3:
            if (placed == 0) pattern_search(r, kTriples, 100);
            else place_leftover(r, 3, no_lesson_that_day(r));
            break;
        case 4:
            if (placed == 0) left_out_search(r, 4, 1001, any_day(r));
            else place_leftover(r, 4, no_lesson_that_day(r));
            break;
        case 5:
        case 6:
        case 7:
            // One a day on days 1..5 without a lesson of the subject; never above the plan.
            one_a_day(r, 5, r.week_count);
            if (r.week_count > 5) place_leftover(r, r.week_count, may_take_another_lesson(r));
            break;
        default:
            break;
    }
}

// One lesson for a free cell: a subject drawn among those the class still lacks that may stand in
// the cell (teacher free and available, room open with a place, period allowed, one more lesson
// that day allowed). False when none may.
bool fill_free_cell(int c, int d, int p) {
    int fitting[kMaxSubjects];
    int n = 0;
    for (int s = 1; s <= subjects_in_use(); ++s)
        if (ws().class_use(c, s) < ws().class_subject(c, s) && keshi_fix(c, s, d) && lesson_fits(c, s, d, p)) fitting[n++] = s;
    if (n == 0) return false;
    const int s = fitting[orv::rand(n) - 1];
    const class_data& cd = ws().data_class(c, s);
    anpai(c, d, QStringLiteral("1#%1").arg(p), s, cd.th_no, cd.classroom_no);
    return true;
}

}  // namespace

void cb_teach() {
    reseed_random();
    const int teachers = std::clamp(ws().teach_count, 0, kMaxTeachers);
    const int records = std::clamp(ws().total_th_subject, 0, kMaxRecords);
    std::vector<int> records_of(static_cast<size_t>(teachers) + 1, 0);
    for (int i = 1; i <= records; ++i)
        if (in_range(ws().th_data(i).th_no, 1, teachers)) ++records_of[static_cast<size_t>(ws().th_data(i).th_no)];
    visit_records_in_random_order([&](int m) {
        const int t = ws().th_data(m).th_no;
        if (!in_range(t, 1, teachers) || (records_of[static_cast<size_t>(t)] < 4 && ws().disable_teacher(t) < 5)) return;
        // Picked records are marked taken whether or not anything is placed for them.
        ws().th_data(m).has_sort = true;
        const PassRecord r = record_at(m);
        if (ws().week_count != 5 || !record_in_range(r)) return;
        place_restricted_teacher(r);
    });
}

void cb_classroom() {
    reseed_random();
    const int rooms = std::clamp(ws().classroom_count, 0, kMaxRooms);
    const int records = std::clamp(ws().total_th_subject, 0, kMaxRecords);
    std::vector<int> records_of(static_cast<size_t>(rooms) + 1, 0);
    for (int i = 1; i <= records; ++i)
        if (in_range(ws().th_data(i).classroom_no, 1, rooms)) ++records_of[static_cast<size_t>(ws().th_data(i).classroom_no)];
    const double middle = days() * 0.5;
    for (int room = 1; room <= rooms; ++room) {
        // A room that takes no class at once carries no load: only its unavailable cells count.
        const double load = ws().limit_count(room) > 0 ? double(records_of[static_cast<size_t>(room)]) / ws().limit_count(room) : 0.0;
        if (load < ws().week_count && ws().disable_room(room) < 4) continue;
        for (int m = 1; m <= records; ++m) {
            const PassRecord r = record_at(m);
            if (r.classroom_no != room || !record_in_range(r) || lessons_placed(r) != 0) continue;
            bool placed = false;
            if (r.week_count == 1) {
                int tries = 0;
                placed = try_loop(r, tries, 10000);
            } else if (r.week_count == 2) {
                // Two days at least two apart, one before the middle of the week and one after it.
                std::vector<int> pairs;
                for (int a = 1; a <= days(); ++a)
                    for (int b = a + 2; b <= days(); ++b)
                        if (a < middle && b >= middle && unsort(r.class_no, a) > 0 && unsort(r.class_no, b) > 0)
                            pairs.insert(pairs.end(), {a, b});
                placed = pattern_search(r, pairs, 2, 101);
            }
            if (placed) ws().th_data(m).has_sort = true;
        }
    }
}

void cb_keshi() {
    for (int c = 1; c <= classes(); ++c)
        for (int d = 1; d <= days(); ++d)
            for (int p = 1; p <= periods_per_day(); ++p)
                if (ws().class_(d, p, c) == kFree && ws().dis_bankeshi(c, d, p) >= 2) fill_free_cell(c, d, p);
}

void cb_diffcult_keshi() {
    for (int p = 1; p <= periods_per_day(); ++p)
        for (int c = 1; c <= classes(); ++c)
            for (int d = 1; d <= days(); ++d)
                if (ws().class_(d, p, c) == kFree && ws().dis_subject(p) >= 3) fill_free_cell(c, d, p);
}

QStringList consistency_findings() {
    QStringList out;
    for (int c = 1; c <= classes(); ++c) {
        int free_cells = 0;
        for (int d = 1; d <= days(); ++d)
            for (int p = 1; p <= periods_per_day(); ++p)
                if (ws().class_(d, p, c) == kFree) ++free_cells;
        int to_place = 0;  // net: a subject placed beyond its plan lowers it
        for (int s = 1; s <= subjects_in_use(); ++s) to_place += ws().class_subject(c, s) - ws().class_use(c, s);
        if (free_cells > to_place)
            out << QStringLiteral("未安排的课时数多于未安排的课程数，即某些课程重复安排");
        else if (free_cells < to_place)
            out << QStringLiteral("未安排的课时数少于未安排的课程数");
    }
    return out;
}

void cb_check() {
    const QStringList findings = consistency_findings();
    if (!message_sink) return;
    for (const QString& text : findings) message_sink(kCheckTitle, text);
}

void set_pass_message_sink(PassMessageSink sink) { message_sink = sink; }

}  // namespace orv

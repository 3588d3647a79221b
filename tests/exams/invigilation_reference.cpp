/*
 * Draws invigilators for exam rooms in two passes, searching the whole teacher list for each
 * place. A run that check_invigilation refuses returns a default plan; otherwise the plan gets its
 * grids, demand and averages before a Draw starts, because Draw sizes its busy table and reads its
 * limits from them. Each placement changes the loads and busy slots seen by later ones, so the
 * order of rooms, slots and places decides the outcome.
 */
#include "invigilation_reference.h"

#include <algorithm>

#include "core/random.h"
#include "exams/exam_data.h"

namespace orv::test {

namespace {

bool holds(const Cell& c, const QString& text) { return c.has_value() && *c == text; }
bool exam_in(const Cell& c) { return c.has_value() && *c != kNoExam; }
bool takes_part(const Invigilator& who) { return who.rule.has_value() && *who.rule != kExamForbidden; }

class Draw {
public:
    Draw(const InvigilationInputs& in, InvigilationPlan& plan) : in_(in), plan_(plan) {
        busy_.assign(in.teachers.size(), std::vector<bool>(static_cast<size_t>(plan.slot_count), false));
    }

    // Every call records a step, with teacher -1 when nobody qualifies. In that case rand isn't
    // called, so an empty place doesn't move the random engine on.
    void place(size_t r, int s, DrawKind kind) {
        const ExamRoomPlan& room = in_.rooms[r];
        std::vector<int> qualified;
        for (size_t t = 0; t < in_.teachers.size(); ++t)
            if (qualifies(t, room, s, kind)) qualified.push_back(static_cast<int>(t));
        DrawStep step{static_cast<int>(r), s, kind, -1};
        if (qualified.empty()) {
            plan_.steps.push_back(step);
            return;
        }
        // rand(n) is used as giving 1 to n, hence the 1 taken off to get an index.
        const int t = qualified[static_cast<size_t>(rand(static_cast<int>(qualified.size())) - 1)];
        step.teacher = t;
        plan_.steps.push_back(step);
        plan_.placed[r][static_cast<size_t>(s - 1)].push_back(t);
        busy_[static_cast<size_t>(t)][static_cast<size_t>(s - 1)] = true;
        ++plan_.load[static_cast<size_t>(t)];
    }

private:
    bool qualifies(size_t t, const ExamRoomPlan& room, int s, DrawKind kind) const {
        const Invigilator& who = in_.teachers[t];
        if (!takes_part(who)) return false;
        const Cell& free = static_cast<size_t>(s) <= who.slot_cells.size() ? who.slot_cells[static_cast<size_t>(s - 1)] : Cell();
        if (!free.has_value() || *free == kExamForbidden) return false;
        if (busy_[t][static_cast<size_t>(s - 1)]) return false;
        const int load = plan_.load[t];
        // With 10 places and 4 participants the averages are 2 and 3: First takes a teacher up to
        // 3 places, Further up to 2, and Second, which still accepts a load of 3, up to 4.
        switch (kind) {
        case DrawKind::First: {
            // Read without a length check: First is asked only where has_exam is set, so the row
            // reaches this slot.
            const Cell& subject = room.slot_cells[static_cast<size_t>(s - 1)];
            bool teaches = false;
            for (const Cell& own : who.subjects) teaches = teaches || (subject.has_value() && holds(own, *subject));
            return teaches && load < plan_.max_average;
        }
        case DrawKind::Further: return load < plan_.min_average;
        case DrawKind::Second: return load <= plan_.max_average;
        }
        return false;
    }

    const InvigilationInputs& in_;
    InvigilationPlan& plan_;
    std::vector<std::vector<bool>> busy_;
};

}  // namespace

InvigilationPlan reference_draw_invigilators(const InvigilationInputs& in) {
    InvigilationPlan plan;
    if (check_invigilation(in) != DrawRefusal::None) return plan;
    const int slot_cells = shown_slots(in.slot_count);
    const size_t rooms = in.rooms.size();
    plan.slot_count = slot_cells;
    plan.placed.assign(rooms, std::vector<std::vector<int>>(static_cast<size_t>(slot_cells)));
    plan.has_exam.assign(rooms, std::vector<bool>(static_cast<size_t>(slot_cells), false));
    plan.no_exam.assign(rooms, std::vector<bool>(static_cast<size_t>(slot_cells), false));
    plan.load.assign(in.teachers.size(), 0);

    auto cell = [&](size_t r, int s) -> Cell {
        const auto& c = in.rooms[r].slot_cells;
        return static_cast<size_t>(s) <= c.size() ? c[static_cast<size_t>(s - 1)] : Cell();
    };
    long long demand = 0;
    for (size_t r = 0; r < rooms; ++r) {
        for (int s = 1; s <= slot_cells; ++s) {
            plan.has_exam[r][static_cast<size_t>(s - 1)] = exam_in(cell(r, s));
            plan.no_exam[r][static_cast<size_t>(s - 1)] = holds(cell(r, s), kNoExam);
            // A negative number of invigilators counts as 0, so it can't lower the demand of other
            // rooms.
            if (exam_in(cell(r, s))) demand += std::max(0, in.rooms[r].needed);
        }
    }
    for (const Invigilator& who : in.teachers) plan.participants += takes_part(who) ? 1 : 0;
    plan.demand = static_cast<int>(std::min<long long>(demand, 1 << 30));
    // Rounded down here and up below; both divisions rely on the refusal check having turned away
    // runs in which nobody takes part.
    plan.min_average = plan.demand / plan.participants;
    plan.max_average = (plan.demand + plan.participants - 1) / plan.participants;

    reseed_random();
    Draw draw(in, plan);
    for (size_t r = 0; r < rooms; ++r) {
        const int needed = in.rooms[r].needed;
        for (int s = 1; s <= slot_cells; ++s) {
            if (!plan.has_exam[r][static_cast<size_t>(s - 1)] || needed < 1) continue;
            draw.place(r, s, DrawKind::First);
            for (int l = 2; l <= needed; ++l) draw.place(r, s, DrawKind::Further);
        }
    }
    for (size_t r = 0; r < rooms; ++r) {
        const int needed = in.rooms[r].needed;
        for (int s = 1; s <= slot_cells; ++s) {
            if (!plan.has_exam[r][static_cast<size_t>(s - 1)]) continue;
            // Counted once before the loop, so each place still open gets exactly one more try and
            // may stay empty.
            const int have = static_cast<int>(plan.placed[r][static_cast<size_t>(s - 1)].size());
            for (int l = have + 1; l <= needed; ++l) draw.place(r, s, DrawKind::Second);
        }
    }
    return plan;
}

}  // namespace orv::test

#include "exams/invigilation.h"

#include <QHash>

#include <algorithm>

#include "exams/exam_data.h"
#include "core/random.h"

namespace orv {

namespace {

bool holds(const Cell& c, const QString& text) { return c.has_value() && *c == text; }

// A plan cell with an exam: it holds a text, and not "不安排".
bool exam_in(const Cell& c) { return c.has_value() && *c != kNoExam; }

// The overall rule holds a text other than "禁止".
bool takes_part(const Invigilator& who) { return who.rule.has_value() && *who.rule != kExamForbidden; }

// The teachers a place may draw from, kept up to date as places are given, so that a draw costs
// about the teachers who qualify for it rather than every teacher. For each slot, three lists in
// teacher order hold the teachers who take part, are not barred in the slot and invigilate nowhere
// in it yet, by load: below the minimum average (further places), below the maximum (place 1) and
// up to the maximum (second pass); for place 1 the same below-the-maximum list is kept once more
// for each subject the teachers teach. A place draws the k-th of its list, as a draw among the
// qualifying teachers in teacher order does.
class Draw {
public:
    Draw(const InvigilationInputs& in, InvigilationPlan& plan) : in_(in), plan_(plan) {
        const size_t slot_total = static_cast<size_t>(plan.slot_count);
        below_min_.assign(slot_total, {});
        below_max_.assign(slot_total, {});
        up_to_max_.assign(slot_total, {});
        teaches_.assign(in.teachers.size(), {});
        for (size_t t = 0; t < in.teachers.size(); ++t) {
            const Invigilator& who = in.teachers[t];
            for (const Cell& own : who.subjects) {
                if (!own.has_value()) continue;
                auto it = subject_ids_.constFind(*own);
                if (it == subject_ids_.constEnd()) {
                    it = subject_ids_.insert(*own, static_cast<int>(by_subject_.size()));
                    by_subject_.emplace_back(slot_total);
                }
                std::vector<int>& mine = teaches_[t];
                if (std::find(mine.begin(), mine.end(), *it) == mine.end()) mine.push_back(*it);
            }
            if (!takes_part(who)) continue;
            for (size_t s = 0; s < slot_total && s < who.slot_cells.size(); ++s) {
                const Cell& free = who.slot_cells[s];
                if (!free.has_value() || *free == kExamForbidden) continue;
                const int id = static_cast<int>(t);
                if (0 < plan.min_average) below_min_[s].push_back(id);
                if (0 < plan.max_average) {
                    below_max_[s].push_back(id);
                    for (int subject : teaches_[t]) by_subject_[static_cast<size_t>(subject)][s].push_back(id);
                }
                up_to_max_[s].push_back(id);
            }
        }
    }

    using Kind = DrawKind;

    // Draws one place of room r (0-based), slot s (1-based); true when somebody was placed.
    bool place(size_t r, int s, Kind kind) {
        const std::vector<int>& qualified = candidates(r, static_cast<size_t>(s - 1), kind);
        DrawStep step{static_cast<int>(r), s, kind, -1};
        if (qualified.empty()) {
            plan_.steps.push_back(step);
            return false;
        }
        const int t = qualified[static_cast<size_t>(rand(static_cast<int>(qualified.size())) - 1)];
        step.teacher = t;
        plan_.steps.push_back(step);
        plan_.placed[r][static_cast<size_t>(s - 1)].push_back(t);
        give(static_cast<size_t>(t), static_cast<size_t>(s - 1));
        return true;
    }

private:
    const std::vector<int>& candidates(size_t r, size_t slot, Kind kind) const {
        switch (kind) {
        case Kind::First: {
            const Cell& subject = in_.rooms[r].slot_cells[slot];
            const auto it = subject.has_value() ? subject_ids_.constFind(*subject) : subject_ids_.constEnd();
            return it == subject_ids_.constEnd() ? nobody_ : by_subject_[static_cast<size_t>(*it)][slot];
        }
        case Kind::Further: return below_min_[slot];
        case Kind::Second: return up_to_max_[slot];
        }
        return nobody_;
    }

    // Teacher t invigilates in the slot: out of the slot's lists, and out of the lists of every
    // slot whose load limit the new load passes.
    void give(size_t t, size_t slot) {
        const int id = static_cast<int>(t);
        const int before = plan_.load[t]++;
        const int after = before + 1;
        auto below_max = [&](size_t s) {
            drop(below_max_[s], id);
            for (int subject : teaches_[t]) drop(by_subject_[static_cast<size_t>(subject)][s], id);
        };
        drop(below_min_[slot], id);
        below_max(slot);
        drop(up_to_max_[slot], id);
        const bool leaves_min = before < plan_.min_average && after >= plan_.min_average;
        const bool leaves_max = before < plan_.max_average && after >= plan_.max_average;
        const bool passes_max = after == plan_.max_average + 1;
        if (!leaves_min && !leaves_max && !passes_max) return;
        for (size_t s = 0; s < below_min_.size(); ++s) {
            if (leaves_min) drop(below_min_[s], id);
            if (leaves_max) below_max(s);
            if (passes_max) drop(up_to_max_[s], id);
        }
    }

    static void drop(std::vector<int>& list, int id) {
        const auto it = std::lower_bound(list.begin(), list.end(), id);
        if (it != list.end() && *it == id) list.erase(it);
    }

    const InvigilationInputs& in_;
    InvigilationPlan& plan_;
    // [slot - 1]: the teachers free in the slot with a load below the minimum, below the maximum,
    // up to the maximum; each in teacher order.
    std::vector<std::vector<int>> below_min_, below_max_, up_to_max_;
    // The subjects taught (first three, each once) and, per subject and slot, the teachers of
    // below_max_ who teach it.
    QHash<QString, int> subject_ids_;
    std::vector<std::vector<int>> teaches_;
    std::vector<std::vector<std::vector<int>>> by_subject_;
    const std::vector<int> nobody_;
};

}  // namespace

DrawRefusal check_invigilation(const InvigilationInputs& in) {
    if (in.slot_count > kMaxExamSlots) return DrawRefusal::TooManySlots;
    if (static_cast<int>(in.rooms.size()) > kMaxExamRooms) return DrawRefusal::TooManyRooms;
    if (static_cast<int>(in.teachers.size()) > kMaxExamTeachers) return DrawRefusal::TooManyTeachers;
    for (const Invigilator& who : in.teachers)
        if (takes_part(who)) return DrawRefusal::None;
    return DrawRefusal::NoTeacher;
}

QString refusal_text(DrawRefusal r) {
    switch (r) {
    case DrawRefusal::None: return QString();
    case DrawRefusal::TooManySlots: return QStringLiteral("当前考试的安排时段数超过15,请先在考试数据管理中修改!");
    case DrawRefusal::TooManyRooms: return QStringLiteral("考场数目超过1000个,无法安排监考!");
    case DrawRefusal::TooManyTeachers: return QStringLiteral("监考教师数目超过1000人,无法安排监考!");
    case DrawRefusal::NoTeacher: return QStringLiteral("没有可以参加监考的教师,请先在监考教师数据设置中设置!");
    }
    return QString();
}

InvigilationPlan draw_invigilators(const InvigilationInputs& in) {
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
            if (exam_in(cell(r, s))) demand += std::max(0, in.rooms[r].needed);
        }
    }
    for (const Invigilator& who : in.teachers) plan.participants += takes_part(who) ? 1 : 0;
    plan.demand = static_cast<int>(std::min<long long>(demand, 1 << 30));
    plan.min_average = plan.demand / plan.participants;
    plan.max_average = (plan.demand + plan.participants - 1) / plan.participants;

    reseed_random();
    Draw draw(in, plan);
    // First pass: place 1 by subject under the maximum, further places under the minimum.
    for (size_t r = 0; r < rooms; ++r) {
        const int needed = in.rooms[r].needed;
        for (int s = 1; s <= slot_cells; ++s) {
            if (!plan.has_exam[r][static_cast<size_t>(s - 1)] || needed < 1) continue;
            draw.place(r, s, Draw::Kind::First);
            for (int l = 2; l <= needed; ++l) draw.place(r, s, Draw::Kind::Further);
        }
    }
    // Second pass: what is still empty, any teacher up to the maximum.
    for (size_t r = 0; r < rooms; ++r) {
        const int needed = in.rooms[r].needed;
        for (int s = 1; s <= slot_cells; ++s) {
            if (!plan.has_exam[r][static_cast<size_t>(s - 1)]) continue;
            const int have = static_cast<int>(plan.placed[r][static_cast<size_t>(s - 1)].size());
            for (int l = have + 1; l <= needed; ++l) draw.place(r, s, Draw::Kind::Second);
        }
    }
    return plan;
}

QString result_cell(const InvigilationInputs& in, const InvigilationPlan& plan, int room, int slot) {
    if (room < 0 || static_cast<size_t>(room) >= plan.placed.size() || slot < 1 || slot > plan.slot_count) return QString();
    const size_t r = static_cast<size_t>(room), s = static_cast<size_t>(slot - 1);
    if (plan.no_exam[r][s]) return kNoExam;
    QStringList names;
    for (int t : plan.placed[r][s]) names << in.teachers[static_cast<size_t>(t)].name;
    return names.join(QLatin1Char('\n'));
}

}  // namespace orv

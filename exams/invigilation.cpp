#include "exams/invigilation.h"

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

class Draw {
public:
    Draw(const InvigilationInputs& in, InvigilationPlan& plan) : in_(in), plan_(plan) {
        const size_t t = in.teachers.size();
        busy_.assign(t, std::vector<bool>(static_cast<size_t>(plan.slot_count), false));
    }

    using Kind = DrawKind;

    // Draws one place of room r (0-based), slot s (1-based); true when somebody was placed.
    bool place(size_t r, int s, Kind kind) {
        const ExamRoomPlan& room = in_.rooms[r];
        std::vector<int> qualified;
        for (size_t t = 0; t < in_.teachers.size(); ++t)
            if (qualifies(t, room, s, kind)) qualified.push_back(static_cast<int>(t));
        DrawStep step{static_cast<int>(r), s, kind, -1};
        if (qualified.empty()) {
            plan_.steps.push_back(step);
            return false;
        }
        const int t = qualified[static_cast<size_t>(rand(static_cast<int>(qualified.size())) - 1)];
        step.teacher = t;
        plan_.steps.push_back(step);
        plan_.placed[r][static_cast<size_t>(s - 1)].push_back(t);
        busy_[static_cast<size_t>(t)][static_cast<size_t>(s - 1)] = true;
        ++plan_.load[static_cast<size_t>(t)];
        return true;
    }

private:
    bool qualifies(size_t t, const ExamRoomPlan& room, int s, Kind kind) const {
        const Invigilator& who = in_.teachers[t];
        if (!takes_part(who)) return false;
        const Cell& free = static_cast<size_t>(s) <= who.slot_cells.size() ? who.slot_cells[static_cast<size_t>(s - 1)] : Cell();
        if (!free.has_value() || *free == kExamForbidden) return false;
        if (busy_[t][static_cast<size_t>(s - 1)]) return false;
        const int load = plan_.load[t];
        switch (kind) {
        case Kind::First: {
            const Cell& subject = room.slot_cells[static_cast<size_t>(s - 1)];
            bool teaches = false;
            for (const Cell& own : who.subjects) teaches = teaches || (subject.has_value() && holds(own, *subject));
            return teaches && load < plan_.max_average;
        }
        case Kind::Further: return load < plan_.min_average;
        case Kind::Second: return load <= plan_.max_average;
        }
        return false;
    }

    const InvigilationInputs& in_;
    InvigilationPlan& plan_;
    std::vector<std::vector<bool>> busy_;  // [teacher][slot - 1]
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

/*
 * Draws one subject per grade and slot, then fills the rooms from their grade's row and the
 * teachers from separate chances. All draws come from one seeded generator, so their order is part
 * of the result: adding, dropping or moving a draw changes what is generated after it.
 */
#include "support/exam_school.h"

#include <random>

namespace orv::test {

InvigilationInputs build_exam_school(const ExamSchool& spec) {
    std::mt19937_64 gen(spec.seed);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(gen) < p; };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(1, n)(gen); };
    auto subject = [](int k) { return QStringLiteral("科目%1").arg(k); };
    const QString no_exam = QStringLiteral("不安排"), forbidden = QStringLiteral("禁止");

    InvigilationInputs in;
    in.slot_count = spec.slot_count;
    // Each grade's subject in each slot.
    std::vector<std::vector<int>> timetable(static_cast<size_t>(spec.grades));
    for (auto& grade : timetable)
        for (int s = 1; s <= spec.slot_count; ++s) grade.push_back(pick(spec.subjects));
    for (int r = 0; r < spec.rooms; ++r) {
        ExamRoomPlan room;
        room.name = QStringLiteral("考场%1").arg(r + 1);
        room.needed = spec.needed;
        // Integer scaling gives each grade a contiguous block of rooms: with 20 rooms and 3
        // grades, r 0 to 6 falls in grade 0, 7 to 13 in grade 1 and 14 to 19 in grade 2.
        const auto& grade = timetable[static_cast<size_t>(r * spec.grades / std::max(spec.rooms, 1))];
        for (int s = 1; s <= spec.slot_count; ++s)
            room.slot_cells.push_back(chance(spec.no_exam) ? no_exam : subject(grade[static_cast<size_t>(s - 1)]));
        in.rooms.push_back(std::move(room));
    }
    for (int t = 0; t < spec.teachers; ++t) {
        Invigilator who;
        who.name = QStringLiteral("教师%1").arg(t + 1);
        const bool takes_part = !chance(spec.left_out);
        who.rule = takes_part ? QStringLiteral("平均安排") : forbidden;
        const bool never_free = chance(spec.never_free);
        for (int s = 1; s <= spec.slot_count; ++s)
            who.slot_cells.push_back(never_free || chance(spec.barred) ? forbidden : QStringLiteral("允许"));
        who.subjects[0] = subject(pick(spec.subjects));
        if (chance(spec.second_subject)) {
            // Drawn independently of the first subject, so the same subject can come up twice.
            who.subjects[1] = subject(pick(spec.subjects));
            if (chance(spec.second_subject)) who.subjects[2] = subject(pick(spec.subjects));
        }
        in.teachers.push_back(std::move(who));
    }
    return in;
}

}  // namespace orv::test

// The drawing of invigilators for every exam room and slot of the current exam: plain data in,
// plain data out, no window and no database (exam_data.h reads the inputs, w_anpai shows them).
//
// Rules of every place: the teacher takes part (overall rule not "禁止"), is not barred in the
// slot (availability not "禁止"; a cell that holds nothing bars it too), and invigilates in at most
// one room per slot. The places of a room and slot are drawn in two passes:
//
//   first pass, rooms in row order, slots 1 up:
//     place 1          a teacher one of whose first three subjects is the subject examined there,
//                      with fewer than the maximum average of places so far;
//     places 2..needed any teacher with fewer than the minimum average of places so far;
//   second pass, the same order, the places still empty:
//                      any teacher with at most the maximum average of places so far.
//
// The averages are the total demand (the invigilators needed in every room and slot that holds an
// exam) divided by the number of teachers who take part, cut down (minimum) and rounded up
// (maximum). Every draw is uniform among the teachers who qualify for the place at that moment,
// from the program's one random engine; a place for which nobody qualifies stays empty.
//
// A slot cell of a room plan that holds "不安排" has no exam; one that holds nothing has no exam
// either (it gets no names and keeps its cell); any other text, the empty one included, is an exam
// of that subject.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace orv {

using Cell = std::optional<QString>;  // a table cell that may hold nothing

struct ExamRoomPlan {
    QString name;
    int needed = 0;           // invigilators in each slot with an exam (nothing entered: 0)
    std::vector<Cell> slot_cells;  // slot 1.. of the current exam: the subject, "不安排" or nothing
};

struct Invigilator {
    QString name;
    Cell rule;                       // overall rule: "禁止" keeps the teacher out
    std::vector<Cell> slot_cells;         // availability per slot: "禁止" bars it
    std::array<Cell, 3> subjects{};  // first three subjects (of the latest set's teacher of this name)
};

struct InvigilationInputs {
    int slot_count = 0;  // the current exam's slots as stored
    std::vector<ExamRoomPlan> rooms;
    std::vector<Invigilator> teachers;
};

// Why a run does not draw; the texts are the messages shown.
enum class DrawRefusal { None, TooManySlots, TooManyRooms, TooManyTeachers, NoTeacher };
DrawRefusal check_invigilation(const InvigilationInputs& in);
QString refusal_text(DrawRefusal r);

// The kind of place a draw fills: place 1 of the first pass, a further place of the first pass, a
// place of the second pass.
enum class DrawKind { First, Further, Second };

// One draw as it happened: room (0-based), slot, kind, and the teacher placed (-1: nobody
// qualified, the place stays empty).
struct DrawStep {
    int room = 0;
    int slot = 0;
    DrawKind kind = DrawKind::First;
    int teacher = -1;
};

struct InvigilationPlan {
    int slot_count = 0;  // slots drawn (0..15)
    int demand = 0;
    int participants = 0;
    int min_average = 0;
    int max_average = 0;
    // placed[room][slot - 1]: the invigilators placed, in the order placed (teacher indexes).
    std::vector<std::vector<std::vector<int>>> placed;
    // Whether a room has an exam in a slot (its plan cell holds a text other than "不安排").
    std::vector<std::vector<bool>> has_exam;
    // The plan cell says "不安排".
    std::vector<std::vector<bool>> no_exam;
    // Places given to each teacher.
    std::vector<int> load;
    // Every draw in the order made.
    std::vector<DrawStep> steps;
};

// Draws the plan; the inputs must pass check_invigilation (otherwise the plan is empty). Moves the
// random engine to a new stream first, once per run.
InvigilationPlan draw_invigilators(const InvigilationInputs& in);

// The result cell of a room (0-based) and slot (1-based): "不安排" where the plan says so,
// otherwise the names placed joined by line feeds ("" when none).
QString result_cell(const InvigilationInputs& in, const InvigilationPlan& plan, int room, int slot);

}  // namespace orv

// One- and two-step moves within one day of one class, for a lesson that finds no free period of
// its own: a placed lesson moves into a free period and the new lesson takes the period it left
// (one step), or a second placed lesson moves into the first one's period and the new lesson takes
// the second one's (two steps). The searches only look; the moves carry a found move out.
//
// A move is a structured value, so it names any of the 14 periods of a day and can never be
// mistaken for a period or for "nothing found". The decimal move codes (free period × 10 + moved
// period; free × 100 + first × 10 + second) are an outside reading of a move, valid only on days
// of at most 9 periods.
//
// Every move keeps every hard rule: the free period is free, the moved cells hold lessons that are
// not fixed, each lesson lands where its teacher is neither busy nor unavailable, its special room
// has a place and is available, and its subject's period rule does not forbid the period; the new
// lesson never takes its class above the plan. The usage counts follow every lesson moved or placed.
#pragma once

namespace orv {

struct Move {
    enum class Kind { none, one_step, two_step };
    Kind kind = Kind::none;
    int free = 0;    // the free period, which receives the (first) moved lesson
    int first = 0;   // the period of the (first) moved lesson
    int second = 0;  // two steps: the period of the second moved lesson, which moves into `first`

    bool found() const { return kind != Kind::none; }
    // The period the new lesson takes: `first` for one step, `second` for two steps.
    int target() const { return kind == Kind::one_step ? first : kind == Kind::two_step ? second : 0; }
    bool operator==(const Move&) const = default;
};

inline Move one_step_move(int free, int moved) { return {Move::Kind::one_step, free, moved, 0}; }
inline Move two_step_move(int free, int first, int second) { return {Move::Kind::two_step, free, first, second}; }

// One-step search on day `week_no` of class `banji_no` for one more lesson of `subject_no`: the
// lowest free period that has a partner, and for it the partner in the highest period.
Move adjust_kebiao(int banji_no, int week_no, int subject_no);

// Two-step search: the lowest free period that has a chain; for it the highest first lesson that
// has a second one, and for that the second lesson in the lowest period.
Move second_find(int banji_no, int week_no, int subject_no);

// Carry out a move that the searches found for the same class, day and subject. The one-step move
// marks both cells "9"; the two-step move marks the first moved lesson "m", the second "n" and the
// new lesson "f". Each answers 1 when the move was made and 0, having changed nothing, when the
// move is of the other kind or no longer keeps the hard rules on the current state.
int diao_ke(int banji_no, int subject_no, int week_no, const Move& move);
int second_diaoke(int banji_no, int subject_no, int week_no, const Move& move);

// The library's own searches for its placement passes, on the same structured moves (defined in
// the library edition only; the program reaches them in `if constexpr (kLibraryEdition)` branches). They read the
// class's cells of the day and the teachers' busy marks, and nothing else: a lesson's special room,
// its subject's period rule and the plan are left to diao_ke and second_diaoke, which carry a found
// move out only when it keeps every hard rule. A cell's subject is its text without the marker,
// read as the lowest subject number of that name; a teacher number outside the loaded set's
// teachers is never busy; a class, day or subject outside the arrays, or periods beyond 14, find
// nothing.
//
// One step: the lowest free period for which some lesson of the day (neither fixed nor free) has
// its teacher free there while the new lesson's teacher is free in that lesson's period; among
// those lessons, the one in the highest period.
Move last_adjust(int banji_no, int week_no, int subject_no);

// Two steps: the lowest free period; for it the highest lesson A whose teacher is free there and
// that has a partner B; for that A the lowest lesson B, another lesson than A, whose teacher is
// free in A's period while the new lesson's teacher is free in B's.
Move last_find(int banji_no, int week_no, int subject_no);

// The decimal reading of a move on a day of `periods` periods (at most 9): the code of a found
// move, periods + 1 for none; and back, where a code of 11..99 is a one-step move, 101..999 a
// two-step move, and anything else (a digit 0 among them) no move.
int move_code(const Move& move, int periods);
Move move_from_code(int code);

}  // namespace orv

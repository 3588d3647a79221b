// Placement plans as the slot search writes them and the executor carries them out, and the one
// place where a plan's moves are worked out and judged. The search and the executor share this
// code, so a plan the search offers is exactly the plan the executor accepts.
//
// A plan is the case digit, then its fields, each after a "#": 1#p, 2#u#k, 3#m#p#C, 4#u#a#b,
// 5#m#p#q#C#D, 6#m#p#q#C#D, 7#m#p#C (periods of the plan's day, classes by number).
#pragma once

#include <QChar>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace orv::plan {

struct Plan {
    int kase = 0;
    std::array<int, 5> f{};
};

// Fields that a case reads: 1 for case 1, 2 for case 2, 3 for cases 3, 4 and 7, 5 for cases 5
// and 6; 0 for anything that is no case.
int field_count(int kase);

// Takes a plan text apart: the case is the first character; the fields follow from the third
// character on, split at "#", the last field being all the rest. nullopt when the text names no
// case or lacks a separator. A field that is not a whole number reads as 0.
std::optional<Plan> parse(const QString& text);
QString format(const Plan& p);

// One lesson that the plan writes: a lesson moved from one period to another of its class
// (from > 0), or the new lesson (from == 0).
struct Lesson {
    int cls = 0;
    int from = 0;
    int to = 0;
    int subject_no = 0;
    int teacher = 0;
    int room = 0;
    QChar marker;
};

struct Effect {
    int day = 0;
    std::vector<Lesson> moves;   // in the case's order
    Lesson fresh;                // the new lesson
    std::vector<std::pair<int, int>> frees;  // (class, period) set free besides vacated cells
};

// The lessons a plan moves on the current state, found as the executor finds them: lessons of the
// plan's own class through data_class, lessons of other classes through the first lesson record of
// their class and subject. nullopt when a field lies outside 1..periods per day or 1..200, when a
// cell to be moved holds no lesson of a known subject, or when a record lookup finds nothing.
std::optional<Effect> effect_of(int class_no, int week_no, const Plan& p, int subject_no);

// True when carrying out the effect keeps every hard rule: no lesson fixed in advance moves, and
// every move goes somewhere else; every lesson lands in a cell that is free or that the plan vacates, never in "不安排"; no cell receives
// two lessons or is vacated twice; no teacher ends with two lessons in one period; no lesson goes
// into a period its subject forbids or a cell where its teacher or special room is unavailable;
// no special room ends above its capacity.
bool sound(const Effect& e);

// Writes the cells and the usage counts of a sound effect and books the new lesson. Teachers are
// freed at every old period before any is marked busy at a new one, so two moved lessons that
// share a teacher leave the flags right.
void apply(const Effect& e);

// Records in use, capped at the array.
int record_count();
// The first lesson record of class `cls` whose subject is the subject in that cell; 0 when none.
int lookup_record(int day, int period, int cls);

}  // namespace orv::plan

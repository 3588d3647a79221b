// The two- and three-lesson swap passes ("两节课调整", "3节课调整"): they place lessons a class still
// lacks by rotating lessons already placed in the same class. For a free cell and a missing lesson
// they draw two (three) cells of the class's week that hold movable lessons; the missing lesson
// goes into the first, each displaced lesson into the next drawn cell and the last one into the
// free cell. A chain is carried out only when every placement in it keeps the hard rules: the
// teacher is neither busy nor unavailable, the special room has a place and is open, the period
// rule does not forbid it, and the class may take one more lesson of the subject that day, counted
// with the chain's earlier placements. Every lesson the chain places is marked "1".
// The scheduling run fires neither pass.
#pragma once

namespace orv {

// Two-lesson swaps: first, for every missing lesson of every class and subject, a walk over the
// class's free cells; then a walk over every free cell, with subjects drawn among those the class
// still lacks.
void cb_end();

// Three-lesson swaps: a walk over every free cell with subjects drawn among those the class still
// lacks, then a sweep over every class and subject for the lessons still missing.
void cb_3adjust();

}  // namespace orv

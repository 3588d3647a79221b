// Range tests shared by the engine routines. Every number that indexes a working array is tested
// on both sides before use; a teacher or room number outside the loaded set's range means "no
// teacher" or "the class's own room", never an index.
#pragma once

#include <algorithm>

#include "engine/working_state.h"

namespace orv {

inline bool in_range(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Periods per day and subjects of the loaded set, capped at the array bounds.
inline int periods_per_day() { return std::clamp(ws().class_count, 0, kMaxPeriods); }
inline int subjects_in_use() { return std::clamp(ws().subject_count, 0, kMaxSubjects); }

inline bool valid_class(int c) { return in_range(c, 1, kMaxClasses); }
inline bool valid_day(int d) { return in_range(d, 1, kMaxDays); }
inline bool valid_period(int p) { return in_range(p, 1, kMaxPeriods); }
inline bool valid_subject(int s) { return in_range(s, 1, kMaxSubjects); }

// A teacher of the loaded set, who is booked; any other number books nobody.
inline bool real_teacher(int t) { return t >= 1 && t <= ws().teach_count && t <= kMaxTeachers; }
// A special room of the loaded set, which is booked; any other number is the class's own room.
inline bool real_room(int r) { return r >= 1 && r <= ws().classroom_count && r <= kMaxRooms; }

inline const QString kForbidden = QStringLiteral("禁止安排");
inline const QString kPreferred = QStringLiteral("优先安排");
inline const QString kAllowed = QStringLiteral("允许安排");

// The subject's rule for a period of the day: "优先安排", "允许安排" or "禁止安排" as loaded. A period
// beyond those the rules are kept for (the library's earlier build keeps seven) reads as allowed,
// so that a set of more periods still has them.
inline const QString& period_rule(int s, int p) {
    if (p > kRulePeriods && p <= kMaxPeriods) return kAllowed;
    return ws().subject_level(s, p);
}

inline const QChar kFixedMarker = QLatin1Char('*');

// True when the cell text is a lesson fixed in advance.
inline bool is_fixed(const QString& cell) { return !cell.isEmpty() && cell.back() == kFixedMarker; }

}  // namespace orv

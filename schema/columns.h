// Grid column names that the grid definitions and several windows share, in one table: code names
// such a column through these constants (`col::term_name`), so a misspelt name does not compile,
// and the schema test checks that each one is a column of a grid definition. A column that only
// one window uses keeps its name there; one that a second place starts to use moves here.
#pragma once

#include <QStringList>

// X(name) for every shared column.
#define ORVANE_SHARED_COLUMNS(X)                                                                   \
    X(biao_name) X(term_name) X(term) X(week_count) X(class_count) X(subject_name) X(subject_no)   \
    X(class_name) X(grade_name) X(th_name) X(class_room) X(hanghao) X(kaoshi_name) X(kaoshi_count) \
    X(anpai_class)

namespace orv::col {

#define ORVANE_SHARED_COLUMN(n) inline constexpr char n[] = #n;
ORVANE_SHARED_COLUMNS(ORVANE_SHARED_COLUMN)
#undef ORVANE_SHARED_COLUMN

// The names of the table, in its order.
inline QStringList all() {
#define ORVANE_SHARED_COLUMN(n) QString::fromLatin1(n),
    return {ORVANE_SHARED_COLUMNS(ORVANE_SHARED_COLUMN)};
#undef ORVANE_SHARED_COLUMN
}

}  // namespace orv::col

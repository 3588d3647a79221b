// Small helpers the library carries for windows and passes to use: centring a window in its parent,
// a data store of the current set's rows, two checks of the scheduling rules, and two records.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

namespace orv {

class DataStore;
class Window;

// Moves the window so that it stands centred in its parent window (by their outer sizes; the half
// of a negative difference is truncated toward zero). A null window or one without a parent
// stays where it is.
void f_center(Window* window_name);

// A new data store over the grid definition `dw_source` (which has the set column), holding the
// rows of the current set, compared as a value; sorted ascending on `col_name` when it names a
// column, as read otherwise. `ds_source` is neither used nor changed: the caller takes the new store
// from the result and owns it. Null for a name that is no grid definition or when the read failed.
std::unique_ptr<DataStore> data_connect(DataStore* ds_source, const QString& dw_source, const QString& col_name);

// True when the fourth subject name differs from each of the other three (a null name: false).
bool disenable_subject(const QString& subject_1, const QString& subject_2, const QString& subject_3,
                       const QString& subject_4);

// True when one more class may use special room `classroom_no`: false only for a room within the
// working state's special rooms that `used_count` classes already fill up to `limit_count`, and
// false when no working state is active.
bool classroom_use(int16_t classroom_no, int16_t used_count, int16_t limit_count);

// Records of five texts and of eight numbers, for windows and passes to hand about.
struct subject_week {
    QString first_week, second_week, third_week, fourth_week, fifth_week;
};

struct same_class {
    int16_t first_class = 0, second_class = 0, third_class = 0, forth_class = 0, fifth_class = 0,
            sixth_class = 0, seven_class = 0, eight_class = 0;
};

}  // namespace orv

// A small timetable set in the database, loaded as the scheduling window loads it (the result grid
// dw_kechengbiao filled by the load, the hidden teacher timetable grid dw_teacher_subject bound),
// with a run's result written into the grid's cells.
//
// The set has 2 days of 3 periods, subjects 语文 数学 英语 体育, classes 一班 二班 and teachers
// 张 李 王 赵 (row numbers 10, 20, 30, 40; 赵 teaches nothing):
//             语文  数学  英语  体育
//   一班      张    李    王    (none)
//   二班      王    李    张    (none)
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "runtime/grid/datawindow.h"
#include "timetable/set_load.h"
#include "support/seed_set.h"
#include "support/stored_rows.h"
#include "support/testdb.h"
#include "support/window_fixture.h"

namespace orv {
class w_class_kechengbiao;
}

namespace orv::test {

inline const QString kZh = QStringLiteral("语文"), kMa = QStringLiteral("数学"), kEn = QStringLiteral("英语"),
                     kPe = QStringLiteral("体育");
inline const QStringList kTeachers = {QStringLiteral("张"), QStringLiteral("李"), QStringLiteral("王"),
                                      QStringLiteral("赵")};
inline constexpr int kDays = 2;
inline constexpr int kPeriods = 3;

// The set seeded by TimetableTest under `name`.
SetSeed small_timetable_set(const QString& name);

class TimetableTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the set into the working state and the grids; the load must find nothing missing.
    void load_set(const QString& set);
    // Writes a run's result into the shown cells of dw_1: one text per week cell, by class.
    void show_result(const std::vector<QStringList>& cells);

    SetLoad loaded;
    std::unique_ptr<DataWindow> dw_1, dw_2;
};

// Both backends, with the core and scheduling windows registered and the working state cleared.
class SchedulingWindowTest : public WindowFixture {
protected:
    // Opens the scheduling window and picks the set as the user does; null (with a test failure)
    // unless the set loads completely. The window's working state is then the one ws() shows.
    w_class_kechengbiao* open_and_pick(const QString& set);
    // Chooses a value in a week cell of the result grid as the user does; true when the grid took it.
    static bool choose(w_class_kechengbiao* w, int row, int cell, const QString& value);
    // Presses " 正式排课" with the random engine seeded, expecting the run's two messages; true
    // when the button fired.
    static bool run_seeded(w_class_kechengbiao* w, unsigned seed);
};

}  // namespace orv::test

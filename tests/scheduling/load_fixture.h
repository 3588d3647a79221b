// Shared pieces of the loading tests: a fixture over both database backends with the working state
// cleared, and the small complete set that most cases start from.
#pragma once

#include <gtest/gtest.h>

#include "engine/working_state.h"
#include "support/school_builder.h"
#include "support/seed_set.h"
#include "support/testdb.h"

namespace orv::test {

class LoadDbTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        reset_working_state();
    }
    void TearDown() override {
        reset_working_state();
        DbTest::TearDown();
    }
};

inline const QString kSet = QStringLiteral("高一上学期");

// A complete set of 5 days x 7 periods: subjects 语文 数学 物理; classes 一班, 二班 (grade 高一);
// teachers 张老师 李老师 王老师; rooms 实验室 (2 classes at once) and 机房.
//   一班: 语文 6 by 张老师, 数学 5 by 李老师, 物理 2 by 王老师 in 实验室
//   二班: 语文 5 by 张老师, 数学 0, 物理 1 with no teacher in 固定
// 李老师 is unavailable in cell 9 (day 2, period 2); 实验室 in cells 3 and 40 (40 lies beyond the
// week); 二班 has no lesson in cell 35; 一班 has 语文 fixed in cells 1 and 2.
inline SetSeed small_set(const QString& name = kSet) {
    SetSeed s(name, 5, 7);
    s.subjects({QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral("物理")})
        .room(QStringLiteral("实验室"), 2)
        .room(QStringLiteral("机房"), 1)
        .klass(QStringLiteral("一班"), QStringLiteral("高一"))
        .klass(QStringLiteral("二班"), QStringLiteral("高一"))
        .teacher(QStringLiteral("张老师"))
        .teacher(QStringLiteral("李老师"))
        .teacher(QStringLiteral("王老师"))
        .rule(QStringLiteral("物理"), 1, QStringLiteral("禁止安排"))
        .rule(QStringLiteral("语文"), 2, QStringLiteral("优先安排"))
        .lessons(QStringLiteral("一班"), QStringLiteral("语文"), 6, QStringLiteral("张老师"))
        .lessons(QStringLiteral("一班"), QStringLiteral("数学"), 5, QStringLiteral("李老师"))
        .lessons(QStringLiteral("一班"), QStringLiteral("物理"), 2, QStringLiteral("王老师"), QStringLiteral("实验室"))
        .lessons(QStringLiteral("二班"), QStringLiteral("语文"), 5, QStringLiteral("张老师"))
        .lessons(QStringLiteral("二班"), QStringLiteral("物理"), 1)
        .teacher_off(QStringLiteral("李老师"), 9)
        .room_off(QStringLiteral("实验室"), 3)
        .room_off(QStringLiteral("实验室"), 40)
        .no_lesson(QStringLiteral("二班"), 35)
        .fixed(QStringLiteral("一班"), 1, QStringLiteral("语文"))
        .fixed(QStringLiteral("一班"), 2, QStringLiteral("语文"));
    return s;
}

}  // namespace orv::test

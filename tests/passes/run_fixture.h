// Shared set-up of the run and pass tests: each test builds its school, calls ready() to remember
// the cells no pass may change, runs the pass, and ends with the hard-rule checker finding nothing.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "engine/working_state.h"
#include "core/random.h"
#include "scheduling/passes/passes.h"
#include "support/hard_rules.h"
#include "support/school_builder.h"

namespace orv::test {

class RunFixture : public ::testing::Test {
protected:
    void ready() { snapshot_ = take_snapshot(); }

    void TearDown() override {
        if (snapshot_) {
            EXPECT_TRUE(hard_rules_hold(&*snapshot_));
        }
    }

    // Checks the hard rules against the cells remembered by the last ready() (for tests that build
    // several schools in a loop).
    void expect_rules_hold() {
        ASSERT_TRUE(snapshot_.has_value());
        EXPECT_TRUE(hard_rules_hold(&*snapshot_));
    }

    // Fires the pass registered under a hidden button's name, as the button does.
    static void fire(const char* name) {
        const PassFn pass = pass_by_name(QString::fromLatin1(name));
        ASSERT_NE(pass, nullptr) << name;
        pass();
    }

    // Lessons of the subject on each day 1..week_count of the class.
    static std::vector<int> per_day(int cls, int subject_no) {
        std::vector<int> out;
        for (int d = 1; d <= ws().week_count; ++d) out.push_back(ws().class_days_used(cls, subject_no, d));
        return out;
    }

    // Days (1-based) on which the class has the subject.
    static std::vector<int> days_with(int cls, int subject_no) {
        std::vector<int> out;
        for (int d = 1; d <= ws().week_count; ++d)
            if (ws().class_days_used(cls, subject_no, d) > 0) out.push_back(d);
        return out;
    }

    // Makes every cell of the class on the day a cell without lesson.
    static void close_day(SchoolBuilder& b, int cls, int day) {
        for (int p = 1; p <= ws().class_count; ++p) b.no_lesson(cls, day, p);
    }

private:
    std::optional<FixedSnapshot> snapshot_;
};

}  // namespace orv::test

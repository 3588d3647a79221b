// Shared fixture of the engine tests: a frozen copy of the working state to compare against.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/working_state.h"
#include "support/hard_rules.h"
#include "support/school_builder.h"
#include "support/working_state.h"

namespace orv {

inline const QStringList kSubjects = {"语文", "数学", "英语", "物理", "化学", "生物", "历史", "地理", "音乐"};
enum Subj { kChinese = 1, kMaths, kEnglish, kPhysics, kChemistry, kBiology, kHistory, kGeography, kMusic };

class EngineTest : public ::testing::Test {
protected:
    // Takes the copy that later expectations compare with.
    void freeze() {
        before_ = test::capture_working_state();
        snapshot_ = test::take_snapshot();
    }
    void expect_changes(std::vector<std::string> expected) {
        auto got = test::changes_since(*before_);
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
    }
    void expect_unchanged() { EXPECT_EQ(test::changes_since(*before_), std::vector<std::string>{}); }
    ::testing::AssertionResult clean() { return test::hard_rules_hold(&snapshot_); }

    std::unique_ptr<test::WorkingCopy> before_;
    test::FixedSnapshot snapshot_;
};

}  // namespace orv

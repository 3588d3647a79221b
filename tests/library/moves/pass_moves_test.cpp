// The library's 5-day passes of 8, 7 and 6 lessons a week hand a lesson the slot search could not
// place to the move searches (last_adjust, then last_find), and carry a found move out; the rescue
// step itself takes the two-step chain when no one-step move exists.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/engine.h"
#include "engine/moves.h"
#include "engine/working_state.h"
#include "scheduling/passes/frame.h"
#include "scheduling/passes/week56.h"
#include "scheduling/passes/week5_high.h"
#include "support/hard_rules.h"
#include "support/school_builder.h"

namespace orv::test {
namespace {

static_assert(kLibraryEdition);

constexpr int kChinese = 1, kMaths = 2, kArt = 3;
constexpr int kDays = 5, kPeriods = 4;

class PassMoves : public ::testing::Test {
public:
    void TearDown() override { reset_working_state(); }

    // Class 1 has 语文 in periods 1 and 2 of every day and periods 3 and 4 free; its 数学 record of
    // `per_week` lessons names teacher 3, who teaches 美术 to class 2 in every cell of the week,
    // while the class's 数学 teacher (data_class) is teacher 2, free all week. The slot search judges
    // the record's teacher and so finds nothing; the move searches and the moves use the class's
    // teacher, so every 数学 lesson that reaches the timetable came through them.
    void school(int per_week) {
        SchoolBuilder b(kDays, kPeriods);
        b.classes(2).teachers(3).subjects({"语文", "数学", "美术"}).rooms({1});
        b.lesson(1, kChinese, 10, 1).lesson(2, kArt, kDays * kPeriods, 3).lesson(1, kMaths, per_week, 2);
        ws().th_data(ws().total_th_subject).th_no = 3;
        for (int d = 1; d <= kDays; ++d) {
            b.placed(1, d, 1, kChinese).placed(1, d, 2, kChinese);
            for (int p = 1; p <= kPeriods; ++p) b.placed(2, d, p, kArt);
        }
    }
    static int maths_on(int d) { return ws().class_days_used(1, kMaths, d); }
    // Every 数学 lesson of class 1 bears the one-step move's marker.
    static bool all_maths_moved_in() {
        for (int d = 1; d <= kDays; ++d)
            for (int p = 1; p <= kPeriods; ++p) {
                const QString& cell = ws().class_(d, p, 1);
                if (cell.startsWith(QStringLiteral("数学")) && cell != QStringLiteral("数学9")) return false;
            }
        return true;
    }
};

TEST_F(PassMoves, FiveDayPassesPlaceWhatTheSlotSearchCannotThroughTheMoveSearches) {
    struct Case {
        const char* pass;
        std::function<void()> run;
        int per_week;
        bool every_day_from_the_sweep;  // the sweep asks the move searches too
    };
    const Case cases[] = {
        {"cb_week58: the leftover phase only", cb_week58, 8, false},
        {"cb_week57: the sweep and the leftover phase", cb_week57, 7, true},
        {"cb_week56: the sweep and the top-up", cb_week56, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pass);
        school(c.per_week);
        const FixedSnapshot before = take_snapshot();
        c.run();
        EXPECT_EQ(ws().class_use(1, kMaths), c.per_week);
        EXPECT_TRUE(all_maths_moved_in());
        for (int d = 1; d <= kDays; ++d) {
            EXPECT_LE(maths_on(d), 2) << d;
            if (c.every_day_from_the_sweep) EXPECT_GE(maths_on(d), 1) << d;
        }
        EXPECT_TRUE(hard_rules_hold(&before));
    }
}

// One day of three periods. Class 1: 语文 (teacher 1) in 1, 美术 (teacher 4) in 2, period 3 free;
// its 数学 teacher (2) teaches class 2 in period 2, and 语文's teacher class 2 in period 3. No
// lesson can make room by one move (美术 would leave period 2 to a busy teacher, 语文 cannot go to
// 3), but a chain can: 美术 2 -> 3, 语文 1 -> 2, 数学 into 1.
TEST_F(PassMoves, TheRescueTakesTheTwoStepChainWhenNoLessonCanMoveDirectly) {
    const auto day = [] {
        SchoolBuilder b(1, 3);
        b.classes(2).teachers(4).subjects({"语文", "数学", "美术"}).rooms({1});
        b.lesson(1, kMaths, 2, 2).lesson(1, kChinese, 1, 1).lesson(1, kArt, 1, 4);
        b.lesson(2, kMaths, 1, 2).lesson(2, kChinese, 1, 1);
        b.placed(1, 1, 1, kChinese).placed(1, 1, 2, kArt).placed(2, 1, 2, kMaths).placed(2, 1, 3, kChinese);
    };
    const auto cells = [] { return QStringList{ws().class_(1, 1, 1), ws().class_(1, 2, 1), ws().class_(1, 3, 1)}; };

    day();
    const PassRecord maths = record_at(1);
    ASSERT_EQ(maths.subject_no, kMaths);
    ASSERT_FALSE(last_adjust(1, 1, kMaths).found());
    EXPECT_TRUE(place_by_moves(maths, 1, 2));
    EXPECT_EQ(cells(), (QStringList{"数学f", "语文n", "美术m"}));
    EXPECT_EQ(ws().class_use(1, kMaths), 1);
    EXPECT_TRUE(hard_rules_hold());

    // A class that has its target already asks nothing and changes nothing.
    day();
    EXPECT_FALSE(place_by_moves(maths, 1, 0));
    EXPECT_EQ(cells(), (QStringList{"语文1", "美术1", "未安排"}));
}

}  // namespace
}  // namespace orv::test

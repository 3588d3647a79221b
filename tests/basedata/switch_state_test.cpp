// A set chosen in a data-entry window never touches the working state of a scheduling window that
// holds a loaded set: its timetable, usage counts and geometry stay exactly as its load left them.
#include "entry_fixture.h"
#include "scheduling/w_class_kechengbiao.h"
#include "support/working_state.h"

namespace orv::test {
namespace {

// Seeds two sets of different size: 甲 for the scheduling window to load, 乙 for the data-entry
// windows to switch to.
class SwitchAndSchedulingState : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function only, so it has to
        // be checked again before anything is seeded.
        if (IsSkipped() || HasFatalFailure()) return;
        register_scheduling_windows();
        SetSeed big(QStringLiteral("甲"), 5, 7);
        big.subjects({QStringLiteral("语文"), QStringLiteral("数学")})
            .room(QStringLiteral("实验室"), 2)
            .klass(QStringLiteral("一班"))
            .klass(QStringLiteral("二班"))
            .teacher(QStringLiteral("张"))
            .lessons(QStringLiteral("一班"), QStringLiteral("语文"), 5, QStringLiteral("张"))
            .lessons(QStringLiteral("二班"), QStringLiteral("数学"), 4, QStringLiteral("张"), QStringLiteral("实验室"))
            .no_lesson(QStringLiteral("二班"), 35);
        ASSERT_TRUE(big.write());
        // 4 days of 3 periods against 5 of 7, so geometry taken over from 乙 would show.
        SetSeed small(QStringLiteral("乙"), 4, 3);
        small.subjects({QStringLiteral("语文"), QStringLiteral("数学")}).klass(QStringLiteral("甲班"));
        ASSERT_TRUE(small.write());
    }
};

TEST_P(SwitchAndSchedulingState, IsLeftAloneByEverySetSwitch) {
    auto* scheduling = open_as<w_class_kechengbiao>(QStringLiteral("w_class_kechengbiao"));
    ASSERT_NE(scheduling, nullptr);
    ASSERT_TRUE(test::choose(*scheduling->ddlb_1, QStringLiteral("甲")));
    // A partly loaded set would make the comparison below meaningless.
    ASSERT_TRUE(scheduling->loaded() && scheduling->loaded()->complete());
    UseWorkingState use(scheduling->state());
    const auto before = capture_working_state();
    const int days = ws().week_count, periods = ws().class_count, subjects = ws().subject_count;
    // Slot 35 of a 5 by 7 week is day 5, period 7, and 二班 is the second class. Finding its mark
    // proves that the seeded set was really loaded.
    ASSERT_EQ(ws().class_(5, 7, 2), kNoLesson);

    for (const QString& name : data_entry_windows()) {
        SCOPED_TRACE(name.toStdString());
        // The previous round left 乙 current, so without this the next window would open on it and
        // the switch would not be exercised.
        clear_current_set();
        DataEntryWindow* w = open_entry(name);
        ASSERT_NE(w, nullptr);
        choose(w, QStringLiteral("乙"));
        // An ignored choice would leave the state unchanged too, and the checks below would pass
        // for nothing.
        ASSERT_EQ(current_set().name, QStringLiteral("乙"));
        EXPECT_EQ(changes_since(*before), std::vector<std::string>{});
        EXPECT_EQ(ws().week_count, days);
        EXPECT_EQ(ws().class_count, periods);
        EXPECT_EQ(ws().subject_count, subjects);
        w->close();
    }
}

ORVANE_DB_BACKENDS(SwitchAndSchedulingState);

}  // namespace
}  // namespace orv::test

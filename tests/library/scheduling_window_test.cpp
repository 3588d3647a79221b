// The library edition's earlier scheduling window: 36 controls without the later passes' buttons,
// "5_8", the run offered from the start but refused without a whole set, double lessons always on,
// and fixed lessons read from the set-less table by class name.
#include <gtest/gtest.h>

#include "app/current_set.h"
#include "runtime/window.h"
#include "scheduling/load_fixture.h"
#include "scheduling/run_button.h"
#include "support/hard_rules.h"
#include "scheduling/w_class_kechengbiao.h"
#include "support/script.h"
#include "support/window_fixture.h"

namespace orv::test {
namespace {

class LibrarySchedulingWindowTest : public LoadDbTest {
protected:
    void SetUp() override {
        LoadDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        register_scheduling_windows();
    }
    void TearDown() override {
        state.release();
        close_all_windows();
        clear_current_set();
        LoadDbTest::TearDown();
    }
    w_class_kechengbiao* open() {
        auto* w = open_as<w_class_kechengbiao>(QStringLiteral("w_class_kechengbiao"));
        if (w) state.watch(w->state());
        return w;
    }
    StateWatch state;
};

TEST_P(LibrarySchedulingWindowTest, OpensWithTheEarlierWindowsControls) {
    ASSERT_TRUE(small_set().write());
    w_class_kechengbiao* w = open();
    ASSERT_NE(w, nullptr);
    QStringList names;
    for (Control* c : w->controls()) names << c->name();
    EXPECT_EQ(names.size(), 33);  // the 36 of the window less the three grids, which are placed apart
    EXPECT_EQ(names.first(), QStringLiteral("cb_week58"));
    EXPECT_EQ(names.last(), QStringLiteral("gb_1"));

    struct Case {
        const char* control;
        bool present;
        const char* caption;  // when present
    };
    const Case cases[] = {
        {"cb_week58", true, "5_8"},     {"cb_week57", true, "5_7"},   {"cb_week51", true, " 5_1"},
        {"cb_week21", true, " 2_1"},    {"cb_last", false, nullptr},  {"cb_5other", false, nullptr},
        {"cb_week77", false, nullptr},  {"cb_end", false, nullptr},   {"cb_teach", false, nullptr},
        {"cb_week46", false, nullptr},  {"cb_check", false, nullptr}, {"cb_unsortkeshi", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        Control* ctl = w->control(QString::fromLatin1(c.control));
        EXPECT_EQ(ctl != nullptr, c.present);
        if (ctl && c.caption) EXPECT_EQ(ctl->text(), QString::fromUtf8(c.caption));
    }
    EXPECT_TRUE(w->cb_11->enabled());  // before any set is loaded
    EXPECT_TRUE(w->cbx_1->checked());
    EXPECT_FALSE(w->cbx_1->visible());
}

TEST_P(LibrarySchedulingWindowTest, TheRunNeedsAWholeSetAndTheLoadLeavesTheRunButtonAlone) {
    ASSERT_TRUE(small_set().write());
    ASSERT_TRUE(SetSeed(QStringLiteral("空")).only({SeedPart::SetRow}).write());
    w_class_kechengbiao* w = open();
    ASSERT_NE(w, nullptr);
    {  // No set loaded: the run says what it needs and changes nothing.
        Script script;
        script.expect_box(QStringLiteral("提示"), kRunNeedsASetText);
        w->cb_11->trigger(QStringLiteral("clicked"));
    }
    // An incomplete set lists what is missing; the run button stays enabled, the run still refuses.
    ASSERT_TRUE(choose(*w->ddlb_1, QStringLiteral("空")));
    EXPECT_GT(w->lb_1->total_items(), 0);
    EXPECT_TRUE(w->cb_11->enabled());
    EXPECT_FALSE(w->cb_2->enabled());
    {
        Script script;
        script.expect_box(QStringLiteral("提示"), kRunNeedsASetText);
        w->cb_11->trigger(QStringLiteral("clicked"));
    }
    for (int b = 1; b <= 2; ++b) EXPECT_TRUE(ws().class_(1, 1, b).isEmpty() || ws().class_(1, 1, b) == kFree) << b;
}

TEST_P(LibrarySchedulingWindowTest, FixedLessonsComeFromTheSetlessTableByClassName) {
    ASSERT_TRUE(small_set().write());  // 一班 has 语文 fixed in cells 1 and 2
    w_class_kechengbiao* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(choose(*w->ddlb_1, kSet));
    ASSERT_TRUE(w->loaded()->complete());
    EXPECT_EQ(ws().class_(1, 1, 1), QStringLiteral("语文*"));
    EXPECT_EQ(ws().class_(1, 2, 1), QStringLiteral("语文*"));
    EXPECT_EQ(ws().class_(1, 1, 2), kFree);
}

// The run fires the passes the earlier window has buttons for and skips the rest; it keeps every
// hard rule and the fixed lessons.
TEST_P(LibrarySchedulingWindowTest, TheRunFiresThePassesItHasAndKeepsTheHardRules) {
    ASSERT_TRUE(small_set().write());
    w_class_kechengbiao* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(choose(*w->ddlb_1, kSet));
    const FixedSnapshot before = take_snapshot();
    {
        Script script;
        script.expect_box(kRunTitle, kRunStartText);
        script.expect_box(kRunTitle, kRunDoneText);
        w->cb_11->trigger(QStringLiteral("clicked"));
    }
    EXPECT_TRUE(hard_rule_violations(&before).empty());
    EXPECT_EQ(w->dw_1->getitemstring(1, QStringLiteral("class_1")), QStringLiteral("语文"));  // shown without its marker
}

ORVANE_DB_BACKENDS(LibrarySchedulingWindowTest);

}  // namespace
}  // namespace orv::test

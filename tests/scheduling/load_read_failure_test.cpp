// A read that fails while the scheduling window loads a set is a database error: the window says
// so with the read-failure message (the driver's text goes to the database log), lists nothing as
// missing, shows no rows and keeps the run and the save disabled. The stored timetable's read is
// one of them: taken for "no stored timetable", it would give new rows that a save writes over the
// stored one.
#include <gtest/gtest.h>

#include "app/application.h"
#include "program/windows.h"
#include "app/read_failure.h"
#include "load_fixture.h"
#include "runtime/ui/window.h"
#include "scheduling/w_class_kechengbiao.h"
#include "support/log_capture.h"
#include "support/script.h"

namespace orv::test {
namespace {

class LoadReadFailureTest : public LoadDbTest {
protected:
    void SetUp() override {
        LoadDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        register_core_windows();
        register_scheduling_windows();
    }
    void TearDown() override {
        close_all_windows();
        LoadDbTest::TearDown();
    }
};

TEST_P(LoadReadFailureTest, AFailedReadIsReportedAndNotListedAsMissing) {
    ASSERT_TRUE(small_set().write());
    // The stored timetable, the teachers, the lesson counts.
    for (const QString& table : {QStringLiteral("class_kecheng"), QStringLiteral("th_subject"), QStringLiteral("class_subject")}) {
        SCOPED_TRACE(table.toStdString());
        ASSERT_TRUE(seed_exec(QStringLiteral("ALTER TABLE %1 RENAME TO gone").arg(table), {}));
        auto* w = dynamic_cast<w_class_kechengbiao*>(open_window(QStringLiteral("w_class_kechengbiao")));
        ASSERT_NE(w, nullptr);
        {
            LogCapture log;
            Script script;
            script.expect_box(QStringLiteral("警告"), kReadFailedText);
            ASSERT_GT(w->ddlb_1->select_item(kSet), 0);
            ASSERT_TRUE(w->ddlb_1->trigger(QStringLiteral("selectionchanged")));
            EXPECT_TRUE(log.has({table, GetParam() == Backend::SQLite ? QStringLiteral("no such table")
                                                                       : QStringLiteral("does not exist")}))
                << log.messages().join(QLatin1Char('\n')).toStdString();
        }
        ASSERT_NE(w->loaded(), nullptr);
        EXPECT_TRUE(w->loaded()->read_failed);
        EXPECT_EQ(w->lb_1->total_items(), 0);
        EXPECT_FALSE(w->cb_11->enabled());
        EXPECT_FALSE(w->cb_2->enabled());
        EXPECT_EQ(w->dw_1->rowcount(), 0);
        close_all_windows();
        ASSERT_TRUE(seed_exec(QStringLiteral("ALTER TABLE gone RENAME TO %1").arg(table), {}));
    }
}

ORVANE_DB_BACKENDS(LoadReadFailureTest);

}  // namespace
}  // namespace orv::test

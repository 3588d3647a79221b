// A read that fails is a database error: the set list, the copy-source dialog and the deletion
// window say so with the one read-failure message (the driver's text goes to the database log),
// and none of them takes the failure for an empty table.
#include "app/dialogs.h"
#include "app/read_failure.h"
#include "app/w_delete.h"
#include "app/w_initlize.h"
#include "core_fixture.h"
#include "support/log_capture.h"

namespace orv::test {
namespace {

class ReadFailureTest : public CoreDbTest {
protected:
    void rename(const QString& from, const QString& to) { exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(from, to)); }
    // The driver's words for a table that is not there, with the table's name.
    static QStringList missing_table(const QString& table) {
        return {table, GetParam() == Backend::SQLite ? QStringLiteral("no such table") : QStringLiteral("does not exist")};
    }
};

TEST_P(ReadFailureTest, SetListAndCopyDialogReportAFailedReadOfTheSets) {
    add_set(QStringLiteral("甲"));
    rename(QStringLiteral("biao_name"), QStringLiteral("gone"));
    {
        LogCapture log;
        Script script;
        script.expect_box(kWarn, kReadFailedText);
        auto* w = open_as<w_initlize>(QStringLiteral("w_initlize"));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->dw_2->rowcount(), 0);
        EXPECT_TRUE(log.has(missing_table(QStringLiteral("biao_name")))) << log.messages().join(QLatin1Char('\n')).toStdString();
        close_all_windows();
    }
    {
        LogCapture log;
        Script script;
        script.expect_response(QStringLiteral("w_class_copy"), [](Window& w) {
            w.trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
        });
        script.expect_box(kWarn, kReadFailedText);
        EXPECT_EQ(open_response(QStringLiteral("w_class_copy")), 1);
        EXPECT_TRUE(log.has(missing_table(QStringLiteral("biao_name"))));
    }
    rename(QStringLiteral("gone"), QStringLiteral("biao_name"));
    auto* w = open_as<w_initlize>(QStringLiteral("w_initlize"));  // no message now
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dw_2->rowcount(), 1);
}

TEST_P(ReadFailureTest, DeletionThatCannotReadTheSetsRowsDeletesNothingAndSaysWhy) {
    add_set(QStringLiteral("甲"));
    auto* w = open_as<w_delete>(QStringLiteral("w_delete"));
    ASSERT_NE(w, nullptr);
    w->dw_1->doubleclicked(1, 1);
    ASSERT_EQ(w->biao, QStringLiteral("甲"));
    rename(QStringLiteral("class_kecheng"), QStringLiteral("gone"));
    {
        LogCapture log;
        Script script;
        script.expect_box(QStringLiteral("提示"), QStringLiteral("你确实想删除甲的所有资料吗？"), 1);
        script.expect_box(kWarn, kReadFailedText);
        w->trigger(QStringLiteral("cb_2"), QStringLiteral("clicked"));
        EXPECT_TRUE(log.has(missing_table(QStringLiteral("class_kecheng"))));
    }
    EXPECT_EQ(count_rows(QStringLiteral("biao_name"), QStringLiteral("biao_name"), QStringLiteral("甲")), 1);
    EXPECT_EQ(w->biao, QStringLiteral("甲"));  // still chosen, for another try
    rename(QStringLiteral("gone"), QStringLiteral("class_kecheng"));
}

ORVANE_DB_BACKENDS(ReadFailureTest);

}  // namespace
}  // namespace orv::test

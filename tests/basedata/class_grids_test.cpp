// What the teaching plan, the teacher and the room assignment share beside their own behaviour: a
// read that fails is a database error (never taken for missing data), and the grid pop-up menu
// follows each window's rule for the row under the pointer.
#include "app/read_failure.h"
#include "class_grid_fixture.h"

namespace orv::test {
namespace {

class ClassGrids : public ClassGridTest {
protected:
    void SetUp() override {
        ClassGridTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        seed_teacher(kSet, QStringLiteral("张"), QStringLiteral("语文"), 1);
        seed_insert(QStringLiteral("class_room"), {QStringLiteral("name"), QStringLiteral("limit_count"), QStringLiteral("hanghao")},
                    {QStringLiteral("实验室"), 1, 1});
    }
    static void rename(const QString& from, const QString& to) { exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(from, to)); }
};

TEST_P(ClassGrids, AFailedReadIsADatabaseError) {
    const struct {
        const char* window;
        const char* table;
    } cases[] = {
        {"w_class_keshishu", "data_class"}, {"w_class_keshishu", "class_subject"}, {"w_class_teacher", "th_subject"},
        {"w_class_teacher", "subject_new"}, {"w_class_classroom", "class_room"},   {"w_class_classroom", "class_classroom"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.table);
        close_all_windows();
        const QString table = QString::fromLatin1(c.table);
        ASSERT_TRUE(choose_current_set(kSet));
        rename(table, QStringLiteral("gone"));
        DataEntryWindow* w = nullptr;
        {
            Script script;
            script.expect_box(kWarn, kReadFailedText);
            w = open_entry(QString::fromLatin1(c.window));
        }
        rename(QStringLiteral("gone"), table);
        ASSERT_NE(w, nullptr);  // no missing data: the window stays, and nothing else opens
        EXPECT_EQ(open_windows().size(), 1u);
    }
}

TEST_P(ClassGrids, ThePopUpMenuFollowsTheRowUnderThePointer) {
    const QStringList all = {QStringLiteral("m_5"), QStringLiteral("m_1"), QStringLiteral("m_2"), QStringLiteral("m_4"), QStringLiteral("m_3")};
    const struct {
        const char* window;
        int row;
        QStringList enabled;
    } cases[] = {
        {"w_class_keshishu", 1, {"m_2", "m_4", "m_3"}},          {"w_class_keshishu", 4, {"m_5", "m_1", "m_3"}},
        {"w_class_keshishu", 2, {"m_5", "m_1", "m_2", "m_4", "m_3"}}, {"w_class_keshishu", 0, {"m_3"}},
        {"w_class_teacher", 1, {"m_2", "m_4", "m_3"}},           {"w_class_teacher", 4, {"m_5", "m_1", "m_3"}},
        {"w_class_teacher", 0, {"m_3"}},
        // The room assignment disables only the first and the last item on the first and last row.
        {"w_class_classroom", 1, {"m_1", "m_2", "m_4", "m_3"}},  {"w_class_classroom", 4, {"m_5", "m_1", "m_2", "m_3"}},
        {"w_class_classroom", 0, {"m_3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " row " + std::to_string(c.row));
        close_all_windows();
        DataEntryWindow* w = open_on<DataEntryWindow>(QString::fromLatin1(c.window));
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->dw_1->rowcount(), 4);
        Script script;
        script.expect_popup(QString());
        w->dw_1->rbuttondown(c.row, 1);
        ASSERT_EQ(script.popups().size(), 1u);
        QStringList on;
        for (const QString& name : all)
            if (script.popups().back().enabled(name)) on << name;
        EXPECT_EQ(on, c.enabled);
    }
}

ORVANE_DB_BACKENDS(ClassGrids);

}  // namespace
}  // namespace orv::test

// The teacher copy-source dialog " 复制数据窗口" of the shared library, through the real ODBC
// connection: the sets it lists, its answer as a filter text (names with quotes and blanks), and
// its close box as a cancel.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>
#include <vector>

#include "app/current_set.h"
#include "library/windows.h"
#include "schema/window_names.h"
#include "library/special_rooms.h"
#include "library/w_teacher_copy.h"
#include "runtime/ui/message.h"
#include "runtime/db/transaction.h"
#include "support/seed_set.h"
#include "support/snapshot.h"
#include "support/window_fixture.h"

namespace orv::test {
namespace {

class TeacherCopyTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        register_library_windows();
    }
    void TearDown() override {
        clear_current_set();
        WindowFixture::TearDown();
    }
    static void add_sets(const QStringList& names) {
        for (const QString& n : names) ASSERT_TRUE(SetSeed(n).only({SeedPart::SetRow}).write()) << n.toStdString();
    }
    // Opens the dialog; it is open when this returns (it does not wait for the choice).
    w_teacher_copy* open() { return open_as<w_teacher_copy>(win::w_teacher_copy); }
    static QStringList listed(const w_teacher_copy& w) {
        QStringList out;
        for (long i = 1; i <= w.lb_1->total_items(); ++i) out << w.lb_1->item_text(i);
        return out;
    }
    // Selects the entry and presses "确定"; the answer it left.
    static QString choose_and_confirm(w_teacher_copy& w, const QString& entry) {
        if (!entry.isNull()) {
            const long at = w.lb_1->find_item(entry);
            EXPECT_GT(at, 0) << entry.toStdString();
            w.lb_1->select_item(at);
        }
        EXPECT_TRUE(click(w, QStringLiteral("cb_2")));
        return message.StringParm;
    }
};

// Every set but the current one, in sorted order whatever the order stored; nothing selected at
// first; "确定" answers the filter text of the entry chosen and closes the window.
TEST_P(TeacherCopyTest, ListsTheOtherSetsSortedAndAnswersTheChoiceAsAFilterText) {
    add_sets({QStringLiteral("课程表2"), QStringLiteral("课程表3"), QStringLiteral("课程表1")});
    struct Case {
        QString current;
        QStringList expected;
    };
    const Case cases[] = {
        {QString(), {"课程表1", "课程表2", "课程表3"}},
        {QStringLiteral("课程表3"), {"课程表1", "课程表2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current.toStdString());
        if (c.current.isEmpty())
            clear_current_set();
        else
            ASSERT_TRUE(choose_current_set(c.current));
        w_teacher_copy* w = open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->kind(), WindowKind::Popup);
        EXPECT_EQ(listed(*w), c.expected);
        EXPECT_EQ(w->lb_1->selected_index(), 0);
        EXPECT_EQ(choose_and_confirm(*w, QStringLiteral("课程表1")), QStringLiteral("biao_name='课程表1'"));
        EXPECT_EQ(find_window(win::w_teacher_copy), nullptr);
    }
}

// With the current set the only one, the list is empty, and "确定" without a choice answers the
// filter text of an empty name, as it does when nothing is selected.
TEST_P(TeacherCopyTest, NoChoiceAnswersTheTextOfAnEmptyName) {
    add_sets({QStringLiteral("唯一")});
    ASSERT_TRUE(choose_current_set(QStringLiteral("唯一")));
    w_teacher_copy* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(listed(*w), QStringList{});
    EXPECT_EQ(choose_and_confirm(*w, QString()), QStringLiteral("biao_name=''"));
}

// A quote in a name is doubled in the answer, and blanks around a stored name are kept: the answer,
// used as the condition of a query on the set table, selects exactly the set chosen and no other
// (a name built to break out of the quotes included).
TEST_P(TeacherCopyTest, QuotesInANameAreEscapedSoTheTextSelectsExactlyThatSet) {
    const QString quote = QStringLiteral("李老师's 表");
    const QString breakout = QStringLiteral("x' OR 'a'='a");
    const QString doubled = QStringLiteral("双''引号'");
    const QString blanks = QStringLiteral(" 前后空格 ");
    add_sets({quote, breakout, doubled, blanks, QStringLiteral("x"), QStringLiteral("前后空格")});
    struct Case {
        QString name, answer;
    };
    const Case cases[] = {
        {quote, QStringLiteral("biao_name='李老师''s 表'")},
        {breakout, QStringLiteral("biao_name='x'' OR ''a''=''a'")},
        {doubled, QStringLiteral("biao_name='双''''引号'''")},
        {blanks, QStringLiteral("biao_name=' 前后空格 '")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        w_teacher_copy* w = open();
        ASSERT_NE(w, nullptr);
        const QString answer = choose_and_confirm(*w, c.name);
        EXPECT_EQ(answer, c.answer);
        std::vector<QVariantList> rows;
        ASSERT_TRUE(sqlca.select(QStringLiteral("SELECT biao_name FROM biao_name WHERE ") + answer, {}, rows));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][0].toString(), c.name);
    }
}

// The close box cancels: it leaves no answer, neither one chosen in the window nor one an earlier
// dialog left; a double-click only selects an entry.
TEST_P(TeacherCopyTest, TheCloseBoxCancels) {
    add_sets({QStringLiteral("甲"), QStringLiteral("乙")});
    w_teacher_copy* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(choose_and_confirm(*w, QStringLiteral("甲")), QStringLiteral("biao_name='甲'"));

    w = open();
    message.DoubleParm = 7;  // as another dialog, opened meanwhile, might have left it
    ASSERT_NE(w, nullptr);
    // A double-click on 乙 selects it and leaves the window open.
    auto* list = qobject_cast<QListWidget*>(w->lb_1->widget());
    ASSERT_NE(list, nullptr);
    const long at = w->lb_1->find_item(QStringLiteral("乙"));
    ASSERT_GT(at, 0);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(int(at) - 1)).center());
    EXPECT_EQ(w->lb_1->text(), QStringLiteral("乙"));
    ASSERT_EQ(find_window(win::w_teacher_copy), w);
    w->widget()->close();  // the title bar's close box
    EXPECT_EQ(find_window(win::w_teacher_copy), nullptr);
    EXPECT_EQ(message.StringParm, QString());
    EXPECT_EQ(message.DoubleParm, 0);
}

// A picture for looking at under a real X display: run with ORVANE_SNAPSHOT_DIR set (skipped
// otherwise), e.g.
//   ORVANE_SNAPSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run -s "-screen 0 1024x768x24"
//       build/test_library_teacher_copy --gtest_filter='*Picture*'
TEST_P(TeacherCopyTest, Picture) {
    if (qEnvironmentVariableIsEmpty("ORVANE_SNAPSHOT_DIR")) GTEST_SKIP() << "ORVANE_SNAPSHOT_DIR is not set";
    add_sets({QStringLiteral("2024学年第一学期"), QStringLiteral("2024学年第二学期"), QStringLiteral("李老师's 表")});
    w_teacher_copy* w = open();
    ASSERT_NE(w, nullptr);
    w->lb_1->select_item(2L);
    EXPECT_FALSE(save_png(*w, QStringLiteral("w_teacher_copy")).isEmpty());
}

ORVANE_DB_BACKENDS(TeacherCopyTest);

}  // namespace
}  // namespace orv::test

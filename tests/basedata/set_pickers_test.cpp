// Every set picker lists the sets as they are when the user opens its list: a set stored after the
// window opened (in another window, or by another copy of the program) is offered, a deleted one is
// gone; a read that fails says so and leaves the list as it was.
#include <QAbstractItemView>
#include <QComboBox>

#include "app/read_failure.h"
#include "entry_fixture.h"
#include "prearrange/w_prior_step.h"
#include "scheduling/w_class_kechengbiao.h"
#include "support/window_fixture.h"

namespace orv::test {
namespace {

class SetPickers : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        register_scheduling_windows();
        register_prearrange_windows();
        add_set(QStringLiteral("甲"), 5, 7, QStringLiteral("2024-01-01 08:00:00"));
        add_set(QStringLiteral("乙"), 5, 7, QStringLiteral("2024-02-01 08:00:00"));
    }

    // The user opens the picker's list and closes it again.
    static void open_list(DropDownListBox& picker) {
        auto* combo = static_cast<QComboBox*>(picker.widget());
        combo->showPopup();
        EXPECT_TRUE(combo->view()->isVisible());
        combo->hidePopup();
    }

    static QStringList items(const DropDownListBox& picker) {
        QStringList out;
        for (long i = 1; i <= picker.total_items(); ++i) out << picker.item_text(i);
        return out;
    }

    // The set picker of a window that chooses among the sets.
    static DropDownListBox* picker_of(Window* w) {
        if (auto* entry = dynamic_cast<DataEntryWindow*>(w)) return entry->ddlb_1;
        if (auto* prior = dynamic_cast<w_prior_step*>(w)) return prior->ddlb_1;
        if (auto* sched = dynamic_cast<w_class_kechengbiao*>(w)) return sched->ddlb_1;
        return nullptr;
    }
};

TEST_P(SetPickers, ASetStoredAfterTheWindowOpenedIsListedWhenThePickerOpens) {
    const char* windows[] = {"w_subject_name",   "w_class",       "w_teacher_subject", "w_classroom",
                             "w_subject_class",  "w_classes",     "w_class_keshishu",  "w_class_teacher",
                             "w_class_classroom", "w_prior_step", "w_class_kechengbiao"};
    for (const char* name : windows) {
        SCOPED_TRACE(name);
        close_all_windows();
        Window* w = open_window(QString::fromLatin1(name));  // no current set: the picker chooses
        ASSERT_NE(w, nullptr);
        DropDownListBox* picker = picker_of(w);
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(picker->enabled());
        EXPECT_EQ(items(*picker), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
        add_set(QStringLiteral("丙"), 5, 7, QStringLiteral("2024-03-01 08:00:00"));
        open_list(*picker);
        EXPECT_EQ(items(*picker), (QStringList{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")}));
        exec(QStringLiteral("DELETE FROM biao_name WHERE biao_name = ?"), {QStringLiteral("丙")});
    }
}

// The choice stays while the list is read again; nothing is switched by the reading.
TEST_P(SetPickers, TheChosenSetStaysChosenAndAFailedReadKeepsTheList) {
    auto* w = open_entry(QStringLiteral("w_class"));
    ASSERT_NE(w, nullptr);
    choose(w, QStringLiteral("乙"));
    ASSERT_EQ(w->shown_set().name, QStringLiteral("乙"));
    w->dw_1->setitem(w->dw_1->insertrow(0), QStringLiteral("class_name"), QStringLiteral("一班"));  // not stored

    add_set(QStringLiteral("丙"), 5, 7, QStringLiteral("2024-03-01 08:00:00"));
    exec(QStringLiteral("DELETE FROM biao_name WHERE biao_name = ?"), {QStringLiteral("甲")});
    open_list(*w->ddlb_1);
    EXPECT_EQ(items(*w->ddlb_1), (QStringList{QStringLiteral("乙"), QStringLiteral("丙")}));
    EXPECT_EQ(w->ddlb_1->text(), QStringLiteral("乙"));
    EXPECT_EQ(w->shown_set().name, QStringLiteral("乙"));
    EXPECT_EQ(w->dw_1->rowcount(), 1);  // the row typed in is still there

    exec(QStringLiteral("ALTER TABLE biao_name RENAME TO gone"));
    {
        Script script;
        script.expect_box(kWarn, kReadFailedText);
        open_list(*w->ddlb_1);
    }
    exec(QStringLiteral("ALTER TABLE gone RENAME TO biao_name"));
    EXPECT_EQ(items(*w->ddlb_1), (QStringList{QStringLiteral("乙"), QStringLiteral("丙")}));
    EXPECT_EQ(w->ddlb_1->text(), QStringLiteral("乙"));
}

// The copy-source dialog offers a set stored while it is open, and still not the set copied into.
TEST_P(SetPickers, TheCopySourceDialogReadsTheSetsWhenItsListOpens) {
    ASSERT_TRUE(choose_current_set(QStringLiteral("甲")));
    auto* w = open_entry(QStringLiteral("w_class"));
    ASSERT_NE(w, nullptr);
    QStringList before, after;
    {
        Script script;
        script.expect_box(QStringLiteral("提示"), QStringLiteral("你确定是从这儿开始插入吗?"), 1);
        script.expect_response(QStringLiteral("w_class_copy"), [&](Window& dialog) {
            auto& copy = dynamic_cast<w_class_copy&>(dialog);
            before = items(*copy.ddlb_1);
            add_set(QStringLiteral("丙"), 5, 7, QStringLiteral("2024-03-01 08:00:00"));
            open_list(*copy.ddlb_1);
            after = items(*copy.ddlb_1);
        });
        script.expect_box(QStringLiteral("提示"), QStringLiteral("你没有选择任何复制的数据源!"));
        click(w, "cb_5");
    }
    EXPECT_EQ(before, QStringList{QStringLiteral("乙")});
    EXPECT_EQ(after, (QStringList{QStringLiteral("丙"), QStringLiteral("乙")}));  // the dialog's list is sorted
}

ORVANE_DB_BACKENDS(SetPickers);

}  // namespace
}  // namespace orv::test

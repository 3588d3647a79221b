// A step leads into the set it hands over, also when the window it opens is open already on
// another set: that window is switched to the set, and edits the switch would drop are asked about
// first ("是" stores them, "否" drops them, "取消" keeps the window on its set and the user where
// they were).
#include "entry_fixture.h"
#include "app/w_initlize.h"
#include "prearrange/w_prior_step.h"
#include "support/window_fixture.h"

namespace orv::test {
namespace {

const QString kOld = QStringLiteral("2025秋季");
const QString kNew = QStringLiteral("2026春季");

class SetHandover : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        register_prearrange_windows();
        seed_two_whole_sets(kOld, kNew);
    }

    // Opens a window on `set` as a step would, or without a set (the picker then chooses).
    static Window* open_on(const QString& window, const QString& set) {
        clear_current_set();
        if (!set.isEmpty()) {
            EXPECT_TRUE(choose_current_set(set));
        }
        Window* w = open_window(window);
        EXPECT_NE(w, nullptr) << window.toStdString();
        return w;
    }

    static void press(Window* w, const char* button) {
        if (auto* prior = dynamic_cast<w_prior_step*>(w))
            EXPECT_TRUE(prior->button(QString::fromLatin1(button))->trigger(QStringLiteral("clicked")));
        else
            click(w, button);
    }

    // The class list open on the old set with a class typed in and not stored.
    static DataEntryWindow* class_list_with_unsaved_row(const QString& class_name) {
        auto* classes = dynamic_cast<DataEntryWindow*>(open_on(QStringLiteral("w_class"), kOld));
        if (classes == nullptr) return nullptr;
        const int row = classes->dw_1->insertrow(0);
        classes->dw_1->setitem(row, QStringLiteral("class_name"), class_name);
        classes->dw_1->setitem(row, QStringLiteral("grade_name"), QStringLiteral("初一"));
        return classes;
    }

    static QString question(const QString& title, const QString& shown, const QString& handed) {
        return kSwitchQuestionText.arg(title, shown, handed);
    }
};

// "课程管理" on the new set steps on to "班级资料管理", which is open on the old set holding a class
// not stored yet.
TEST_P(SetHandover, TheNextStepSwitchesTheOpenClassListAfterAskingAboutItsEdits) {
    struct Case {
        const char* answer;
        int button;
        bool switched;
        bool stored;
    };
    // "是" last: the class it stores stays in the old set.
    const Case cases[] = {
        {"取消", 3, false, false},
        {"否", 2, true, false},
        {"是", 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        close_all_windows();
        const QString typed = QStringLiteral("新班") + QString::fromUtf8(c.answer);
        DataEntryWindow* classes = class_list_with_unsaved_row(typed);
        ASSERT_NE(classes, nullptr);
        Window* subjects = open_on(QStringLiteral("w_subject_name"), kNew);
        ASSERT_NE(subjects, nullptr);
        {
            Script script;
            script.expect_box(QStringLiteral("提示"), question(QStringLiteral("班级资料管理"), kOld, kNew), c.button);
            click(subjects, "cb_7");  // "下一步"
            ASSERT_EQ(script.boxes().size(), 1u);
            EXPECT_EQ(script.boxes()[0].box.buttons, Buttons::YesNoCancel);
            EXPECT_EQ(script.boxes()[0].box.default_button, 3);  // "取消"
        }
        EXPECT_EQ(find_window(QStringLiteral("w_class")), classes);
        EXPECT_EQ(count_rows(QStringLiteral("data_class"), QStringLiteral("class_name"), typed), c.stored ? 1 : 0);
        if (c.switched) {
            EXPECT_EQ(classes->shown_set(), (CurrentSet{kNew, 6, 2, 2}));
            EXPECT_EQ(classes->ddlb_1->text(), kNew);
            EXPECT_EQ(column(*classes->dw_1, QStringLiteral("class_name")), QStringList{QStringLiteral("四班")});
            EXPECT_EQ(find_window(QStringLiteral("w_subject_name")), nullptr);  // the step went on
        } else {
            // The list keeps its set and the class typed in; the user stays in "课程管理".
            EXPECT_EQ(classes->shown_set().name, kOld);
            EXPECT_EQ(classes->ddlb_1->text(), kOld);
            EXPECT_EQ(column(*classes->dw_1, QStringLiteral("class_name")),
                      (QStringList{QStringLiteral("一班"), QStringLiteral("二班"), typed}));
            EXPECT_EQ(find_window(QStringLiteral("w_subject_name")), subjects);
        }
        EXPECT_EQ(stored(QStringLiteral("data_class"), QStringLiteral("class_name"), QStringLiteral("term"), kNew),
                  QStringList{QStringLiteral("四班")});
        EXPECT_EQ(current_set().name, kNew);  // a step leaves the current set as it is
    }
}

// "是" with a store that fails: the list stays on its set with every edit, the user where they were.
TEST_P(SetHandover, AFailedStoreKeepsTheOpenWindowOnItsSet) {
    DataEntryWindow* classes = class_list_with_unsaved_row(QStringLiteral("三班"));
    ASSERT_NE(classes, nullptr);
    // Another copy stores the same class meanwhile: the table's key refuses this store.
    seed_insert(QStringLiteral("data_class"), {QStringLiteral("class_name"), QStringLiteral("term")},
                {QStringLiteral("三班"), kOld});
    Window* subjects = open_on(QStringLiteral("w_subject_name"), kNew);
    ASSERT_NE(subjects, nullptr);
    {
        Script script;
        script.expect_box(QStringLiteral("提示"), question(QStringLiteral("班级资料管理"), kOld, kNew), 1);
        script.expect_box(kWarn, kSaveFailed);
        click(subjects, "cb_7");
    }
    EXPECT_EQ(classes->shown_set().name, kOld);
    EXPECT_EQ(classes->dw_1->rowcount(), 3);
    EXPECT_TRUE(classes->dw_1->isrownew(3));
    EXPECT_EQ(find_window(QStringLiteral("w_subject_name")), subjects);
    QStringList kept = stored(QStringLiteral("data_class"), QStringLiteral("class_name"), QStringLiteral("term"), kOld);
    kept.sort();  // the other copy's row carries no row order
    EXPECT_EQ(kept, (QStringList{QStringLiteral("一班"), QStringLiteral("三班"), QStringLiteral("二班")}));
}

// Without edits every step, forward and back, switches the open neighbour without a question; a
// neighbour open without a set takes the set too, its picker showing it.
TEST_P(SetHandover, EveryStepSwitchesAnOpenNeighbourWithoutEditsWithoutAsking) {
    struct Step {
        const char* from;
        const char* button;
        const char* to;
        const char* to_on;  // the set the neighbour shows before the step ("": none)
    };
    const Step steps[] = {
        {"w_subject_name", "cb_7", "w_class", "2025秋季"},
        {"w_class", "cb_11", "w_teacher_subject", "2025秋季"},
        {"w_teacher_subject", "cb_10", "w_class", ""},
        {"w_classes", "cb_4", "w_class_keshishu", "2025秋季"},
        {"w_class_teacher", "cb_3", "w_class_keshishu", ""},
        {"w_class_classroom", "cb_4", "w_prior_step", "2025秋季"},
        {"w_class_classroom", "cb_4", "w_prior_step", ""},
        {"w_prior_step", "cb_6", "w_class_classroom", "2025秋季"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.from) + " -> " + s.to + " on " + s.to_on);
        close_all_windows();
        Window* to = open_on(QString::fromLatin1(s.to), QString::fromUtf8(s.to_on));
        Window* from = open_on(QString::fromLatin1(s.from), kNew);
        ASSERT_NE(to, nullptr);
        ASSERT_NE(from, nullptr);
        press(from, s.button);  // no box: nothing to lose
        EXPECT_EQ(find_window(QString::fromLatin1(s.from)), nullptr);
        ASSERT_EQ(find_window(QString::fromLatin1(s.to)), to);
        EXPECT_EQ(dynamic_cast<ShowsSet*>(to)->shown_set(), (CurrentSet{kNew, 6, 2, 2}));
        DropDownListBox* picker = nullptr;
        if (auto* prior = dynamic_cast<w_prior_step*>(to)) picker = prior->ddlb_1;
        else picker = static_cast<DataEntryWindow*>(to)->ddlb_1;
        EXPECT_EQ(picker->text(), kNew);
    }
}

// "初始数据" hands the set chosen there to an open "课程管理".
TEST_P(SetHandover, TheSetListHandsItsChoiceToAnOpenSubjectsWindow) {
    Window* subjects = open_on(QStringLiteral("w_subject_name"), kOld);
    ASSERT_NE(subjects, nullptr);
    auto* list = dynamic_cast<w_initlize*>(open_on(QStringLiteral("w_initlize"), QString()));
    ASSERT_NE(list, nullptr);
    const int row = list->dw_2->find(eq(QStringLiteral("biao_name"), kNew), 1, list->dw_2->rowcount());
    ASSERT_GE(row, 1);
    list->dw_2->doubleclicked(row, 1);
    click(list, "cb_4");
    EXPECT_EQ(find_window(QStringLiteral("w_initlize")), nullptr);
    EXPECT_EQ(dynamic_cast<ShowsSet*>(subjects)->shown_set().name, kNew);
}

// The pre-arrangement window's fixed lessons are at stake too: "是" stores them into its own set.
TEST_P(SetHandover, ThePreArrangementStoresItsFixedLessonsBeforeItSwitches) {
    auto* prior = dynamic_cast<w_prior_step*>(open_on(QStringLiteral("w_prior_step"), kOld));
    ASSERT_NE(prior, nullptr);
    const int row = prior->dw_3->find(eq(QStringLiteral("class_name"), QStringLiteral("二班")), 1, prior->dw_3->rowcount());
    ASSERT_GE(row, 1);
    ASSERT_EQ(prior->dw_3->setitem(row, QStringLiteral("class_1"), QStringLiteral("语文")), 1);
    Window* rooms = open_on(QStringLiteral("w_class_classroom"), kNew);
    ASSERT_NE(rooms, nullptr);
    {
        Script script;
        script.expect_box(QStringLiteral("提示"), question(QStringLiteral("特殊安排"), kOld, kNew), 1);
        click(rooms, "cb_4");
    }
    EXPECT_EQ(find_window(QStringLiteral("w_class_classroom")), nullptr);
    EXPECT_EQ(prior->shown_set().name, kNew);
    EXPECT_EQ(column(*prior->dw_3, QStringLiteral("class_name")), QStringList{QStringLiteral("四班")});
    std::vector<QVariantList> rows;
    ASSERT_TRUE(sqlca.select(QStringLiteral("SELECT class_1 FROM class_kecheng_prior WHERE term_name = ? AND class_name = ?"),
                             {kOld, QStringLiteral("二班")}, rows));
    EXPECT_TRUE(sqlca.commit());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("语文"));
}

ORVANE_DB_BACKENDS(SetHandover);

}  // namespace
}  // namespace orv::test

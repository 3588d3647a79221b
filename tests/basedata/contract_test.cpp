// What every set-bound data-entry window promises, run over each of them from the registry: the two
// picker modes, the set switch (and a set that has gone), stores that are refused without a set,
// step buttons that stay where they are when the store failed and move on when it succeeded, the
// layout's controls, Enter acting as Tab where the window says so, and a switch that leaves the
// working state of a scheduling window holding a loaded set alone.
#include <QTest>
#include <QTableView>

#include "entry_fixture.h"
#include "basedata/windows.h"
#include "scheduling/w_class_kechengbiao.h"
#include "support/working_state.h"

namespace orv::test {
namespace {

class EntryContract : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Neighbours of other folders open as empty windows, so that every step can be followed.
        for (const char* name : {"w_prior_step"})
            if (!window_registered(QString::fromLatin1(name)))
                register_window(QString::fromLatin1(name), [] { return std::make_unique<Window>(WindowKind::Main); });
        add_set(QStringLiteral("甲"), 5, 7, QStringLiteral("2024-01-01 00:00:00"));
        add_set(QStringLiteral("乙"), 6, 8, QStringLiteral("2024-02-01 00:00:00"));
        seed_subjects({QStringLiteral("语文")});
        seed_class(QStringLiteral("甲"), QStringLiteral("一班"), QStringLiteral("初一"), 1);
        seed_class(QStringLiteral("乙"), QStringLiteral("一班"), QStringLiteral("初一"), 1);
        seed_teacher(QStringLiteral("甲"), QStringLiteral("张"), QStringLiteral("语文"), 1);
        seed_insert(QStringLiteral("class_room"), {QStringLiteral("name"), QStringLiteral("limit_count"), QStringLiteral("hanghao")},
                    {QStringLiteral("实验室"), 1, 1});
        // What the class x subject windows need to step on from either set: a teacher of 乙 too and
        // lesson cells (none in the week) for each class.
        seed_teacher(QStringLiteral("乙"), QStringLiteral("张"), QStringLiteral("语文"), 1);
        for (const QString& set : {QStringLiteral("甲"), QStringLiteral("乙")}) seed_lesson_cells(set, QStringLiteral("一班"), 1, {});
    }

    static const Item* item(const EntryLayout& l, Role role) {
        for (const Item& i : l.items)
            if (i.kind == Kind::Button && i.role == role) return &i;
        return nullptr;
    }
    static QString text(const char* s) { return QString::fromUtf8(s); }
};

TEST_P(EntryContract, OpensInTheTwoPickerModes) {
    for (const QString& name : data_entry_windows()) {
        SCOPED_TRACE(name.toStdString());
        clear_current_set();
        DataEntryWindow* w = open_entry(name);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->choosing());
        EXPECT_TRUE(w->ddlb_1->enabled());
        EXPECT_EQ(picker_items(w), QStringList({QStringLiteral("甲"), QStringLiteral("乙")}));
        // The grid pop-up menu and its user events come with the layout's variant only.
        EXPECT_EQ(w->dw_1->hasevent(QStringLiteral("ue_setcol")), w->layout().grid_menu.has_value());
        // Every control of the layout exists with its text; the grid is dw_1.
        for (const Item& i : w->layout().items) {
            if (i.kind == Kind::Grid) continue;
            Control* c = w->control(QString::fromLatin1(i.name));
            ASSERT_NE(c, nullptr) << i.name;
            if (i.kind != Kind::Picker) EXPECT_EQ(c->text(), text(i.text)) << i.name;
            EXPECT_EQ(c->visible(), i.visible) << i.name;
        }
        w->close();

        ASSERT_TRUE(choose_current_set(QStringLiteral("甲")));
        w = open_entry(name);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->choosing());
        EXPECT_FALSE(w->ddlb_1->enabled());
        EXPECT_EQ(w->ddlb_1->text(), QStringLiteral("甲"));
        EXPECT_EQ(w->ddlb_1->total_items(), 0);
        EXPECT_GE(w->dw_1->rowcount(), 1);
        w->close();
    }
}

TEST_P(EntryContract, TheSwitchMakesTheSetCurrentOrChangesNothingWhenItHasGone) {
    // A scheduling window holds a loaded set: its working state is its own, whatever is switched.
    register_scheduling_windows();
    SetSeed seed(QStringLiteral("丙"), 5, 7);
    seed.subjects({QStringLiteral("语文")})
        .room(QStringLiteral("实验室"), 2)
        .klass(QStringLiteral("一班"))
        .klass(QStringLiteral("二班"))
        .teacher(QStringLiteral("张"))
        .lessons(QStringLiteral("一班"), QStringLiteral("语文"), 5, QStringLiteral("张"), QStringLiteral("实验室"))
        .no_lesson(QStringLiteral("二班"), 35);
    ASSERT_TRUE(seed.write());
    auto* scheduling = open_as<w_class_kechengbiao>(QStringLiteral("w_class_kechengbiao"));
    ASSERT_NE(scheduling, nullptr);
    ASSERT_TRUE(test::choose(*scheduling->ddlb_1, QStringLiteral("丙")));
    ASSERT_TRUE(scheduling->loaded() && scheduling->loaded()->complete());
    UseWorkingState use(scheduling->state());
    const auto before = capture_working_state();
    const WorkingState& loaded = scheduling->state();
    ASSERT_EQ(loaded.class_(5, 7, 2), kNoLesson);

    for (const QString& name : data_entry_windows()) {
        SCOPED_TRACE(name.toStdString());
        clear_current_set();
        DataEntryWindow* w = open_entry(name);
        ASSERT_NE(w, nullptr);
        choose(w, QStringLiteral("乙"));
        EXPECT_EQ(current_set().name, QStringLiteral("乙"));
        EXPECT_EQ(current_set().days, 6);
        EXPECT_EQ(current_set().periods, 8);
        EXPECT_EQ(current_set().subjects, 1);
        EXPECT_EQ(changes_since(*before), std::vector<std::string>{});
        EXPECT_EQ(std::tuple(loaded.week_count, loaded.class_count, loaded.subject_count), std::tuple(5, 7, 1));

        // The set 甲 leaves the table while the picker still offers it.
        exec(QStringLiteral("DELETE FROM biao_name WHERE biao_name = ?"), {QStringLiteral("甲")});
        {
            Script script;
            script.expect_box(kWarn, kSetGoneText);
            choose(w, QStringLiteral("甲"));
        }
        EXPECT_EQ(current_set().name, QStringLiteral("乙"));
        EXPECT_EQ(current_set().days, 6);
        w->close();
        add_set(QStringLiteral("甲"), 5, 7, QStringLiteral("2024-01-01 00:00:00"));
    }
}

TEST_P(EntryContract, StepsNeedASetAndRowsAreNeverStoredUnderAnEmptyName) {
    for (const QString& name : data_entry_windows()) {
        SCOPED_TRACE(name.toStdString());
        clear_current_set();
        DataEntryWindow* w = open_entry(name);
        ASSERT_NE(w, nullptr);
        for (Role role : {Role::Next, Role::Previous}) {
            const Item* it = item(w->layout(), role);
            ASSERT_NE(it, nullptr);
            Script script;
            script.expect_box(text(it->no_set.title), text(it->no_set.text));
            click(w, it->name);
        }
        EXPECT_NE(find_window(name), nullptr);

        // Rows brought in before any set was chosen are not stored under an empty set name.
        if (!w->layout().set_column.isEmpty()) {
            ASSERT_EQ(w->dw_1->importstring(QStringLiteral("新\n")), 1);
            const Item* save = item(w->layout(), Role::Save);
            {
                Script script;
                script.expect_box(text(w->layout().no_set.title), text(w->layout().no_set.text));
                click(w, save->name);
            }
            EXPECT_EQ(count_rows(QString(w->dw_1->definition().table), w->dw_1->definition().columns[0].column(), QStringLiteral("新")), 0);
        }
        w->close();
    }
}

TEST_P(EntryContract, AFailedStoreKeepsTheUserInPlaceWithEveryEdit) {
    for (const QString& name : data_entry_windows()) {
        SCOPED_TRACE(name.toStdString());
        clear_current_set();
        ASSERT_TRUE(choose_current_set(QStringLiteral("甲")));
        DataEntryWindow* w = open_entry(name);
        ASSERT_NE(w, nullptr);
        const int before = w->dw_1->rowcount();
        // A row of a name that another copy stores meanwhile: the table's key refuses the store.
        ASSERT_EQ(w->dw_1->importstring(QStringLiteral("重\n")), 1);
        const GridDef& def = w->dw_1->definition();
        QStringList columns = {def.columns[0].column()};
        QVariantList values = {QStringLiteral("重")};
        if (const QString set = w->layout().set_column; !set.isEmpty()) {
            columns << def.columns[static_cast<size_t>(def.column_no(set) - 1)].column();
            values << QStringLiteral("甲");
        }
        const QString table = def.table;
        seed_insert(table, columns, values);
        for (Role role : {Role::Next, Role::Previous, Role::Save}) {
            Script script;
            script.expect_box(kWarn, kSaveFailed);
            click(w, item(w->layout(), role)->name);
        }
        EXPECT_EQ(find_window(name), w);
        EXPECT_EQ(w->dw_1->rowcount(), before + 1);
        EXPECT_EQ(current_set().name, QStringLiteral("甲"));
        w->close();
        exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, columns[0]), {QStringLiteral("重")});
    }
}

TEST_P(EntryContract, StepsMoveOnAfterAGoodStore) {
    for (const QString& name : data_entry_windows()) {
        for (Role role : {Role::Next, Role::Previous}) {
            SCOPED_TRACE(name.toStdString() + (role == Role::Next ? " next" : " previous"));
            close_all_windows();
            clear_current_set();
            ASSERT_TRUE(choose_current_set(QStringLiteral("甲")));
            DataEntryWindow* w = open_entry(name);
            ASSERT_NE(w, nullptr);
            const char* target = role == Role::Next ? w->layout().next_window : w->layout().previous_window;
            click(w, item(w->layout(), role)->name);
            EXPECT_EQ(find_window(name), nullptr);
            EXPECT_NE(find_window(QString::fromLatin1(target)), nullptr) << target;
            EXPECT_EQ(current_set().name, QStringLiteral("甲"));
        }
    }
}

TEST_P(EntryContract, EnterMovesOnAsTabWhereTheWindowSaysSo) {
    for (const QString& name : data_entry_windows()) {
        SCOPED_TRACE(name.toStdString());
        clear_current_set();
        ASSERT_TRUE(choose_current_set(QStringLiteral("甲")));
        DataEntryWindow* w = open_entry(name);
        ASSERT_NE(w, nullptr);
        w->dw_1->setrow(1);
        w->dw_1->setcolumn(1);
        QTest::keyClick(w->dw_1->view(), Qt::Key_Return);
        EXPECT_EQ(w->dw_1->getcolumn(), w->layout().enter_as_tab ? 2 : 1);
        w->close();
    }
}

ORVANE_DB_BACKENDS(EntryContract);

}  // namespace
}  // namespace orv::test

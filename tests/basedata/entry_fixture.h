// Shared pieces of the data-entry window tests: a fixture over both database backends with the
// core and data-entry windows registered, and helpers to open, click, choose a set, and read the
// grid and the stored rows.
#pragma once

#include <gtest/gtest.h>

#include <set>

#include "app/dialogs.h"
#include "basedata/windows.h"
#include "app/current_set.h"
#include "engine/working_state.h"
#include "entrykit/entry_window.h"
#include "support/seed_set.h"
#include "support/test_environment.h"
#include "tests/app/core_fixture.h"

namespace orv::test {

class EntryTest : public CoreDbTest {
protected:
    void SetUp() override {
        CoreDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        register_basedata_windows();
    }

    template <class W = DataEntryWindow>
    W* open_entry(const QString& name) {
        return open_as<W>(name);
    }

    static void click(Window* w, const char* control) { w->trigger(QString::fromLatin1(control), QStringLiteral("clicked")); }

    // Chooses a set in the picker as the user does.
    static void choose(DataEntryWindow* w, const QString& set) {
        w->ddlb_1->select_item(set);
        w->ddlb_1->trigger(QStringLiteral("selectionchanged"));
    }

    static QStringList column(const DataStore& ds, const QString& col) {
        QStringList out;
        for (int row = 1; row <= ds.rowcount(); ++row) out << (ds.isnull(row, col) ? QStringLiteral("<null>") : ds.getitemstring(row, col));
        return out;
    }

    static QStringList picker_items(DataEntryWindow* w) {
        QStringList out;
        for (long i = 1; i <= w->ddlb_1->total_items(); ++i) out << w->ddlb_1->item_text(i);
        return out;
    }

    // Texts of one column of a table's rows whose `where` column equals `value`, in `order`.
    static QStringList stored(const QString& table, const QString& col, const QString& where, const QVariant& value,
                              const QString& order = QStringLiteral("hanghao")) {
        std::vector<QVariantList> rows;
        const QString sql = where.isEmpty()
                                ? QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(col, table, order)
                                : QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4").arg(col, table, where, order);
        EXPECT_TRUE(sqlca.select(sql, where.isEmpty() ? QVariantList{} : QVariantList{value}, rows)) << sqlca.sqlerrtext.toStdString();
        sqlca.commit();
        QStringList out;
        for (const QVariantList& r : rows) out << (r[0].isNull() ? QStringLiteral("<null>") : r[0].toString());
        return out;
    }

    static void seed_subjects(const QStringList& names) {
        for (int i = 0; i < names.size(); ++i)
            seed_insert(QStringLiteral("subject_new"), {QStringLiteral("subject_name"), QStringLiteral("subject_no")}, {names[i], i + 1});
    }
    static void seed_class(const QString& set, const QString& name, const QString& grade, int hanghao) {
        seed_insert(QStringLiteral("data_class"), {QStringLiteral("class_name"), QStringLiteral("grade_name"), QStringLiteral("term"), QStringLiteral("hanghao")},
                    {name, grade, set, hanghao});
    }
    // A class's row of lesson cells: every cell of the week "不安排" but the numbers in `lessons`,
    // which hold "安排".
    static void seed_lesson_cells(const QString& set, const QString& name, int hanghao, const std::set<int>& lessons) {
        QStringList cols = {QStringLiteral("class_name"), QStringLiteral("biao_name"), QStringLiteral("hanghao")};
        QVariantList values = {name, set, hanghao};
        for (int k = 1; k <= 100; ++k) {
            cols << QStringLiteral("class_%1").arg(k);
            values << (lessons.count(k) ? QStringLiteral("安排") : QStringLiteral("不安排"));
        }
        seed_insert(QStringLiteral("class_classes"), cols, values);
    }
    static void seed_teacher(const QString& set, const QString& name, const QString& first, int hanghao) {
        seed_insert(QStringLiteral("th_subject"), {QStringLiteral("th_name"), QStringLiteral("first_subject"), QStringLiteral("biao_name"), QStringLiteral("hanghao")},
                    {name, first, set, hanghao});
    }
};

}  // namespace orv::test

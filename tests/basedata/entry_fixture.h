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

    // Runs statements as another copy of the program would: each on a connection of its own, committed.
    void elsewhere(const std::vector<const char*>& statements) {
        for (const char* sql : statements) {
            const QString error = db().execute_elsewhere(QString::fromUtf8(sql));
            ASSERT_TRUE(error.isEmpty()) << sql << ": " << error.toStdString();
        }
    }

    // Clicks a button whose save fails with the save message; the reason that message gives.
    static QString failed_save_reason(Window* w, const char* button) {
        Script script;
        script.expect_box(kWarn, kSaveFailed);
        click(w, button);
        EXPECT_EQ(script.boxes().size(), 1u);
        return script.boxes().empty() ? QString() : script.boxes()[0].box.reason;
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
        EXPECT_TRUE(sqlca.commit()) << sqlca.sqlerrtext.toStdString();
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
    // Two whole sets, so that every step window opens on either without sending the user back:
    // `first` with 一班 and 二班 (ten lessons each in a week of 5 days of 2 periods, teachers 张 and
    // 李), `second` with 四班 alone (twelve lessons in 6 days of 2 periods, teacher 赵).
    static void seed_two_whole_sets(const QString& first, const QString& second) {
        SetSeed a(first, 5, 2);
        a.subjects({QStringLiteral("语文"), QStringLiteral("数学")})
            .room(QStringLiteral("实验室"), 2)
            .klass(QStringLiteral("一班"))
            .klass(QStringLiteral("二班"))
            .teacher(QStringLiteral("张"))
            .teacher(QStringLiteral("李"));
        for (const QString& c : {QStringLiteral("一班"), QStringLiteral("二班")})
            a.lessons(c, QStringLiteral("语文"), 6, QStringLiteral("张"), QStringLiteral("实验室"))
                .lessons(c, QStringLiteral("数学"), 4, QStringLiteral("李"));
        ASSERT_TRUE(a.write());
        SetSeed b(second, 6, 2);
        b.subjects({QStringLiteral("语文"), QStringLiteral("数学")})
            .room(QStringLiteral("实验室"), 2)
            .klass(QStringLiteral("四班"))
            .teacher(QStringLiteral("赵"))
            .lessons(QStringLiteral("四班"), QStringLiteral("语文"), 8, QStringLiteral("赵"))
            .lessons(QStringLiteral("四班"), QStringLiteral("数学"), 4, QStringLiteral("赵"));
        ASSERT_TRUE(b.write());
    }
};

}  // namespace orv::test

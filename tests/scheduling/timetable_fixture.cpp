#include "timetable_fixture.h"

#include <QDateTime>

#include "app/globals.h"
#include "runtime/transaction.h"
#include "schema/griddefs.h"
#include "support/school_builder.h"

namespace orv::test {

void exec_sql(const QString& sql, const QVariantList& params) {
    ASSERT_TRUE(sqlca.execute(sql, params)) << sql.toStdString() << ": " << sqlca.sqlerrtext.toStdString();
    ASSERT_TRUE(sqlca.commit()) << sqlca.sqlerrtext.toStdString();
}

QStringList stored_cells(const QString& table, const QString& name_column, const QString& name, const QString& set,
                         int n) {
    QStringList cols;
    for (int k = 1; k <= n; ++k) cols << QStringLiteral("class_%1").arg(k);
    std::vector<QVariantList> rows;
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND biao_name = ?")
                            .arg(cols.join(QStringLiteral(", ")), table, name_column);
    EXPECT_TRUE(sqlca.select(sql, {name, set}, rows) || sqlca.sqlcode == 100) << sqlca.sqlerrtext.toStdString();
    QStringList out;
    if (rows.size() != 1) return out;
    for (const QVariant& v : rows[0]) out << (v.isNull() ? QString() : v.toString());
    return out;
}

int stored_rows(const QString& table, const QString& set) {
    std::vector<QVariantList> rows;
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE biao_name = ?").arg(table);
    EXPECT_TRUE(sqlca.select(sql, {set}, rows)) << sqlca.sqlerrtext.toStdString();
    return rows.empty() ? -1 : rows[0][0].toInt();
}

QVariant stored_hanghao(const QString& table, const QString& name_column, const QString& name, const QString& set) {
    std::vector<QVariantList> rows;
    const QString sql = QStringLiteral("SELECT hanghao FROM %1 WHERE %2 = ? AND biao_name = ?").arg(table, name_column);
    EXPECT_TRUE(sqlca.select(sql, {name, set}, rows) || sqlca.sqlcode == 100) << sqlca.sqlerrtext.toStdString();
    return rows.empty() ? QVariant() : rows[0][0];
}

void refuse_writes(Backend backend, const QString& table) {
    if (backend == Backend::SQLite) {
        for (const char* op : {"INSERT", "UPDATE"})
            exec_sql(QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                         .arg(table, QLatin1String(op)));
    } else {
        exec_sql(QStringLiteral("CREATE OR REPLACE FUNCTION refuse_write() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                                "'refused'; END $$ LANGUAGE plpgsql"));
        exec_sql(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT OR UPDATE ON %1 FOR EACH ROW EXECUTE FUNCTION "
                                "refuse_write()")
                     .arg(table));
    }
}

void allow_writes(Backend backend, const QString& table) {
    if (backend == Backend::SQLite) {
        for (const char* op : {"INSERT", "UPDATE"})
            exec_sql(QStringLiteral("DROP TRIGGER refuse_%1_%2").arg(table, QLatin1String(op)));
    } else {
        exec_sql(QStringLiteral("DROP TRIGGER refuse_%1 ON %1").arg(table));
    }
}

void TimetableTest::SetUp() {
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    reset_working_state();
}

void TimetableTest::TearDown() {
    dw_1.reset();
    dw_2.reset();
    reset_working_state();
    DbTest::TearDown();
}

void TimetableTest::seed_set(const QString& set) {
    exec_sql(QStringLiteral("INSERT INTO biao_name (biao_name, week_count, class_count, create_time) VALUES (?, ?, ?, ?)"),
             {set, kDays, kPeriods, QDateTime(QDate(2024, 9, 1), QTime(8, 0))});
    std::vector<QVariantList> rows;
    ASSERT_TRUE(sqlca.select(QStringLiteral("SELECT COUNT(*) FROM subject_new"), {}, rows));
    if (rows[0][0].toInt() == 0) {
        for (int s = 1; s <= kSubjects.size(); ++s)
            exec_sql(QStringLiteral("INSERT INTO subject_new (subject_name, subject_no) VALUES (?, ?)"),
                     {kSubjects[s - 1], s});
    }
    for (int c = 1; c <= kClasses.size(); ++c) {
        exec_sql(QStringLiteral("INSERT INTO data_class (class_name, grade_name, term, hanghao) VALUES (?, ?, ?, ?)"),
                 {kClasses[c - 1], QStringLiteral("初一"), set, c});
        QVariantList params{kClasses[c - 1], set, c, QStringLiteral("初一")};
        QString cols;
        for (int s = 1; s <= kSubjects.size(); ++s) {
            cols += QStringLiteral(", subject_%1").arg(s);
            const QString t = kAssigned[static_cast<size_t>(c - 1)][s - 1];
            params << (t.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(t));
        }
        exec_sql(QStringLiteral("INSERT INTO class_teacher (class_name, biao_name, hanghao, grade_name%1) "
                                "VALUES (?, ?, ?, ?%2)")
                     .arg(cols, QStringLiteral(", ?").repeated(kSubjects.size())),
                 params);
    }
    for (int t = 1; t <= kTeachers.size(); ++t)
        exec_sql(QStringLiteral("INSERT INTO th_subject (th_name, biao_name, hanghao) VALUES (?, ?, ?)"),
                 {kTeachers[t - 1], set, t * 10});  // row numbers with gaps: the order is what counts
}

void TimetableTest::load_set(const QString& set) {
    reset_working_state();
    set_ = set;
    term_name = set;
    week_count = kDays;
    class_count = kPeriods;
    subject_count = kSubjects.size();
    for (int s = 1; s <= subject_count; ++s) subject(s) = kSubjects[s - 1];
    ban_shu = kClasses.size();
    teach_count = kTeachers.size();
    for (int c = 1; c <= ban_shu; ++c) {
        for (int s = 1; s <= subject_count; ++s) {
            const int pos = kTeachers.indexOf(kAssigned[static_cast<size_t>(c - 1)][s - 1]);
            const int th_no = pos >= 0 ? pos + 1 : teach_count + 1;
            data_class(c, s).th_no = th_no;
            th_data_rec& r = th_data(++total_th_subject);
            r.th_no = th_no;
            r.subject_no = s;
            r.class_count = c;
            r.week_count = 1;
        }
    }

    dw_1 = std::make_unique<DataWindow>(griddef(QStringLiteral("dw_kechengbiao")));
    dw_2 = std::make_unique<DataWindow>(griddef(QStringLiteral("dw_teacher_subject")));
    dw_1->settransobject(sqlca);
    dw_2->settransobject(sqlca);
    dw_1->setfilter(eq(QStringLiteral("term_name"), set));
    ASSERT_GE(dw_1->retrieve(), 0) << sqlca.sqlerrtext.toStdString();
    dw_1->setsort(QStringLiteral("hanghao a"));
    dw_1->sort();
    for (int c = 1; c <= ban_shu; ++c) {
        if (dw_1->find(eq(QStringLiteral("class_name"), kClasses[c - 1]), 1, dw_1->rowcount()) > 0) continue;
        const int row = dw_1->insertrow(0);
        dw_1->setitem(row, QStringLiteral("class_name"), kClasses[c - 1]);
        dw_1->setitem(row, QStringLiteral("term_name"), set);
        dw_1->setitem(row, QStringLiteral("hanghao"), c);
        dw_1->setitem(row, QStringLiteral("grade_name"), QStringLiteral("初一"));
    }
    dw_1->sort();
    QStringList choices = kSubjects;
    for (int k = 1; k <= kDays * kPeriods; ++k) dw_1->setvalues(QStringLiteral("class_%1").arg(k), choices);
}

void TimetableTest::show_result(const std::vector<QStringList>& cells) {
    for (int c = 1; c <= static_cast<int>(cells.size()); ++c)
        for (int k = 1; k <= cells[static_cast<size_t>(c - 1)].size(); ++k)
            ASSERT_EQ(dw_1->setitem(c, QStringLiteral("class_%1").arg(k), cells[static_cast<size_t>(c - 1)][k - 1]), 1);
}

}  // namespace orv::test

// Seeding the exam tables and the lists they follow (sets, classes, teachers, rooms) in a few
// lines, and reading the tables back, for the exam window tests of both editions.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "runtime/db/transaction.h"
#include "support/seed_set.h"

namespace orv::test {

// A timetable set created on day `day` of January 2024 (later days are newer).
inline bool seed_set_row(const QString& set, int day) {
    return seed_insert(QStringLiteral("biao_name"),
                       {QStringLiteral("biao_name"), QStringLiteral("week_count"), QStringLiteral("class_count"),
                        QStringLiteral("create_time")},
                       {set, 5, 7, QDateTime(QDate(2024, 1, day), QTime(8, 0))});
}

inline bool seed_class(const QString& set, const QString& cls, int hanghao) {
    return seed_insert(QStringLiteral("data_class"),
                       {QStringLiteral("class_name"), QStringLiteral("grade_name"), QStringLiteral("term"), QStringLiteral("hanghao")},
                       {cls, QStringLiteral("初一"), set, hanghao});
}

// A teacher of a set with up to three subjects (empty: none).
inline bool seed_teacher(const QString& set, const QString& name, int hanghao, const QStringList& subjects = {}) {
    QVariantList values{name, set, hanghao};
    for (int i = 0; i < 3; ++i) values << (i < subjects.size() && !subjects[i].isEmpty() ? QVariant(subjects[i]) : QVariant());
    return seed_insert(QStringLiteral("th_subject"),
                       {QStringLiteral("th_name"), QStringLiteral("biao_name"), QStringLiteral("hanghao"),
                        QStringLiteral("first_subject"), QStringLiteral("second_subject"), QStringLiteral("third_subject")},
                       values);
}

inline bool seed_exam(const QString& name, const QVariant& slot_cells, const QDateTime& when) {
    return seed_insert(QStringLiteral("kaoshi_data"),
                       {QStringLiteral("kaoshi_name"), QStringLiteral("kaoshi_count"), QStringLiteral("kaoshi_date")},
                       {name, slot_cells, when});
}

inline bool seed_room(const QString& name, int hanghao) {
    return seed_insert(QStringLiteral("kaoshi_name"), {QStringLiteral("kaoshi_name"), QStringLiteral("max_student"), QStringLiteral("hanghao")},
                       {name, 30, hanghao});
}

// A room plan: invigilators needed and the cells of the first slots (a null QVariant: nothing).
inline bool seed_plan(const QString& room, const QVariant& needed, int hanghao, const QVariantList& slot_cells) {
    QStringList cols{QStringLiteral("kaoshi_name"), QStringLiteral("grade_name"), QStringLiteral("th_count"), QStringLiteral("hanghao")};
    QVariantList values{room, QStringLiteral("初一"), needed, hanghao};
    for (int s = 1; s <= slot_cells.size(); ++s) {
        cols << QStringLiteral("anpai_%1").arg(s);
        values << slot_cells[s - 1];
    }
    return seed_insert(QStringLiteral("kaoshi_anpai"), cols, values);
}

// A teacher's availability: the overall rule and the cells of the first slots.
inline bool seed_availability(const QString& teacher, const QVariant& rule, int hanghao, const QVariantList& slot_cells) {
    QStringList cols{QStringLiteral("th_name"), QStringLiteral("anpai_class"), QStringLiteral("hanghao")};
    QVariantList values{teacher, rule, hanghao};
    for (int s = 1; s <= 15; ++s) {
        cols << QStringLiteral("anpai_%1").arg(s);
        values << (s <= slot_cells.size() ? slot_cells[s - 1] : QVariant(QStringLiteral("允许")));
    }
    return seed_insert(QStringLiteral("th_anpai"), cols, values);
}

// The rows of a query, each a list of values.
inline std::vector<QVariantList> table_rows(const QString& sql) {
    std::vector<QVariantList> rows;
    EXPECT_TRUE(sqlca.select(sql, {}, rows)) << sql.toStdString();
    sqlca.commit();
    return rows;
}

// The same as texts ("<null>" for a value that holds nothing), whatever types the driver gives.
inline std::vector<QStringList> table_texts(const QString& sql) {
    std::vector<QStringList> out;
    for (const QVariantList& row : table_rows(sql)) {
        QStringList texts;
        for (const QVariant& v : row) texts << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        out.push_back(texts);
    }
    return out;
}

}  // namespace orv::test

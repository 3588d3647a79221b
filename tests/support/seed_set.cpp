/*
 * Writes a timetable set into the database for tests, through the global sqlca. SetSeed's methods
 * only collect data in memory; write() then turns it into rows, filling whatever was not given
 * with defaults and passing over the parts that were skipped. Classes, teachers and rooms are
 * keyed by name, while per-class plans are keyed by subject number, so subjects() has to come
 * before the calls that look a subject up. Each statement is committed on its own, so a failure
 * part way leaves the earlier rows in place. The free functions at the end add stored timetable
 * rows or change a set's creation time.
 */
#include "support/seed_set.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "core/edition.h"
#include "runtime/db/transaction.h"

namespace orv::test {

namespace {

// Builds the names of numbered columns: num("class_", 12) gives "class_12".
QString num(const char* prefix, int k) { return QString::fromLatin1(prefix) + QString::number(k); }

// An invalid QVariant stands for NULL and is given the string type for binding. An empty string is
// valid and stays an empty string.
QVariant text_or_null(const QVariant& v) { return v.isValid() ? v : QVariant(QMetaType::fromType<QString>()); }

}  // namespace

// Runs and commits one statement. A failure marks the running test as failed without stopping it,
// so callers have to look at the result; error is written only in that case.
bool seed_exec(const QString& sql, const QVariantList& params, QString* error) {
    const bool ok = sqlca.execute(sql, params) && sqlca.commit();
    if (!ok) {
        // The message is taken before the rollback, which is itself another call on sqlca.
        if (error) *error = sqlca.sqlerrtext;
        ADD_FAILURE() << sql.toStdString() << ": " << sqlca.sqlerrtext.toStdString();
        sqlca.rollback();
    }
    return ok;
}

// The values must match the columns in number and order: three columns give the marks "?, ?, ?".
// Table and column names go into the SQL text as they are; only the values are bound.
bool seed_insert(const QString& table, const QStringList& columns, const QVariantList& values, QString* error) {
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    return seed_exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                     values, error);
}

SetSeed::SetSeed(const QString& name, int days, int periods) : name_(name), days_(days), periods_(periods) {}

SetSeed& SetSeed::subjects(const QStringList& names) {
    subjects_ = names;
    return *this;
}

SetSeed& SetSeed::klass(const QString& name, const QString& grade, int hanghao) {
    // With hanghao 0 the row takes its position in the list, counted before it is added: the third
    // class gets 3. Explicit numbers do not shift this, so after a first class numbered 7 the
    // second still gets 2.
    classes_.push_back({name, grade, {}, hanghao ? hanghao : static_cast<int>(classes_.size()) + 1});
    return *this;
}

SetSeed& SetSeed::teacher(const QString& name, int hanghao) {
    teachers_.push_back({name, {}, {}, hanghao ? hanghao : static_cast<int>(teachers_.size()) + 1});
    return *this;
}

SetSeed& SetSeed::room(const QString& name, const QVariant& capacity, int hanghao) {
    rooms_.push_back({name, {}, capacity, hanghao ? hanghao : static_cast<int>(rooms_.size()) + 1});
    return *this;
}

// Numbers are positions in subjects() counted from 1. An unknown name fails the test and yields
// indexOf's -1 plus 1, which is 0; write() starts at subject 1, so anything stored under 0 never
// reaches a table.
int SetSeed::subject_no(const QString& subject) const {
    const qsizetype i = subjects_.indexOf(subject);
    EXPECT_GE(i, 0) << "subject not seeded: " << subject.toStdString();
    return static_cast<int>(i) + 1;
}

SetSeed& SetSeed::rule(const QString& subject, int period, const QString& text) {
    // Keyed by the subject's name, so a rule may be given before subjects(). Only periods 1 to 14
    // are written.
    rules_[{subject, period}] = text;
    return *this;
}

SetSeed& SetSeed::lessons(const QString& cls, const QString& subject, int per_week, const QString& teacher,
                          const QString& room) {
    const int s = subject_no(subject);
    counts_[{cls, s}] = per_week;
    // An empty teacher or room makes no entry, so write() uses its default, NULL for the teacher
    // and "固定" for the room. It does not clear a name set by an earlier call.
    if (!teacher.isEmpty()) teacher_of_[{cls, s}] = teacher;
    if (!room.isEmpty()) room_of_[{cls, s}] = room;
    return *this;
}

SetSeed& SetSeed::teacher_cell(const QString& cls, const QString& subject, const QVariant& text) {
    teacher_of_[{cls, subject_no(subject)}] = text;
    return *this;
}

// Stores the text as given, for cells lessons() cannot produce: an invalid QVariant writes NULL
// here, where a missing entry would write "固定".
SetSeed& SetSeed::room_cell(const QString& cls, const QString& subject, const QVariant& text) {
    room_of_[{cls, subject_no(subject)}] = text;
    return *this;
}

SetSeed& SetSeed::no_lesson(const QString& cls, int cell) { return lesson_cell(cls, cell, QStringLiteral("不安排")); }

// Cells are numbered 1 to 100 across the whole week; an entry outside that range is never written.
SetSeed& SetSeed::lesson_cell(const QString& cls, int cell, const QVariant& text) {
    cells_[{cls, cell}] = text;
    return *this;
}

SetSeed& SetSeed::fixed(const QString& cls, int cell, const QString& subject) {
    fixed_[{cls, cell}] = subject;
    return *this;
}

SetSeed& SetSeed::teacher_off(const QString& teacher, int cell) { return teacher_cell_text(teacher, cell, QStringLiteral("禁止")); }

SetSeed& SetSeed::teacher_cell_text(const QString& teacher, int cell, const QVariant& text) {
    teacher_off_[{teacher, cell}] = text;
    return *this;
}

SetSeed& SetSeed::room_off(const QString& room, int cell) {
    room_off_[{room, cell}] = QStringLiteral("禁止");
    return *this;
}

SetSeed& SetSeed::without(SeedPart p) {
    skip_.insert(p);
    return *this;
}

SetSeed& SetSeed::only(std::initializer_list<SeedPart> parts) {
    // Skips every part first and then takes the listed ones back. The loop ends at Fixed, so a
    // part declared after it in SeedPart would not be skipped.
    for (int p = 0; p <= static_cast<int>(SeedPart::Fixed); ++p) skip_.insert(static_cast<SeedPart>(p));
    for (SeedPart p : parts) skip_.erase(p);
    return *this;
}

bool SetSeed::write() {
    // This is the column that names the set, spelled like the table; the set's own name is name_.
    const QString set = QStringLiteral("biao_name");
    bool ok = true;
    if (part(SeedPart::SetRow))
        ok = ok && seed_insert(QStringLiteral("biao_name"), {set, QStringLiteral("week_count"), QStringLiteral("class_count"),
                                                             QStringLiteral("create_time")},
                               {name_, days_, periods_, QDateTime(QDate(2024, 1, 1), QTime(0, 0))});

    // Shared lists: rows already there are kept.
    auto exists = [](const QString& table, const QString& column, const QString& value) {
        // If the query brings back no row, the value counts as absent and the insert is tried.
        std::vector<QVariantList> rows;
        sqlca.select(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, column), {value}, rows);
        return !rows.empty() && rows[0][0].toInt() > 0;
    };
    if (part(SeedPart::Subjects)) {
        for (qsizetype i = 0; i < subjects_.size() && ok; ++i) {
            // A subject already listed keeps its stored number, even if its position in this set
            // differs. The per-class columns below still go by position in this set.
            if (exists(QStringLiteral("subject_new"), QStringLiteral("subject_name"), subjects_[i])) continue;
            ok = seed_insert(QStringLiteral("subject_new"), {QStringLiteral("subject_name"), QStringLiteral("subject_no")},
                             {subjects_[i], static_cast<int>(i) + 1});
        }
    }
    if (part(SeedPart::Rooms)) {
        for (const Named& r : rooms_) {
            // After a failure the remaining rooms are passed over without a query.
            if (!ok || exists(QStringLiteral("class_room"), QStringLiteral("name"), r.name)) continue;
            const QVariant cap = r.value.isValid() ? r.value : QVariant(QMetaType::fromType<int>());
            ok = seed_insert(QStringLiteral("class_room"),
                             {QStringLiteral("name"), QStringLiteral("limit_count"), QStringLiteral("subject"), QStringLiteral("hanghao")},
                             {r.name, cap, QStringLiteral("实验"), r.hanghao});
        }
    }

    if (part(SeedPart::Rules)) {
        for (qsizetype i = 0; i < subjects_.size() && ok; ++i) {
            QStringList cols{QStringLiteral("subject_name")};
            QVariantList vals{subjects_[i]};
            // All 14 period columns are filled whatever the set's length: with 8 periods, class_9
            // to class_14 also hold "允许安排" unless a rule says otherwise.
            for (int p = 1; p <= 14; ++p) {
                cols << num("class_", p);
                const auto it = rules_.find({subjects_[i], p});
                vals << (it == rules_.end() ? QStringLiteral("允许安排") : it->second);
            }
            cols << QStringLiteral("hanghao") << set;
            vals << static_cast<int>(i) + 1 << name_;
            ok = seed_insert(QStringLiteral("subject_class"), cols, vals);
        }
    }

    for (const Named& c : classes_) {
        if (!ok) break;
        if (part(SeedPart::Classes))
            ok = seed_insert(QStringLiteral("data_class"),
                             {QStringLiteral("class_name"), QStringLiteral("grade_name"), QStringLiteral("term"), QStringLiteral("hanghao")},
                             {c.name, c.extra, name_, c.hanghao});
        // Per-class tables: one row each, subjects 1..n.
        const auto per_subject = [&](const QString& table, const std::map<std::pair<QString, int>, QVariant>& values,
                                     const QVariant& dflt, bool integer) {
            // Column subject_k belongs to the k-th name in subjects(). With three subjects and a
            // count of 5 for the second only, class_subject gets 0, 5, 0.
            QStringList cols{QStringLiteral("class_name")};
            QVariantList vals{c.name};
            for (qsizetype s = 1; s <= subjects_.size(); ++s) {
                const auto it = values.find({c.name, static_cast<int>(s)});
                cols << num("subject_", static_cast<int>(s));
                const QVariant v = it == values.end() ? dflt : it->second;
                // The integer flag only decides the type of a NULL, so that it fits the column it
                // is bound to.
                vals << (integer ? (v.isValid() ? v : QVariant(QMetaType::fromType<int>())) : text_or_null(v));
            }
            cols << set << QStringLiteral("hanghao");
            vals << name_ << c.hanghao;
            return seed_insert(table, cols, vals);
        };
        if (ok && part(SeedPart::Counts)) ok = per_subject(QStringLiteral("class_subject"), counts_, 0, true);
        if (ok && part(SeedPart::TeacherOfClass)) ok = per_subject(QStringLiteral("class_teacher"), teacher_of_, QVariant(), false);
        if (ok && part(SeedPart::RoomOfClass))
            ok = per_subject(QStringLiteral("class_classroom"), room_of_, QStringLiteral("固定"), false);
        const auto per_cell = [&](const QString& table, const QString& set_column,
                                  const std::map<std::pair<QString, int>, QVariant>& values, const QVariant& dflt) {
            QStringList cols{QStringLiteral("class_name")};
            QVariantList vals{c.name};
            for (int k = 1; k <= 100; ++k) {
                const auto it = values.find({c.name, k});
                // Without a default, a cell that was not given is left out of the INSERT
                // altogether. The fixed lessons work this way, while class_classes gets all 100
                // cells, "安排" where nothing was set. An entry holding an invalid QVariant is still
                // written, as NULL.
                if (it == values.end() && !dflt.isValid()) continue;
                cols << num("class_", k);
                vals << text_or_null(it == values.end() ? dflt : it->second);
            }
            if (!set_column.isEmpty()) {
                cols << set_column;
                vals << name_;
            }
            cols << QStringLiteral("hanghao");
            vals << c.hanghao;
            return seed_insert(table, cols, vals);
        };
        if (ok && part(SeedPart::LessonCells)) ok = per_cell(QStringLiteral("class_classes"), set, cells_, QStringLiteral("安排"));
        // The library edition's fixed lessons have no set column.
        if (ok && part(SeedPart::Fixed))
            ok = per_cell(QStringLiteral("class_kecheng_prior"), kLibraryEdition ? QString() : QStringLiteral("term_name"),
                          fixed_, QVariant());
    }

    const auto unavailability = [&](const QString& table, const QString& name_column, const std::vector<Named>& rows,
                                    const std::map<std::pair<QString, int>, QVariant>& off) {
        // Writes one full row of 100 cells for each declared teacher or room, "允许" where nothing
        // was set, and stops at the first row that fails.
        for (const Named& r : rows) {
            QStringList cols{name_column};
            QVariantList vals{r.name};
            for (int k = 1; k <= 100; ++k) {
                const auto it = off.find({r.name, k});
                cols << num("c_", k);
                vals << text_or_null(it == off.end() ? QVariant(QStringLiteral("允许")) : it->second);
            }
            cols << set << QStringLiteral("hanghao");
            vals << name_ << r.hanghao;
            if (!seed_insert(table, cols, vals)) return false;
        }
        return true;
    };
    for (const Named& t : teachers_) {
        if (!ok || !part(SeedPart::Teachers)) break;
        ok = seed_insert(QStringLiteral("th_subject"), {QStringLiteral("th_name"), set, QStringLiteral("hanghao")},
                         {t.name, name_, t.hanghao});
    }
    // The rows come from teachers_, so a cell given for a name that was never declared through
    // teacher() is dropped without a failure. The same holds for rooms, and for cells and plans of
    // undeclared classes.
    if (ok && part(SeedPart::TeacherCells)) ok = unavailability(QStringLiteral("disable_teacher"), QStringLiteral("th_name"), teachers_, teacher_off_);
    if (ok && part(SeedPart::RoomCells))
        ok = unavailability(QStringLiteral("disable_classroom"), QStringLiteral("classroom_name"), rooms_, room_off_);
    return ok;
}

// Inserts one class's row of a stored timetable. Only the given cells become columns: {3: "x"}
// sets class_3 and leaves the others out. An invalid hanghao is written as an integer NULL.
bool seed_timetable_row(const QString& set, const QString& cls, const QVariant& hanghao, const QString& grade,
                        const std::map<int, QString>& cells) {
    QStringList cols{QStringLiteral("class_name"), QStringLiteral("biao_name"), QStringLiteral("hanghao"), QStringLiteral("grade_name")};
    QVariantList vals{cls, set, hanghao.isValid() ? hanghao : QVariant(QMetaType::fromType<int>()), grade};
    for (const auto& [k, text] : cells) {
        cols << num("class_", k);
        vals << text;
    }
    return seed_insert(QStringLiteral("class_kecheng"), cols, vals);
}

// Sets the creation time to 8:00 on the given day of January 2024. write() uses midnight on the
// 1st, so even day 1 makes a set newer than one left as written.
bool seed_created(const QString& set, int day) {
    return seed_exec(QStringLiteral("UPDATE biao_name SET create_time = ? WHERE biao_name = ?"),
                     {QDateTime(QDate(2024, 1, day), QTime(8, 0)), set});
}

namespace {

// One row of a stored timetable that names its row by `name_column`: the cells by number.
bool seed_cells_row(const QString& table, const QString& name_column, const QString& name, const QString& set,
                    const QVariant& hanghao, const std::map<int, QString>& cells) {
    // As with the class rows, cells that are not given are left out; hanghao is bound just as the
    // caller passed it.
    QStringList cols{name_column, QStringLiteral("biao_name"), QStringLiteral("hanghao")};
    QVariantList vals{name, set, hanghao};
    for (const auto& [k, text] : cells) {
        cols << num("class_", k);
        vals << text;
    }
    return seed_insert(table, cols, vals);
}

}  // namespace

// Stores the timetable seen from the teacher, in teacher_subject, where the row is named by
// th_name.
bool seed_teacher_timetable_row(const QString& set, const QString& teacher, const QVariant& hanghao,
                                const std::map<int, QString>& cells) {
    return seed_cells_row(QStringLiteral("teacher_subject"), QStringLiteral("th_name"), teacher, set, hanghao, cells);
}

// The room's view goes to classroom_subject, where the column naming the row is class_room, not
// classroom_name as in disable_classroom.
bool seed_room_timetable_row(const QString& set, const QString& room, const QVariant& hanghao,
                             const std::map<int, QString>& cells) {
    return seed_cells_row(QStringLiteral("classroom_subject"), QStringLiteral("class_room"), room, set, hanghao, cells);
}

}  // namespace orv::test

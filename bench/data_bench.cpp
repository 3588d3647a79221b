// The database work around scheduling on generated schools of 20, 60 and 200 classes (5 days of 8
// periods), each in a fresh database: opening "特殊安排" on the set, the scheduling window's load
// of the set (picking it in the set list), its save of a changed timetable (the save button), and
// the save of one lesson change in "临时调课" (a lesson of one class taken out).
// Beside the opening, the reads of its three week grids alone: through the program's data stores,
// and straight through the SQLite library (the same rows, every column, every cell taken as text).
//
// Each figure is the fastest of `repeats` runs (other work on the machine disturbs the fastest
// least); the median follows in brackets.
//
//   scripts/bench data [repeats [pg]]    pg: on the PostgreSQL server that ORVANE_TEST_PG names
#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "app/current_set.h"
#include "bench/measure.h"
#include "basedata/windows.h"
#include "prearrange/w_prior_step.h"
#include "program/windows.h"
#include "runtime/grid/datastore.h"
#include "runtime/ui/controls.h"
#include "schema/griddefs.h"
#include "runtime/ui/prompter.h"
#include "runtime/ui/window.h"
#include "scheduling/w_class_kechengbiao.h"
#include "support/seed_set.h"
#include "views/class_views.h"
#include "views/w_diaoke.h"
#include "support/testdb.h"

using namespace orv;
using bench::Clock;

namespace {

constexpr int kDays = 5, kPeriods = 8, kCells = kDays * kPeriods;
const QString kSetName = QStringLiteral("基准课程表");

// Answers every box with its first button, opens no response window.
class QuietPrompter : public Prompter {
public:
    int messagebox(const Box&) override { return 1; }
    void response(ResponseCall& call) override { call.answer(QString()); }
    void popup(MenuItem&, const QPoint&) override {}
};

using bench::measure;
using bench::Timing;

QString subject(int k) { return QStringLiteral("科目%1").arg(k); }
QString klass(int b) { return QStringLiteral("班%1").arg(b, 3, 10, QLatin1Char('0')); }
QString teacher(int t) { return QStringLiteral("教师%1").arg(t, 3, 10, QLatin1Char('0')); }
QString room(int r) { return QStringLiteral("功能室%1").arg(r); }

// A school of `classes` classes, 9 subjects of 6 5 5 4 4 4 3 3 2 lessons (36 of 40 cells), two
// teachers to every class's subjects and six special rooms; a few cells closed to teachers, rooms
// and classes, one fixed lesson a class.
bool seed_school(int classes) {
    test::SetSeed s(kSetName, kDays, kPeriods);
    QStringList subjects;
    for (int k = 1; k <= 9; ++k) subjects << subject(k);
    s.subjects(subjects);
    for (int r = 1; r <= 6; ++r) s.room(room(r), 2);
    const int teachers = 2 * classes;
    for (int t = 1; t <= teachers; ++t) s.teacher(teacher(t));
    const int plan[9] = {6, 5, 5, 4, 4, 4, 3, 3, 2};
    for (int b = 1; b <= classes; ++b) {
        s.klass(klass(b), QStringLiteral("高%1").arg(1 + (b - 1) * 3 / classes));
        for (int k = 1; k <= 9; ++k) {
            const int t = 1 + ((b - 1) * 9 + (k - 1)) % teachers;
            const QString r = k == 9 ? room(1 + b % 6) : QString();
            s.lessons(klass(b), subject(k), plan[k - 1], teacher(t), r);
        }
        s.no_lesson(klass(b), 1 + (b * 7) % kCells);
        s.fixed(klass(b), 1 + (b * 11) % kCells, subject(1));
    }
    for (int t = 1; t <= teachers; t += 5) s.teacher_off(teacher(t), 1 + (t * 13) % kCells);
    for (int r = 1; r <= 6; ++r) s.room_off(room(r), 1 + r * 5);
    return s.write();
}

// The three week tables that "特殊安排" shows, read through the SQLite library: every column of
// the set's rows, each cell as text. Returns the cells read.
long plain_read(const QString& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return -1;
    long cells = 0;
    std::vector<QString> keep;
    for (const char* table : {"disable_teacher", "disable_classroom", "class_kecheng_prior"}) {
        const QByteArray sql = QByteArray("SELECT * FROM ") + table + " WHERE term_name = ?";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) continue;
        const QByteArray set = kSetName.toUtf8();
        sqlite3_bind_text(st, 1, set.constData(), static_cast<int>(set.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const int n = sqlite3_column_count(st);
            for (int i = 0; i < n; ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                keep.push_back(text ? QString::fromUtf8(text, sqlite3_column_bytes(st, i)) : QString());
                ++cells;
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return cells;
}

// A result in the class grid: every class's week cells filled with subjects, shifted by `turn`.
// With the teachers of seed_school, no teacher has two classes in one cell (for 20, 60 and 200
// classes and every turn).
void fill_result(DataWindow& dw, int turn) {
    for (int row = 1; row <= dw.rowcount(); ++row)
        for (int c = 1; c <= kCells; ++c)
            dw.setitem(row, QStringLiteral("class_%1").arg(c), subject(1 + (4 * row + c + turn) % 9));
}

void print_row(int classes, const char* what, const Timing& t) {
    // Chinese characters take two columns of a terminal and three bytes of UTF-8.
    const QString label = QString::fromUtf8(what);
    int wide = 0;
    for (QChar c : label) wide += c.unicode() >= 0x2E80 ? 2 : 1;
    const QByteArray text = (label + QString(std::max(0, 26 - wide), QLatin1Char(' '))).toUtf8();
    std::printf("%-8d %s %10.1f %10.1f\n", classes, text.constData(), t.best, t.median);
    std::fflush(stdout);
}

// Opens every window with the 200-class set current, closed between runs; a modal window is
// closed as soon as it waits for the user.
int survey_windows(int repeats, bool pg) {
    register_all_windows();
    test::TestDatabase db(pg ? test::Backend::PostgreSQL : test::Backend::SQLite);
    if (!db.ok() || !seed_school(200) || !choose_current_set(kSetName)) {
        std::fprintf(stderr, "cannot make the school of 200 classes: %s\n", qPrintable(db.error()));
        return 2;
    }
    std::printf("%s, 200 classes, opening each window, fastest and median of %d runs (ms)\n",
                pg ? "PostgreSQL" : "SQLite", repeats);
    for (const QString& name : registered_windows()) {
        if (name == QLatin1String("w_main")) continue;  // the frame the others open in
        const auto close_modal = [] {
            QTimer::singleShot(0, [] {
                if (QWidget* w = QApplication::activeModalWidget()) w->close();
            });
        };
        const Timing t = measure(repeats, [] { close_all_windows(); }, [&] {
            close_modal();
            open_window(name);
        });
        close_all_windows();
        choose_current_set(kSetName);  // a window may have let the set go
        std::printf("%-8d %-26s %10.1f %10.1f\n", 200, qPrintable(name), t.best, t.median);
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    test::ensure_app();
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const bool pg = argc > 2 && std::strcmp(argv[2], "pg") == 0;
    if (pg && !test::postgres_configured()) {
        std::fprintf(stderr, "ORVANE_TEST_PG names no server\n");
        return 2;
    }
    QuietPrompter quiet;
    set_prompter(&quiet);
    register_core_windows();
    register_scheduling_windows();
    register_basedata_windows();
    register_prearrange_windows();
    register_view_windows();

    // "windows": only the opening of every window on the 200-class set, one row each.
    if (argc > 3 && std::strcmp(argv[3], "windows") == 0) {
        const int result = survey_windows(repeats, pg);
        set_prompter(nullptr);
        return result;
    }

    std::printf("%s, 5 days x 8 periods, fastest and median of %d runs (ms)\n", pg ? "PostgreSQL" : "SQLite",
                repeats);
    std::printf("%-8s %-26s %10s %10s\n", "classes", "measure", "fastest", "median");
    int failures = 0;
    for (int classes : {20, 60, 200}) {
        test::TestDatabase db(pg ? test::Backend::PostgreSQL : test::Backend::SQLite);
        if (!db.ok() || !seed_school(classes)) {
            std::fprintf(stderr, "cannot make the school of %d classes: %s\n", classes, qPrintable(db.error()));
            return 2;
        }

        if (!pg) {
            long cells = 0;
            print_row(classes, "plain SQLite read", measure(repeats, {}, [&] {
                          cells = plain_read(db.dir() + QStringLiteral("/test.db"));
                      }));
            if (cells <= 0) ++failures;
        }
        // The same rows as the window's data stores read them: the week's cells of every row.
        int rows = 0;
        print_row(classes, "store read, same rows", measure(repeats, {}, [&] {
                      rows = 0;
                      for (const char* def : {"dis_teacher", "dis_classroom", "dw_prior_kechengbiao"}) {
                          DataStore ds(griddef(QString::fromLatin1(def)), sqlca);
                          ds.setcellsread(kCells);
                          rows += std::max(0, ds.retrieve(eq(QStringLiteral("term_name"), kSetName)));
                      }
                  }));
        if (rows != 2 * classes + 6 + classes) ++failures;

        // "特殊安排" without a current set: the window's construction, its set list the only read.
        bool built = true;
        print_row(classes, "open 特殊安排, no set", measure(repeats, [] { close_all_windows(); }, [&] {
                      built = open_window(QStringLiteral("w_prior_step")) != nullptr && built;
                  }));
        close_all_windows();
        if (!built) ++failures;

        // "特殊安排": opened with the set current, closed between runs.
        if (!choose_current_set(kSetName)) return 2;
        bool opened = true;
        print_row(classes, "open window 特殊安排", measure(repeats, [] { close_all_windows(); }, [&] {
                      opened = open_window(QStringLiteral("w_prior_step")) != nullptr && opened;
                  }));
        close_all_windows();
        if (!opened) ++failures;

        // The scheduling window: the load of the set as picking it runs it.
        auto* w = dynamic_cast<w_class_kechengbiao*>(open_window(QStringLiteral("w_class_kechengbiao")));
        if (!w) return 2;
        const auto pick = [&] {
            w->ddlb_1->select_item(kSetName);
            w->ddlb_1->trigger(QStringLiteral("selectionchanged"));
        };
        const Timing load = measure(repeats, {}, pick);
        print_row(classes, "scheduling load", load);
        if (!w->loaded() || !w->loaded()->complete() || w->dw_1->rowcount() != classes) ++failures;

        // The save of a changed result: the first save stores both timetables, every later one
        // changes every class row and lays out the teacher rows anew.
        int turn = 0;
        fill_result(*w->dw_1, turn++);
        w->control(QStringLiteral("cb_2"))->trigger(QStringLiteral("clicked"));
        const Timing save = measure(repeats, [&] { fill_result(*w->dw_1, turn++); }, [&] {
            w->control(QStringLiteral("cb_2"))->trigger(QStringLiteral("clicked"));
        });
        print_row(classes, "scheduling save", save);
        if (w->dw_1->modifiedcount() != 0) ++failures;
        print_row(classes, "scheduling load + save", {load.best + save.best, load.median + save.median});
        close_all_windows();

        // "临时调课" on the stored timetable: each save takes the first lesson of one class out
        // (another class each time), which rebuilds the set's teacher and special-room timetables.
        auto* d = dynamic_cast<w_diaoke*>(open_window(QStringLiteral("w_diaoke")));
        if (!d) return 2;
        d->lv_1->trigger(QStringLiteral("itemchanged"), d->lv_1->find_item(kSetName, 0, false));
        if (d->dw_1->rowcount() != classes) ++failures;
        int row = 0;
        const Timing change = measure(repeats, [&] {
            row = row % classes + 1;
            d->dw_1->setitem(row, QStringLiteral("class_1"), QStringLiteral(" "));
        }, [&] { d->cb_2->trigger(QStringLiteral("clicked")); });
        print_row(classes, "lesson change save", change);
        if (d->dw_1->modifiedcount() != 0) ++failures;
        close_all_windows();
        clear_current_set();
    }
    set_prompter(nullptr);
    if (failures) std::fprintf(stderr, "%d measurements did not do their work\n", failures);
    return failures == 0 ? 0 : 1;
}

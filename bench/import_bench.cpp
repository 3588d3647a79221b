// Reading tables from files: the workbooks the tests use (tests/fixtures), a sheet of 65,536 rows in
// either kind, and crafted .xls files that the reader refuses (or, where they have one reading only,
// reads). Each is read as the program reads a
// chosen file, and the workbooks are also imported into the class list "班级资料管理" as its
// "导入" button does (the window opened anew before every run, a fresh SQLite database under it):
// from the click, with a file dialog that answers at once, and from the moment the file is chosen
// in a dialog that the user takes half a second over until the window has shown the rows (what the
// user waits for after choosing).
//
// Each figure is the fastest of `repeats` runs (other work on the machine disturbs the fastest
// least); the median follows in brackets.
//
//   scripts/bench import [repeats]
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "app/current_set.h"
#include "bench/measure.h"
#include "basedata/windows.h"
#include "program/windows.h"
#include "runtime/files/sheetfile.h"
#include "runtime/grid/datawindow.h"
#include "runtime/ui/file_dialog.h"
#include "runtime/ui/prompter.h"
#include "runtime/ui/window.h"
#include "support/file_answers.h"
#include "support/seed_set.h"
#include "support/testdb.h"
#include "support/xls_builder.h"
#include "support/xlsx_builder.h"

using namespace orv;
using bench::Clock;

namespace {

const QString kFixtures = QStringLiteral(ORVANE_SOURCE_DIR "/tests/fixtures/");
const QString kSetName = QStringLiteral("基准课程表");

// Answers every box with its first button and counts them.
class QuietPrompter : public Prompter {
public:
    int boxes = 0;
    int messagebox(const Box&) override {
        ++boxes;
        return 1;
    }
    void response(ResponseCall& call) override { call.answer(QString()); }
    void popup(MenuItem&, const QPoint&) override {}
};

// A user who takes `ms` to choose the file in the open dialog; the moment of the choice is kept.
class ChoosingUser : public FileDialogs {
public:
    ChoosingUser(QString path, int ms) : path_(std::move(path)), ms_(ms), previous_(set_file_dialogs(this)) {}
    ~ChoosingUser() override { set_file_dialogs(previous_); }
    int open_name(const SaveRequest&, QString& path, QString& file_name) override {
        QEventLoop loop;
        QTimer::singleShot(ms_, &loop, &QEventLoop::quit);
        loop.exec();
        path = path_;
        file_name = QFileInfo(path_).fileName();
        chosen = Clock::now();
        return 1;
    }
    Clock::time_point chosen;

private:
    QString path_;
    int ms_;
    FileDialogs* previous_;
};

using bench::measure;
using bench::Timing;

void print_row(const char* what, const Timing& t) {
    std::printf("%-66s %10.2f %10.2f\n", what, t.best, t.median);
    std::fflush(stdout);
}

QString write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return {};
    return path;
}

QString class_name(int r) { return QStringLiteral("%1班").arg(r); }

// A sheet of `rows` classes with their grades, as a workbook of one sheet of inline texts.
QString write_xlsx_rows(const QString& path, int rows) {
    QByteArray xml;
    for (int r = 1; r <= rows; ++r) {
        const QByteArray n = QByteArray::number(r);
        xml += "<row r=\"" + n + "\">" + test::inline_cell("A" + n, class_name(r).toUtf8()) +
               test::inline_cell("B" + n, QStringLiteral("初一").toUtf8()) + "</row>";
    }
    return write(path, test::xlsx_file(test::sheet_xml(xml)));
}

QString write_xls_rows(const QString& path, int rows) {
    std::vector<test::XlsCell> cells;
    for (int r = 0; r < rows; ++r) {
        cells.push_back({r, 0, class_name(r + 1)});
        cells.push_back({r, 1, QStringLiteral("初一")});
    }
    return write(path, test::xls_file(cells));
}

}  // namespace

int main(int argc, char** argv) {
    test::ensure_app();
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    QuietPrompter quiet;
    set_prompter(&quiet);
    QTemporaryDir dir;
    int failures = 0;

    std::printf("fastest and median of %d runs (ms)\n", repeats);
    std::printf("%-66s %10s %10s\n", "measure", "fastest", "median");

    struct File {
        const char* what;
        QString path;
        size_t rows;
    };
    const File files[] = {
        {"read fixture classes.xls", kFixtures + "classes.xls", 4},
        {"read fixture classes.xlsx", kFixtures + "classes.xlsx", 4},
        {"read 65,536 rows .xls", write_xls_rows(dir.filePath("rows.xls"), 65536), 65536},
        {"read 65,536 rows .xlsx", write_xlsx_rows(dir.filePath("rows.xlsx"), 65536), 65536},
    };
    for (const File& f : files) {
        TableRows rows;
        print_row(f.what, measure(repeats, {}, [&] { read_table_file(f.path, rows); }));
        if (rows.size() != f.rows) ++failures;
    }

    // Crafted files that the .xls check refuses, each from the choice of the file to its refusal (or
    // to its one row, where the file has one reading only).
    test::CompoundFileBuilder aliases;
    aliases.add_stream(QStringLiteral("Workbook"), test::xls_workbook_stream({{0, 0, QStringLiteral("一班")}}));
    const int big = aliases.add_stream(QStringLiteral("Big"), QByteArray(2 << 20, 'x'));
    for (int i = 0; i < 20000; ++i) aliases.add_alias(QStringLiteral("B%1").arg(i), big);
    std::vector<test::CraftedXls> crafted = test::crafted_xls_files();
    crafted.push_back({"20,000 entries naming one stream", aliases.bytes(), "共用扇区"});
    for (const test::CraftedXls& c : crafted) {
        const QString path = write(dir.filePath("crafted.xls"), c.bytes);
        TableRows rows;
        QString error;
        print_row((QByteArray(c.reason ? "refuse " : "read ") + c.what).constData(), measure(repeats, {}, [&] {
                      read_table_file(path, rows, &error);
                  }));
        if (c.reason ? !rows.empty() || !error.contains(QString::fromUtf8(c.reason)) : rows.size() != 1) ++failures;
    }

    // The import of the class list, on a set without classes.
    register_core_windows();
    register_basedata_windows();
    test::TestDatabase db;
    test::SetSeed seed(kSetName);
    if (!db.ok() || !seed.write() || !choose_current_set(kSetName)) {
        std::fprintf(stderr, "cannot make the database: %s\n", qPrintable(db.error()));
        return 2;
    }
    const auto check_grid = [&](Window* w, size_t rows) {
        auto* grid = w ? w->control_as<DataWindow>(QStringLiteral("dw_1")) : nullptr;
        if (!grid || grid->rowcount() != static_cast<int>(rows)) ++failures;
    };
    for (const File& f : {files[0], files[1]}) {
        Window* w = nullptr;
        const QByteArray name = QFileInfo(f.path).fileName().toUtf8();
        const auto reopen = [&] {
            close_all_windows();
            w = open_window(QStringLiteral("w_class"));
        };
        print_row(("import " + name + ", from the click").constData(), measure(repeats, reopen, [&] {
                      test::FileAnswers answers;
                      answers.path(f.path);
                      w->trigger(QStringLiteral("cb_9"), QStringLiteral("clicked"));
                  }));
        check_grid(w, f.rows);
        // From the choice on: the clock starts when the dialog answers.
        std::vector<double> after;
        for (int i = 0; i < repeats; ++i) {
            reopen();
            ChoosingUser user(f.path, 500);
            w->trigger(QStringLiteral("cb_9"), QStringLiteral("clicked"));
            // Until the window has shown the rows: what was left for the event loop is done too.
            QCoreApplication::processEvents();
            after.push_back(std::chrono::duration<double, std::milli>(Clock::now() - user.chosen).count());
            check_grid(w, f.rows);
        }
        std::sort(after.begin(), after.end());
        print_row(("import " + name + ", from the choice").constData(), {after.front(), after[after.size() / 2]});
    }
    close_all_windows();
    set_prompter(nullptr);
    if (quiet.boxes) std::fprintf(stderr, "%d boxes were shown\n", quiet.boxes);
    if (failures) std::fprintf(stderr, "%d measurements did not do their work\n", failures);
    return failures == 0 && quiet.boxes == 0 ? 0 : 1;
}

// The reader of workbooks: a process of its own (the program orvane-sheet-reader, which lies beside
// the program or the shared library), without a database or a window, that gets a workbook's bytes
// on its standard input and writes the rows of its first sheet, or why it cannot read them, on its
// standard output. It runs under limits on its address space, its CPU time and what it writes, so
// that a file which makes it crash, loop or allocate without end costs this process nothing: the
// reader is stopped, and the file is refused with the reason in the user's words.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <vector>

#include "runtime/files/sheetfile.h"

namespace orv {

// What the reader may take. A sheet of 65,536 rows by 256 columns, more than the cells an import
// takes (kTableMaxCells), is read well inside all three; a reader that needs more is reading a
// file made to exhaust it.
struct ReaderLimits {
    qint64 memory_bytes = 1LL << 30;    // address space (under the address sanitizer: resident memory)
    int cpu_seconds = 30;               // processor time, its start included
    qint64 output_bytes = 256LL << 20;  // what it writes back
};

// The reader program where this code lies (beside the program, or beside the shared library).
QString sheet_reader_program();

// The reader's own main: reads a workbook from standard input, writes its rows to standard output.
int sheet_reader_main();

// One reading of one workbook by a reader process. The process is started by start(), or by
// read() when it was not; ended() is signalled once it has finished, been stopped or could not
// start; what it read is then in outcome(), rows(), lines() and why().
class SheetReader : public QObject {
    Q_OBJECT
public:
    explicit SheetReader(const ReaderLimits& limits = {}, QObject* parent = nullptr);
    ~SheetReader() override;

    // Another program in the reader's place, for tests of what a broken reader does.
    void set_program(const QString& program, const QStringList& arguments);

    void start();
    // Gives the reader the workbook's bytes (and no more).
    void read(const QByteArray& workbook);
    bool finished() const { return finished_; }
    // Stops the reader; nothing it read is used.
    void cancel();
    // Waits, without an event loop of the caller's, until the reader has finished.
    void wait_blocking();

    // Once finished: Read with the rows and their line numbers, Refused with the words that follow
    // the file's name in the message, or Cancelled.
    FileRead outcome() const { return outcome_; }
    const TableRows& rows() const { return rows_; }
    const std::vector<int>& lines() const { return lines_; }
    const QString& why() const { return why_; }

signals:
    void ended();

private:
    void take_output();
    void take_errors();
    // Takes what the reader wrote as its answer; false when it is no whole answer and `last` is false.
    bool take_answer(bool last);
    void on_finished(int code, QProcess::ExitStatus status);
    void on_error(QProcess::ProcessError error);
    void finish(FileRead outcome, const QString& why = {});

    ReaderLimits limits_;
    // Owned; handed to the event loop when this goes before the reader has ended (see the destructor).
    QProcess* process_;
    QByteArray output_, errors_;
    bool started_ = false, finished_ = false, cancelled_ = false, over_output_ = false;
    FileRead outcome_ = FileRead::Refused;
    TableRows rows_;
    std::vector<int> lines_;
    QString why_;
};

}  // namespace orv

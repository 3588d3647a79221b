#include "runtime/files/sheetreader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QtEndian>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <dlfcn.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <optional>

#include "runtime/files/fileslog.h"
#include "runtime/files/sheetdecode.h"
#include "runtime/files/xlsguard.h"
#include "runtime/text/clean_text.h"

namespace orv {

namespace {

// What the reader writes: a mark, then either the refusal ('E' and its words) or the rows ('R',
// each with its line and its fields) and the end ('D'); after it the answer's length in bytes (8,
// little-endian) and a closing mark, so that the whole answer is known as such the moment it has
// come, without waiting for the reader to end. Numbers are unsigned LEB128, texts their UTF-16 code
// units (counted) in little-endian order, so that every text comes back exactly as the reader read
// it, a half surrogate pair included.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "texts pass between the processes as they lie in memory");
constexpr char kMark[] = "ORVSHEET1";
constexpr char kClosingMark[] = "END1";
constexpr qsizetype kTrailerBytes = 8 + 4;
constexpr int kExitOutOfMemory = 3;
constexpr int kExitWriteFailed = 4;
constexpr qsizetype kMaxReasonUnits = 4096;
constexpr qsizetype kMaxErrorBytes = 64 * 1024;
const char* const kProgramName = "orvane-sheet-reader";

// ---------------------------------------------------------------- the reader's side

[[noreturn]] void out_of_memory() { std::_Exit(kExitOutOfMemory); }

// Memory that runs out anywhere, in a function that may not throw as well, ends the reader with
// its own code: the reader was stopped by its limit, not broken.
[[noreturn]] void on_terminate() {
    if (std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::bad_alloc&) {
            out_of_memory();
        } catch (...) {
        }
    }
    std::abort();
}

class Output {
public:
    explicit Output(FILE* f) : f_(f) {}
    void bytes(const char* b, size_t n) {
        std::fwrite(b, 1, n, f_);
        written_ += n;
    }
    void mark(char c) { bytes(&c, 1); }
    void number(quint64 v) {
        do {
            const char b = static_cast<char>(v & 0x7F);
            v >>= 7;
            mark(v ? static_cast<char>(b | 0x80) : b);
        } while (v);
    }
    void text(const QString& s) {
        number(static_cast<quint64>(s.size()));
        bytes(reinterpret_cast<const char*>(s.utf16()), static_cast<size_t>(s.size()) * 2);
    }
    // The trailer, then everything out.
    bool close() {
        char length[8];
        for (int k = 0; k < 8; ++k) length[k] = static_cast<char>(static_cast<quint64>(written_) >> (8 * k));
        std::fwrite(length, 1, sizeof length, f_);
        std::fwrite(kClosingMark, 1, std::strlen(kClosingMark), f_);
        return std::fflush(f_) == 0 && !std::ferror(f_);
    }

private:
    FILE* f_;
    size_t written_ = 0;
};

// A workbook of each kind with one cell, made here and read once while the reader waits for the
// file (the user is still choosing it): the file's own reading then finds the code paged in, the
// libraries' symbols bound and the character converters loaded, and takes no longer than in a
// program that has read a workbook before.
QByteArray tiny_xlsx() {
    QBuffer buffer;
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate)) return {};
    const char* const parts[][2] = {
        {"xl/workbook.xml", "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/sharedStrings.xml", "<sst><si><t>\xe7\x8f\xad</t></si></sst>"},
        {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>1</v></c>"
                                     "</row></sheetData></worksheet>"},
    };
    for (const auto& part : parts) {
        QuaZipFile f(&zip);
        if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(part[0])))) return {};
        f.write(part[1]);
        f.close();
    }
    zip.close();
    return buffer.data();
}

QByteArray tiny_xls() {
    // The workbook stream: the globals (code page, the sheet, the string table), then the sheet.
    QByteArray book;
    const auto record = [&book](uint16_t type, const QByteArray& data) {
        char head[4];
        qToLittleEndian<uint16_t>(type, head);
        qToLittleEndian<uint16_t>(static_cast<uint16_t>(data.size()), head + 2);
        book += QByteArray(head, 4) + data;
    };
    const QByteArray bof_globals("\x00\x06\x05\x00\0\0\0\0\0\0\0\0\0\0\0\0", 16);
    record(0x0809, bof_globals);
    record(0x0042, QByteArray("\xB0\x04", 2));
    const qsizetype sheet_at = book.size() + 4;
    record(0x0085, QByteArray("\0\0\0\0\0\0\x01\0S", 9));
    record(0x00FC, QByteArray("\x01\0\0\0\x01\0\0\0\x01\0\x01\xed\x73", 13));
    record(0x000A, {});
    qToLittleEndian<uint32_t>(static_cast<uint32_t>(book.size()), book.data() + sheet_at);
    QByteArray bof_sheet = bof_globals;
    bof_sheet[2] = '\x10';
    record(0x0809, bof_sheet);
    record(0x0200, QByteArray("\0\0\0\0\x01\0\0\0\0\0\x02\0\0\0", 14));
    record(0x00FD, QByteArray("\0\0\0\0\x0F\0\0\0\0\0", 10));
    record(0x0203, QByteArray("\0\0\x01\0\x0F\0\0\0\0\0\0\0\xF0\x3F", 14));
    record(0x000A, {});
    return workbook_file(book);
}

void warm_up() {
    for (const QByteArray& workbook : {tiny_xls(), tiny_xlsx()}) {
        TableRows rows;
        std::vector<int> lines;
        decode_workbook(workbook, rows, lines);
    }
}

// ---------------------------------------------------------------- this side

class Input {
public:
    explicit Input(const QByteArray& b) : b_(b) {}
    bool at_end() const { return at_ >= b_.size(); }
    bool mark(char& c) {
        if (at_end()) return false;
        c = b_[at_++];
        return true;
    }
    bool number(quint64& v, quint64 max) {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at_end()) return false;
            const unsigned char b = static_cast<unsigned char>(b_[at_++]);
            v |= static_cast<quint64>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v <= max;
        }
        return false;
    }
    bool text(QString& s, qsizetype max_units) {
        quint64 units = 0;
        if (!number(units, static_cast<quint64>(max_units)) || units > static_cast<quint64>((b_.size() - at_) / 2))
            return false;
        s = QString(static_cast<qsizetype>(units), Qt::Uninitialized);
        std::memcpy(s.data(), b_.constData() + at_, static_cast<size_t>(units) * 2);
        at_ += static_cast<qsizetype>(units) * 2;
        return true;
    }
    bool skip(const char* bytes) {
        const qsizetype n = static_cast<qsizetype>(std::strlen(bytes));
        if (b_.size() - at_ < n || std::memcmp(b_.constData() + at_, bytes, static_cast<size_t>(n)) != 0) return false;
        at_ += n;
        return true;
    }

private:
    const QByteArray& b_;
    qsizetype at_ = 0;
};

enum class Parsed { Rows, Refusal, Malformed };

// What a reader wrote, checked as if a stranger had written it: every count within the limits of a
// table, every length within what is there, nothing after the end.
Parsed parse_answer(const QByteArray& out, TableRows& rows, std::vector<int>& lines, QString& reason) {
    Input in(out);
    if (!in.skip(kMark)) return Parsed::Malformed;
    char kind = 0;
    qint64 cells = 0;
    while (in.mark(kind)) {
        if (kind == 'E') {
            if (!rows.empty() || !in.text(reason, kMaxReasonUnits) || reason.isEmpty() || !in.at_end())
                return Parsed::Malformed;
            return Parsed::Refusal;
        }
        if (kind == 'D') return in.at_end() ? Parsed::Rows : Parsed::Malformed;
        quint64 line = 0, fields = 0;
        if (kind != 'R' || !in.number(line, kSheetMaxRows) || line == 0 || !in.number(fields, kSheetMaxColumns))
            return Parsed::Malformed;
        cells += static_cast<qint64>(fields);
        if (cells > kTableMaxCells) return Parsed::Malformed;
        QStringList row;
        row.reserve(static_cast<qsizetype>(fields));
        for (quint64 f = 0; f < fields; ++f) {
            QString text;
            if (!in.text(text, kTableFileMaxBytes)) return Parsed::Malformed;
            row << text;
        }
        rows.push_back(std::move(row));
        lines.push_back(static_cast<int>(line));
    }
    return Parsed::Malformed;  // no end
}

// The answer before its trailer, when `out` ends in a trailer that gives its length.
std::optional<QByteArray> whole_answer(const QByteArray& out) {
    if (out.size() < kTrailerBytes || !out.endsWith(kClosingMark)) return std::nullopt;
    quint64 length = 0;
    for (int k = 0; k < 8; ++k)
        length |= static_cast<quint64>(static_cast<unsigned char>(out[out.size() - kTrailerBytes + k])) << (8 * k);
    if (length != static_cast<quint64>(out.size() - kTrailerBytes)) return std::nullopt;
    return out.left(out.size() - kTrailerBytes);
}

Parsed parse_output(const QByteArray& out, TableRows& rows, std::vector<int>& lines, QString& reason) {
    const std::optional<QByteArray> answer = whole_answer(out);
    return answer ? parse_answer(*answer, rows, lines, reason) : Parsed::Malformed;
}

QString damaged(const QString& how) { return QStringLiteral("无法读取:文件已损坏(读取它的程序%1)").arg(how); }

}  // namespace

QString sheet_reader_program() {
    QStringList places;
    // The file this code was loaded from: the program, or the shared library it is part of.
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&sheet_reader_program), &info) && info.dli_fname && info.dli_fname[0] == '/')
        places << QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
    if (QCoreApplication::instance()) places << QCoreApplication::applicationDirPath();
    for (const QString& place : places) {
        const QFileInfo program(place + QLatin1Char('/') + QLatin1String(kProgramName));
        if (program.isFile() && program.isExecutable()) return program.filePath();
    }
    return places.isEmpty() ? QString::fromLatin1(kProgramName) : places.first() + QLatin1Char('/') + QLatin1String(kProgramName);
}

int sheet_reader_main() {
    std::set_new_handler(out_of_memory);
    std::set_terminate(on_terminate);
    try {
        warm_up();
        // Read into room that doubles as it fills (no more than one byte past the largest file).
        QByteArray bytes(qsizetype{1} << 16, Qt::Uninitialized);
        qsizetype used = 0;
        for (;;) {
            if (used == bytes.size()) {
                if (used > kTableFileMaxBytes) break;
                bytes.resize(std::min(2 * used, kTableFileMaxBytes + 1));
            }
            const ssize_t n = ::read(STDIN_FILENO, bytes.data() + used, static_cast<size_t>(bytes.size() - used));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            used += n;
        }
        bytes.truncate(used);
        TableRows rows;
        std::vector<int> lines;
        const QString why = bytes.size() > kTableFileMaxBytes ? file_too_large() : decode_workbook(bytes, rows, lines);
        Output out(stdout);
        out.bytes(kMark, std::strlen(kMark));
        if (!why.isEmpty()) {
            out.mark('E');
            out.text(why.left(kMaxReasonUnits));
        } else {
            for (size_t r = 0; r < rows.size(); ++r) {
                out.mark('R');
                out.number(static_cast<quint64>(lines[r]));
                out.number(static_cast<quint64>(rows[r].size()));
                for (const QString& field : rows[r]) out.text(field);
            }
            out.mark('D');
        }
        if (!out.close()) return kExitWriteFailed;
        // Nothing is left to do: the program waiting for the answer need not wait for the
        // libraries' clean-up either.
        std::_Exit(0);
    } catch (const std::bad_alloc&) {
        return kExitOutOfMemory;
    }
}

SheetReader::SheetReader(const ReaderLimits& limits, QObject* parent)
    : QObject(parent), limits_(limits), process_(new QProcess) {
    process_->setProgram(sheet_reader_program());
    connect(process_, &QProcess::readyReadStandardOutput, this, &SheetReader::take_output);
    connect(process_, &QProcess::readyReadStandardError, this, &SheetReader::take_errors);
    connect(process_, &QProcess::finished, this, &SheetReader::on_finished);
    connect(process_, &QProcess::errorOccurred, this, &SheetReader::on_error);
    const ReaderLimits l = limits_;
    // In the reader, between its making and its start: nothing here may take memory or a lock.
    process_->setChildProcessModifier([l] {
        auto cap = [](int resource, rlim_t soft, rlim_t hard) {
            const rlimit r{soft, hard};
            setrlimit(resource, &r);
        };
        cap(RLIMIT_CORE, 0, 0);
        // The soft limit sends SIGXCPU, the hard one a second later SIGKILL.
        cap(RLIMIT_CPU, static_cast<rlim_t>(l.cpu_seconds), static_cast<rlim_t>(l.cpu_seconds) + 1);
        // The reader writes one file, that of an .xls's workbook stream, which the library reads.
        cap(RLIMIT_FSIZE, static_cast<rlim_t>(kXlsLibraryFileMaxBytes), static_cast<rlim_t>(kXlsLibraryFileMaxBytes));
#if !defined(__SANITIZE_ADDRESS__)
        cap(RLIMIT_AS, static_cast<rlim_t>(l.memory_bytes), static_cast<rlim_t>(l.memory_bytes));
#endif
    });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const auto add = [&env](const QString& name, const QString& value) {
        const QString before = env.value(name);
        env.insert(name, before.isEmpty() ? value : before + QLatin1Char(':') + value);
    };
    // A reader lives for one file, and every page of memory it takes is new to it: its heap in the
    // system's large pages takes a quarter of the page faults.
    add(QStringLiteral("GLIBC_TUNABLES"), QStringLiteral("glibc.malloc.hugetlb=1"));
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer reserves terabytes of address space for its shadow memory, which no
    // limit of the address space leaves room for: the sanitizer's own limits bound the reader
    // instead, its resident memory (looked at ten times a second) and any one allocation, each
    // to the same size. An allocation past them fails (malloc gives nothing, new ends the reader
    // with the sanitizer's report of it), which is told as the memory limit (on_finished).
    add(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("soft_rss_limit_mb=%1:max_allocation_size_mb=%1:allocator_may_return_null=1")
                                             .arg(l.memory_bytes >> 20));
#endif
    process_->setProcessEnvironment(env);
}

SheetReader::~SheetReader() {
    QProcess* const process = process_;
    if (process->state() == QProcess::NotRunning) {
        delete process;
        return;
    }
    process->disconnect(this);
    // A reader that gave its whole answer is ending by itself: the event loop reaps it once it has,
    // so that the window need not wait for its end. Any other is stopped.
    if (finished_ && !cancelled_ && QCoreApplication::instance()) {
        connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return;
    }
    process->kill();
    process->waitForFinished(5000);
    delete process;
}

void SheetReader::set_program(const QString& program, const QStringList& arguments) {
    process_->setProgram(program);
    process_->setArguments(arguments);
}

void SheetReader::start() {
    if (started_) return;
    started_ = true;
    process_->start(QIODevice::ReadWrite);
}

void SheetReader::read(const QByteArray& workbook) {
    start();
    if (finished_) return;  // it could not start
    process_->write(workbook);
    process_->closeWriteChannel();
}

void SheetReader::cancel() {
    if (finished_) return;
    cancelled_ = true;
    process_->kill();
    process_->waitForFinished(5000);
    if (!finished_) finish(FileRead::Cancelled);
}

void SheetReader::wait_blocking() {
    start();
    while (!finished_ && process_->state() != QProcess::NotRunning) process_->waitForFinished(-1);
}

void SheetReader::take_output() {
    if (over_output_) {
        process_->readAllStandardOutput();
        return;
    }
    const QByteArray more = process_->readAllStandardOutput();
    if (more.size() > limits_.output_bytes - output_.size()) {
        // A reader that writes more than any table needs is stopped; what it wrote goes.
        over_output_ = true;
        output_ = QByteArray();
        process_->kill();
        return;
    }
    // Room at least doubled when it runs out: an answer of many pieces is copied a few times, not
    // once for every piece.
    if (output_.capacity() - output_.size() < more.size())
        output_.reserve(std::min(limits_.output_bytes, std::max(output_.size() + more.size(), 2 * output_.capacity())));
    output_.append(more);
    // A whole answer is the answer, whatever becomes of the reader after it; anything less is
    // told by how the reader ends.
    if (!finished_ && !cancelled_ && whole_answer(output_)) take_answer(false);
}

bool SheetReader::take_answer(bool last) {
    QString reason;
    TableRows rows;
    std::vector<int> lines;
    const Parsed parsed = parse_output(output_, rows, lines, reason);
    if (parsed == Parsed::Malformed && !last) return false;
    output_.clear();
    output_.squeeze();
    switch (parsed) {
    case Parsed::Rows:
        rows_ = std::move(rows);
        lines_ = std::move(lines);
        finish(FileRead::Read);
        break;
    case Parsed::Refusal: finish(FileRead::Refused, reason); break;
    case Parsed::Malformed:
        qCWarning(lcFiles).noquote() << "the workbook reader wrote something that is no answer";
        finish(FileRead::Refused, damaged(QStringLiteral("给出了无法识别的结果")));
        break;
    }
    return true;
}

void SheetReader::take_errors() {
    const QByteArray more = process_->readAllStandardError();
    errors_ += more.left(std::max<qsizetype>(0, kMaxErrorBytes - errors_.size()));
}

void SheetReader::on_error(QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart || finished_) return;
    qCWarning(lcFiles).noquote() << "the workbook reader" << process_->program() << "did not start:" << process_->errorString();
    const bool missing = !QFileInfo::exists(process_->program());
    finish(FileRead::Refused, missing ? QStringLiteral("无法读取:找不到读取Excel文件的程序%1").arg(quoted(process_->program()))
                                      : QStringLiteral("无法读取:读取Excel文件的程序%1无法启动").arg(quoted(process_->program())));
}

void SheetReader::on_finished(int code, QProcess::ExitStatus status) {
    take_errors();
    if (!errors_.isEmpty()) qCWarning(lcFiles).noquote() << "the workbook reader said:" << QString::fromLocal8Bit(errors_);
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's refusal of memory past the reader's limits (a report of that kind, or its
    // warnings before malloc gave nothing) is that limit; any other finding of the sanitizers in
    // the reader ends this program too, as one in this program would.
    const bool refused = errors_.contains("AddressSanitizer: out-of-memory") ||
                         errors_.contains("AddressSanitizer: allocation-size-too-big") ||
                         errors_.contains("AddressSanitizer: rss-limit-exceeded");
    const bool warned = errors_.contains("AddressSanitizer failed to allocate") ||
                        errors_.contains("AddressSanitizer: soft rss limit exhausted");
    if (errors_.contains("runtime error:") || (errors_.contains("ERROR: ") && errors_.contains("Sanitizer") && !refused))
        qFatal("the workbook reader ended with a sanitizer's finding:\n%s", errors_.constData());
    if ((refused || warned) && status == QProcess::NormalExit && code != 0) code = kExitOutOfMemory;
#endif
    errors_.clear();
    if (finished_) return;
    if (cancelled_) {
        finish(FileRead::Cancelled);
        return;
    }
    take_output();
    if (finished_) return;
    if (over_output_) {
        finish(FileRead::Refused, QStringLiteral("无法读取:文件太大(读出的内容超过%1 MB)").arg(megabytes(limits_.output_bytes)));
    } else if (status == QProcess::CrashExit && (code == SIGXCPU || code == SIGKILL)) {
        // The processor-time limit: its soft limit sends SIGXCPU, the hard one SIGKILL (this
        // process's own kills, for a cancel or too much output, are told above).
        finish(FileRead::Refused, QStringLiteral("无法读取:读取时间太长(超过%1秒)").arg(limits_.cpu_seconds));
    } else if (status == QProcess::CrashExit) {
        qCWarning(lcFiles).noquote() << "the workbook reader ended by signal" << code;
        finish(FileRead::Refused, damaged(QStringLiteral("意外中止")));
    } else if (code == kExitOutOfMemory) {
        finish(FileRead::Refused, QStringLiteral("无法读取:文件太大(读取它需要超过%1 MB内存)").arg(megabytes(limits_.memory_bytes)));
    } else if (code != 0) {
        qCWarning(lcFiles).noquote() << "the workbook reader ended with code" << code;
        finish(FileRead::Refused, damaged(QStringLiteral("出错退出")));
    } else {
        take_answer(true);
    }
}

void SheetReader::finish(FileRead outcome, const QString& why) {
    finished_ = true;
    outcome_ = outcome;
    why_ = why;
    if (outcome != FileRead::Read) {
        rows_.clear();
        lines_.clear();
    }
    emit ended();
}

}  // namespace orv

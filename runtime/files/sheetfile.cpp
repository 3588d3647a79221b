/*
 * Turns a file, or the clipboard's text, into table rows. A file's bytes are read once and sorted
 * by their first bytes: text is decoded and split here, while a workbook's bytes go to a
 * SheetReader, whose outcome is turned into the result. The caller's wait function decides how
 * long that takes and may stop it. Both ways of reading a file pass through read_file, which
 * clears the rows and line numbers before the read and again after anything but success, so the
 * steps below it may leave them half filled.
 */
#include "runtime/files/sheetfile.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>

#include "runtime/files/sheetdecode.h"
#include "runtime/files/sheetreader.h"
#include "runtime/text/clean_text.h"
#include "runtime/text/textcodec.h"

namespace orv {

namespace {

// What stops a read: the sentence for the user names the file.
class Refusal {
public:
    explicit Refusal(const QString& path) : name_(QFileInfo(path).fileName()) {}
    // Returns false in every case, so that a bool function can report and leave in one statement.
    // Both texts go into one arg call, which keeps a "%2" in a file's name from being taken for
    // the second place.
    bool operator()(QString* error, const QString& why) const {
        if (error) *error = QStringLiteral("文件%1%2").arg(quoted(name_), why);
        return false;
    }

private:
    QString name_;
};

// ---------------------------------------------------------------- text

bool read_text(const QString& path, const QByteArray& bytes, TableRows& rows, std::vector<int>& lines, QString* error) {
    const Refusal refuse(path);
    // UTF-16 text is full of zero bytes ("a" is 61 00), so they rule a file out only when no byte
    // order mark stands at its start.
    if (bytes.contains('\0') && !bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF"))
        return refuse(error, QStringLiteral("不是文本文件"));
    QString text, why;
    int line = 0;
    if (!decode_text_strict(bytes, text, &line, &why)) return refuse(error, QStringLiteral("第%1行%2").arg(line).arg(why));
    // A .csv name settles it even if the text holds tabs. Under any other name one tab is enough
    // for tab-separated: "a,b" is split at the comma, "a,b" followed by a tab and "c" is not.
    const bool csv = QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0 ||
                     (!text.contains(QLatin1Char('\t')) && text.contains(QLatin1Char(',')));
    if (!split_table_text(text, csv, rows, &line, &lines))
        return refuse(error, QStringLiteral("第%1行的引号没有结束").arg(line));
    CellBudget cells;
    for (const QStringList& row : rows)
        if (!cells.take(row.size())) {
            rows.clear();
            return refuse(error, too_many_cells());
        }
    return true;
}

}  // namespace

bool split_table_text(const QString& text, bool comma, TableRows& rows, int* bad_line, std::vector<int>* lines) {
    rows.clear();
    if (lines) lines->clear();
    int line = 1;
    if (!comma) {
        QString text_line;
        auto end_line = [&] {
            // Only a line without a single character is dropped; one holding just a tab gives a
            // row of two empty texts. The line is counted either way, so later rows keep their
            // true numbers.
            if (!text_line.isEmpty()) {
                rows.push_back(text_line.split(QLatin1Char('\t')));
                if (lines) lines->push_back(line);
            }
            text_line.clear();
            ++line;
        };
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar ch = text[i];
            if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
                if (ch == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
                end_line();
            } else {
                text_line += ch;
            }
        }
        // Ends a last line that has no line break; after a closing break there is nothing
        // collected and no row is added.
        end_line();
        return true;
    }
    QStringList row;
    QString field;
    bool quoted = false, any = false;
    int quote_line = 0, row_line = 1;
    auto end_row = [&] {
        if (any || !field.isEmpty() || !row.isEmpty()) {
            row << field;
            // A lone blank field is an empty line and is dropped, but "," gives two empty fields
            // and stays a row.
            if (!blank_row(row) || row.size() > 1) {
                rows.push_back(row);
                if (lines) lines->push_back(row_line);
            }
        }
        row.clear();
        field.clear();
        any = false;
        row_line = line;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        const bool line_end = ch == QLatin1Char('\r') || ch == QLatin1Char('\n');
        if (line_end) {
            // Counted before the quote state is looked at, because breaks inside quoted fields are
            // lines of the file too.
            ++line;
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        }
        if (quoted) {
            if (ch == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    // A doubled quote stands for one: "a""b" in quotes yields a"b. Skipping the
                    // second keeps it from closing the field.
                    field += ch;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += line_end ? QChar(QLatin1Char('\n')) : ch;  // one line break, however written
            }
        } else if (ch == QLatin1Char('"') && field.isEmpty()) {
            // A quote opens a quoted field only while the field is empty; in 5" it is an ordinary
            // character.
            quoted = true;
            quote_line = line;
            any = true;
        } else if (ch == QLatin1Char(',')) {
            row << field;
            field.clear();
            any = true;
        } else if (line_end) {
            end_row();
        } else {
            field += ch;
        }
    }
    if (quoted) {
        rows.clear();
        if (lines) lines->clear();
        // The line of the opening quote, since the end of the text would tell the user nothing
        // about where to look.
        if (bad_line) *bad_line = quote_line;
        return false;
    }
    end_row();
    return true;
}

bool clipboard_rows(TableRows& rows, QString* error) {
    rows.clear();
    const QClipboard* cb = QGuiApplication::clipboard();
    // Without a clipboard there are simply no rows, which is not an error.
    if (!cb) return true;
    // Plain text that another program put there carries no code page: its bytes may be GBK as well
    // as UTF-8, which the clipboard's own text() would read as UTF-8 only.
    const QMimeData* mime = cb->mimeData();
    QString text = cb->text();
    int line = 0;
    QString why;
    // Captures by reference, so it reports the line and reason set by whichever check has just
    // failed.
    const auto refuse = [&] {
        if (error) *error = QStringLiteral("剪贴板中的文字第%1行%2").arg(QString::number(line), why);
        return false;
    };
    // Text put there as text may hold half of a surrogate pair, which its bytes show as something
    // else ("?").
    if (why = lone_surrogate_problem(text, &line); !why.isEmpty()) return refuse();
    if (mime && mime->hasFormat(QStringLiteral("text/plain"))) {
        const QByteArray bytes = mime->data(QStringLiteral("text/plain"));
        // Decoded bytes replace what text() gave; when there are none, that text stands.
        if (!bytes.isEmpty() && !decode_text_strict(bytes, text, &line, &why)) return refuse();
    }
    // Needs no place for a bad line: splitting by tabs has no quotes and cannot fail.
    return split_table_text(text, false, rows);
}

namespace {

FileRead read_by_kind(const QString& path, TableRows& rows, std::vector<int>& lines, QString* error, SheetReader& reader,
                      const ReaderWait& wait) {
    if (path.isEmpty()) {
        if (error) *error = QStringLiteral("没有选择文件");
        return FileRead::Refused;
    }
    const Refusal refuse(path);
    const auto refused = [&](const QString& why) {
        refuse(error, why);
        return FileRead::Refused;
    };
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return refused(QStringLiteral("无法打开:") + f.errorString());
    if (f.size() > kTableFileMaxBytes) return refused(file_too_large());
    // Asks for one byte more than allowed, so that a file of exactly the limit can be told from a
    // longer one.
    const QByteArray bytes = f.read(kTableFileMaxBytes + 1);
    if (bytes.size() > kTableFileMaxBytes)  // grew since it was measured
        return refused(file_too_large());
    if (workbook_kind(bytes) == WorkbookKind::None)
        return read_text(path, bytes, rows, lines, error) ? FileRead::Read : FileRead::Refused;
    // A workbook: read by the reader process, from the bytes read here (the file could hold other
    // bytes by the time another program opened it).
    reader.read(bytes);
    if (!wait(reader)) {
        reader.cancel();
        return FileRead::Cancelled;
    }
    // The wait may end normally although the reader was cancelled meanwhile, so its own outcome is
    // asked before any rows are taken.
    if (reader.outcome() == FileRead::Cancelled) return FileRead::Cancelled;
    if (reader.outcome() == FileRead::Refused) return refused(reader.why());
    rows = reader.rows();
    lines = reader.lines();
    return FileRead::Read;
}

bool wait_without_window(SheetReader& reader) {
    reader.wait_blocking();
    // Nobody can stop this wait; how the read went is told by the reader's outcome alone.
    return true;
}

FileRead read_file(const QString& path, TableRows& rows, QString* error, std::vector<int>* lines, SheetReader& reader,
                   const ReaderWait& wait) {
    std::vector<int> own_lines;
    // Gives the steps below a list to fill even when the caller wants no line numbers.
    std::vector<int>& row_lines = lines ? *lines : own_lines;
    rows.clear();
    row_lines.clear();
    const FileRead result = read_by_kind(path, rows, row_lines, error, reader, wait);
    if (result != FileRead::Read) {
        rows.clear();
        row_lines.clear();
    }
    return result;
}

}  // namespace

bool read_table_file(const QString& path, TableRows& rows, QString* error, std::vector<int>* lines) {
    // Making the reader starts no process; that happens in its read(), so a text file costs none.
    SheetReader reader;
    return read_file(path, rows, error, lines, reader, wait_without_window) == FileRead::Read;
}

// The later read() calls start() again, which then does nothing. A reader serves one workbook:
// once finished it takes no more bytes and keeps its outcome, so each choice of a file needs a new
// object.
ChosenFileRead::ChosenFileRead() : reader_(std::make_unique<SheetReader>()) { reader_->start(); }

// Defined here because the header only declares SheetReader, and unique_ptr needs the whole type
// to delete it.
ChosenFileRead::~ChosenFileRead() = default;

FileRead ChosenFileRead::read(const QString& path, TableRows& rows, QString* error, std::vector<int>* lines,
                              const ReaderWait& wait) {
    return read_file(path, rows, error, lines, *reader_, wait);
}

}  // namespace orv

/*
 * Turns A1-style references and column numbers into each other's terms, records what is to be
 * written on each sheet, and builds the .xlsx file from those records. Nothing reaches the
 * spreadsheet library until save(), so the setters only fill maps and lists that save() then
 * replays sheet by sheet: row alignment, merged blocks, cells. The library is reached through a
 * table of function pointers loaded once per process, and save() checks that table before it calls
 * through it. Rows and columns count from 1 until the calls into the library, which counts from 0.
 */
#include "runtime/files/workbook.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <tuple>

#include <dlfcn.h>
#include <xlsxwriter.h>

namespace orv {

QString column_letters(int index) {
    if (index < 0) return QString();
    QString letters;
    // There is no zero digit, so 1 is taken off before each division. Index 27 gives n = 28:
    // remainder 1 puts "B", n becomes 1, remainder 0 puts "A" before it, and the result is "AB".
    long n = static_cast<long>(index) + 1;  // bijective base 26
    while (n > 0) {
        const long rem = (n - 1) % 26;
        letters.prepend(QChar(static_cast<char16_t>(u'A' + rem)));
        n = (n - 1) / 26;
    }
    return letters;
}

namespace {

// "AB12" -> row 12, column 28.
bool parse_cell(const QString& text, int& row, int& col) {
    // The whole text must be letters followed by digits, so "$A$1", "A" and "12" are refused.
    // Spaces around the cell are trimmed first.
    static const QRegularExpression re(QStringLiteral("^([A-Za-z]+)([0-9]+)$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch()) return false;
    // Letters are read as base 26 digits from 1 to 26: "AB" gives 1, then 1 * 26 + 2 = 28. The
    // bound is tested after each letter, so a long run of letters is refused before the number can
    // overflow.
    long c = 0;
    for (QChar ch : m.captured(1).toUpper()) {
        c = c * 26 + (ch.unicode() - u'A' + 1);
        if (c > 1'000'000) return false;
    }
    bool ok = false;
    const long r = m.captured(2).toLong(&ok);
    // Digits too many for a long clear ok. Row 0 passes here, so "A0" is read, and it is
    // CellBlock::valid() that turns it down. The outputs are set only after both halves have
    // passed.
    if (!ok || r > 10'000'000) return false;
    row = static_cast<int>(r);
    col = static_cast<int>(c);
    return true;
}

}  // namespace

bool parse_block(const QString& reference, CellBlock& block) {
    const QStringList parts = reference.split(QLatin1Char(':'));
    if (parts.size() < 1 || parts.size() > 2) return false;
    // Filled apart from the caller's block, which stays as it was when either half fails to parse.
    CellBlock b;
    if (!parse_cell(parts[0], b.first_row, b.first_col)) return false;
    if (parts.size() == 2) {
        if (!parse_cell(parts[1], b.last_row, b.last_col)) return false;
    } else {
        b.last_row = b.first_row;
        b.last_col = b.first_col;
    }
    block = b;
    return true;
}

// ---------------------------------------------------------------- Worksheet

void Worksheet::set_value(int row, int col, const QVariant& value) {
    if (row < 1 || col < 1) return;
    // The entry is created when absent and only its value is replaced, so a font size or diagonal
    // set earlier stays, and the setters can be called in any order.
    cell(row, col).value = value;
}

void Worksheet::centre_rows(int first, int last) {
    if (first < 1 || last < first) return;
    // Ranges are kept as given and may overlap or repeat; row_centred() asks only whether one of
    // them holds the row.
    centred_.emplace_back(first, last);
}

bool Worksheet::merge(const CellBlock& block) {
    if (!block.valid() || block.single()) return false;
    for (const CellBlock& m : merges_) {
        // Two blocks are apart when one ends before the other begins, in rows or in columns. A1:B2
        // and B2:C3 share B2: no last row or column is less than the other's first, so the second
        // is refused.
        const bool apart = block.last_row < m.first_row || m.last_row < block.first_row ||
                           block.last_col < m.first_col || m.last_col < block.first_col;
        if (!apart) return false;
    }
    merges_.push_back(block);
    return true;
}

bool Worksheet::merge(const QString& reference) {
    CellBlock b;
    return parse_block(reference, b) && merge(b);
}

void Worksheet::set_font_size(int row, int col, int points) {
    if (row < 1 || col < 1) return;
    cell(row, col).font_size = points;
}

void Worksheet::set_diagonal(int row, int col) {
    if (row < 1 || col < 1) return;
    cell(row, col).diagonal = true;
}

bool Worksheet::row_centred(int row) const {
    return std::any_of(centred_.begin(), centred_.end(),
                       [row](const auto& r) { return row >= r.first && row <= r.second; });
}

QVariant Worksheet::value(int row, int col) const {
    // Looked up with find, since going through cell() would add an empty entry for every cell
    // merely asked about.
    const auto it = cells_.find({row, col});
    return it == cells_.end() ? QVariant() : it->second.value;
}

// ---------------------------------------------------------------- Workbook

Workbook::Workbook() {
    sheets_.push_back(std::make_unique<Worksheet>(QStringLiteral("sheet1")));
    sheets_.push_back(std::make_unique<Worksheet>(QStringLiteral("sheet2")));
}

Worksheet* Workbook::sheet(const QString& name) {
    for (auto& s : sheets_)
        if (s->name().compare(name, Qt::CaseInsensitive) == 0) return s.get();
    return nullptr;
}

bool Workbook::activate(const QString& name) {
    for (size_t i = 0; i < sheets_.size(); ++i)
        if (sheets_[i]->name().compare(name, Qt::CaseInsensitive) == 0) {
            active_ = static_cast<int>(i);
            return true;
        }
    return false;
}

namespace {

// libxlsxwriter is opened at run time with its own dependencies bound first: it writes its zip
// container through minizip, and the zip library the program reads workbooks with exports the
// same function names with other meanings. Linked the ordinary way, one would call the other's.
struct Lxw {
    // decltype takes each signature from the library's header without calling or linking the
    // function, so a pointer's type follows the header. A new function needs a field here and a
    // bind() in lxw().
    decltype(&::workbook_new_opt) workbook_new_opt = nullptr;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet = nullptr;
    decltype(&::workbook_add_format) workbook_add_format = nullptr;
    decltype(&::workbook_close) workbook_close = nullptr;
    decltype(&::format_set_align) format_set_align = nullptr;
    decltype(&::format_set_font_size) format_set_font_size = nullptr;
    decltype(&::format_set_diag_type) format_set_diag_type = nullptr;
    decltype(&::format_set_diag_border) format_set_diag_border = nullptr;
    decltype(&::worksheet_set_row) worksheet_set_row = nullptr;
    decltype(&::worksheet_merge_range) worksheet_merge_range = nullptr;
    decltype(&::worksheet_write_number) worksheet_write_number = nullptr;
    decltype(&::worksheet_write_string) worksheet_write_string = nullptr;
    decltype(&::worksheet_write_blank) worksheet_write_blank = nullptr;
    decltype(&::lxw_strerror) lxw_strerror = nullptr;
    bool ok = false;
};

template <class F>
bool bind(void* lib, F& f, const char* name) {
    f = reinterpret_cast<F>(dlsym(lib, name));
    return f != nullptr;
}

const Lxw& lxw() {
    // Loaded on the first call, and the outcome, failure included, holds for the rest of the
    // process. The library is not closed, so the pointers stay valid.
    static const Lxw loaded = [] {
        Lxw l;
        void* lib = nullptr;
        // The first name that opens is the one used; a function missing from it does not lead to
        // the next name being tried.
        for (const char* name : {"libxlsxwriter.so.4", "libxlsxwriter.so.5", "libxlsxwriter.so.3", "libxlsxwriter.so"}) {
#if defined(__SANITIZE_ADDRESS__)
            // The address sanitizer refuses RTLD_DEEPBIND; a link-map namespace of the library's
            // own keeps the two zip libraries apart just as well.
            lib = dlmopen(LM_ID_NEWLM, name, RTLD_NOW | RTLD_LOCAL);
#else
            // RTLD_DEEPBIND makes the library look in itself and its own dependencies before the
            // global symbols, RTLD_LOCAL keeps its names from the rest of the program, and
            // RTLD_NOW makes an unresolved function fail here instead of in the middle of a save.
            lib = dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
#endif
            if (lib) break;
        }
        if (!lib) return l;
        // The chain stops at the first function not found, which leaves the later pointers null;
        // hence no pointer may be used unless ok is true.
        l.ok = bind(lib, l.workbook_new_opt, "workbook_new_opt") && bind(lib, l.workbook_add_worksheet, "workbook_add_worksheet") &&
               bind(lib, l.workbook_add_format, "workbook_add_format") && bind(lib, l.workbook_close, "workbook_close") &&
               bind(lib, l.format_set_align, "format_set_align") && bind(lib, l.format_set_font_size, "format_set_font_size") &&
               bind(lib, l.format_set_diag_type, "format_set_diag_type") &&
               bind(lib, l.format_set_diag_border, "format_set_diag_border") &&
               bind(lib, l.worksheet_set_row, "worksheet_set_row") &&
               bind(lib, l.worksheet_merge_range, "worksheet_merge_range") &&
               bind(lib, l.worksheet_write_number, "worksheet_write_number") &&
               bind(lib, l.worksheet_write_string, "worksheet_write_string") &&
               bind(lib, l.worksheet_write_blank, "worksheet_write_blank") && bind(lib, l.lxw_strerror, "lxw_strerror");
        return l;
    }();
    return loaded;
}

}  // namespace

bool workbook_writer_available() { return lxw().ok; }

namespace {

// One cell format of the written file, made once per combination.
class Formats {
public:
    explicit Formats(lxw_workbook* wb) : wb_(wb) {}
    lxw_format* get(bool centred, int font_size, bool diagonal) {
        // A null format is the library's default one, so plain cells add no format to the file.
        if (!centred && font_size <= 0 && !diagonal) return nullptr;
        const auto key = std::make_tuple(centred, font_size, diagonal);
        auto it = made_.find(key);
        if (it != made_.end()) return it->second;
        lxw_format* f = lxw().workbook_add_format(wb_);
        if (centred) lxw().format_set_align(f, LXW_ALIGN_CENTER);
        if (font_size > 0) lxw().format_set_font_size(f, font_size);
        if (diagonal) {
            lxw().format_set_diag_type(f, LXW_DIAGONAL_BORDER_DOWN);
            lxw().format_set_diag_border(f, LXW_BORDER_THIN);
        }
        made_[key] = f;
        return f;
    }

private:
    // Not owned. The formats belong to this workbook and are freed when it is closed, so the
    // cached pointers must not be used after workbook_close.
    lxw_workbook* wb_;
    std::map<std::tuple<bool, int, bool>, lxw_format*> made_;
};

bool write_cell(lxw_worksheet* ws, int row, int col, const Worksheet::Cell& c, lxw_format* f) {
    const lxw_row_t r = static_cast<lxw_row_t>(row - 1);
    const lxw_col_t k = static_cast<lxw_col_t>(col - 1);
    const QVariant& v = c.value;
    lxw_error e = LXW_NO_ERROR;
    const auto type = v.typeId();
    // Numbers are written as doubles, the only number a sheet cell holds, so integers beyond 2^53
    // can lose their last digits. Types not listed here, such as bool, go on to the text branch.
    if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt ||
        type == QMetaType::ULongLong || type == QMetaType::Double || type == QMetaType::Long ||
        type == QMetaType::Short) {
        e = lxw().worksheet_write_number(ws, r, k, v.toDouble(), f);
    } else if (v.isValid() && !v.isNull() && !v.toString().isEmpty()) {
        e = lxw().worksheet_write_string(ws, r, k, v.toString().toUtf8().constData(), f);
    } else if (f) {
        // An empty cell is written only to carry its format; with neither value nor format nothing
        // is written, and that counts as success.
        e = lxw().worksheet_write_blank(ws, r, k, f);
    }
    return e == LXW_NO_ERROR;
}

}  // namespace

bool Workbook::save(const QString& path, QString* error) const {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    // The folder and all in it are removed when save() returns, by whichever path. It holds both
    // the finished book and the library's own working files.
    QTemporaryDir tmp;
    if (!tmp.isValid()) return fail(QStringLiteral("no temporary folder"));
    const QByteArray tmpdir = tmp.path().toLocal8Bit();
    const QString built = tmp.filePath(QStringLiteral("book.xlsx"));
    const QByteArray built_name = built.toLocal8Bit();

    if (!lxw().ok) return fail(QStringLiteral("the spreadsheet writer library is missing"));
    lxw_workbook_options options{};
    options.tmpdir = const_cast<char*>(tmpdir.constData());
    lxw_workbook* wb = lxw().workbook_new_opt(built_name.constData(), &options);
    if (!wb) return fail(QStringLiteral("the workbook could not be made"));
    // One cache for each save, because a format can be used only in the workbook that made it.
    Formats formats(wb);
    bool ok = true;
    for (const auto& sheet : sheets_) {
        lxw_worksheet* ws = lxw().workbook_add_worksheet(wb, sheet->name().toUtf8().constData());
        if (!ws) {
            // Leaves the loop without returning, so that workbook_close below still frees the
            // workbook.
            ok = false;
            break;
        }
        auto format_of = [&](int row, int col) {
            const auto it = sheet->cells().find({row, col});
            const bool centred = sheet->row_centred(row);
            // A position without an entry, such as the first cell of a merged block that was given
            // no value, still takes the centring of its row.
            if (it == sheet->cells().end()) return formats.get(centred, 0, false);
            return formats.get(centred, it->second.font_size, it->second.diagonal);
        };
        // Centred rows carry the alignment for cells typed into them later as well.
        for (const auto& [first, last] : sheet->centred_rows())
            for (int row = first; row <= last && row <= 1'048'576; ++row)
                lxw().worksheet_set_row(ws, static_cast<lxw_row_t>(row - 1), LXW_DEF_ROW_HEIGHT, formats.get(true, 0, false));
        // Merged blocks first, in the format of their first cell; their value follows with the cells.
        for (const CellBlock& m : sheet->merges()) {
            // The library writes the text passed here, an empty one, into the block's first cell,
            // so merging after the cells would wipe out the value. A1:F1 goes in as rows 0 to 0,
            // columns 0 to 5.
            if (lxw().worksheet_merge_range(ws, static_cast<lxw_row_t>(m.first_row - 1), static_cast<lxw_col_t>(m.first_col - 1),
                                      static_cast<lxw_row_t>(m.last_row - 1), static_cast<lxw_col_t>(m.last_col - 1), "",
                                      format_of(m.first_row, m.first_col)) != LXW_NO_ERROR)
                ok = false;
        }
        for (const auto& [pos, c] : sheet->cells())
            if (!write_cell(ws, pos.first, pos.second, c, format_of(pos.first, pos.second))) ok = false;
    }
    // Closing is what writes the file, and it frees the workbook with its sheets and formats even
    // on failure. It therefore runs before either error is reported, and a failed cell is reported
    // ahead of a failed close.
    const lxw_error closed = lxw().workbook_close(wb);
    if (!ok) return fail(QStringLiteral("a cell could not be written"));
    if (closed != LXW_NO_ERROR) return fail(QString::fromUtf8(lxw().lxw_strerror(closed)));

    QFile in(built);
    if (!in.open(QIODevice::ReadOnly)) return fail(in.errorString());
    const QByteArray bytes = in.readAll();
    // The bytes are copied, not the file moved, as the temporary folder may lie on another file
    // system. QSaveFile writes to a temporary file of its own and replaces the one at path only on
    // commit().
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return fail(out.errorString());
    // A short write and the -1 of a failed one both differ from the size.
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return fail(out.errorString());
    }
    if (!out.commit()) return fail(out.errorString());
    return true;
}

}  // namespace orv

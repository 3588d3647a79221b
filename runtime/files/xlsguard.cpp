#include "runtime/files/xlsguard.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <vector>

#include "runtime/text/clean_text.h"

namespace orv {

namespace {

constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFreeSector = 0xFFFFFFFF;
constexpr uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr qsizetype kMiniSector = 64;

uint16_t u16(const QByteArray& b, qsizetype at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
uint32_t u32(const QByteArray& b, qsizetype at) {
    return static_cast<uint32_t>(u16(b, at)) | static_cast<uint32_t>(u16(b, at + 2)) << 16;
}

// The sectors of a stream, and where its bytes lie in the file.
struct Stream {
    QByteArray bytes;  // only when asked for
    std::vector<uint32_t> sectors;
    bool mini = false;
};

class CompoundFile {
public:
    explicit CompoundFile(const QByteArray& bytes) : b_(bytes) {}

    // Empty when the header, the allocation table and the directory hold together.
    QString open() {
        if (b_.size() < 512 || !b_.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return QStringLiteral("文件头不对");
        const uint16_t major = u16(b_, 26), shift = u16(b_, 30);
        if (u16(b_, 28) != 0xFFFE || u16(b_, 32) != 6 || !((major == 3 && shift == 9) || (major == 4 && shift == 12)))
            return QStringLiteral("文件头不对");
        size_ = qsizetype{1} << shift;
        if (b_.size() < size_) return QStringLiteral("文件不完整");
        // Only sectors that lie wholly inside the file can be named.
        sectors_ = static_cast<uint32_t>((b_.size() - size_) / size_);
        mini_cutoff_ = u32(b_, 56);
        if (mini_cutoff_ != 4096) return QStringLiteral("文件头不对");

        // The allocation table: each of its sectors once, however often the lists name it. The
        // extra list is walked as far as the header counts it, each of its sectors once; past the
        // table's own sectors the lists name none (they are free), or the file would say two things
        // of the table's size.
        const uint32_t fat_count = u32(b_, 44);
        if (fat_count == 0 || fat_count > sectors_) return QStringLiteral("分配表不对");
        std::vector<uint32_t> listed_sectors;
        for (int i = 0; i < 109; ++i) listed_sectors.push_back(u32(b_, 76 + 4 * i));
        uint32_t difat = u32(b_, 68);
        const uint32_t difat_count = u32(b_, 72);
        const qsizetype per_difat = size_ / 4 - 1;
        std::vector<bool> listed(sectors_, false);
        for (uint32_t n = 0; n < difat_count; ++n) {
            if (difat >= sectors_ || listed[difat]) return QStringLiteral("分配表的扩展列表不对");
            listed[difat] = true;
            ++work_.sectors;
            const qsizetype at = offset(difat);
            for (qsizetype i = 0; i < per_difat; ++i) listed_sectors.push_back(u32(b_, at + 4 * i));
            difat = u32(b_, at + 4 * per_difat);
        }
        if (listed_sectors.size() < fat_count) return QStringLiteral("分配表不对");
        for (size_t i = fat_count; i < listed_sectors.size(); ++i)
            if (listed_sectors[i] != kFreeSector) return QStringLiteral("分配表的扩展列表不对");
        listed_sectors.resize(fat_count);
        for (uint32_t s : listed_sectors) {
            if (s >= sectors_ || listed[s]) return QStringLiteral("分配表不对");
            listed[s] = true;
            ++work_.sectors;
            const qsizetype at = offset(s);
            for (qsizetype i = 0; i < size_ / 4; ++i) fat_.push_back(u32(b_, at + 4 * i));
        }

        // No stream runs through the sectors of the table itself.
        used_ = listed;

        const std::optional<std::vector<uint32_t>> dir = chain(u32(b_, 48), fat_, used_);
        if (!dir || dir->empty()) return QStringLiteral("目录不对");
        for (uint32_t s : *dir) directory_.append(b_.constData() + offset(s), size_);
        // A name takes at most the 64 bytes of its field, in whole UTF-16 units.
        for (qsizetype i = 0; i < entries(); ++i) {
            const uint16_t bytes = u16(directory_, i * 128 + 64);
            if (bytes > 64 || bytes % 2) return QStringLiteral("目录中的名称长度不对");
        }
        if (entry_name(0) != QLatin1String("Root Entry") || entry_type(0) != 5) return QStringLiteral("目录不对");

        // The mini stream (root entry) and its table, which hold the short streams.
        const uint32_t mini_fat_count = u32(b_, 64);
        if (mini_fat_count > 0) {
            const std::optional<std::vector<uint32_t>> table = chain(u32(b_, 60), fat_, used_);
            if (!table || table->size() != mini_fat_count) return QStringLiteral("短扇区表不对");
            for (uint32_t s : *table)
                for (qsizetype i = 0; i < size_ / 4; ++i) mini_fat_.push_back(u32(b_, offset(s) + 4 * i));
        }
        mini_used_.assign(mini_fat_.size(), false);
        mini_size_ = u32(directory_, 120);
        if (mini_size_ > 0) {
            const std::optional<std::vector<uint32_t>> mini = chain(u32(directory_, 116), fat_, used_);
            if (!mini || static_cast<qint64>(mini->size()) * size_ < mini_size_) return QStringLiteral("短流不对");
            mini_sectors_ = *mini;
        }
        return {};
    }

    qsizetype entries() const { return directory_.size() / 128; }
    // An entry's name: as many characters as the entry says, up to the first NUL (the name need not
    // end with one, and what follows one does not count).
    QString entry_name(qsizetype i) const {
        const qsizetype at = i * 128;
        const uint16_t bytes = std::min<uint16_t>(u16(directory_, at + 64), 64);
        QString name;
        for (qsizetype k = 0; k + 1 < bytes; k += 2) {
            const uint16_t c = u16(directory_, at + k);
            if (c == 0) break;
            name += QChar(c);
        }
        return name;
    }
    int entry_type(qsizetype i) const { return static_cast<uint8_t>(directory_[i * 128 + 66]); }
    // The length an entry says its stream has (version 3 files may leave the high half unset).
    qint64 entry_length(qsizetype i) const { return u32(directory_, i * 128 + 120); }

    // The sectors of a stream entry, when its chain holds together, shares no sector with a stream
    // met before and is as long as the entry says; its bytes too when `keep`.
    std::optional<Stream> stream(qsizetype i, bool keep) {
        const qsizetype at = i * 128;
        const uint32_t start = u32(directory_, at + 116);
        const qint64 length = entry_length(i);
        Stream out;
        if (length == 0) return out;
        out.mini = length < mini_cutoff_;
        const qsizetype unit = out.mini ? kMiniSector : size_;
        const std::optional<std::vector<uint32_t>> c =
            out.mini ? chain(start, mini_fat_, mini_used_) : chain(start, fat_, used_);
        if (!c || static_cast<qint64>(c->size()) * unit < length) return std::nullopt;
        if (out.mini)
            for (uint32_t m : *c)
                if ((qint64{m} + 1) * kMiniSector > mini_size_) return std::nullopt;
        out.sectors = *c;
        if (keep) {
            out.bytes.reserve(static_cast<qsizetype>(length));
            for (qsizetype k = 0; k < static_cast<qsizetype>(out.sectors.size()); ++k) {
                const qsizetype n = std::min<qsizetype>(unit, static_cast<qsizetype>(length) - k * unit);
                if (n <= 0) break;
                for (qsizetype done = 0; done < n;) {  // a mini sector never crosses a sector of the file
                    const qsizetype from = file_offset(out, k * unit + done);
                    const qsizetype piece = std::min<qsizetype>(n - done, size_ - from % size_);
                    out.bytes.append(b_.constData() + from, piece);
                    done += piece;
                }
            }
        }
        return out;
    }

    const XlsWork& work() const { return work_; }

private:
    // Where byte `pos` of a stream lies in the file.
    qsizetype file_offset(const Stream& s, qsizetype pos) const {
        if (!s.mini) return offset(s.sectors[static_cast<size_t>(pos / size_)]) + pos % size_;
        const qsizetype in_mini = qsizetype{s.sectors[static_cast<size_t>(pos / kMiniSector)]} * kMiniSector + pos % kMiniSector;
        return offset(mini_sectors_[static_cast<size_t>(in_mini / size_)]) + in_mini % size_;
    }

    qsizetype offset(uint32_t sector) const { return (qsizetype{sector} + 1) * size_; }

    // The sectors from `start` to the end of the chain; nullopt when one lies outside the file (or
    // the table), the chain ends in anything but its end mark, or it reaches a sector that a chain
    // walked before holds (itself included: a loop). So no sector is ever walked twice.
    std::optional<std::vector<uint32_t>> chain(uint32_t start, const std::vector<uint32_t>& table,
                                               std::vector<bool>& used) {
        std::vector<uint32_t> out;
        uint32_t s = start;
        while (s != kEndOfChain) {
            if (s > kMaxRegularSector || s >= table.size() || s >= used.size() || used[s]) return std::nullopt;
            used[s] = true;
            ++work_.sectors;
            out.push_back(s);
            s = table[s];
        }
        return out;
    }

    const QByteArray& b_;
    qsizetype size_ = 512;
    uint32_t sectors_ = 0;
    uint32_t mini_cutoff_ = 4096;
    qint64 mini_size_ = 0;
    std::vector<uint32_t> fat_, mini_fat_, mini_sectors_;
    std::vector<bool> used_, mini_used_;
    QByteArray directory_;
    XlsWork work_;
};

// The cells of a sheet that hold a value reach to this row and column (from the first of each).
struct Sheet {
    uint32_t rows = 0;
    uint32_t cols = 0;
};

// A record that declares a sheet's size: where its data starts in the stream, and for which sheet.
struct SizeRecord {
    qsizetype data = 0;
    bool biff8 = true;
    size_t sheet = 0;
};

// A number format that the library shows as a date: the built-in ones, and every other whose code
// names a month together with a year or a day.
bool date_code(const QString& code) {
    bool m = false, yd = false;
    for (QChar c : code) {
        const char16_t l = c.toLower().unicode();
        m = m || l == u'm';
        yd = yd || l == u'y' || l == u'd';
    }
    return m && yd;
}

// The library turns the serial number of a date into the date one day at a time: the days of all
// dates together are bounded (far more than any table of names holds, and read in well under a
// second).
constexpr double kMaxDateDays = 1e8;

// The library looks each sheet the list names up among all the places a sheet begins: the two
// counts multiplied are bounded (a workbook of hundreds of sheets and charts stays well within).
constexpr qint64 kMaxSheetLookups = qint64{1} << 22;

class RecordCheck {
public:
    RecordCheck(const QByteArray& s, qint64 max_cells) : s_(s), max_cells_(max_cells) {}

    // Empty when the records pass.
    QString run() {
        constexpr uint16_t kBof = 0x0809, kEof = 0x000A, kDimension = 0x0200, kSst = 0x00FC, kBoundSheet = 0x0085,
                           kXf = 0x00E0, kFormat = 0x041E;
        std::vector<qsizetype> bof_at, sheet_at;
        sheets_.emplace_back();  // what stands outside any sheet
        qsizetype at = 0;
        int depth = 0;
        size_t top = 0;
        while (at < s_.size()) {
            if (s_.size() - at < 4) {
                for (qsizetype i = at; i < s_.size(); ++i)
                    if (s_[i] != 0) return QStringLiteral("记录不完整");
                break;
            }
            const uint16_t type = u16(s_, at), length = u16(s_, at + 2);
            ++records_;
            if (length > 8224 || length > s_.size() - at - 4) return QStringLiteral("记录超出了数据流");
            const qsizetype data = at + 4;
            if (at == 0 && type != kBof) return QStringLiteral("不是工作簿");
            if (type == kBof) {
                if (at == 0) biff8_ = length >= 2 && u16(s_, data) == 0x0600;
                bof_at.push_back(at);
                // A sheet's embedded parts (charts) open inside it and belong to it.
                if (depth++ == 0) {
                    sheets_.emplace_back();
                    top = sheets_.size() - 1;
                }
            } else if (type == kEof) {
                if (depth > 0 && --depth == 0) top = 0;
            } else if (type == kDimension) {
                // First and last-plus-one row and column: 32-bit rows in BIFF8, 16-bit in BIFF5.
                const bool biff8 = length >= 14;
                if (length < 10) return QStringLiteral("工作表的大小不对");
                const qint64 first_row = biff8 ? u32(s_, data) : u16(s_, data);
                const qint64 rows = biff8 ? u32(s_, data + 4) : u16(s_, data + 2);
                const qint64 first_col = u16(s_, data + (biff8 ? 8 : 4));
                const qint64 cols = u16(s_, data + (biff8 ? 10 : 6));
                if (rows > 65536 || cols > 256 || first_row > rows || first_col > cols)
                    return QStringLiteral("工作表的大小不对");
                sizes_.push_back({data, biff8, top});
            } else if (type == kSst) {
                // Every string takes three bytes at least.
                if (length < 8 || qint64{u32(s_, data + 4)} * 3 > s_.size()) return QStringLiteral("字符串表不对");
            } else if (type == kBoundSheet) {
                if (length < 6) return QStringLiteral("工作表目录不对");
                sheet_at.push_back(static_cast<qsizetype>(u32(s_, data)));
            } else if (type == kXf) {
                if (length >= 4) xf_formats_.push_back(u16(s_, data + 2));
            } else if (type == kFormat) {
                if (length >= 3) read_format(data, length);
            } else if (QString why = cell_record(type, data, length, sheets_[top]); !why.isEmpty()) {
                return why;
            }
            at = data + length;
        }
        if (bof_at.empty()) return QStringLiteral("不是工作簿");
        if (static_cast<qint64>(bof_at.size()) * static_cast<qint64>(sheet_at.size()) > kMaxSheetLookups)
            return QStringLiteral("工作表太多");
        // Each sheet the list names begins where a record begins a sheet (the places are in order).
        for (qsizetype p : sheet_at)
            if (!std::binary_search(bof_at.begin(), bof_at.end(), p)) return QStringLiteral("工作表目录不对");
        qint64 spans = 0;
        for (const Sheet& sh : sheets_) {
            if (sh.cols > 256) return QStringLiteral("工作表的大小不对");
            spans += qint64{sh.rows} * sh.cols;
            if (spans > max_cells_) return QStringLiteral("单元格太多");
        }
        return {};
    }

    const std::vector<Sheet>& sheets() const { return sheets_; }
    qint64 records() const { return records_; }
    const std::vector<SizeRecord>& sizes() const { return sizes_; }

private:
    void read_format(qsizetype data, uint16_t length) {
        const uint16_t index = u16(s_, data);
        QString code;
        if (biff8_ && length >= 5) {
            const uint16_t chars = u16(s_, data + 2);
            const bool wide = (static_cast<uint8_t>(s_[data + 4]) & 1) != 0;
            for (qsizetype k = 0, p = data + 5; k < chars && p + (wide ? 1 : 0) < data + length; ++k, p += wide ? 2 : 1)
                code += QChar(wide ? u16(s_, p) : static_cast<uint8_t>(s_[p]));
        } else if (!biff8_) {
            const uint8_t chars = static_cast<uint8_t>(s_[data + 2]);
            for (qsizetype k = 0, p = data + 3; k < chars && p < data + length; ++k, ++p)
                code += QChar(static_cast<uint8_t>(s_[p]));
        }
        if (date_code(code)) date_formats_.insert(index);
    }

    bool date_xf(uint16_t xf) const {
        if (xf >= xf_formats_.size()) return false;
        const uint16_t f = xf_formats_[xf];
        return (f >= 14 && f <= 17) || f == 22 || date_formats_.count(f);
    }

    // A number in a cell shown as a date: its days count toward the bound of all dates.
    bool take_date(uint16_t xf, double value) {
        if (!date_xf(xf) || !(value >= 2)) return true;
        date_days_ += std::floor(std::min(value, 4.0e9));
        return date_days_ <= kMaxDateDays;
    }

    static double rk_value(uint32_t rk) {
        double v;
        if (rk & 2) {
            v = static_cast<double>(static_cast<int32_t>(rk) >> 2);
        } else {
            const uint64_t bits = static_cast<uint64_t>(rk & 0xFFFFFFFC) << 32;
            std::memcpy(&v, &bits, sizeof v);
        }
        return rk & 1 ? v / 100 : v;
    }

    // A cell holding a value (a text, a number, a truth value or error, a formula's result); the
    // empty ones that only carry a format are left out.
    QString cell_record(uint16_t type, qsizetype data, uint16_t length, Sheet& sheet) {
        constexpr uint16_t kLabelSst = 0x00FD, kLabel = 0x0204, kRString = 0x00D6, kNumber = 0x0203, kRk = 0x027E,
                           kMulRk = 0x00BD, kBoolErr = 0x0205, kFormula = 0x0006;
        qint64 cells = 1;
        const QString date_why = QStringLiteral("日期太大或太多");
        switch (type) {
        case kLabelSst:
        case kLabel:
        case kRString:
        case kBoolErr:
            if (length < 6) return {};
            break;
        case kNumber:
            if (length < 14) return {};
            if (!take_date(u16(s_, data + 4), qFromLittleEndian<double>(s_.constData() + data + 6))) return date_why;
            break;
        case kRk:
            if (length < 10) return {};
            if (!take_date(u16(s_, data + 4), rk_value(u32(s_, data + 6)))) return date_why;
            break;
        case kFormula:
            if (length < 14) return {};
            if (u16(s_, data + 12) != 0xFFFF &&
                !take_date(u16(s_, data + 4), qFromLittleEndian<double>(s_.constData() + data + 6)))
                return date_why;
            break;
        case kMulRk:
            if (length < 12) return {};
            cells = (length - 6) / 6;
            for (qint64 k = 0; k < cells; ++k)
                if (!take_date(u16(s_, data + 4 + 6 * k), rk_value(u32(s_, data + 6 + 6 * k)))) return date_why;
            break;
        default: return {};
        }
        const uint32_t row = u16(s_, data), col = u16(s_, data + 2);
        values_ += cells;
        if (values_ > max_cells_) return QStringLiteral("单元格太多");
        sheet.rows = std::max(sheet.rows, row + 1);
        sheet.cols = std::max(sheet.cols, col + static_cast<uint32_t>(cells));
        return {};
    }

    const QByteArray& s_;
    qint64 max_cells_;
    bool biff8_ = true;
    std::vector<Sheet> sheets_;
    std::vector<SizeRecord> sizes_;
    std::vector<uint16_t> xf_formats_;
    std::set<uint16_t> date_formats_;
    double date_days_ = 0;
    qint64 values_ = 0;
    qint64 records_ = 0;
};

}  // namespace

QString check_xls_structure(const QByteArray& bytes, qint64 max_cells, QByteArray* workbook, XlsWork* work) {
    CompoundFile cf(bytes);
    qint64 records_read = 0, sheet_cells = 0;
    const auto done = [&](const QString& why) {
        if (work) {
            *work = cf.work();
            work->records = records_read;
            work->sheet_cells = sheet_cells;
        }
        return why;
    };
    if (QString why = cf.open(); !why.isEmpty()) return done(why);
    // Every stream's chain is walked, so that no two streams share a sector and each is as long as
    // it says; the workbook's bytes are kept.
    std::optional<Stream> book;
    int book_rank = 0;  // 2 for "Workbook", 1 for "Book"
    for (qsizetype i = 1; i < cf.entries(); ++i) {
        if (cf.entry_type(i) != 2) continue;
        const QString name = cf.entry_name(i);
        const int rank = name == QLatin1String("Workbook") ? 2 : name == QLatin1String("Book") ? 1 : 0;
        std::optional<Stream> s = cf.stream(i, rank > book_rank);
        if (!s) return done(QStringLiteral("数据流%1不完整或与别的数据流共用扇区").arg(quoted(name)));
        if (rank > book_rank) {
            book = std::move(s);
            book_rank = rank;
        }
    }
    if (!book) return done(QStringLiteral("没有工作簿数据"));
    RecordCheck records(book->bytes, max_cells);
    const QString why = records.run();
    records_read = records.records();
    if (!why.isEmpty()) return done(why);
    // Each sheet is declared to the library as the block of its values.
    for (const Sheet& sheet : records.sheets()) sheet_cells += qint64{sheet.rows} * sheet.cols;
    if (workbook) {
        *workbook = std::move(book->bytes);
        for (const SizeRecord& r : records.sizes()) {
            // First row 0, rows to the last value; first column 0, columns likewise.
            const Sheet& sheet = records.sheets()[r.sheet];
            qsizetype at = r.data;
            auto put = [&](uint32_t v, int bytes) {
                for (int k = 0; k < bytes; ++k) (*workbook)[at++] = static_cast<char>(v >> (8 * k));
            };
            put(0, r.biff8 ? 4 : 2);
            put(sheet.rows, r.biff8 ? 4 : 2);
            put(0, 2);
            put(sheet.cols, 2);
        }
    }
    return done({});
}

QByteArray workbook_file(const QByteArray& stream) {
    constexpr qsizetype kSector = 512, kShortLimit = 4096;
    constexpr uint32_t kPerSector = kSector / 4, kInHeader = 109, kPerExtra = kPerSector - 1, kFatMark = 0xFFFFFFFD,
                       kExtraMark = 0xFFFFFFFC, kNoEntry = 0xFFFFFFFF;
    const qsizetype length = std::max(stream.size(), kShortLimit);
    const auto sectors = static_cast<uint32_t>((length + kSector - 1) / kSector);
    // The allocation table covers every sector of the file, its own and its extra list's included.
    uint32_t fat = 1, extra = 0;
    for (;;) {
        extra = fat > kInHeader ? (fat - kInHeader + kPerExtra - 1) / kPerExtra : 0;
        if (qint64{fat} * kPerSector >= qint64{sectors} + 1 + fat + extra) break;
        ++fat;
    }
    // The stream from sector 0, then the directory, the table and its extra list.
    const uint32_t directory = sectors, first_fat = sectors + 1, first_extra = first_fat + fat;
    const qsizetype total = qsizetype{first_extra} + extra;
    QByteArray out((total + 1) * kSector, '\0');
    auto put16 = [&out](qsizetype at, uint16_t v) { qToLittleEndian(v, out.data() + at); };
    auto put32 = [&out](qsizetype at, uint32_t v) { qToLittleEndian(v, out.data() + at); };
    auto sector_at = [](uint32_t sector) { return (qsizetype{sector} + 1) * kSector; };

    std::memcpy(out.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    put16(24, 0x003E);  // minor version
    put16(26, 3);       // major version: 512-byte sectors
    put16(28, 0xFFFE);  // byte order
    put16(30, 9);       // sector size 2^9
    put16(32, 6);       // short sector size 2^6
    put32(44, fat);
    put32(48, directory);
    put32(56, static_cast<uint32_t>(kShortLimit));
    put32(60, kEndOfChain);  // no table of short streams
    put32(64, 0);
    put32(68, extra > 0 ? first_extra : kEndOfChain);
    put32(72, extra);
    for (uint32_t k = 0; k < kInHeader; ++k) put32(76 + 4 * k, k < fat ? first_fat + k : kFreeSector);

    std::memcpy(out.data() + kSector, stream.constData(), static_cast<size_t>(stream.size()));

    // The directory: the root entry, the workbook and two empty entries.
    const qsizetype dir = sector_at(directory);
    auto entry = [&](int i, const QString& name, uint8_t type, uint32_t child, uint32_t start, uint32_t size) {
        const qsizetype at = dir + i * 128;
        for (qsizetype k = 0; k < name.size(); ++k) put16(at + 2 * k, name[k].unicode());
        put16(at + 64, static_cast<uint16_t>(name.isEmpty() ? 0 : (name.size() + 1) * 2));
        out[at + 66] = static_cast<char>(type);
        out[at + 67] = 1;  // black
        put32(at + 68, kNoEntry);
        put32(at + 72, kNoEntry);
        put32(at + 76, child);
        put32(at + 116, start);
        put32(at + 120, size);
    };
    entry(0, QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    entry(1, QStringLiteral("Workbook"), 2, kNoEntry, 0, static_cast<uint32_t>(length));
    entry(2, QString(), 0, kNoEntry, 0, 0);
    entry(3, QString(), 0, kNoEntry, 0, 0);

    // The table: the stream's chain, the directory's, and the table's and the list's own sectors.
    auto next = [&](uint32_t sector, uint32_t value) {
        put32(sector_at(first_fat + sector / kPerSector) + 4 * (sector % kPerSector), value);
    };
    for (uint32_t k = 0; k < fat * kPerSector; ++k) next(k, kFreeSector);
    for (uint32_t k = 0; k < sectors; ++k) next(k, k + 1 < sectors ? k + 1 : kEndOfChain);
    next(directory, kEndOfChain);
    for (uint32_t k = 0; k < fat; ++k) next(first_fat + k, kFatMark);
    for (uint32_t k = 0; k < extra; ++k) {
        const uint32_t sector = first_extra + k;
        next(sector, kExtraMark);
        for (uint32_t j = 0; j < kPerExtra; ++j) {
            const uint32_t listed = kInHeader + k * kPerExtra + j;
            put32(sector_at(sector) + 4 * j, listed < fat ? first_fat + listed : kFreeSector);
        }
        put32(sector_at(sector) + 4 * kPerExtra, k + 1 < extra ? sector + 1 : kEndOfChain);
    }
    return out;
}

}  // namespace orv

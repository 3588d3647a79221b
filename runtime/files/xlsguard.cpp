#include "runtime/files/xlsguard.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace orv {

namespace {

constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFreeSector = 0xFFFFFFFF;
constexpr uint32_t kMaxRegularSector = 0xFFFFFFFA;

uint16_t u16(const QByteArray& b, qsizetype at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
uint32_t u32(const QByteArray& b, qsizetype at) {
    return static_cast<uint32_t>(u16(b, at)) | static_cast<uint32_t>(u16(b, at + 2)) << 16;
}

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

        const uint32_t fat_count = u32(b_, 44);
        if (fat_count == 0 || fat_count > sectors_) return QStringLiteral("分配表不对");
        std::vector<uint32_t> fat_sectors;
        for (int i = 0; i < 109 && fat_sectors.size() < fat_count; ++i) fat_sectors.push_back(u32(b_, 76 + 4 * i));
        uint32_t difat = u32(b_, 68);
        const uint32_t difat_count = u32(b_, 72);
        const qsizetype per_difat = size_ / 4 - 1;
        for (uint32_t n = 0; fat_sectors.size() < fat_count; ++n) {
            if (n >= difat_count || difat >= sectors_) return QStringLiteral("分配表不对");
            const qsizetype at = offset(difat);
            for (qsizetype i = 0; i < per_difat && fat_sectors.size() < fat_count; ++i)
                fat_sectors.push_back(u32(b_, at + 4 * i));
            difat = u32(b_, at + 4 * per_difat);
        }
        for (uint32_t s : fat_sectors) {
            if (s >= sectors_) return QStringLiteral("分配表不对");
            const qsizetype at = offset(s);
            for (qsizetype i = 0; i < size_ / 4; ++i) fat_.push_back(u32(b_, at + 4 * i));
        }

        const std::optional<std::vector<uint32_t>> dir = chain(u32(b_, 48), fat_);
        if (!dir || dir->empty()) return QStringLiteral("目录不对");
        for (uint32_t s : *dir) directory_.append(b_.constData() + offset(s), size_);
        if (u16(directory_, 64) > 64 || directory_[66] != 5) return QStringLiteral("目录不对");

        // The mini stream (root entry) and its table, which hold the short streams.
        const uint32_t mini_fat_count = u32(b_, 64);
        if (mini_fat_count > 0) {
            const std::optional<std::vector<uint32_t>> table = chain(u32(b_, 60), fat_);
            if (!table || table->size() != mini_fat_count) return QStringLiteral("短扇区表不对");
            for (uint32_t s : *table)
                for (qsizetype i = 0; i < size_ / 4; ++i) mini_fat_.push_back(u32(b_, offset(s) + 4 * i));
        }
        const uint32_t root_size = u32(directory_, 120);
        if (root_size > 0) {
            const std::optional<std::vector<uint32_t>> mini = chain(u32(directory_, 116), fat_);
            if (!mini || static_cast<qint64>(mini->size()) * size_ < root_size) return QStringLiteral("短流不对");
            for (uint32_t s : *mini) mini_stream_.append(b_.constData() + offset(s), size_);
            mini_stream_.truncate(root_size);
        }
        return {};
    }

    qsizetype entries() const { return directory_.size() / 128; }
    QString entry_name(qsizetype i) const {
        const qsizetype at = i * 128;
        const uint16_t bytes = u16(directory_, at + 64);
        if (bytes < 2 || bytes > 64 || bytes % 2) return {};
        QString name;
        for (qsizetype k = 0; k + 2 < bytes; k += 2) name += QChar(u16(directory_, at + k));
        return name;
    }
    int entry_type(qsizetype i) const { return static_cast<uint8_t>(directory_[i * 128 + 66]); }

    // The bytes of a stream entry, when its chain holds together and is as long as it says.
    std::optional<QByteArray> stream(qsizetype i) const {
        const qsizetype at = i * 128;
        const uint32_t start = u32(directory_, at + 116);
        const uint32_t length = u32(directory_, at + 120);  // version 3 files may leave the high half unset
        QByteArray out;
        if (length < mini_cutoff_) {
            if (length == 0) return out;
            const std::optional<std::vector<uint32_t>> c = chain(start, mini_fat_);
            if (!c) return std::nullopt;
            for (uint32_t s : *c) {
                if ((qint64{s} + 1) * 64 > mini_stream_.size()) return std::nullopt;
                out.append(mini_stream_.constData() + qint64{s} * 64, 64);
            }
        } else {
            const std::optional<std::vector<uint32_t>> c = chain(start, fat_);
            if (!c) return std::nullopt;
            for (uint32_t s : *c) out.append(b_.constData() + offset(s), size_);
        }
        if (out.size() < static_cast<qint64>(length)) return std::nullopt;
        out.truncate(length);
        return out;
    }

private:
    qsizetype offset(uint32_t sector) const { return (qsizetype{sector} + 1) * size_; }

    // The sectors from `start` to the end of the chain; nullopt when one lies outside the file (or
    // the table), or the chain loops or ends in anything but its end mark.
    std::optional<std::vector<uint32_t>> chain(uint32_t start, const std::vector<uint32_t>& table) const {
        std::vector<uint32_t> out;
        std::vector<bool> seen(table.size(), false);
        uint32_t s = start;
        while (s != kEndOfChain) {
            if (s > kMaxRegularSector || s >= table.size() || seen[s]) return std::nullopt;
            if (&table == &fat_ && s >= sectors_) return std::nullopt;
            seen[s] = true;
            out.push_back(s);
            s = table[s];
        }
        return out;
    }

    const QByteArray& b_;
    qsizetype size_ = 512;
    uint32_t sectors_ = 0;
    uint32_t mini_cutoff_ = 4096;
    std::vector<uint32_t> fat_, mini_fat_;
    QByteArray directory_, mini_stream_;
};

// The records of a workbook stream: each inside the stream and of an allowed length; the sheets'
// declared sizes and the string table's count within bounds; every sheet's position a record
// that begins a sheet.
QString check_records(const QByteArray& s, qint64 max_cells) {
    constexpr uint16_t kBof = 0x0809, kDimension = 0x0200, kSst = 0x00FC, kBoundSheet = 0x0085;
    std::vector<qsizetype> bof_at, sheet_at;
    qint64 cells = 0;
    qsizetype at = 0;
    while (at < s.size()) {
        if (s.size() - at < 4) {
            for (qsizetype i = at; i < s.size(); ++i)
                if (s[i] != 0) return QStringLiteral("记录不完整");
            break;
        }
        const uint16_t type = u16(s, at), length = u16(s, at + 2);
        if (length > 8224 || length > s.size() - at - 4) return QStringLiteral("记录超出了数据流");
        const qsizetype data = at + 4;
        if (at == 0 && type != kBof) return QStringLiteral("不是工作簿");
        if (type == kBof) bof_at.push_back(at);
        if (type == kDimension) {
            // First and last-plus-one row and column: 32-bit rows in BIFF8, 16-bit in BIFF5.
            const bool biff8 = length >= 14;
            if (length < 10) return QStringLiteral("工作表的大小不对");
            const qint64 first_row = biff8 ? u32(s, data) : u16(s, data);
            const qint64 rows = biff8 ? u32(s, data + 4) : u16(s, data + 2);
            const qint64 first_col = u16(s, data + (biff8 ? 8 : 4));
            const qint64 cols = u16(s, data + (biff8 ? 10 : 6));
            if (rows > 65536 || cols > 256 || first_row > rows || first_col > cols)
                return QStringLiteral("工作表的大小不对");
            cells += rows * cols;
            if (cells > max_cells) return QStringLiteral("单元格太多");
        }
        if (type == kSst) {
            // Every string takes three bytes at least.
            if (length < 8 || qint64{u32(s, data + 4)} * 3 > s.size()) return QStringLiteral("字符串表不对");
        }
        if (type == kBoundSheet) {
            if (length < 6) return QStringLiteral("工作表目录不对");
            sheet_at.push_back(static_cast<qsizetype>(u32(s, data)));
        }
        at = data + length;
    }
    if (bof_at.empty()) return QStringLiteral("不是工作簿");
    for (qsizetype p : sheet_at)
        if (std::find(bof_at.begin(), bof_at.end(), p) == bof_at.end()) return QStringLiteral("工作表目录不对");
    return {};
}

}  // namespace

QString check_xls_structure(const QByteArray& bytes, qint64 max_cells) {
    CompoundFile cf(bytes);
    if (QString why = cf.open(); !why.isEmpty()) return why;
    bool found = false;
    for (qsizetype i = 0; i < cf.entries(); ++i) {
        if (cf.entry_type(i) != 2) continue;
        const std::optional<QByteArray> s = cf.stream(i);
        if (!s) return QStringLiteral("数据流“%1”不完整").arg(cf.entry_name(i));
        const QString name = cf.entry_name(i);
        if (name == QLatin1String("Workbook") || name == QLatin1String("Book")) {
            if (QString why = check_records(*s, max_cells); !why.isEmpty()) return why;
            found = true;
        }
    }
    return found ? QString() : QStringLiteral("没有工作簿数据");
}

}  // namespace orv

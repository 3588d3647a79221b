/*
 * Builds .xls bytes in two layers and then bends them. xls_workbook_stream writes the records of
 * the workbook, CompoundFileBuilder packs that stream and others into 512-byte sectors, and
 * CompoundFileEdit overwrites chosen fields of the finished bytes. The editing works by fixed
 * offsets, so it depends on the exact layout that CompoundFileBuilder::bytes() produces: a change
 * to the header or to a directory entry there must be matched in the edit methods. The lists of
 * crafted and of laid-out files at the end are made by combining these three.
 */
#include "support/xls_builder.h"

#include <QtEndian>

#include <algorithm>
#include <map>

namespace orv::test {

namespace {

// Marks in the allocation tables: kEnd closes a chain, kFree is an unused sector, kFatSector a
// sector of the table itself. kNoEntry has the same value as kFree but stands in directory links.
constexpr uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSector = 0xFFFFFFFD, kNoEntry = 0xFFFFFFFF;
// Sector n begins at byte (n + 1) * kSector, because the header takes the first 512 bytes. Streams
// shorter than kCutoff go into the mini stream; kMaxRecord is the most data one record of the
// string table may hold.
constexpr int kSector = 512, kMini = 64, kCutoff = 4096, kMaxRecord = 8224;

// Low byte first, whatever the host's byte order: 0x0600 is appended as 00 06.
void put16(QByteArray& b, uint16_t v) {
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>(v >> 8));
}
void put32(QByteArray& b, uint32_t v) {
    put16(b, static_cast<uint16_t>(v & 0xFFFF));
    put16(b, static_cast<uint16_t>(v >> 16));
}
// Overwrites four bytes in place, so the buffer must already reach past `at` + 3; it never grows.
void set32(QByteArray& b, qsizetype at, uint32_t v) { qToLittleEndian(v, b.data() + at); }

}  // namespace

QByteArray xls_bof(uint16_t kind) {
    QByteArray d;
    put16(d, 0x0600);  // BIFF8
    put16(d, kind);    // 5: workbook globals, 0x10: a worksheet
    put16(d, 0x0DBB);
    put16(d, 0x07CC);
    put32(d, 0);
    put32(d, 6);
    return xls_record(0x0809, d);
}

namespace {

// A string as the string table holds it: character count, then UTF-16.
QByteArray sst_string(const QString& s) {
    // The byte 1 after the count says that the characters take two bytes each. "一班" becomes 2 + 1
    // + 4 = 7 bytes.
    QByteArray d;
    put16(d, static_cast<uint16_t>(s.size()));
    d.append('\x01');
    for (QChar c : s) put16(d, c.unicode());
    return d;
}

}  // namespace

// The length field has 16 bits and does not include the four bytes of type and length. Splitting
// long data into several records is left to the caller.
QByteArray xls_record(uint16_t type, const QByteArray& data) {
    QByteArray r;
    put16(r, type);
    put16(r, static_cast<uint16_t>(data.size()));
    return r + data;
}

QByteArray xls_workbook_stream(const std::vector<XlsCell>& cells_in, std::optional<XlsDimension> dimension,
                               const QByteArray& sheet_records, const XlsFormat& format) {
    // Cells are written row by row, and by column within a row. The stable sort keeps cells given
    // for the same place in their given order, and each of them is written.
    std::vector<XlsCell> cells = cells_in;
    std::stable_sort(cells.begin(), cells.end(),
                     [](const XlsCell& a, const XlsCell& b) { return std::pair(a.row, a.col) < std::pair(b.row, b.col); });
    // The string table: each text once, in the order first met.
    std::map<QString, uint32_t> index;
    // `strings` keeps the order and `index` finds a text's number again. Cells A, B, A give the
    // strings A, B, the numbers 0, 1, 0 and three references.
    std::vector<QString> strings;
    uint32_t references = 0;
    for (const XlsCell& c : cells)
        if (c.value.typeId() == QMetaType::QString) {
            ++references;
            // emplace refuses a text already known, so a repeated text keeps its first number and
            // is not added again.
            if (index.emplace(c.value.toString(), static_cast<uint32_t>(strings.size())).second)
                strings.push_back(c.value.toString());
        }

    QByteArray globals = xls_bof(0x0005);
    {
        QByteArray d;
        put16(d, 0x04B0);  // UTF-16
        globals += xls_record(0x0042, d);
    }
    // Only a format of the workbook's own needs this record; a built-in one such as 14 is known by
    // its number alone.
    if (!format.code.isEmpty()) {
        QByteArray d;
        put16(d, format.index);
        d += sst_string(format.code);
        globals += xls_record(0x041E, d);
    }
    // Fifteen style formats, all "General", and the cells' format.
    for (int i = 0; i < 16; ++i) {
        QByteArray d;
        put16(d, 0);
        // Only the last of the sixteen, number 15, carries the requested format; the cells below
        // refer to it by that number.
        put16(d, i < 15 ? 0 : format.index);
        put16(d, i < 15 ? 0xFFF5 : 0x0001);
        d.append(QByteArray(14, '\0'));
        globals += xls_record(0x00E0, d);
    }
    // The place of the sheet's offset inside the next record: the record's type and length take
    // four bytes, and the offset is its first field.
    const qsizetype sheet_offset_at = globals.size() + 4;
    {
        QByteArray d;
        put32(d, 0);  // the sheet's place, set below
        d.append('\0');
        d.append('\0');
        // The length of "Sheet1", followed by a 0 for one-byte characters; it must change along
        // with the name.
        d.append('\x06');
        d.append('\0');
        d.append("Sheet1");
        globals += xls_record(0x0085, d);
    }
    {
        QByteArray d;
        // Both counts stand once, ahead of the first string: first the cells that use a string,
        // then the distinct strings.
        put32(d, references);
        put32(d, static_cast<uint32_t>(strings.size()));
        uint16_t type = 0x00FC;  // the table, then its continuations
        for (const QString& s : strings) {
            const QByteArray one = sst_string(s);
            // A string is never cut in two: when it would take the record past the limit, the
            // record is closed and the string opens the next. With 8,220 bytes held, a string of 7
            // starts a continuation. A single text must therefore fit a record by itself, which
            // allows 3 + 2 * 4,110 = 8,223 bytes.
            if (d.size() + one.size() > kMaxRecord) {
                globals += xls_record(type, d);
                d.clear();
                type = 0x003C;
            }
            d += one;
        }
        // Written even when there are no strings; the record then holds just the two zero counts.
        globals += xls_record(type, d);
    }
    globals += xls_record(0x000A, {});
    // The sheet is appended directly behind the globals, so its offset is their final size. This
    // has to wait until the last globals record is in.
    set32(globals, sheet_offset_at, static_cast<uint32_t>(globals.size()));

    QByteArray sheet = xls_bof(0x0010);
    XlsDimension reach;
    for (const XlsCell& c : cells) {
        // One past the last index: a single cell at row 0, column 3 gives 1 row and 4 columns.
        // Without cells both stay 0.
        reach.rows = std::max<uint32_t>(reach.rows, static_cast<uint32_t>(c.row + 1));
        reach.cols = std::max<uint16_t>(reach.cols, static_cast<uint16_t>(c.col + 1));
    }
    // A given dimension is written as it is, even where it disagrees with the cells, so that tests
    // can declare a false size.
    const XlsDimension dim = dimension.value_or(reach);
    {
        QByteArray d;
        put32(d, 0);
        put32(d, dim.rows);
        put16(d, 0);
        put16(d, dim.cols);
        put16(d, 0);
        sheet += xls_record(0x0200, d);
    }
    for (const XlsCell& c : cells) {
        QByteArray d;
        put16(d, static_cast<uint16_t>(c.row));
        put16(d, static_cast<uint16_t>(c.col));
        // The format with the number 15, the last one written above.
        put16(d, 15);
        if (c.value.typeId() == QMetaType::QString) {
            // The lookup cannot miss, since every string cell was entered in `index` by the first
            // loop.
            put32(d, index.at(c.value.toString()));
            sheet += xls_record(0x00FD, d);
        } else if (c.value.isValid()) {
            // Any valid value that is not a QString ends up here, as whatever number QVariant
            // converts it to.
            const double v = c.value.toDouble();
            d.append(reinterpret_cast<const char*>(&v), 8);
            sheet += xls_record(0x0203, d);
        } else {
            sheet += xls_record(0x0201, d);
        }
    }
    // Extra records must come before the end record, which closes the sheet.
    sheet += sheet_records;
    sheet += xls_record(0x000A, {});
    return globals + sheet;
}

// The number returned counts entries, not streams. The two drift apart after add_alias: a stream,
// its alias and another stream are entries 1, 2 and 3 but use streams 0, 0 and 1.
int CompoundFileBuilder::add_stream(const QString& name, const QByteArray& bytes) {
    streams_.push_back(bytes);
    entries_.push_back({name, static_cast<int>(streams_.size()) - 1});
    return static_cast<int>(entries_.size());
}

// `of` counts from 1 because 0 is the root; at() throws for 0 or a number not yet given out. An
// alias of an alias works too, as the stream index is copied.
void CompoundFileBuilder::add_alias(const QString& name, int of) { entries_.push_back({name, entries_.at(of - 1).stream}); }

// Sizes are worked out first, then sector numbers are dealt out, then the bytes are written in the
// same order: header, allocation table, directory, mini allocation table, mini stream, long
// streams. The numbers are right only while the order of the chain() calls and the order of the
// appends agree.
QByteArray CompoundFileBuilder::bytes() const {
    // Rounds up: 4,000 bytes take 63 pieces of 64, and 0 bytes take none.
    auto sectors_for = [](qsizetype bytes, int size) { return static_cast<uint32_t>((bytes + size - 1) / size); };
    // Short streams go into the mini stream, 64 bytes a piece; the others into sectors of their own.
    std::vector<uint32_t> start(streams_.size(), kEnd);
    QByteArray mini;
    std::vector<uint32_t> mini_fat;
    for (size_t i = 0; i < streams_.size(); ++i) {
        const QByteArray& s = streams_[i];
        // An empty stream keeps kEnd as its start. One of exactly 4,096 bytes already counts as
        // long.
        if (s.isEmpty() || s.size() >= kCutoff) continue;
        // The division is exact, as each stream before was padded to whole pieces.
        const uint32_t first = static_cast<uint32_t>(mini.size() / kMini), n = sectors_for(s.size(), kMini);
        start[i] = first;
        // Each piece points to the one after it: three pieces from number 2 are entered as 3, 4,
        // kEnd.
        for (uint32_t k = 0; k < n; ++k) mini_fat.push_back(k + 1 < n ? first + k + 1 : kEnd);
        mini += s;
        mini.append(QByteArray(static_cast<qsizetype>(n) * kMini - s.size(), '\0'));
    }
    // One entry more for the root, at 128 bytes each, so four entries fill a sector.
    const uint32_t dir_sectors = sectors_for((static_cast<qsizetype>(entries_.size()) + 1) * 128, kSector);
    const uint32_t mini_fat_sectors = sectors_for(static_cast<qsizetype>(mini_fat.size()) * 4, kSector);
    const uint32_t mini_sectors = sectors_for(mini.size(), kSector);
    uint32_t big = 0;
    for (const QByteArray& s : streams_)
        if (s.size() >= kCutoff) big += sectors_for(s.size(), kSector);
    // The table has to list its own sectors as well, so its size is raised until it covers itself.
    // One sector holds 128 numbers: 127 other sectors fit with one, 128 others need two.
    uint32_t fat_sectors = 1;
    while (static_cast<uint64_t>(fat_sectors) * (kSector / 4) < fat_sectors + dir_sectors + mini_fat_sectors + mini_sectors + big)
        ++fat_sectors;
    Q_ASSERT(fat_sectors <= 109);  // no extra allocation-table list

    std::vector<uint32_t> fat(static_cast<size_t>(fat_sectors) * (kSector / 4), kFree);
    uint32_t next = 0;
    // Takes the next `n` sectors as one unbroken chain and returns the first, or kEnd when there
    // is nothing to store.
    auto chain = [&](uint32_t n) {
        if (n == 0) return kEnd;
        const uint32_t first = next;
        for (uint32_t k = 0; k < n; ++k) fat[first + k] = k + 1 < n ? first + k + 1 : kEnd;
        next += n;
        return first;
    };
    // The table comes first, so its sectors are numbered from 0; the header's list below counts on
    // that.
    for (uint32_t k = 0; k < fat_sectors; ++k) fat[next++] = kFatSector;
    const uint32_t dir_start = chain(dir_sectors);
    const uint32_t mini_fat_start = chain(mini_fat_sectors);
    const uint32_t mini_start = chain(mini_sectors);
    QByteArray body;
    for (size_t i = 0; i < streams_.size(); ++i) {
        const QByteArray& s = streams_[i];
        if (s.size() < kCutoff) continue;
        // The sectors are claimed in the same pass that appends the bytes, which keeps number and
        // position in step.
        start[i] = chain(sectors_for(s.size(), kSector));
        body += s;
        body.append(QByteArray(static_cast<qsizetype>(sectors_for(s.size(), kSector)) * kSector - s.size(), '\0'));
    }

    QByteArray header("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(QByteArray(16, '\0'));
    put16(header, 0x003E);
    put16(header, 3);
    put16(header, 0xFFFE);
    // Sector sizes as powers of two: 2^9 = 512 here, 2^6 = 64 in the next field.
    put16(header, 9);
    put16(header, 6);
    header.append(QByteArray(6, '\0'));
    put32(header, 0);
    put32(header, fat_sectors);
    put32(header, dir_start);
    put32(header, 0);
    put32(header, kCutoff);
    put32(header, mini_fat.empty() ? kEnd : mini_fat_start);
    put32(header, mini_fat_sectors);
    put32(header, kEnd);
    put32(header, 0);
    // The list starts at byte 76 and its 109 numbers of four bytes fill the header to exactly 512.
    for (uint32_t k = 0; k < 109; ++k) put32(header, k < fat_sectors ? k : kFree);

    QByteArray out = header;
    for (uint32_t v : fat) put32(out, v);
    // One directory entry of 128 bytes. CompoundFileEdit relies on these places: name at 0, name
    // length at 64, type at 66, first sector at 116, size at 120.
    auto entry = [](const QString& name, uint8_t type, uint32_t right, uint32_t child, uint32_t first, uint32_t size) {
        QByteArray e;
        for (QChar c : name.left(31)) put16(e, c.unicode());
        e.append(QByteArray(64 - e.size(), '\0'));
        // The length is in bytes and includes the closing NUL: "Workbook" gives (8 + 1) * 2 = 18.
        put16(e, static_cast<uint16_t>((std::min<qsizetype>(name.size(), 31) + 1) * 2));
        e.append(static_cast<char>(type));
        e.append('\x01');
        put32(e, kNoEntry);
        put32(e, right);
        put32(e, child);
        e.append(QByteArray(16 + 4 + 16, '\0'));
        put32(e, first);
        put32(e, size);
        put32(e, 0);
        return e;
    };
    // The root entry holds the mini stream's first sector and its size, and leads to entry 1 as
    // its child.
    QByteArray dir = entry(QStringLiteral("Root Entry"), 5, kNoEntry, entries_.empty() ? kNoEntry : 1,
                           mini.isEmpty() ? kEnd : mini_start, static_cast<uint32_t>(mini.size()));
    for (size_t i = 0; i < entries_.size(); ++i) {
        const int s = entries_[i].stream;
        // Entries hang in one chain of right links in the order they were added, not sorted by
        // name. Entry i here has the number i + 1, so its neighbour is i + 2.
        const uint32_t right = i + 1 < entries_.size() ? static_cast<uint32_t>(i + 2) : kNoEntry;
        dir += entry(entries_[i].name, 2, right, kNoEntry, start[static_cast<size_t>(s)],
                     static_cast<uint32_t>(streams_[static_cast<size_t>(s)].size()));
    }
    dir.append(QByteArray(static_cast<qsizetype>(dir_sectors) * kSector - dir.size(), '\0'));
    out += dir;
    QByteArray mf;
    for (uint32_t v : mini_fat) put32(mf, v);
    while (mf.size() < static_cast<qsizetype>(mini_fat_sectors) * kSector) put32(mf, kFree);
    out += mf;
    out += mini;
    // The padding is not counted in the root entry, which gives the mini stream's own size.
    out.append(QByteArray(static_cast<qsizetype>(mini_sectors) * kSector - mini.size(), '\0'));
    out += body;
    return out;
}

// Reads the directory's first sector from the header and takes its sectors as consecutive, as the
// builder lays them. With the directory at sector 1, entry 1 is at 2 * 512 + 128 = 1,152.
qsizetype CompoundFileEdit::entry_at(int entry) const {
    const uint32_t directory = qFromLittleEndian<uint32_t>(b_.constData() + 48);
    return (static_cast<qsizetype>(directory) + 1) * kSector + static_cast<qsizetype>(entry) * 128;
}

// Units beyond the 32 that the field holds are dropped. The length is stored unchecked, so it can
// contradict the name.
CompoundFileEdit& CompoundFileEdit::name(int entry, const QString& units, uint16_t length) {
    const qsizetype at = entry_at(entry);
    for (qsizetype k = 0; k < units.size() && k < 32; ++k) qToLittleEndian<uint16_t>(units[k].unicode(), b_.data() + at + 2 * k);
    qToLittleEndian<uint16_t>(length, b_.data() + at + 64);
    return *this;
}

CompoundFileEdit& CompoundFileEdit::type(int entry, uint8_t type) {
    b_[entry_at(entry) + 66] = static_cast<char>(type);
    return *this;
}

// Changes only what the entry claims; the chains in the allocation tables stay as they were.
CompoundFileEdit& CompoundFileEdit::stream(int entry, uint32_t start, uint32_t size) {
    set32(b_, entry_at(entry) + 116, start);
    set32(b_, entry_at(entry) + 120, size);
    return *this;
}

uint32_t CompoundFileEdit::start(int entry) const { return qFromLittleEndian<uint32_t>(b_.constData() + entry_at(entry) + 116); }

// Finds the allocation table through the first number of the header's list. Only its first sector
// is reached, hence the limit of 128.
CompoundFileEdit& CompoundFileEdit::next(uint32_t sector, uint32_t next) {
    const uint32_t fat = qFromLittleEndian<uint32_t>(b_.constData() + 76);
    Q_ASSERT(sector < kSector / 4);
    set32(b_, (static_cast<qsizetype>(fat) + 1) * kSector + 4 * static_cast<qsizetype>(sector), next);
    return *this;
}

uint32_t CompoundFileEdit::add_sector(const std::vector<uint32_t>& words) {
    // Taken before the append, because the number follows from the file's present size. The new
    // sector stays marked free in the allocation table until next() links it.
    const uint32_t number = next_sector();
    for (int k = 0; k < kSector / 4; ++k) put32(b_, k < static_cast<int>(words.size()) ? words[static_cast<size_t>(k)] : kFree);
    return number;
}

CompoundFileEdit& CompoundFileEdit::extra_list(uint32_t first, uint32_t count) {
    set32(b_, 68, first);
    set32(b_, 72, count);
    return *this;
}

QByteArray xls_file(const std::vector<XlsCell>& cells, std::optional<XlsDimension> dimension) {
    CompoundFileBuilder cf;
    cf.add_stream(QStringLiteral("Workbook"), xls_workbook_stream(cells, dimension));
    return cf.bytes();
}

QByteArray xls_far_dates_stream() {
    std::vector<XlsCell> cells = {{0, 0, QStringLiteral("一班")}};
    // Plain numbers of 2.1 billion days; format 14 on the cells is what makes them dates.
    for (int k = 1; k <= 3; ++k) cells.push_back({0, k, 2.1e9});
    return xls_workbook_stream(cells, std::nullopt, {}, {14, {}});
}

std::vector<CraftedXls> crafted_xls_files() {
    const QByteArray benign = xls_workbook_stream({{0, 0, QStringLiteral("一班")}});
    std::vector<CraftedXls> files;
    {
        // Before the workbook, a second storage named "Root Entry" (then a NUL and more), whose
        // chain leads to itself and which claims almost 4 GB: the library took it for the
        // short-stream area. The workbook is read from the short-stream area of the root.
        CompoundFileBuilder cf;
        // Added first so that it is entry 1, the one renamed below; the workbook is entry 2.
        cf.add_stream(QStringLiteral("Root"), QByteArray(64, 'r'));
        cf.add_stream(QStringLiteral("Workbook"), benign);
        CompoundFileEdit e(cf.bytes());
        const uint32_t loop = e.add_sector({});
        e.next(loop, loop);
        // The length 28 is (10 + 1 + 3 + 1) * 2 less the closing NUL's two bytes, so it runs on
        // past the NUL inside the name.
        e.name(1, QStringLiteral("Root Entry") + QChar(0) + QStringLiteral("xyz"), 28).type(1, 1).stream(1, loop, 0xFFFFFF00);
        files.push_back({"a second root entry", e.bytes(), nullptr});
    }
    for (const bool names_the_table : {false, true}) {
        // The allocation table fits in the header, yet the header counts 0xFFFFFFFF sectors of
        // its extra list, whose one sector leads to itself (and names the table's sector again).
        CompoundFileEdit e(xls_file({{0, 0, QStringLiteral("一班")}}));
        std::vector<uint32_t> words(128, kFree);
        if (names_the_table) words[0] = 0;
        // The last word of such a list sector names the next one. next_sector() already gives the
        // number this sector is about to get, so it names itself.
        words[127] = e.next_sector();
        e.extra_list(e.add_sector(words), 0xFFFFFFFF);
        files.push_back({names_the_table ? "an extra list that names the table's sector, leading to itself"
                                         : "an extra list leading to itself that the table does not need",
                         e.bytes(), "分配表的扩展列表不对"});
    }
    {
        // Named once more in a list that ends where the table needs it to.
        CompoundFileEdit e(xls_file({{0, 0, QStringLiteral("一班")}}));
        // The words left out are filled with 0xFFFFFFFF, the last one included, so the list leads
        // nowhere further.
        e.extra_list(e.add_sector({0, kFree, kFree}), 1);
        files.push_back({"an extra list that names the table's sector again", e.bytes(), "分配表的扩展列表不对"});
    }
    // An entry named "Workbook" beside a proper "Book", which the library took for the workbook
    // whatever its kind: the stream so named is the workbook, and holds dates the library would
    // count out for minutes; an entry of another kind is no workbook.
    const struct {
        const char* what;
        QString name;
        // A proper "Workbook" would say 18; 16 leaves out the NUL, and 24 counts the NUL and "xy"
        // as part of the name.
        uint16_t length;
        uint8_t type;
        const char* reason;
    } shadows[] = {
        {"\"Workbook\" without its NUL beside \"Book\"", QStringLiteral("Workbook") + QString(24, QLatin1Char('x')), 16, 2,
         "日期太大或太多"},
        {"\"Workbook\", a NUL and more beside \"Book\"", QStringLiteral("Workbook") + QChar(0) + QStringLiteral("xy"), 24, 2,
         "日期太大或太多"},
        {"\"Workbook\" of entry type 0 beside \"Book\"", QStringLiteral("Workbook"), 18, 0, nullptr},
    };
    for (const auto& s : shadows) {
        CompoundFileBuilder cf;
        cf.add_stream(QStringLiteral("Shadow"), xls_far_dates_stream());
        cf.add_stream(QStringLiteral("Book"), benign);
        CompoundFileEdit e(cf.bytes());
        // Entry 1 is the stream of far dates, which takes the shadow's name and type; "Book" stays
        // untouched as entry 2.
        e.name(1, s.name, s.length).type(1, s.type);
        files.push_back({s.what, e.bytes(), s.reason});
    }
    {
        // A workbook of exactly 4,096 bytes in sectors of its own, the short-stream area ahead of
        // it holding far dates (and more, to be as long), which the library took for the workbook.
        CompoundFileBuilder cf;
        cf.add_stream(QStringLiteral("Other"), xls_far_dates_stream());
        // Makes the short-stream area long enough: the far dates take 561 bytes, padded to 576,
        // and the filler 4,032, together 4,608 and so more than the workbook's 4,096.
        cf.add_stream(QStringLiteral("Filler"), QByteArray(4000, '\0'));
        cf.add_stream(QStringLiteral("Workbook"), benign + QByteArray(4096 - benign.size(), '\0'));
        files.push_back({"a workbook of exactly 4,096 bytes beside short streams of far dates", cf.bytes(), nullptr});
    }
    {
        CompoundFileEdit e(xls_file({{0, 0, QStringLiteral("一班")}}));
        // The start is kept and only the size is false: the real stream has 507 bytes in eight
        // pieces of 64.
        e.stream(1, e.start(1), 0xFFFFFF00);
        files.push_back({"a workbook stream claiming 4 GB", e.bytes(), "数据流“Workbook”不完整或与别的数据流共用扇区"});
    }
    return files;
}

std::vector<LaidOutXls> laid_out_class_lists() {
    std::vector<XlsCell> cells;
    for (size_t r = 0; r < kLaidOutClasses.size(); ++r)
        for (size_t c = 0; c < kLaidOutClasses[r].size(); ++c)
            cells.push_back({static_cast<int>(r), static_cast<int>(c), kLaidOutClasses[r][c]});
    // Must stay shorter than kCutoff, as one file pads it up to that limit and the other needs it
    // in the mini stream.
    const QByteArray list = xls_workbook_stream(cells);
    const QString summary = QChar(5) + QStringLiteral("SummaryInformation");
    std::vector<LaidOutXls> files;
    {
        // Padded to the short streams' limit in sectors of its own, beside a short stream.
        CompoundFileBuilder cf;
        cf.add_stream(summary, QByteArray(200, 's'));
        cf.add_stream(QStringLiteral("Workbook"), list + QByteArray(kCutoff - list.size(), '\0'));
        files.push_back({"a workbook of 4,096 bytes in sectors of its own beside a short stream", cf.bytes()});
    }
    {
        CompoundFileBuilder cf;
        // 300 bytes take five pieces of 64, so the workbook starts at piece 5 instead of 0.
        cf.add_stream(summary, QByteArray(300, 's'));
        cf.add_stream(QStringLiteral("Workbook"), list);
        files.push_back({"a short workbook behind another short stream", cf.bytes()});
    }
    return files;
}

}  // namespace orv::test

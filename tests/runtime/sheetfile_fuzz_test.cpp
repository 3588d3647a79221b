// Short fuzzing of the table readers: small valid files of each kind, mutated at random from a
// fixed seed for a bounded time. Whatever the bytes, a read either gives rows within the limits
// or refuses with a reason and no rows; crashes, hangs and (in the sanitizer build) bad memory
// reads are what this is for. Workbooks are read here as the reader process reads them, in this
// process, so that a crash is this test's and the rounds are not spent starting processes.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <random>

#include "runtime/files/sheetdecode.h"
#include "runtime/files/sheetfile.h"

namespace orv {
namespace {

const QString kFixtures = QStringLiteral(ORVANE_SOURCE_DIR "/tests/fixtures/");
constexpr qint64 kBudgetMs = 1500;
constexpr int kMaxRounds = 4000;

QByteArray read_all(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Mutator {
public:
    explicit Mutator(uint32_t seed) : rng_(seed) {}

    size_t below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

    // A few edits of the kinds that break readers: bits flipped, sizes and counts set to edge
    // values, runs cut, doubled or cut short, tokens of the format put in. `focus` > 0 puts half
    // of the edits in the first `focus` bytes (where a header says how the rest is laid out).
    QByteArray operator()(QByteArray b, const std::vector<QByteArray>& tokens, qsizetype focus = 0) {
        static const uint32_t edges[] = {0, 1, 0x7F, 0xFF, 0x100, 0xFFFF, 0x10000, 0x7FFFFFFF,
                                         0x80000000, 0xFFFFFFFA, 0xFFFFFFFE, 0xFFFFFFFF};
        const int edits = 1 + static_cast<int>(below(4));
        for (int e = 0; e < edits && !b.isEmpty(); ++e) {
            const qsizetype span = focus > 0 && below(2) == 0 ? std::min(focus, b.size()) : b.size();
            const qsizetype at = static_cast<qsizetype>(below(static_cast<size_t>(span)));
            switch (below(7)) {
            case 0: b[at] = static_cast<char>(b[at] ^ (1 << below(8))); break;
            case 1: b[at] = static_cast<char>(below(256)); break;
            case 2: {
                const uint32_t v = edges[below(std::size(edges))];
                for (int k = 0; k < 4 && at + k < b.size(); ++k) b[at + k] = static_cast<char>(v >> (8 * k));
                break;
            }
            case 3: b.remove(at, static_cast<qsizetype>(below(64))); break;
            case 4: b.insert(at, b.mid(at, static_cast<qsizetype>(below(64)))); break;
            case 5: b.truncate(at); break;
            default:
                if (!tokens.empty()) b.insert(at, tokens[below(tokens.size())]);
                break;
            }
        }
        return b;
    }

private:
    std::mt19937 rng_;
};

// Reads the file and checks what any read must give.
void read_and_check(const QString& path, int round) {
    SCOPED_TRACE(round);
    TableRows rows;
    QString error;
    const QByteArray bytes = read_all(path);
    std::vector<int> lines;
    const bool read = workbook_kind(bytes) == WorkbookKind::None ? read_table_file(path, rows, &error)
                                                                  : (error = decode_workbook(bytes, rows, lines)).isEmpty();
    if (!read) {
        EXPECT_TRUE(rows.empty());
        EXPECT_FALSE(error.isEmpty());
        return;
    }
    qint64 cells = 0;
    for (const QStringList& row : rows) {
        EXPECT_LE(row.size(), kSheetMaxColumns);
        cells += row.size();
    }
    EXPECT_LE(cells, kTableMaxCells);
    EXPECT_LE(static_cast<qint64>(rows.size()), kSheetMaxRows);
}

// Runs rounds until the time is up; `make` writes round i's file and gives its path.
template <class Make>
void fuzz(Make make) {
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < kMaxRounds && clock.elapsed() < kBudgetMs; ++round) {
        read_and_check(make(round), round);
        if (::testing::Test::HasFailure()) return;
    }
}

class SheetFileFuzz : public ::testing::Test {
protected:
    QString write(const QByteArray& bytes, const char* suffix) {
        const QString path = dir_.filePath(QStringLiteral("f.") + QLatin1String(suffix));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir_;
};

TEST_F(SheetFileFuzz, Text) {
    Mutator mutate(20261217);
    const QByteArray seeds[] = {
        QStringLiteral("一班\t初一\r\n二班\t初一\r\n\r\n三班\t初二\n").toUtf8(),
        QByteArray("\xd2\xbb\xb0\xe0,\xb3\xf5\xd2\xbb\r\n\"a,\"\"b\"\"\",\"c\r\nd\"\r"),
        "\xEF\xBB\xBF" + QStringLiteral("语文,\"数学\"\n").toUtf8(),
        QByteArray("\xFF\xFE" "a\0\t\0b\0\r\0\n\0", 12),
    };
    const std::vector<QByteArray> tokens = {"\"", "\"\"", ",", "\t", "\r", "\n", "\r\n", QByteArray("\0", 1),
                                            "\xEF\xBB\xBF", "\xd2\xbb", "\xe4\xb8\x80", "\x81\x30\x81\x30"};
    fuzz([&](int round) {
        const QByteArray& seed = seeds[static_cast<size_t>(round) % std::size(seeds)];
        return write(mutate(seed, tokens), round % 2 ? "csv" : "txt");
    });
}

TEST_F(SheetFileFuzz, Xlsx) {
    Mutator mutate(20261218);
    const QByteArray fixture = read_all(kFixtures + "classes.xlsx");
    ASSERT_FALSE(fixture.isEmpty());
    // The parts of a small workbook, mutated as text and packed again: the zip stays whole, so the
    // XML and the cell references are what the reader meets.
    const QByteArray workbook =
        "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    const QByteArray rels = "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
    const QByteArray strings = "<sst><si><t>一班</t></si><si><r><t>初</t></r><r><t>一</t></r><rPh><t>x</t></rPh></si></sst>";
    const QByteArray sheet =
        "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>"
        "<row r=\"3\"><c r=\"C3\" t=\"inlineStr\"><is><t>三班</t></is></c><c t=\"b\"><v>1</v></c><c r=\"E3\"><v>2.5</v></c>"
        "</row><row><c><v>7</v></c></row></sheetData></worksheet>";
    const std::vector<QByteArray> tokens = {"<row>", "</row>", "<row r=\"1048576\">", "<c r=\"XFD1\">", "<c r=\"ZZZZZZ9\">",
                                            "<c t=\"s\"><v>99999999999</v></c>", "</c>", "<v>", "<is><t>", "&amp;",
                                            "<!DOCTYPE x [<!ENTITY a \"aaaa\">]>", "&a;", "r=\"A0\"", "r=\"\""};
    const std::vector<QByteArray> zip_tokens = {"PK\x03\x04", "PK\x01\x02", "PK\x05\x06", "PK\x06\x06"};
    fuzz([&](int round) {
        const QString path = dir_.filePath(QStringLiteral("f.xlsx"));
        if (round % 3 == 0) {
            QFile::remove(path);
            return write(mutate(fixture, zip_tokens, 128), "xlsx");
        }
        QFile::remove(path);
        QuaZip zip(path);
        EXPECT_TRUE(zip.open(QuaZip::mdCreate));
        const std::pair<const char*, QByteArray> parts[] = {
            {"xl/workbook.xml", round % 5 == 1 ? mutate(workbook, tokens) : workbook},
            {"xl/_rels/workbook.xml.rels", round % 5 == 2 ? mutate(rels, tokens) : rels},
            {"xl/sharedStrings.xml", round % 3 == 1 ? mutate(strings, tokens) : strings},
            {"xl/worksheets/sheet1.xml", mutate(sheet, tokens)},
        };
        for (const auto& [name, bytes] : parts) {
            QuaZipFile f(&zip);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(name))));
            f.write(bytes);
            f.close();
        }
        zip.close();
        return path;
    });
}

TEST_F(SheetFileFuzz, Xls) {
    Mutator mutate(20261219);
    const QByteArray fixture = read_all(kFixtures + "classes.xls");
    ASSERT_FALSE(fixture.isEmpty());
    // Record headers of the workbook stream as tokens: begin, sheet size, strings, sheet list.
    const std::vector<QByteArray> tokens = {QByteArray("\x09\x08\x10\x00", 4), QByteArray("\x00\x02\x0e\x00", 4),
                                            QByteArray("\xfc\x00\xff\xff", 4), QByteArray("\x85\x00\x08\x00", 4),
                                            QByteArray("\x3c\x00\x20\x20", 4), QByteArray(512, '\xff')};
    fuzz([&](int round) { return write(mutate(fixture, tokens, 512), "xls"); });
}

}  // namespace
}  // namespace orv

// The characters a name may not hold, and how a message quotes a value.
#include <gtest/gtest.h>

#include "runtime/text/clean_text.h"

namespace orv {
namespace {

// Puts one code point between two ordinary characters, so that it is character 2 of the text. A
// code point above U+FFFF takes two UTF-16 units: 0xE0001 becomes 0xDB40 followed by 0xDC01.
QString with(char32_t c) {
    QString ch;
    if (QChar::requiresSurrogates(c)) ch = QString(QChar(QChar::highSurrogate(c))) + QChar(QChar::lowSurrogate(c));
    else ch = QChar(char16_t(c));
    return QStringLiteral("一") + ch + QStringLiteral("班");
}
// Puts a single UTF-16 unit in unchanged, which is how half of a surrogate pair gets into a text
// without its partner.
QString with_unit(char16_t u) { return QStringLiteral("一") + QChar(u) + QStringLiteral("班"); }

// Positions count from 1 and in code points, not UTF-16 units. A clean text gives position 0 and
// code 0; since NUL has code 0 as well, the kind is what tells the two apart. Tab and line
// separator are breaks, while the vertical tab counts as a control character.
TEST(CleanText, FindsTheFirstCharacterANameMayNotHold) {
    const struct {
        const char* what;
        QString text;
        Unclean kind;
        long position;
        char32_t code;
    } cases[] = {
        {"clean", QStringLiteral("初一(3)班 A-1"), Unclean::None, 0, 0},
        {"outside the basic plane", QString::fromUcs4(U"\U00020000班"), Unclean::None, 0, 0},
        {"ideographic space", QStringLiteral("一\u3000班"), Unclean::None, 0, 0},
        {"tab", QStringLiteral("一\t班"), Unclean::Break, 2, U'\t'},
        {"line separator", with(0x2028), Unclean::Break, 2, 0x2028},
        {"NUL", with(0), Unclean::Control, 2, 0},
        {"VT", with(0x0B), Unclean::Control, 2, 0x0B},
        {"ESC", with(0x1B), Unclean::Control, 2, 0x1B},
        {"DEL", with(0x7F), Unclean::Control, 2, 0x7F},
        {"NEL", with(0x85), Unclean::Control, 2, 0x85},
        {"last C1", with(0x9F), Unclean::Control, 2, 0x9F},
        {"zero-width space", with(0x200B), Unclean::Format, 2, 0x200B},
        {"right-to-left override", with(0x202E), Unclean::Format, 2, 0x202E},
        {"byte-order mark", with(0xFEFF), Unclean::Format, 2, 0xFEFF},
        {"soft hyphen", with(0xAD), Unclean::Format, 2, 0xAD},
        {"format character outside the basic plane", with(0xE0001), Unclean::Format, 2, 0xE0001},
        {"replacement character", with(0xFFFD), Unclean::Replacement, 2, 0xFFFD},
        {"lone high surrogate", with_unit(0xD800), Unclean::LoneSurrogate, 2, 0xD800},
        {"lone low surrogate", with_unit(0xDC00), Unclean::LoneSurrogate, 2, 0xDC00},
        {"high surrogate at the end", QStringLiteral("一班") + QChar(0xD83D), Unclean::LoneSurrogate, 3, 0xD83D},
        // A pair before it counts as one character.
        {"after a pair", QString::fromUcs4(U"\U00020000\u200B"), Unclean::Format, 2, 0x200B},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const UncleanChar bad = first_unclean(c.text);
        EXPECT_EQ(bad.kind, c.kind);
        EXPECT_EQ(bad.position, c.position);
        EXPECT_EQ(bad.code, c.code);
    }
    // At least four hexadecimal digits are shown, padded with zeros; longer codes keep all of
    // theirs.
    EXPECT_EQ(code_point_text(0x202E), QStringLiteral("U+202E"));
    EXPECT_EQ(code_point_text(0), QStringLiteral("U+0000"));
    EXPECT_EQ(code_point_text(0xE0001), QStringLiteral("U+E0001"));
}

TEST(CleanText, LoneSurrogatesAndTheirLines) {
    // Here the result is a zero-based index in UTF-16 units, with -1 for none, unlike the
    // one-based position of first_unclean.
    EXPECT_EQ(first_lone_surrogate(QString::fromUcs4(U"a\U0001F600b")), -1);
    const QString text = QStringLiteral("a\r\nb\rc\n") + QChar(0xDC00);
    // The text has eight units and the lone surrogate is the last one, at index 7. line_at takes
    // this same kind of index and counts lines from 1.
    EXPECT_EQ(first_lone_surrogate(text), text.size() - 1);
    EXPECT_EQ(line_at(text, first_lone_surrogate(text)), 4);  // CR LF, CR and LF each end one line
    EXPECT_EQ(line_at(text, 0), 1);
}

// The limit applies to the value, not to the quotation marks or the ellipsis, which appears only
// when something was cut: forty characters are shown whole, forty-one lose the last. Tab, CR and
// LF each become one blank, so a CR LF at the end shows as two.
TEST(CleanText, AQuoteShowsAtMostFortyCharactersAndMakesTheInvisibleSeen) {
    const QString forty = QString(40, QChar(u'班'));
    const struct {
        const char* what;
        QString value;
        QString shown;
    } cases[] = {
        {"short", QStringLiteral("一班"), QStringLiteral("“一班”")},
        {"empty", QString(), QStringLiteral("“”")},
        {"forty characters", forty, QStringLiteral("“") + forty + QStringLiteral("”")},
        {"forty-one", forty + QStringLiteral("一"), QStringLiteral("“") + forty + QStringLiteral("…”")},
        {"a megabyte", QStringLiteral("=") + QString(1 << 20, QChar(u'x')),
         QStringLiteral("“=") + QString(39, QChar(u'x')) + QStringLiteral("…”")},
        {"pairs count once and are never split",
         QString::fromUcs4(std::u32string(41, U'\U00020000').c_str(), 41),
         QStringLiteral("“") + QString::fromUcs4(std::u32string(40, U'\U00020000').c_str(), 40) + QStringLiteral("…”")},
        {"tab and line break as blanks", QStringLiteral("五\t班\r\n"), QStringLiteral("“五 班  ”")},
        {"invisible ones as U+FFFD", with(0) + with(0x202E) + with_unit(0xD800), QStringLiteral("“一\uFFFD班一\uFFFD班一\uFFFD班”")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(quoted(c.value), c.shown);
    }
}

}  // namespace
}  // namespace orv

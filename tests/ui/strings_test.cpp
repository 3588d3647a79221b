/*
 * Checks the text helpers one by one: slicing and searching, trimming and filling, and turning
 * numbers and dates into text and back. Positions count from 1, and a character counts once
 * however many UTF-16 units it takes. Most tests hand literals or a table of cases to a helper and
 * compare the result with the wanted value. They share only the constant kRare, so they can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/text/strings.h"

namespace orv {
namespace {

// A character outside the basic plane (two UTF-16 units) still counts as one character.
const QString kRare = QString::fromUcs4(U"𠀀");

TEST(Strings, LengthCountsCharacters) {
    EXPECT_EQ(len(QStringLiteral("课程表1")), 4);
    EXPECT_EQ(len(QString()), 0);
    // Four UTF-16 units but three characters: kRare takes two units, so QString::size() would give
    // 4 here.
    EXPECT_EQ(len(QStringLiteral("张") + kRare + QStringLiteral("三")), 3);
}

TEST(Strings, MidLeftRightCountCharacters) {
    // Six characters: 语 is 1, 文 is 2, the digit is 3, 数 is 4, 学 is 5 and the star is 6. A length
    // that reaches past the end is cut, so mid(s, 4, 100) gives the last three.
    const QString s = QStringLiteral("语文1数学*");
    struct Case {
        QString got, want;
    } cases[] = {
        {mid(s, 1, 2), QStringLiteral("语文")},
        {mid(s, 3), QStringLiteral("1数学*")},
        {mid(s, 4, 100), QStringLiteral("数学*")},
        {mid(s, 6, 1), QStringLiteral("*")},
        {mid(s, 7), QString()},            // start past the end
        {mid(s, 0, 2), QString()},         // start below 1
        {mid(s, 2, 0), QString()},         // no length
        {mid(s, 2, -1), QString()},        // negative length
        {left(s, 2), QStringLiteral("语文")},
        {left(s, 0), QString()},
        {left(s, 50), s},
        {right(s, 1), QStringLiteral("*")},
        {right(s, 3), QStringLiteral("数学*")},
        {right(s, -2), QString()},
        {right(s, 9), s},
        // A subject name without its marker: all but the last character.
        {left(s, len(s) - 1), QStringLiteral("语文1数学")},
        {mid(QStringLiteral("甲") + kRare + QStringLiteral("乙"), 2, 1), kRare},
        {mid(QStringLiteral("甲") + kRare + QStringLiteral("乙"), 3), QStringLiteral("乙")},
        {right(QStringLiteral("甲") + kRare, 1), kRare},
        {left(kRare + QStringLiteral("乙"), 1), kRare},
    };
    // A null and an empty QString compare equal, so a wanted QString() accepts either.
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Strings, PosFindsCharacterPositions) {
    // The marks stand at 2, 4 and 6. The search includes the start position, and the result counts
    // from the beginning of the text: from 3 it finds 4, from 7 only the last digit is left.
    const QString plan = QStringLiteral("4#3#6#2");
    struct Case {
        QString text, search;
        // Positions begin at 1, which leaves 0 free to mean not found.
        long start, want;
    } cases[] = {
        {plan, QStringLiteral("#"), 1, 2},
        {plan, QStringLiteral("#"), 3, 4},
        {plan, QStringLiteral("#"), 7, 0},
        {plan, QStringLiteral("#"), 8, 0},   // start past the end
        {plan, QStringLiteral("#"), 0, 0},   // start below 1
        {plan, QString(), 1, 0},             // nothing to look for
        {QStringLiteral("数学,语文,英语"), QStringLiteral("语文"), 1, 4},
        {QStringLiteral("课程表1,3"), QStringLiteral(","), 1, 5},
        {kRare + QStringLiteral("老师,3"), QStringLiteral(","), 1, 4},
        {kRare + QStringLiteral("老师,3"), QStringLiteral(","), 5, 0},
    };
    // In the kRare rows the comma is the fourth character but the fifth UTF-16 unit. Counting
    // units would give 5 for the first row and would still find the comma from start 5 in the
    // second.
    for (const auto& c : cases) EXPECT_EQ(pos(c.text, c.search, c.start), c.want) << c.text.toStdString();
}

TEST(Strings, TrimRemovesOnlyBlanks) {
    EXPECT_EQ(trim(QStringLiteral("  课程表1 ")), QStringLiteral("课程表1"));
    EXPECT_EQ(trim(QStringLiteral("   ")), QString());
    // Only spaces go; QString::trimmed() would take the line feed and the tab of the next case
    // too.
    EXPECT_EQ(trim(QStringLiteral("张三\n")), QStringLiteral("张三\n"));
    EXPECT_EQ(trim(QStringLiteral("\t李四 ")), QStringLiteral("\t李四"));
    EXPECT_EQ(trim(QStringLiteral(" a b ")), QStringLiteral("a b"));
}

TEST(Strings, PlainLineBreaksAreOneLineFeedEach) {
    // A pair in either order is one break. In "a\n\r\n\rb" the pairs are taken from the left,
    // giving two breaks; joining only "\r\n" would make three.
    const std::vector<std::pair<QString, QString>> cases = {
        {"语文\n\r陈静", "语文\n陈静"}, {"a\r\nb", "a\nb"}, {"a\rb", "a\nb"}, {"a\nb", "a\nb"},
        {"a\n\r\n\rb", "a\n\nb"},   {"\r", "\n"},        {"", ""}};
    for (const auto& [text, plain] : cases) EXPECT_EQ(plain_line_breaks(text), plain) << text.toStdString();
}

TEST(Strings, FillRepeatsToTheLength) {
    EXPECT_EQ(fill(QStringLiteral("-"), 5), QStringLiteral("-----"));
    // The number is the length of the result, not a count of copies: two whole copies and then one
    // letter make 5.
    EXPECT_EQ(fill(QStringLiteral("ab"), 5), QStringLiteral("ababa"));
    EXPECT_EQ(fill(QStringLiteral("课表"), 3), QStringLiteral("课表课"));
    EXPECT_EQ(fill(QStringLiteral("x"), 0), QString());
    EXPECT_EQ(fill(QString(), 4), QString());
}

TEST(Strings, NumbersToText) {
    EXPECT_EQ(QStringLiteral("课程表") + string(3), QStringLiteral("课程表3"));
    EXPECT_EQ(string(-12), QStringLiteral("-12"));
    EXPECT_EQ(string(0L), QStringLiteral("0"));
    EXPECT_EQ(string(-1.0), QStringLiteral("-1"));
    EXPECT_EQ(string(2.5), QStringLiteral("2.5"));
    // The LL suffixes make the product 64-bit; it would overflow a 32-bit int.
    EXPECT_EQ(string(100000LL * 100000LL), QStringLiteral("10000000000"));
}

// Text that is not a whole number from end to end gives 0, not its leading digits; only outer
// blanks are ignored. So a result of 0 does not tell "0" from text that is no number.
TEST(Strings, TextToWholeNumbers) {
    struct Case {
        const char* text;
        long long want;
    } cases[] = {
        {"250", 250},   {" 300 ", 300}, {"-5", -5},     {"+7", 7},     {"0", 0},
        {"", 0},        {"abc", 0},     {"12abc", 0},   {"12.5", 0},   {"1 2", 0},
        {"３", 0},      {"0040", 40},   {"-", 0},
    };
    for (const auto& c : cases) {
        QString t = QString::fromUtf8(c.text);
        EXPECT_EQ(integer(t), c.want) << c.text;
        EXPECT_EQ(long_(t), c.want) << c.text;
    }
    // Beyond 32 bits: no wrap-around, integer gives 0 and long_ keeps the value.
    EXPECT_EQ(integer(QStringLiteral("4294967296")), 0);
    EXPECT_EQ(long_(QStringLiteral("4294967296")), 4294967296LL);
    // The largest signed 32-bit value still comes through unchanged.
    EXPECT_EQ(integer(QStringLiteral("2147483647")), 2147483647);
}

// Fractions and exponents count as numbers here, so a true answer does not mean that integer can
// read the text: it gives 0 for "12.5".
TEST(Strings, IsNumber) {
    struct Case {
        const char* text;
        bool want;
    } cases[] = {
        {"12", true},   {"-3", true},  {"2.5", true},  {".5", true},  {"1e3", true},  {" 7 ", true},
        {"", false},    {" ", false},  {"a1", false},  {"1a", false}, {"1.2.3", false}, {"--1", false},
        {"语文", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isnumber(QString::fromUtf8(c.text)), c.want) << c.text;
}

TEST(Strings, DatesByFormat) {
    // One-digit parts show the padding: mm gives 03 where m gives 3.
    QDateTime dt(QDate(2024, 3, 9), QTime(7, 5, 4));
    EXPECT_EQ(string(dt.date(), QStringLiteral("yyyy-mm-dd")), QStringLiteral("2024-03-09"));
    EXPECT_EQ(string(dt.date(), QStringLiteral("yyyy年m月d日")), QStringLiteral("2024年3月9日"));
    EXPECT_EQ(string(dt.date(), QStringLiteral("yy/mm/dd")), QStringLiteral("24/03/09"));
    EXPECT_EQ(string(dt.time(), QStringLiteral("hh:mm:ss")), QStringLiteral("07:05:04"));
    // The same mm means the month in the date part and the minutes after hh, whereas Qt's own
    // formats write MM for the month.
    EXPECT_EQ(string(dt, QStringLiteral("yyyy-mm-dd hh:mm:ss")), QStringLiteral("2024-03-09 07:05:04"));
    EXPECT_EQ(today_datetime().time(), QTime(0, 0));
    EXPECT_EQ(today_datetime().date(), today());
}

}  // namespace
}  // namespace orv

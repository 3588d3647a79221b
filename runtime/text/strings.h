// Text, number and date helpers with the semantics the windows rely on. Positions are 1-based and
// positions and lengths count characters (a character outside the basic plane counts once, not as
// two UTF-16 units). Conversions never fail loudly: text that does not read as a whole number
// gives 0, as the windows expect.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <climits>

namespace orv {

inline constexpr long kToEnd = LONG_MAX;

// Number of characters.
long len(const QString& s);

// `length` characters from position `start` (1-based); to the end when no length is given.
// A start below 1 or beyond the text, and a length of 0 or below, give "".
QString mid(const QString& s, long start, long length = kToEnd);
// The first / last n characters; n of 0 or below gives "", n beyond the text gives all of it.
QString left(const QString& s, long n);
QString right(const QString& s, long n);

// Position (1-based) of the first occurrence of `search` at or after `start`; 0 when there is
// none, when `search` is empty, or when `start` is below 1 or beyond the text.
long pos(const QString& s, const QString& search, long start = 1);

// The text without leading and trailing blanks (space characters only: tabs, line feeds and
// other white space stay).
QString trim(const QString& s);

// The text with each line break as one line feed: a line feed with a carriage return after or
// before it, and a carriage return on its own, all become one line feed.
QString plain_line_breaks(QString s);

// A text of n characters made by repeating `chars`; "" for n of 0 or below or empty chars.
QString fill(const QString& chars, long n);

// A number in plain decimal digits ("-12", "3", "2.5").
QString string(long long n);
QString string(int n);
QString string(long n);
QString string(double d);

// A date, time or date-time laid out by a format: yyyy, yy, mm, m, dd, d for the date;
// hh, h, mm, m, ss, s for the time ("mm" after an "h" is minutes). Other characters are copied.
QString string(const QDate& d, const QString& format);
QString string(const QTime& t, const QString& format);
QString string(const QDateTime& dt, const QString& format);

// The text with the full-width digits "０" to "９" and signs "＋", "－" as the ASCII ones, so that a
// number typed with a Chinese input method reads as the number it shows.
QString half_width_digits(QString text);

// Text as a whole number: blanks around it are ignored, an optional sign, then decimal digits.
// Anything else (letters, a decimal point, an empty text, a value outside the type) gives 0.
int integer(const QString& text);
long long long_(const QString& text);

// True when the text (blanks around it ignored) reads as a decimal number: optional sign, digits
// with an optional fraction, optional exponent.
bool isnumber(const QString& text);

// Current date and time of day.
QDate today();
QTime now();
QDateTime today_datetime();  // today at 00:00:00

}  // namespace orv

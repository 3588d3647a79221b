/*
 * Implements text, number and date helpers on top of QString. The position functions first look
 * for surrogates: without them characters and UTF-16 units coincide and QString's own indexes
 * serve directly, otherwise character counts are converted to unit offsets and back. Number
 * parsing trims blanks, checks the form with a pattern and only then converts. The date and time
 * overloads share one formatter, which takes both a date and a time, so each overload fills in the
 * part it lacks.
 */
#include "runtime/text/strings.h"

#include <QRegularExpression>
#include <QStringView>

namespace orv {
namespace {

bool has_surrogates(const QString& s) {
    for (QChar c : s)
        if (c.isSurrogate()) return true;
    return false;
}

// UTF-16 offset of character number `chars` (0-based) in s; s.size() when it lies at or past the end.
qsizetype offset_of(const QString& s, long chars) {
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (chars > 0 && i < n) {
        // A pair moves the offset by two units but uses up one character; a lone surrogate counts
        // as one.
        i += (s[i].isHighSurrogate() && i + 1 < n && s[i + 1].isLowSurrogate()) ? 2 : 1;
        --chars;
    }
    return i;
}

}  // namespace

long len(const QString& s) {
    if (!has_surrogates(s)) return static_cast<long>(s.size());
    long count = 0;
    for (qsizetype i = 0; i < s.size(); ++i, ++count)
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ++i;
    return count;
}

QString mid(const QString& s, long start, long length) {
    if (start < 1 || length <= 0) return QString();
    if (!has_surrogates(s)) {
        if (start > s.size()) return QString();
        // -1 is QString's "to the end"; the default length, LONG_MAX, takes this way.
        return s.mid(start - 1, length >= s.size() ? -1 : static_cast<qsizetype>(length));
    }
    if (start > len(s)) return QString();
    qsizetype from = offset_of(s, start - 1);
    QString rest = s.mid(from);
    // The size in units is never below the number of characters, so a length that reaches it
    // covers the whole rest.
    if (length >= rest.size()) return rest;
    return rest.left(offset_of(rest, length));
}

QString left(const QString& s, long n) {
    if (n <= 0) return QString();
    return mid(s, 1, n);
}

QString right(const QString& s, long n) {
    if (n <= 0) return QString();
    long total = len(s);
    if (n >= total) return s;
    // For the last 2 of 5 characters the start is 5 - 2 + 1 = 4.
    return mid(s, total - n + 1);
}

long pos(const QString& s, const QString& search, long start) {
    if (search.isEmpty() || start < 1) return 0;
    if (!has_surrogates(s)) {
        if (start > s.size()) return 0;
        qsizetype at = s.indexOf(search, start - 1);
        return at < 0 ? 0 : static_cast<long>(at) + 1;
    }
    if (start > len(s)) return 0;
    qsizetype at = s.indexOf(search, offset_of(s, start - 1));
    // Turns the unit index back into a character position: with one surrogate pair before "ab",
    // "b" is found at unit 3, the 3 units before it are 2 characters, and the result is 3.
    return at < 0 ? 0 : len(s.left(at)) + 1;
}

QString trim(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == QLatin1Char(' ')) ++b;
    while (e > b && s[e - 1] == QLatin1Char(' ')) --e;
    return s.mid(b, e - b);
}

QString plain_line_breaks(QString s) {
    // The two-character breaks go before the lone carriage return, or each would become two line
    // feeds. "\r\n\r\n" turns into "\r\n\n" here and into "\n\n" in the next step, still two
    // breaks.
    s.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

QString fill(const QString& chars, long n) {
    if (n <= 0 || chars.isEmpty()) return QString();
    long unit = len(chars);
    QString out;
    // The unit is at least 1, as chars is not empty. "ab" with n = 5 gives two whole copies plus
    // left("ab", 1): "ababa".
    long whole = n / unit;
    for (long i = 0; i < whole; ++i) out += chars;
    return out + left(chars, n % unit);
}

QString string(long long n) { return QString::number(n); }
QString string(int n) { return QString::number(n); }
QString string(long n) { return QString::number(n); }
// Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as "0.3".
QString string(double d) { return QString::number(d, 'g', 15); }

namespace {

// Lays out date and time fields by the format's tokens. "mm" is the month unless an hour token
// came before it, then minutes.
QString format_fields(const QDate& d, const QTime& t, const QString& f) {
    QString out;
    bool after_hour = false;
    qsizetype i = 0;
    auto run = [&](QChar c) {
        qsizetype k = i;
        while (k < f.size() && f[k].toLower() == c) ++k;
        return k - i;
    };
    auto pad = [](int v, int w) { return QStringLiteral("%1").arg(v, w, 10, QLatin1Char('0')); };
    while (i < f.size()) {
        // Tokens match in either case; text that is no token is copied further down with its own
        // case.
        QChar c = f[i].toLower();
        qsizetype n = (c == 'y' || c == 'm' || c == 'd' || c == 'h' || c == 's') ? run(c) : 0;
        if (c == 'y' && n >= 4) {
            out += pad(d.year(), 4);
            i += 4;
        } else if (c == 'y' && n >= 2) {
            out += pad(d.year() % 100, 2);
            i += 2;
        } else if (c == 'm' && n >= 1) {
            qsizetype w = n >= 2 ? 2 : 1;
            // Once an hour token has been seen, each later "m" means minutes. "yyyy-mm-dd hh:mm"
            // for 5 March 2024, 07:09 gives "2024-03-05 07:09".
            int v = after_hour ? t.minute() : d.month();
            out += w == 2 ? pad(v, 2) : QString::number(v);
            i += w;
        } else if ((c == 'd' || c == 'h' || c == 's') && n >= 1) {
            qsizetype w = n >= 2 ? 2 : 1;
            int v = c == 'd' ? d.day() : c == 'h' ? t.hour() : t.second();
            if (c == 'h') after_hour = true;
            out += w == 2 ? pad(v, 2) : QString::number(v);
            i += w;
        } else {
            out += f[i];
            ++i;
        }
    }
    return out;
}

}  // namespace

// Time tokens in a date's format read as midnight.
QString string(const QDate& d, const QString& format) { return format_fields(d, QTime(0, 0), format); }
QString string(const QTime& t, const QString& format) {
    // Date tokens in a time's format read as 1 January 1900.
    return format_fields(QDate(1900, 1, 1), t, format);
}
QString string(const QDateTime& dt, const QString& format) {
    return format_fields(dt.date(), dt.time(), format);
}

namespace {

bool whole_number(const QString& text, long long& out) {
    static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]+$"));
    QString t = trim(text);
    if (!re.match(t).hasMatch()) return false;
    bool ok = false;
    out = t.toLongLong(&ok);
    // The pattern settles the form; this flag catches digits that do not fit in 64 bits.
    return ok;
}

}  // namespace

QString half_width_digits(QString text) {
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        // U+FF13 is 3 above U+FF10 and becomes "3". One unit replaces one unit, so positions in
        // the text stay the same. The number parsers accept ASCII digits only, so this has to run
        // before them.
        if (u >= 0xFF10 && u <= 0xFF19) c = QChar(u'0' + (u - 0xFF10));
        else if (u == 0xFF0B) c = QLatin1Char('+');
        else if (u == 0xFF0D) c = QLatin1Char('-');
    }
    return text;
}

int integer(const QString& text) {
    long long v = 0;
    // "3000000000" fits the 64-bit value but exceeds INT_MAX, so it gives 0. Callers cannot tell
    // that from a real "0".
    if (!whole_number(text, v) || v < INT_MIN || v > INT_MAX) return 0;
    return static_cast<int>(v);
}

long long long_(const QString& text) {
    long long v = 0;
    return whole_number(text, v) ? v : 0;
}

bool isnumber(const QString& text) {
    // Takes "5." and ".5" but not "." alone. It is wider than the whole-number pattern: "2.5"
    // passes here, yet integer() gives 0 for it.
    static const QRegularExpression re(
        QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    return re.match(trim(text)).hasMatch();
}

// Each call reads the clock anew, so a date and a time fetched separately around midnight may
// belong to different days.
QDate today() { return QDate::currentDate(); }
QTime now() { return QTime::currentTime(); }
QDateTime today_datetime() { return QDateTime(QDate::currentDate(), QTime(0, 0)); }

}  // namespace orv

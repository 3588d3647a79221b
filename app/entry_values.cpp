/*
 * Checks single values of the base data and answers the reason for a refusal as text, with an
 * empty text meaning the value is taken. Checks that take the value by non-const reference also
 * tidy it in place, so the caller should store the value as it stands after the call. Names and
 * free text share one character check, and numbers given as text share one parser. None of them
 * knows where the value stood; at_cell puts the place in front of a reason.
 */
#include "app/entry_values.h"

#include <algorithm>

#include "runtime/grid/datawindow.h"
#include "runtime/text/clean_text.h"
#include "runtime/text/strings.h"

namespace orv {

namespace {

// Why `what` (“名称” or “文字”) cannot hold the character found in it; empty when it is clean.
QString unclean_problem(const QString& what, const QString& value) {
    // Only the first bad character is reported; after it is mended, the next check finds the next
    // one.
    const UncleanChar bad = first_unclean(value);
    const QString head = what + quoted(value);
    const QString where = QStringLiteral("第%1个字符是%2").arg(bad.position).arg(code_point_text(bad.code));
    switch (bad.kind) {
    case Unclean::None: return {};
    case Unclean::Break: return head + QStringLiteral("中不能有制表符或换行");
    case Unclean::Control: return head + QStringLiteral("中不能有控制字符(%1)").arg(where);
    case Unclean::Format: return head + QStringLiteral("中不能有不可见的格式字符(%1)").arg(where);
    case Unclean::LoneSurrogate: return head + QStringLiteral("中有无效的字符(%1,是不成对的代理项)").arg(where);
    case Unclean::Replacement: return head + QStringLiteral("中有无法识别的字符(%1)").arg(where);
    }
    // Reached only by a kind outside the listed ones; the text is then taken.
    return {};
}

// Digits with an optional sign: a whole number, whether or not it fits.
bool whole_number_text(const QString& text) {
    // Skips one sign at most, so "+-5" fails in the loop below.
    qsizetype i = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) ? 1 : 0;
    // Catches the empty text and a sign on its own.
    if (i == text.size()) return false;
    // Compares with ASCII 0 to 9, since QChar::isDigit would also accept the digits of other
    // scripts.
    for (; i < text.size(); ++i)
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9')) return false;
    return true;
}

// `prefix` names what the number counts (may be empty).
QString number_problem_of(const QString& prefix, QString& text, long long lo, long long hi) {
    // Changes the caller's text even when the value is refused afterwards.
    text = half_width_digits(text).trimmed();
    if (text.isEmpty()) return {};
    bool ok = false;
    // Conversion fails both for text that is no number and for a number too large for long long.
    const long long n = text.toLongLong(&ok);
    if (ok) return n >= lo && n <= hi ? QString() : prefix + QStringLiteral("%1超出了范围(%2至%3)").arg(n).arg(lo).arg(hi);
    // Tells those two apart: with a range of 0 to 98, twenty nines are reported as out of range,
    // while "12a" is reported as no whole number.
    if (whole_number_text(text))
        return prefix + QStringLiteral("%1超出了范围(%2至%3)").arg(quoted(text), QString::number(lo), QString::number(hi));
    return prefix + QStringLiteral("%1不是整数").arg(quoted(text));
}

}  // namespace

// Takes out blanks inside the text as well as at its ends, so "班 级" becomes "班级".
QString without_blanks(const QString& text) {
    QString out;
    for (const QChar ch : text)
        if (!ch.isSpace()) out += ch;
    return out;
}

QString column_title(const DataWindow& dw, int col) {
    // A heading made of blanks alone counts as none.
    const QString title = without_blanks(dw.heading(col));
    return title.isEmpty() ? dw.columnname(col) : title;
}

QString at_cell(int row, const QString& column_title, const QString& problem) {
    // Title and reason go in with one arg call, so a percent sign in the title cannot swallow the
    // reason.
    return QStringLiteral("第%1行“%2”列:%3").arg(row).arg(column_title, problem);
}

int lessons_per_week_limit(int days, int periods) {
    // Multiplied as long long, because stored counts can be large enough to overflow an int. 5
    // days of 8 periods give 40, 7 of 15 give 105 and are cut to 98, and a negative product gives
    // 0.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(days) * periods, 0, kMaxLessonsPerWeek));
}

QString name_problem(QString& name, bool required) {
    // Trimmed before the empty test, so a name of blanks alone counts as empty.
    name = name.trimmed();
    if (name.isEmpty()) return required ? QStringLiteral("名称不能为空") : QString();
    if (QString bad = unclean_problem(QStringLiteral("名称"), name); !bad.isEmpty()) return bad;
    // The name cannot be empty here, which front() requires. Only the first character matters:
    // "A+B" is taken, "+A" is refused.
    const QChar first = name.front();
    if (first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-') || first == QLatin1Char('@'))
        return QStringLiteral("名称%1不能以“%2”开头").arg(quoted(name), first);
    return {};
}

QString text_problem(const QString& text) { return unclean_problem(QStringLiteral("文字"), text); }

QString width_problem(const QString& text, int width) {
    const long n = len(text);
    // A width of 0 or less means no limit.
    if (width <= 0 || n <= width) return {};
    return QStringLiteral("%1太长(有%2个字符,最多%3个)").arg(quoted(text), QString::number(n), QString::number(width));
}

// Only words the message; the caller finds the repeated row.
QString repeated_name_problem(const QString& name, int other_row) {
    return QStringLiteral("名称%1与第%2行重复(这一列的名称不能重复),没有保存!").arg(quoted(name), QString::number(other_row));
}

QString subject_problem(QString& value, const QStringList& subjects) {
    value = value.trimmed();
    // The match is exact, including case, after trimming; an empty value means no subject.
    if (value.isEmpty() || subjects.contains(value)) return {};
    return QStringLiteral("没有%1这门课程").arg(quoted(value));
}

QString number_problem(QString& text, long long lo, long long hi) { return number_problem_of(QString(), text, lo, hi); }

// Both ends belong to the range: with 0 to 98, 98 is taken and 99 refused.
QString number_problem(long long n, long long lo, long long hi) {
    if (n >= lo && n <= hi) return {};
    return QStringLiteral("%1超出了范围(%2至%3)").arg(n).arg(lo).arg(hi);
}

QString lessons_problem(long long count, int limit) {
    const QString problem = number_problem(count, 0, limit);
    // The prefix is added only to a real problem, since a prefix alone would read as a refusal.
    return problem.isEmpty() ? problem : QStringLiteral("每周课时数") + problem;
}

QString lessons_problem(QString& text, int limit) {
    return number_problem_of(QStringLiteral("每周课时数"), text, 0, limit);
}

}  // namespace orv

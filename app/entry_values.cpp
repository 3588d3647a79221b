#include "app/entry_values.h"

#include <algorithm>

namespace orv {

int lessons_per_week_limit(int days, int periods) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(days) * periods, 0, kMaxLessonsPerWeek));
}

QString name_problem(QString& name, bool required) {
    name = name.trimmed();
    if (name.isEmpty()) return required ? QStringLiteral("名称不能为空") : QString();
    for (QChar ch : name)
        if (ch == QLatin1Char('\t') || ch == QLatin1Char('\n') || ch == QLatin1Char('\r') ||
            ch == QChar(QChar::LineSeparator) || ch == QChar(QChar::ParagraphSeparator))
            return QStringLiteral("名称“%1”中不能有制表符或换行").arg(name.simplified());
    const QChar first = name.front();
    if (first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-') || first == QLatin1Char('@'))
        return QStringLiteral("名称“%1”不能以“%2”开头").arg(name, first);
    return {};
}

QString subject_problem(QString& value, const QStringList& subjects) {
    value = value.trimmed();
    if (value.isEmpty() || subjects.contains(value)) return {};
    return QStringLiteral("没有“%1”这门课程").arg(value);
}

QString lessons_problem(long long count, int limit) {
    if (count >= 0 && count <= limit) return {};
    return QStringLiteral("每周课时数%1超出了范围(0至%2)").arg(count).arg(limit);
}

QString lessons_problem(QString& text, int limit) {
    text = text.trimmed();
    if (text.isEmpty()) return {};
    bool ok = false;
    const long long n = text.toLongLong(&ok);
    if (!ok) return QStringLiteral("每周课时数“%1”不是整数").arg(text);
    return lessons_problem(n, limit);
}

}  // namespace orv

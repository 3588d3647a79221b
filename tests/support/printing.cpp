#include "support/printing.h"

#include <QFile>
#include <QRegularExpression>

namespace orv::test {

std::vector<QSizeF> pdf_pages(const QString& path) {
    QFile f(path);
    std::vector<QSizeF> out;
    if (!f.open(QIODevice::ReadOnly)) return out;
    const QString text = QString::fromLatin1(f.readAll());
    static const QRegularExpression page(
        QStringLiteral("/Type\\s*/Page\\b(?!s)[^>]*?/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)"),
        QRegularExpression::DotMatchesEverythingOption);
    for (auto it = page.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return out;
}

PrintSetupAnswer::PrintSetupAnswer(bool confirm) : confirm_(confirm), previous_(set_print_service(this)) {}

PrintSetupAnswer::~PrintSetupAnswer() { set_print_service(previous_); }

bool PrintSetupAnswer::setup(QPrinter&) {
    ++shown;
    return confirm_;
}

}  // namespace orv::test

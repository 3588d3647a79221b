/*
 * Reads back PDF files for checks and replaces the print service while an object lives. Page sizes
 * come from a pattern search over the raw bytes, while text and word boxes come from the external
 * pdftotext program, run through one helper. A missing file or a failed run shows up as an empty
 * result, not as an error.
 */
#include "support/printing.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace orv::test {

std::vector<QSizeF> pdf_pages(const QString& path) {
    QFile f(path);
    std::vector<QSizeF> out;
    if (!f.open(QIODevice::ReadOnly)) return out;
    // Latin-1 maps each byte to one character, so binary streams in the file cannot upset the
    // conversion.
    const QString text = QString::fromLatin1(f.readAll());
    // The page tree's "/Type /Pages" must not count as a page, and [^>]*? keeps the match from
    // running past a ">" into a later object. "/MediaBox [0 0 595 842]" gives the size 595 x 842.
    static const QRegularExpression page(
        QStringLiteral("/Type\\s*/Page\\b(?!s)[^>]*?/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)"),
        QRegularExpression::DotMatchesEverythingOption);
    for (auto it = page.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return out;
}

namespace {

QByteArray run_pdftotext(const QStringList& arguments) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), arguments);
    // A program that cannot be started also ends here, since waitForFinished then returns false.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
    return p.readAllStandardOutput();
}

}  // namespace

QStringList pdf_text(const QString& path) {
    if (!QFile::exists(path)) return {};
    const QByteArray out = run_pdftotext({QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    // A form feed ends each page, so two pages split into three pieces, the last one empty. Empty
    // output splits into one empty piece, which is removed too and leaves no pages.
    QStringList pages = QString::fromUtf8(out).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();  // after the last page
    return pages;
}

std::vector<PdfPage> pdf_words(const QString& path) {
    std::vector<PdfPage> pages;
    if (!QFile::exists(path)) return pages;
    QXmlStreamReader r(run_pdftotext({QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                      QStringLiteral("-")}));
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement()) continue;
        const auto a = r.attributes();
        auto num = [&a](const char* name) { return a.value(QLatin1String(name)).toDouble(); };
        if (r.name() == u"page") {
            pages.push_back({QSizeF(num("width"), num("height")), {}});
        } else if (r.name() == u"word" && !pages.empty()) {
            const QRectF box(QPointF(num("xMin"), num("yMin")), QPointF(num("xMax"), num("yMax")));
            // readElementText also moves the reader past the word's end tag; the word belongs to
            // the page opened last.
            pages.back().words.push_back({r.readElementText(), box});
        }
    }
    return pages;
}

// The service that was set before is kept for the destructor, so nested objects must end in the
// reverse order of their creation.
PrintSetupAnswer::PrintSetupAnswer(bool confirm) : confirm_(confirm), previous_(set_print_service(this)) {}

PrintSetupAnswer::~PrintSetupAnswer() { set_print_service(previous_); }

bool PrintSetupAnswer::setup(QPrinter&) {
    ++shown;
    return confirm_;
}

}  // namespace orv::test

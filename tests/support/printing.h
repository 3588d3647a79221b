// Printing in tests: the pages of a PDF file that the printer of the run wrote, and a stand-in
// for the system's printer-setup dialog.
#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

#include "runtime/print/print_surface.h"

namespace orv::test {

// Pages of a PDF file as Qt writes them, with the size of each in points; empty when the file
// is missing.
std::vector<QSizeF> pdf_pages(const QString& path);

// The text layer of a PDF file (what copying and searching find) as pdftotext reads it, one text
// per page; empty when the file is missing or cannot be read.
QStringList pdf_text(const QString& path);

// The words of a PDF file's text layer with their places, page by page (pdftotext -bbox).
struct PdfWord {
    QString text;
    QRectF box;  // in points from the page's top-left corner
};
struct PdfPage {
    QSizeF size;  // in points
    std::vector<PdfWord> words;
};
std::vector<PdfPage> pdf_words(const QString& path);

// While it lives, the printer-setup dialog is not shown: it counts the calls and answers with
// `confirm`.
class PrintSetupAnswer : public PrintService {
public:
    explicit PrintSetupAnswer(bool confirm = false);
    ~PrintSetupAnswer() override;
    PrintSetupAnswer(const PrintSetupAnswer&) = delete;
    PrintSetupAnswer& operator=(const PrintSetupAnswer&) = delete;
    bool setup(QPrinter& printer) override;
    int shown = 0;

private:
    bool confirm_;
    PrintService* previous_;
};

}  // namespace orv::test

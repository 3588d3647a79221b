// Printing in tests: the pages of a PDF file that the printer of the run wrote, and a stand-in
// for the system's printer-setup dialog.
#pragma once

#include <QSizeF>
#include <QString>
#include <vector>

#include "runtime/print/print_surface.h"

namespace orv::test {

// Pages of a PDF file as Qt writes them, with the size of each in points; empty when the file
// is missing.
std::vector<QSizeF> pdf_pages(const QString& path);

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

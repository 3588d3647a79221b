/*
 * Hooks Qt's message handler, keeps the texts of one category and passes each message on to the
 * earlier handler, if any. The handler is a plain function, so its state is shared at file level
 * and only one LogCapture may live at a time.
 */
#include "support/log_capture.h"

#include <QtGlobal>
#include <cstring>

namespace orv::test {

namespace {

const char* g_category = nullptr;
QStringList g_messages;
QtMessageHandler g_previous = nullptr;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (g_category && context.category && std::strcmp(context.category, g_category) == 0) g_messages << text;
    if (g_previous) g_previous(type, context, text);
}

}  // namespace

LogCapture::LogCapture(const char* category) {
    // Only the pointer is kept, so the string must outlive the capture.
    g_category = category;
    g_messages.clear();
    g_previous = qInstallMessageHandler(capture);
}

LogCapture::~LogCapture() {
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
    g_category = nullptr;
}

QStringList LogCapture::messages() const { return g_messages; }

bool LogCapture::has(const QStringList& texts) const {
    for (const QString& m : g_messages) {
        bool all = true;
        for (const QString& t : texts) all = all && m.contains(t, Qt::CaseInsensitive);
        if (all) return true;
    }
    return false;
}

}  // namespace orv::test

/*
 * Sends each report of an unknown name to one replaceable handler, or to a default that logs
 * through Qt.
 */
#include "core/unknown_name.h"

#include <QtGlobal>

namespace orv {

namespace {

// With NDEBUG the message is logged and the caller carries on; without it, qFatal ends the
// program.
void default_handler(const char* kind, const QString& name, const QString& where) {
    const QString text = QStringLiteral("unknown %1 name \"%2\"%3")
                             .arg(QString::fromLatin1(kind), name, where.isEmpty() ? QString() : QStringLiteral(" in ") + where);
#ifdef NDEBUG
    qCritical("%s", qPrintable(text));
#else
    qFatal("%s", qPrintable(text));
#endif
}

UnknownNameHandler g_handler = nullptr;

}  // namespace

void report_unknown_name(const char* kind, const QString& name, const QString& where) {
    (g_handler ? g_handler : default_handler)(kind, name, where);
}

// Returns the replaced handler, null meaning the default, so passing it back restores it.
UnknownNameHandler set_unknown_name_handler(UnknownNameHandler handler) {
    UnknownNameHandler before = g_handler;
    g_handler = handler;
    return before;
}

}  // namespace orv

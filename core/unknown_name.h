// A name that should name something the program has (a window, a grid column, an event, a pass) but
// does not is a fault in the code, never data: it is reported here instead of being answered with
// a silent null. A debug build stops at once; a release build logs it (and the caller goes on with
// its null answer); the tests install a handler that fails the running test.
#pragma once

#include <QString>

namespace orv {

// kind: "window", "column", "event", "pass", ...; where: the grid, window or control asked.
using UnknownNameHandler = void (*)(const char* kind, const QString& name, const QString& where);

void report_unknown_name(const char* kind, const QString& name, const QString& where = QString());

// Installs a handler (nullptr: the build's default); returns the one before.
UnknownNameHandler set_unknown_name_handler(UnknownNameHandler handler);

}  // namespace orv

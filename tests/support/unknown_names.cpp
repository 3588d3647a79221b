/*
 * Routes unknown-name reports either to a test failure or, while an ExpectUnknownName scope is
 * open, to a shared list that the scope compares when it ends.
 */
#include "support/unknown_names.h"

#include <gtest/gtest.h>

#include "core/unknown_name.h"

namespace orv::test {

namespace {

ExpectUnknownName* g_expecting = nullptr;
QStringList g_reported;

void on_unknown(const char* kind, const QString& name, const QString& where) {
    const QString report = QString::fromLatin1(kind) + QLatin1Char(' ') + name;
    if (g_expecting) {
        g_reported << report;
        return;
    }
    ADD_FAILURE() << "unknown " << report.toStdString() << (where.isEmpty() ? "" : " in " + where.toStdString());
}

}  // namespace

void fail_on_unknown_names() { set_unknown_name_handler(on_unknown); }

ExpectUnknownName::ExpectUnknownName(QStringList expected) : expected_(std::move(expected)), outer_(g_expecting) {
    g_expecting = this;
    g_reported.clear();
}

ExpectUnknownName::~ExpectUnknownName() {
    // Compares whole lists, so order and repeats matter; the place of the report is not part of
    // it.
    EXPECT_EQ(g_reported, expected_);
    g_reported.clear();
    g_expecting = outer_;
}

}  // namespace orv::test

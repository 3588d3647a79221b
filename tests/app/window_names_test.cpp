// The window table: every window the program makes known and every window the navigation offers
// (in both editions' catalogues as built here) is a row of it, so that no name reaches the
// registry or the bar by any other spelling.
#include <gtest/gtest.h>

#include <QSet>

#include "app/application.h"
#include "program/windows.h"
#include "schema/window_names.h"
#include "navigation/catalogue.h"
#include "runtime/ui/window.h"

namespace orv {
namespace {

TEST(WindowNames, EveryRegisteredAndOfferedWindowIsInTheTable) {
    const QStringList table = win::all();
    EXPECT_EQ(QSet<QString>(table.begin(), table.end()).size(), table.size()) << "a name twice in the table";

    register_all_windows();
    const QStringList registered = registered_windows();
    EXPECT_GE(registered.size(), 20);
    for (const QString& name : registered) EXPECT_TRUE(table.contains(name)) << name.toStdString();

    // Every item of the bar opens a window of this build: none of them does nothing.
    for (const nav::NavGroup& g : nav::groups())
        for (const nav::NavItem& item : g.items) {
            if (!item.window) continue;
            EXPECT_TRUE(table.contains(QString::fromLatin1(item.window))) << item.window;
            EXPECT_TRUE(window_registered(QString::fromLatin1(item.window))) << item.window;
        }
}

}  // namespace
}  // namespace orv

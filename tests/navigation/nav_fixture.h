// The navigation tests' fixture: every window the bar opens is a stand-in of its own name (so the
// bar is tested without the windows' databases), the core windows are known, and helpers open the
// bar alone or inside the frame and let its queued start-up run.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/application.h"
#include "navigation/catalogue.h"
#include "navigation/w_outlook.h"
#include "runtime/window.h"
#include "support/script.h"
#include "support/test_environment.h"

namespace orv::test {

// A top-level window that only bears its name as its title.
class StandIn : public Window {
public:
    StandIn() : Window(WindowKind::Main) {}
    static int opened;  // open events run, over all stand-ins

protected:
    void on_create() override {
        set_title(QStringLiteral("窗口 ") + name());
        resize(1200, 800);
    }
    void on_open() override { ++opened; }
};

inline int StandIn::opened = 0;

class NavTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_core_windows();
        for (const nav::NavGroup& g : nav::groups())
            for (const nav::NavItem& it : g.items)
                if (it.window) register_window(QString::fromLatin1(it.window), [] { return std::make_unique<StandIn>(); });
        StandIn::opened = 0;
    }

    // Runs the work the bar queued (its groups' layout passes and clicks).
    static void settle() {
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    }

    // The bar on its own, 2968 units high, after its start-up has settled.
    w_outlook* open_bar() {
        auto* nav = dynamic_cast<w_outlook*>(open_window(QStringLiteral("w_outlook")));
        EXPECT_NE(nav, nullptr);
        settle();
        return nav;
    }

    // Shows the group of that title by clicking its title button.
    static void show_group(w_outlook* nav, const QString& title) {
        const int n = nav->wf_findlanmu(title);
        ASSERT_GT(n, 0) << title.toStdString();
        nav->lanmu()[size_t(n - 1)]->trigger(QStringLiteral("clicked"));
    }

    static QStringList titles(const w_outlook* nav) {
        QStringList out;
        for (const CommandButton* b : nav->lanmu()) out << b->text();
        return out;
    }

    static QStringList labels(const w_outlook* nav) {
        QStringList out;
        for (long i = 1; i <= nav->lv_1->total_items(); ++i) out << nav->lv_1->item_label(i);
        return out;
    }
};

}  // namespace orv::test

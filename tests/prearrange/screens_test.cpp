// Pictures of the pre-arrangement window's three pages on a small set, for looking at under a
// real X display (run with ORVANE_SNAPSHOT_DIR set; skipped otherwise).
#include <QCoreApplication>

#include "prearrange/prior_fixture.h"
#include "support/snapshot.h"

namespace orv::test {
namespace {

class Screens : public PriorTest {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("ORVANE_SNAPSHOT_DIR")) GTEST_SKIP() << "ORVANE_SNAPSHOT_DIR is not set";
        PriorTest::SetUp();
    }
};

TEST_P(Screens, ThreePages) {
    if (GetParam() != Backend::SQLite) GTEST_SKIP() << "one backend is enough for pictures";
    ASSERT_TRUE(small_set().write());
    auto* w = open_on(kSet);
    ASSERT_NE(w, nullptr);
    // Every list shows an entry: the first one, the last one for the end of a range of periods.
    for (const char* l : {"ddlb_7", "ddlb_8", "ddlb_9", "ddlb_10", "ddlb_11", "ddlb_20", "ddlb_17", "ddlb_18", "ddlb_21", "ddlb_22", "ddlb_23"})
        w->list(QString::fromLatin1(l))->select_item(1);
    for (const char* l : {"ddlb_19", "ddlb_24"}) {
        DropDownListBox* box = w->list(QString::fromLatin1(l));
        box->select_item(box->total_items());
    }
    const struct {
        int tab;
        const char* stem;
    } pages[] = {{1, "w_prior_step_fixed"}, {4, "w_prior_step_teachers"}, {5, "w_prior_step_rooms"}};
    for (const auto& p : pages) {
        w->tab_1->select_tab(p.tab);
        QCoreApplication::processEvents();
        EXPECT_FALSE(save_png(*w, QString::fromLatin1(p.stem)).isEmpty());
    }
}

ORVANE_DB_BACKENDS(Screens);

}  // namespace
}  // namespace orv::test

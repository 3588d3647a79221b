#include "scheduling/passes/passes.h"

#include <utility>

namespace orv {

// Declarations of the pass actions, one line each, grouped by the week they serve.
// (4-day, double lessons, 5-day above 6 lessons)
void cb_week41();
void cb_week42();
void cb_week43();
void cb_week44();
void cb_week45();
void cb_5other();
void cb_week510();
void cb_week59();
void cb_week58();
void cb_week57();
// (5-day up to 6 lessons, 6-day)
// (7-day, leftover repair)
// (single-lesson adjustment)

namespace {

struct Entry {
    const char* name;
    PassFn fn;
};

const Entry kPasses[] = {
    // (4-day, double lessons, 5-day above 6 lessons)
    {"cb_week41", cb_week41},
    {"cb_week42", cb_week42},
    {"cb_week43", cb_week43},
    {"cb_week44", cb_week44},
    {"cb_week45", cb_week45},
    {"cb_5other", cb_5other},
    {"cb_week510", cb_week510},
    {"cb_week59", cb_week59},
    {"cb_week58", cb_week58},
    {"cb_week57", cb_week57},
    // (5-day up to 6 lessons, 6-day)
    // (7-day, leftover repair)
    // (single-lesson adjustment)
    {nullptr, nullptr},
};

}  // namespace

PassFn pass_by_name(const QString& name) {
    for (const Entry& e : kPasses) {
        if (e.name && name == QLatin1String(e.name)) return e.fn;
    }
    return nullptr;
}

}  // namespace orv

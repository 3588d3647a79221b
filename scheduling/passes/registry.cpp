#include "scheduling/passes/passes.h"

#include <utility>

namespace orv {

// Declarations of the pass actions, one line each, grouped by the week they serve.
// (4-day, double lessons, 5-day above 6 lessons)
// (5-day up to 6 lessons, 6-day)
// (7-day, leftover repair)
void cb_week71();
void cb_week72();
void cb_week73();
void cb_week74();
void cb_week75();
void cb_week76();
void cb_week77();
void cb_78();
void cb_unsortkeshi();
// (single-lesson adjustment)
void cb_last();

namespace {

struct Entry {
    const char* name;
    PassFn fn;
};

const Entry kPasses[] = {
    // (4-day, double lessons, 5-day above 6 lessons)
    // (5-day up to 6 lessons, 6-day)
    // (7-day, leftover repair)
    {"cb_week71", cb_week71},
    {"cb_week72", cb_week72},
    {"cb_week73", cb_week73},
    {"cb_week74", cb_week74},
    {"cb_week75", cb_week75},
    {"cb_week76", cb_week76},
    {"cb_week77", cb_week77},
    {"cb_78", cb_78},
    {"cb_unsortkeshi", cb_unsortkeshi},
    // (single-lesson adjustment)
    {"cb_last", cb_last},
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

#include "scheduling/passes/passes.h"

#include <utility>

namespace orv {

// Declarations of the pass actions, one line each, grouped by the week they serve.
// (4-day, double lessons, 5-day above 6 lessons)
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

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
void cb_week56(); void cb_week55(); void cb_week54(); void cb_week53(); void cb_week52(); void cb_week51();
void cb_week63(); void cb_week62(); void cb_week67(); void cb_week66(); void cb_week65(); void cb_week64();
void cb_week61();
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
// (not fired by the run: swaps, difficult lessons and the check, earlier passes)
void cb_end(); void cb_3adjust();
void cb_teach(); void cb_classroom(); void cb_keshi(); void cb_diffcult_keshi(); void cb_check();
void cb_week21(); void cb_week31(); void cb_week32(); void cb_week46();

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
    {"cb_week56", cb_week56},
    {"cb_week55", cb_week55},
    {"cb_week54", cb_week54},
    {"cb_week53", cb_week53},
    {"cb_week52", cb_week52},
    {"cb_week51", cb_week51},
    {"cb_week63", cb_week63},
    {"cb_week62", cb_week62},
    {"cb_week67", cb_week67},
    {"cb_week66", cb_week66},
    {"cb_week65", cb_week65},
    {"cb_week64", cb_week64},
    {"cb_week61", cb_week61},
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
    // (not fired by the run: swaps, difficult lessons and the check, earlier passes)
    {"cb_end", cb_end},
    {"cb_3adjust", cb_3adjust},
    {"cb_teach", cb_teach},
    {"cb_classroom", cb_classroom},
    {"cb_keshi", cb_keshi},
    {"cb_diffcult_keshi", cb_diffcult_keshi},
    {"cb_check", cb_check},
    {"cb_week21", cb_week21},
    {"cb_week31", cb_week31},
    {"cb_week32", cb_week32},
    {"cb_week46", cb_week46},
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

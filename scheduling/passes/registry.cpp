#include "scheduling/passes/passes.h"

#include "core/edition.h"
#include "core/unknown_name.h"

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

constexpr PassInfo pass(const char* name, const char* caption, PassFn fn, int run_days = kNotRun, int run_step = 0) {
    return PassInfo{name, caption, fn, run_days, run_step, false, nullptr, kNotRun, 0};
}
// Where the library edition's run fires the button: the run of sets of `days` days, at `step`.
constexpr PassInfo in_library_run(PassInfo p, int days, int step) {
    p.library_run_days = days;
    p.library_run_step = step;
    return p;
}
// The library edition's earlier window carries its " 2_1" pass under the first button of every
// run of 3 to 7 days.
constexpr PassFn earlier_single(PassFn program) { return kLibraryEdition ? cb_week21 : program; }
// A button whose caption in the library edition's earlier window is its own.
constexpr PassInfo with_library_caption(PassInfo p, const char* caption) {
    p.library_caption = caption;
    return p;
}
// A button the library edition's earlier window does not have.
constexpr PassInfo program_only(PassInfo p) {
    p.program_only = true;
    return p;
}

// In the window's creation order (the library edition's window leaves out the program-only ones).
// The run fires the passes of the set's number of days by run_step, then the repair passes by
// run_step. The 6-day passes are not fired in the order of their names: an earlier pass finds more
// free cells. The library edition's run fires its own order (library_run_days, library_run_step):
// the " 2_1" pass first for 2 to 7 days (under " 3_1", "4_1", "6_1", " 7_1"), "3_2" after it for 3
// days, and " 5_1" after "5_4", "5_3" and "5_2"; it has no repair.
const PassInfo kPasses[] = {
    program_only(pass("cb_5other", "none", cb_5other, 5, 1)),
    program_only(pass("cb_78", "cb_78", cb_78, 7, 8)),
    program_only(pass("cb_unsortkeshi", "cb_unsortkeshi", cb_unsortkeshi, kRepair, 1)),
    program_only(pass("cb_week510", "cb_week510", cb_week510, 5, 2)),
    program_only(pass("cb_week59", "cb_week59", cb_week59, 5, 3)),
    in_library_run(with_library_caption(pass("cb_week58", " cb_week58", cb_week58, 5, 4), "5_8"), 5, 5),
    program_only(pass("cb_week46", "4_6", cb_week46)),
    program_only(pass("cb_week45", "4_5", cb_week45, 4, 5)),
    program_only(pass("cb_week44", "4_4", cb_week44, 4, 4)),
    program_only(pass("cb_diffcult_keshi", "一般困难课时", cb_diffcult_keshi)),
    program_only(pass("cb_3adjust", "3节课调整", cb_3adjust)),
    program_only(pass("cb_check", "检验", cb_check)),
    program_only(pass("cb_end", "两节课调整", cb_end)),
    program_only(pass("cb_keshi", "特殊课时安排", cb_keshi)),
    program_only(pass("cb_week77", "7_7", cb_week77, 7, 7)),
    program_only(pass("cb_week67", "6_7", cb_week67, 6, 3)),
    program_only(pass("cb_week66", "6_6", cb_week66, 6, 4)),
    program_only(pass("cb_classroom", "classroom_disscult", cb_classroom)),
    program_only(pass("cb_teach", "teach_disscult", cb_teach)),
    // (the window's close and save buttons come here)
    program_only(pass("cb_last", "一节课调整", cb_last, kRepair, 2)),
    in_library_run(pass("cb_week57", "5_7", cb_week57, 5, 5), 5, 6),
    in_library_run(pass("cb_week32", "3_2", cb_week32), 3, 2),
    in_library_run(pass("cb_week43", "4_3", cb_week43, 4, 3), 4, 3),
    in_library_run(pass("cb_week42", "4_2", cb_week42, 4, 2), 4, 2),
    in_library_run(pass("cb_week76", "7_6", cb_week76, 7, 6), 7, 6),
    in_library_run(pass("cb_week75", "7_5", cb_week75, 7, 5), 7, 5),
    in_library_run(pass("cb_week74", "7_4", cb_week74, 7, 3), 7, 4),
    in_library_run(pass("cb_week73", "7_3", cb_week73, 7, 2), 7, 3),
    in_library_run(pass("cb_week72", "7_2", cb_week72, 7, 1), 7, 2),
    in_library_run(pass("cb_week65", "6_5", cb_week65, 6, 5), 6, 4),
    in_library_run(pass("cb_week64", "6_4", cb_week64, 6, 6), 6, 5),
    in_library_run(pass("cb_week63", "6_3", cb_week63, 6, 1), 6, 2),
    in_library_run(pass("cb_week62", "6_2", cb_week62, 6, 2), 6, 3),
    in_library_run(pass("cb_week56", "5_6", cb_week56, 5, 6), 5, 7),
    in_library_run(pass("cb_week55", "5_5", cb_week55, 5, 7), 5, 8),
    in_library_run(pass("cb_week54", "5_4", cb_week54, 5, 8), 5, 1),
    in_library_run(pass("cb_week53", "5_3", cb_week53, 5, 9), 5, 2),
    in_library_run(pass("cb_week52", "5_2", cb_week52, 5, 10), 5, 3),
    in_library_run(pass("cb_week21", " 2_1", cb_week21), 2, 1),
    in_library_run(pass("cb_week31", " 3_1", earlier_single(cb_week31)), 3, 1),
    in_library_run(pass("cb_week41", "4_1", earlier_single(cb_week41), 4, 1), 4, 1),
    in_library_run(pass("cb_week71", " 7_1", earlier_single(cb_week71), 7, 4), 7, 1),
    in_library_run(pass("cb_week61", "6_1", earlier_single(cb_week61), 6, 7), 6, 1),
    in_library_run(pass("cb_week51", " 5_1", earlier_single(cb_week51), 5, 11), 5, 4),
};

}  // namespace

std::span<const PassInfo> pass_table() { return kPasses; }

PassFn pass_by_name(const QString& name) {
    for (const PassInfo& p : kPasses)
        if (name == QLatin1String(p.name)) return p.fn;
    report_unknown_name("pass", name);
    return nullptr;
}

}  // namespace orv

// The placement and repair passes of a scheduling run, in one table. Each is the action of a hidden
// button of the scheduling window and is fired by the button's name; each works only on the active
// working state and runs to its end before it returns. The table is the one place that names
// them: the window creates its hidden buttons from it, the run takes its order from it, and the
// lookup by name reads it.
#pragma once

#include <QString>
#include <span>

namespace orv {

using PassFn = void (*)();

struct PassInfo {
    const char* name;     // the hidden button's name
    const char* caption;  // the hidden button's caption
    PassFn fn;            // nullptr: a button whose pass this build does not have
    int run_days;         // fired in the run of sets of this many days; kRepair: after the placement
                          // passes of every run; kNotRun: never fired by the run
    int run_step;         // position within its run
    bool program_only;    // the library edition's earlier window has no such button
    const char* library_caption;  // the earlier window's own caption; nullptr: the same
    int library_run_days;  // the library edition's run: as run_days (it has no repair)
    int library_run_step;
};
inline constexpr int kRepair = 0;
inline constexpr int kNotRun = -1;

// Every pass button, in the order the scheduling window creates them.
std::span<const PassInfo> pass_table();

// The pass registered under a button name, or nullptr when this build has no such pass. A name the
// table does not hold is reported as an unknown name.
PassFn pass_by_name(const QString& name);

}  // namespace orv

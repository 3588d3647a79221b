// "课程与课时搭配关系设置": for every subject of a set, whether its lessons are preferred, allowed or
// forbidden in each period of the day. Beside the shared data-entry behaviour it shows as many
// period columns as the set has periods, keeps one row per subject of the subject list (paired by
// name, in subject order), and sends the user to the subject list when there are no subjects.
#pragma once

#include "entrykit/entry_window.h"

namespace orv {

class w_subject_class : public DataEntryWindow {
public:
    w_subject_class();

protected:
    void load() override;

private:
    void show_periods(int periods);
};

}  // namespace orv

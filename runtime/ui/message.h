// The global message object. A window opened with a parameter finds it here in its open event; a
// response window answers its opener here when it closes with a value: a text in StringParm, a
// number in DoubleParm.
//
// Opening a response window clears both fields first (then places the parameter, if any), so an
// opener that reads them after the window has closed sees what this opening returned and nothing
// older: a window closed through its close box leaves StringParm empty and DoubleParm 0.
#pragma once

#include <QString>

namespace orv {

struct Message {
    QString StringParm;
    double DoubleParm = 0;

    void clear() {
        StringParm.clear();
        DoubleParm = 0;
    }
};

extern Message message;

}  // namespace orv

// The scheduling window's run button " 正式排课": schedules the loaded set once and shows the
// result in the window's grid and the lessons still unplaced beside it.
#pragma once

#include <QString>

namespace orv {

// The run's messages, under "提示".
inline const QString kRunTitle = QStringLiteral("提示");
inline const QString kRunStartText = QStringLiteral("排课过程正式开始");
inline const QString kRunDoneText =
    QStringLiteral("如对排课结果比较满意请保存，否则关闭此窗口后再重新打开此窗口重新编制，直至得到满意结果!");

class w_class_kechengbiao;

// The run: busy pointer and the button disabled for good, the opening message, the placement and
// repair passes fired through the window's hidden buttons (consecutive mode from cbx_1), then the
// working timetable copied into dw_1, the unplaced list in lb_1 (with gb_1 and lb_1 shown and the
// grid narrowed when it has items) and the closing message. A set whose number of school days the
// run does not schedule gets its message and nothing else. Does nothing while the button is
// disabled, so a loaded set is scheduled at most once.
void schedule_loaded_set(w_class_kechengbiao& w);

// Width (layout units) of the grid when the unplaced list shows beside it.
inline constexpr int kNarrowGridWidth = 3026;

}  // namespace orv

// The difficult-lesson passes and the consistency check: passes that place first the lessons of
// teachers with many lesson records, of special rooms that are overloaded or often unavailable,
// and of cells or periods marked special or difficult; and a check that compares each class's free
// cells with the lessons it still has to place. The scheduling run fires none of them.
#pragma once

#include <QString>
#include <QStringList>

namespace orv {

// "teach_disscult": records of teachers with four or more records (or a restriction count of 5 or
// more) are marked taken and, in a 5-day week, placed by their lessons per week.
void cb_teach();
// "classroom_disscult": the one- and two-lesson records of restricted special rooms.
void cb_classroom();
// "特殊课时安排": a lesson for each free cell marked special (dis_bankeshi of the working state).
void cb_keshi();
// "一般困难课时": a lesson for each free cell in a period marked difficult (dis_subject).
void cb_diffcult_keshi();

// "检验": for every class whose free cells differ in number from the lessons it still has to place
// (plan minus placed, summed over its subjects), one message text, in class order.
QStringList consistency_findings();
inline const QString kCheckTitle = QStringLiteral("错误提示");
// Shows each finding of consistency_findings() under "错误提示" through the sink below.
void cb_check();

// Where the passes show a message to the user (title, text); the scheduling window sets it to its
// message box. With none set nothing is shown.
using PassMessageSink = void (*)(const QString& title, const QString& text);
void set_pass_message_sink(PassMessageSink sink);

}  // namespace orv

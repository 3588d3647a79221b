// What the scheduling window does with its result: the hand edit of the result grid dw_1 with its
// hard-rule check, the grid's pop-up menu, the save button "保存" (cb_2) and the close button "关闭"
// (cb_3).
#pragma once

namespace orv {

class w_class_kechengbiao;

// Connects the handlers to the window's controls (from its create event).
void wire_timetable_commands(w_class_kechengbiao& w);

// "保存": stores the class timetable that dw_1 shows and the teacher timetable built from it under
// the picked set's name, with the busy pointer; the list of unplaced lessons is emptied.
void save_clicked(w_class_kechengbiao& w);

// "关闭": closes the window and leaves no set current.
// Changes made since the last save are dropped with the window.
void close_clicked(w_class_kechengbiao& w);

}  // namespace orv

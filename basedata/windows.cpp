/*
 * Holds one table that pairs the name of a data-entry window with a function that builds it, and
 * derives both the list of names and the registration from that table. A window added there
 * therefore appears in both, in the same order. The table and the name list are each built on
 * first use and kept until the program ends, so the references handed out stay valid.
 */
#include "basedata/windows.h"

#include "schema/window_names.h"
#include "entrykit/entry_window.h"
#include "basedata/w_class.h"
#include "basedata/w_class_classroom.h"
#include "basedata/w_class_keshishu.h"
#include "basedata/w_class_teacher.h"
#include "basedata/w_classes.h"
#include "basedata/w_classroom.h"
#include "basedata/w_subject_class.h"
#include "basedata/w_subject_name.h"
#include "basedata/w_teacher_subject.h"

namespace orv {

namespace {

struct Entry {
    const char* name;
    // Each call builds a new window and hands it to the caller as a unique_ptr; nothing here keeps
    // it.
    WindowFactory make;
};

// The data-entry windows of a set, in the order of the data-entry sequence.
const std::vector<Entry>& entries() {
    static const std::vector<Entry> all = {
        {win::w_subject_name, [] { return std::make_unique<w_subject_name>(); }},
        {win::w_class, [] { return std::make_unique<w_class>(); }},
        {win::w_teacher_subject, [] { return std::make_unique<w_teacher_subject>(); }},
        {win::w_class_keshishu, [] { return std::make_unique<w_class_keshishu>(); }},
        {win::w_class_teacher, [] { return std::make_unique<w_class_teacher>(); }},
        {win::w_class_classroom, [] { return std::make_unique<w_class_classroom>(); }},
        {win::w_classroom, [] { return std::make_unique<w_classroom>(); }},
        {win::w_subject_class, [] { return std::make_unique<w_subject_class>(); }},
        {win::w_classes, [] { return std::make_unique<w_classes>(); }},
    };
    return all;
}

}  // namespace

const std::vector<QString>& data_entry_windows() {
    static const std::vector<QString> names = [] {
        std::vector<QString> n;
        // Names are read as Latin-1, so a table entry holding Chinese text would come out garbled.
        for (const Entry& e : entries()) n.push_back(QString::fromLatin1(e.name));
        return n;
    }();
    return names;
}

void register_basedata_windows() {
    for (const Entry& e : entries()) register_window(QString::fromLatin1(e.name), e.make);
}

}  // namespace orv

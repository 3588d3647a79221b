// Grid definitions of the stored tables: which table a grid or data store reads and writes, its
// columns (the name the windows use and the table column behind it, type, width, heading, edit
// style, initial value) and the key columns by which an update finds a row.
#pragma once

#include <QString>
#include <QStringList>

#include "runtime/grid/griddef.h"

namespace orv {

// The definition with this name ("dw_biaoname", "dis_teacher", "class_room", ...). An unknown name
// is a fault in the calling code: it aborts with the name.
const GridDef& griddef(const QString& name);

// Whether a definition of that name exists.
bool has_griddef(const QString& name);

// Names of every definition, in a fixed order.
QStringList griddef_names();

}  // namespace orv

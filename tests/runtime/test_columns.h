// Grid definitions made up for tests.
#pragma once

#include "runtime/grid/griddef.h"

namespace orv::test {

// A column; its heading is its name in capitals.
inline ColumnDef column(const QString& name, ColType type, int width = 0) {
    ColumnDef c;
    c.name = name;
    c.type = type;
    c.width = width;
    c.heading = name.toUpper();
    return c;
}

// A definition over table "people" keyed on its column "name".
inline GridDef people_definition(std::vector<ColumnDef> columns) {
    GridDef g;
    g.name = QStringLiteral("dw_people");
    g.table = QStringLiteral("people");
    g.columns = std::move(columns);
    g.keys = {QStringLiteral("name")};
    return g;
}

}  // namespace orv::test

// The drawing of invigilators as it was first written: every place looks at every teacher and
// draws among those who qualify. Kept as the reference that the indexed drawing must match draw
// for draw.
#pragma once

#include "exams/invigilation.h"

namespace orv::test {

InvigilationPlan reference_draw_invigilators(const InvigilationInputs& in);

}  // namespace orv::test

// What a worksheet cell can hold, for hosts that build blocks of cells (a Range) from
// their callers' values: Empty, Text, Number, Boolean or an Error; never Missing or an
// Array.
#pragma once

#include "component/values/worksheet_value.h"

namespace lorvane {

bool IsCellKind(const WorksheetValue& value);

}  // namespace lorvane

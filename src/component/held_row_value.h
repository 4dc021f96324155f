// A value kept from one row of a column to the next, to compare the next row's with or to
// serve as an argument, without holding on to the host's cell.
//
// A host passes each row's cell as a one-cell Range that it refills in place while nothing
// else holds it (hosting/cell_reading.h: CellSlot). Whatever keeps a row's value past the
// row therefore keeps its own one-cell Range, refilled in place in the same way.
//
//   HoldRowValue(held, cell);              // held: a one-cell Range of its own, same cell
//   if (SameRowValue(next_cell, held)) ... // the same value, or ranges of the same cell
#pragma once

#include "component/values/worksheet_value.h"

namespace lorvane {

// Makes `held` equal to `value`: a one-cell Range as a one-cell Range of its own (its cell
// written into the last one's storage where nothing else holds it), any other value copied.
void HoldRowValue(WorksheetValue& held, const WorksheetValue& value);

// Whether `value` equals `held` exactly (IdenticalValues), or both are one-cell Ranges of
// identical cells: what a preparation made for `held` serves too.
bool SameRowValue(const WorksheetValue& value, const WorksheetValue& held);

}  // namespace lorvane

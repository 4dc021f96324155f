// A cell reference as a spreadsheet passes it to the component: an automation object
// whose Value property gives the block's value (one cell's value, or a two-dimensional
// array for several cells), as the client's `{"range": ...}` arguments travel. A test
// can also make one whose Value fails, or one without a Value at all.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "component/values/worksheet_value.h"

namespace lorvane::windows {

enum class RangeBehaviour {
  kValue,           // Value gives the block's value
  kValueFails,      // reading Value raises an error (number 1004)
  kWithoutValue,    // the object has no member named Value
};

// A new object with one reference, which the caller owns.
IDispatch* NewRangeObject(WorksheetValue range, RangeBehaviour behaviour);
// A range whose Value gives its block (ToVariant's RangeObjectMaker).
IDispatch* NewRangeObject(const WorksheetValue& range);

}  // namespace lorvane::windows

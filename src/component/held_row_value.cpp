/*
 * Keeps a row's value in a holder that outlives the row and compares later values with it, both
 * times looking through a one-cell Range to the cell inside.
 */
#include "component/held_row_value.h"

#include "component/prepared_call_cache.h"

namespace lorvane {

namespace {

const WorksheetValue* OneCell(const WorksheetValue& value) {
  if (!value.is_range()) return nullptr;
  const RangeValue& range = value.range();
  return range.rows() == 1 && range.columns() == 1 ? &range.cell(0, 0) : nullptr;
}

}  // namespace

void HoldRowValue(WorksheetValue& held, const WorksheetValue& value) {
  const WorksheetValue* cell = OneCell(value);
  if (cell == nullptr) {
    held = value;
    return;
  }
  WorksheetValue* own = held.is_range() ? RangeValue::UnsharedSingleCell(held.range_ptr()) : nullptr;
  // Null when `held` is not yet a Range or its Range cannot be refilled, so a new one is made.
  if (own == nullptr) {
    held = WorksheetValue::Range(RangeValue::SingleCell(*cell));
    return;
  }
  *own = *cell;  // a text into the last one's storage
}

bool SameRowValue(const WorksheetValue& value, const WorksheetValue& held) {
  const WorksheetValue *a = OneCell(value), *b = OneCell(held);
  // One cell against a plain value compares the whole values instead.
  if (a != nullptr && b != nullptr) return IdenticalValues(*a, *b);
  return IdenticalValues(value, held);
}

}  // namespace lorvane

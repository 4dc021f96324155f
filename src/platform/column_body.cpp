/*
 * Builds one row's argument list: a copy of the fixed arguments with the cell as a whole parameter
 * or as one element of a list.
 */
#include "platform/column_body.h"

namespace lorvane {

std::vector<WorksheetValue> GeneralArguments(std::span<const WorksheetValue> fixed, ColumnPlace place,
                                             const WorksheetValue& cell) {
  std::vector<WorksheetValue> args(fixed.begin(), fixed.end());
  if (place.parameter >= args.size()) return args;
  if (!place.in_list()) {
    args[place.parameter] = cell;
    return args;
  }
  const WorksheetValue& list = args[place.parameter];
  // An element past the end, such as 3 in a list of 3, returns the copy unchanged.
  if (!list.is_array() || list.array().dimensions() != 1 || list.array().extent(1) <= place.element) return args;
  const ArrayValue& array = list.array();
  std::vector<WorksheetValue> elements;
  elements.reserve(array.extent(1));
  for (std::size_t i = 0; i < array.extent(1); ++i) elements.push_back(i == place.element ? cell : array.at_offset(i, 0));
  // `list` refers to the value replaced here, so its elements are gathered first; the lower bound
  // carries over.
  args[place.parameter] = WorksheetValue::Array(ArrayValue::OneDimensional(std::move(elements), array.lower_bound(1)));
  return args;
}

}  // namespace lorvane

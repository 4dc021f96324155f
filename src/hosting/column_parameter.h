// Which argument of a call over rows varies, for the body a method prepares for a column
// (platform/column_body.h): the one rule of the formulas of `lorvane apply` and of
// Python's .map.
//
//   // lvGETWORD([name], 2): only string_to_search changes from row to row
//   std::vector<bool> varies = {true, false, false, false, false, false};
//   ColumnParameter(*FindMethod("lvGETWORD"), varies)   // 0: prepare_column(args, 0)
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "component/method_table.h"

namespace lorvane {

// The parameter whose value changes from row to row when it is the only one that does,
// and the method prepares a body for a column of it; nullopt otherwise (every row then
// takes the method's general way). `varies[p]` is whether parameter p's value changes; a
// method with a list parameter gathers its list for every call, so it has no column body.
std::optional<std::size_t> ColumnParameter(const MethodSpec& method, const std::vector<bool>& varies);

}  // namespace lorvane

// Which argument of a call over rows varies, for the body a method prepares for a column
// (platform/column_body.h): the one rule of the formulas of `lorvane apply` and of
// Python's .map.
//
//   // lvGETWORD([name], 2): only string_to_search changes from row to row
//   std::vector<bool> varies = {true, false};
//   VaryingPlace(*FindMethod("lvGETWORD"), varies)   // 0: prepare_column(fixed, 0)
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "component/method_table.h"

namespace lorvane {

// The place of the one written value that changes from row to row, when only one does
// and the method prepares a body for a column of it; nullopt otherwise (every row then
// takes the method's general way). `varies[i]` is whether written value i changes, the
// values counted as a worksheet formula writes them: a method's parameters one each, its
// list (which must be the last parameter) one per element.
std::optional<std::size_t> VaryingPlace(const MethodSpec& method, const std::vector<bool>& varies);

}  // namespace lorvane

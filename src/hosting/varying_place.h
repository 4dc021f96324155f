// Which arguments of a call over rows vary, for the body a method prepares for a column
// (component/column_body.h): the one rule of the formulas of `lorvane apply` and of
// Python's .map.
//
//   // lvGETWORD([name], 2): only string_to_search changes from row to row
//   std::vector<bool> varies = {true, false};
//   VaryingPlace(*FindMethod("lvGETWORD"), varies)    // 0: prepare_column(fixed, 0)
//   // lvFINDR([other], [name]): both texts change
//   VaryingPlaces(*FindMethod("lvFINDR"), {true, true})   // {0, 1}
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "component/method_table.h"

namespace lorvane {

// The places of the written values that change from row to row, when the method prepares
// bodies for a column and its written places each stand for one argument; empty otherwise
// (every row then takes the method's general way). `varies[i]` is whether written value i
// changes, the values counted as a worksheet formula writes them: a method's parameters
// one each, its list (which must be the last parameter) one per element.
std::vector<std::size_t> VaryingPlaces(const MethodSpec& method, const std::vector<bool>& varies);

// The place of the one written value that changes, when only one does (VaryingPlaces gives
// one place); nullopt otherwise.
std::optional<std::size_t> VaryingPlace(const MethodSpec& method, const std::vector<bool>& varies);

}  // namespace lorvane

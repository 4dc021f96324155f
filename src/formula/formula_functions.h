// The bodies of lvREGEX, lvST and lvCONCATULA; formula_methods.cpp lists them in the
// method table, which applies their traps.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "component/values/failure.h"
#include "platform/column_body.h"
#include "platform/function_context.h"

namespace lorvane::formula {

// lvREGEX(string_to_search, regex, case_sensitive, replace_text, return_type, not_found_return)
Outcome<WorksheetValue> RegexFunction(FunctionContext& self, Arguments args);
// Its body for a column of cells in string_to_search (platform/column_body.h).
std::unique_ptr<ColumnBody> PrepareRegexColumn(std::span<const WorksheetValue> fixed, std::size_t varying);
// lvST(num, exclude_num, upper_case)
Outcome<WorksheetValue> OrdinalIndicator(FunctionContext& self, Arguments args);
// lvCONCATULA(text_formula)
Outcome<WorksheetValue> TextFormula(FunctionContext& self, Arguments args);

}  // namespace lorvane::formula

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
// lvST(num, exclude_num, upper_case), and its body for a column of cells in num.
Outcome<WorksheetValue> OrdinalIndicator(FunctionContext& self, Arguments args);
std::unique_ptr<ColumnBody> PrepareOrdinalColumn(std::span<const WorksheetValue> fixed, std::size_t varying);
// lvCONCATULA(text_formula), and its body for a column of formula texts.
Outcome<WorksheetValue> TextFormula(FunctionContext& self, Arguments args);
std::unique_ptr<ColumnBody> PrepareTextFormulaColumn(std::span<const WorksheetValue> fixed, std::size_t varying);

}  // namespace lorvane::formula

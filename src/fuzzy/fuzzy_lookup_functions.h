// lvFUZZYLOOKUP and lvFUZZYVLOOKUP: the best matches of a text in a list or in a column of
// a table, by the score of lvFUZZYCOMPARE_Function(text, item, 3, FALSE). Their method
// table entries, with the rules in words, are in fuzzy_methods.cpp.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "platform/column_body.h"
#include "platform/function_context.h"

namespace lorvane {

// The lowest score that counts when none is given (fifteen sixes, as users have always
// had it), shared with lvISFUZZYMATCH.
inline constexpr double kDefaultMinFuzzyScore = 0.666666666666666;

// Parameter positions.
enum FuzzyLookupParam : std::size_t { kLookupFindText, kLookupRange, kLookupReturnType, kLookupReturnIndex };
enum FuzzyVLookupParam : std::size_t {
  kVLookupValue, kVLookupTable, kVLookupColIndex, kVLookupColLookup, kVLookupMinScore, kVLookupReturnType
};

Outcome<WorksheetValue> lvFUZZYLOOKUP(FunctionContext& self, Arguments args);
Outcome<WorksheetValue> lvFUZZYVLOOKUP(FunctionContext& self, Arguments args);
// Their bodies for a column of texts to look up (platform/column_body.h).
std::unique_ptr<ColumnBody> PrepareFuzzyLookupColumn(std::span<const WorksheetValue> fixed, std::size_t varying);
std::unique_ptr<ColumnBody> PrepareFuzzyVLookupColumn(std::span<const WorksheetValue> fixed, std::size_t varying);

}  // namespace lorvane

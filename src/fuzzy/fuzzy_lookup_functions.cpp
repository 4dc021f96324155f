#include "fuzzy/fuzzy_lookup_functions.h"

#include <limits>
#include <vector>

#include "component/values/conversions.h"
#include "component/values/text_primitives.h"
#include "fuzzy/fuzzy_key_index.h"
#include "fuzzy/lookup_table.h"
#include "fuzzy/lookup_table_cache.h"
#include "component/values/thread_state.h"

namespace lorvane {

namespace {

// A position or row number: a 32-bit whole number, as lvFUZZYCOMPARE gives lengths, while
// it fits.
WorksheetValue WholeNumber(std::size_t number) {
  if (number <= static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
    return WorksheetValue::Int32(static_cast<int32_t>(number));
  return WorksheetValue::Number(static_cast<double>(number));
}

WorksheetValue NotAvailable() { return WorksheetValue::Error(host_errors::kNA); }

// The ranked keys of the table's cells in `column` for `text`, at most `top` of them.
Status Rank(FunctionContext& self, const fuzzy::LookupTable& table, std::size_t column, const std::u16string& text,
            const fuzzy::KeyQuery& query, std::vector<fuzzy::RankedKey>& ranked) {
  LV_ASSIGN(const fuzzy::FuzzyKeyIndex* index, self.InstanceState<fuzzy::LookupTableCache>().Index(table, column));
  fuzzy::SearchLimits budget;  // one budget for all the comparisons of the call
  return index->Find(ThreadState<fuzzy::KeySearch>(), self, UpperText(text), query, budget, ranked);
}

}  // namespace

Outcome<WorksheetValue> lvFUZZYLOOKUP(FunctionContext& self, Arguments args) {
  LV_ASSIGN(const std::u16string find_text, ToText(args[kLookupFindText]));
  args[kLookupReturnType].DefaultNumber(1);
  LV_ASSIGN(const int32_t return_type, ToWholeNumber(args[kLookupReturnType]));
  args[kLookupReturnIndex].DefaultNumber(1);
  LV_ASSIGN(const int32_t return_index, ToWholeNumber(args[kLookupReturnIndex]));
  if (return_index < 1) return InvalidArgument(u"return_index must be 1 or more");
  if (return_type < 1 || return_type > 3) return WorksheetValue::Empty();

  const fuzzy::LookupTable list(args[kLookupRange]);
  std::vector<fuzzy::RankedKey> ranked;
  const fuzzy::KeyQuery query{.top = static_cast<std::size_t>(return_index), .min_score = 0};
  LV_TRY(Rank(self, list, fuzzy::LookupTable::kAllCells, find_text, query, ranked));
  if (ranked.size() < query.top) return NotAvailable();
  const fuzzy::RankedKey& match = ranked[query.top - 1];
  switch (return_type) {
    case 1: return list.cell(match.id / list.columns(), match.id % list.columns());
    case 2: return WholeNumber(match.id + 1);
    default: return WorksheetValue::Number(match.score);
  }
}

Outcome<WorksheetValue> lvFUZZYVLOOKUP(FunctionContext& self, Arguments args) {
  LV_ASSIGN(const std::u16string lookup_value, ToText(args[kVLookupValue]));
  args[kVLookupColLookup].DefaultNumber(1);
  LV_ASSIGN(const int32_t col_lookup, ToWholeNumber(args[kVLookupColLookup]));
  args[kVLookupColIndex].DefaultNumber(col_lookup);
  LV_ASSIGN(const int32_t col_index, ToWholeNumber(args[kVLookupColIndex]));
  const fuzzy::LookupTable table(args[kVLookupTable]);
  const auto within = [&](int32_t column) { return column >= 1 && static_cast<std::size_t>(column) <= table.columns(); };
  if (!within(col_lookup) || !within(col_index)) return InvalidArgument(u"The column lies outside the table");
  args[kVLookupMinScore].DefaultNumber(kDefaultMinFuzzyScore);
  LV_ASSIGN(const double min_score, ToNumber(args[kVLookupMinScore]));
  args[kVLookupReturnType].DefaultNumber(1);
  LV_ASSIGN(const int32_t return_type, ToWholeNumber(args[kVLookupReturnType]));
  if (return_type < 1 || return_type > 3) return WorksheetValue::Empty();

  // The best row below min_score gives #N/A as no match does, so the search need not
  // look at keys that cannot reach it.
  std::vector<fuzzy::RankedKey> ranked;
  const fuzzy::KeyQuery query{.top = 1, .min_score = min_score};
  LV_TRY(Rank(self, table, static_cast<std::size_t>(col_lookup - 1), lookup_value, query, ranked));
  if (ranked.empty()) return NotAvailable();
  const fuzzy::RankedKey& best = ranked.front();
  switch (return_type) {
    case 1: return table.cell(best.id, static_cast<std::size_t>(col_index - 1));
    case 2: return WholeNumber(best.id + 1);
    default: return WorksheetValue::Number(best.score);
  }
}

}  // namespace lorvane

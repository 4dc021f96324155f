#include "fuzzy/fuzzy_lookup_functions.h"

#include <limits>
#include <optional>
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

// lvFUZZYLOOKUP's arguments after find_text, their defaults written back, in the order
// of its steps.
struct LookupSettings {
  int32_t return_type = 1, return_index = 1;
};
Outcome<LookupSettings> ReadLookupSettings(Arguments args) {
  LookupSettings settings;
  args[kLookupReturnType].DefaultNumber(1);
  LV_ASSIGN(settings.return_type, ToWholeNumber(args[kLookupReturnType]));
  args[kLookupReturnIndex].DefaultNumber(1);
  LV_ASSIGN(settings.return_index, ToWholeNumber(args[kLookupReturnIndex]));
  if (settings.return_index < 1) return InvalidArgument(u"return_index must be 1 or more");
  return settings;
}

Outcome<WorksheetValue> LookUp(FunctionContext& self, const fuzzy::LookupTable& list, const LookupSettings& settings,
                               const std::u16string& find_text) {
  if (settings.return_type < 1 || settings.return_type > 3) return WorksheetValue::Empty();
  std::vector<fuzzy::RankedKey> ranked;
  const fuzzy::KeyQuery query{.top = static_cast<std::size_t>(settings.return_index), .min_score = 0};
  LV_TRY(Rank(self, list, fuzzy::LookupTable::kAllCells, find_text, query, ranked));
  if (ranked.size() < query.top) return NotAvailable();
  const fuzzy::RankedKey& match = ranked[query.top - 1];
  switch (settings.return_type) {
    case 1: return list.cell(match.id / list.columns(), match.id % list.columns());
    case 2: return WholeNumber(match.id + 1);
    default: return WorksheetValue::Number(match.score);
  }
}

// lvFUZZYVLOOKUP's arguments after lookup_value, likewise.
struct VLookupSettings {
  int32_t col_lookup = 1, col_index = 1, return_type = 1;
  double min_score = kDefaultMinFuzzyScore;
};
Outcome<VLookupSettings> ReadVLookupSettings(Arguments args, const fuzzy::LookupTable& table) {
  VLookupSettings settings;
  args[kVLookupColLookup].DefaultNumber(1);
  LV_ASSIGN(settings.col_lookup, ToWholeNumber(args[kVLookupColLookup]));
  args[kVLookupColIndex].DefaultNumber(settings.col_lookup);
  LV_ASSIGN(settings.col_index, ToWholeNumber(args[kVLookupColIndex]));
  const auto within = [&](int32_t column) { return column >= 1 && static_cast<std::size_t>(column) <= table.columns(); };
  if (!within(settings.col_lookup) || !within(settings.col_index))
    return InvalidArgument(u"The column lies outside the table");
  args[kVLookupMinScore].DefaultNumber(kDefaultMinFuzzyScore);
  LV_ASSIGN(settings.min_score, ToNumber(args[kVLookupMinScore]));
  args[kVLookupReturnType].DefaultNumber(1);
  LV_ASSIGN(settings.return_type, ToWholeNumber(args[kVLookupReturnType]));
  return settings;
}

Outcome<WorksheetValue> VLookUp(FunctionContext& self, const fuzzy::LookupTable& table,
                                const VLookupSettings& settings, const std::u16string& lookup_value) {
  if (settings.return_type < 1 || settings.return_type > 3) return WorksheetValue::Empty();
  // The best row below min_score gives #N/A as no match does, so the search need not
  // look at keys that cannot reach it.
  std::vector<fuzzy::RankedKey> ranked;
  const fuzzy::KeyQuery query{.top = 1, .min_score = settings.min_score};
  LV_TRY(Rank(self, table, static_cast<std::size_t>(settings.col_lookup - 1), lookup_value, query, ranked));
  if (ranked.empty()) return NotAvailable();
  const fuzzy::RankedKey& best = ranked.front();
  switch (settings.return_type) {
    case 1: return table.cell(best.id, static_cast<std::size_t>(settings.col_index - 1));
    case 2: return WholeNumber(best.id + 1);
    default: return WorksheetValue::Number(best.score);
  }
}

// The lookups over a column of texts to find: the settings read and the table wrapped
// once; each row then costs its text and the search (the table's index is found by the
// table's identity). Fixed arguments that fail a step take the general way.
class LookupColumn final : public ColumnBodyWithArguments {
 public:
  explicit LookupColumn(std::span<const WorksheetValue> fixed) : ColumnBodyWithArguments(fixed) {}
  bool Prepare() {
    Outcome<LookupSettings> settings = ReadLookupSettings(params_);
    if (!settings.ok()) return false;
    settings_ = settings.value();
    list_.emplace(params_[kLookupRange]);
    return true;
  }
  Outcome<WorksheetValue> Run(FunctionContext& self, const WorksheetValue& cell) override {
    LV_ASSIGN(const std::u16string find_text, ToText(cell));
    return LookUp(self, *list_, settings_, find_text);
  }

 private:
  LookupSettings settings_;
  std::optional<fuzzy::LookupTable> list_;  // over params_
};

class VLookupColumn final : public ColumnBodyWithArguments {
 public:
  explicit VLookupColumn(std::span<const WorksheetValue> fixed) : ColumnBodyWithArguments(fixed) {}
  bool Prepare() {
    table_.emplace(params_[kVLookupTable]);
    Outcome<VLookupSettings> settings = ReadVLookupSettings(params_, *table_);
    if (!settings.ok()) return false;
    settings_ = settings.value();
    return true;
  }
  Outcome<WorksheetValue> Run(FunctionContext& self, const WorksheetValue& cell) override {
    LV_ASSIGN(const std::u16string lookup_value, ToText(cell));
    return VLookUp(self, *table_, settings_, lookup_value);
  }

 private:
  VLookupSettings settings_;
  std::optional<fuzzy::LookupTable> table_;  // over params_
};

}  // namespace

Outcome<WorksheetValue> lvFUZZYLOOKUP(FunctionContext& self, Arguments args) {
  LV_ASSIGN(const std::u16string find_text, ToText(args[kLookupFindText]));
  LV_ASSIGN(const LookupSettings settings, ReadLookupSettings(args));
  const fuzzy::LookupTable list(args[kLookupRange]);
  return LookUp(self, list, settings, find_text);
}

Outcome<WorksheetValue> lvFUZZYVLOOKUP(FunctionContext& self, Arguments args) {
  LV_ASSIGN(const std::u16string lookup_value, ToText(args[kVLookupValue]));
  const fuzzy::LookupTable table(args[kVLookupTable]);
  LV_ASSIGN(const VLookupSettings settings, ReadVLookupSettings(args, table));
  return VLookUp(self, table, settings, lookup_value);
}

std::unique_ptr<ColumnBody> PrepareFuzzyLookupColumn(std::span<const WorksheetValue> fixed, std::size_t varying) {
  return PrepareColumnOf<LookupColumn, kLookupFindText>(fixed, varying);
}

std::unique_ptr<ColumnBody> PrepareFuzzyVLookupColumn(std::span<const WorksheetValue> fixed, std::size_t varying) {
  return PrepareColumnOf<VLookupColumn, kVLookupValue>(fixed, varying);
}

}  // namespace lorvane

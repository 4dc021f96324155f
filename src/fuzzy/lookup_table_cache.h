// The instance's prepared lookup tables: a column of lookup formulas over one range hands
// the same cells to every call, and preparing them (each key's text, upper-cased, grouped
// by length) costs more than the search that follows. Each call's key cells are compared
// with those of the tables kept; the same cells, in the same places, reuse the index.
//
// At most kMaxTables tables of kMaxBytes together are kept, the least recently used
// given up first; a table too large to keep is prepared for its call alone. Each
// instance keeps its own (FunctionContext::InstanceState).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "component/values/failure.h"
#include "component/values/worksheet_value.h"
#include "fuzzy/fuzzy_key_index.h"
#include "fuzzy/lookup_table.h"

namespace lorvane::fuzzy {

class LookupTableCache {
 public:
  static constexpr std::size_t kMaxTables = 4;
  static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;

  LookupTableCache();
  ~LookupTableCache();
  LookupTableCache(const LookupTableCache&) = delete;  // owns the kept tables
  LookupTableCache& operator=(const LookupTableCache&) = delete;

  // The index of the table's key cells in `column` (LookupTable::kAllCells: the whole
  // list), kept or prepared now. Valid until the next call.
  Outcome<const FuzzyKeyIndex*> Index(const LookupTable& table, std::size_t column);

  // For tests: how many tables are kept, and how many were prepared since the start.
  std::size_t kept() const { return tables_.size(); }
  uint64_t prepared() const { return prepared_; }

 private:
  struct Table;
  std::vector<std::unique_ptr<Table>> tables_;  // the most recently used last
  std::unique_ptr<Table> unkept_;                // the last table too large to keep
  std::size_t bytes_ = 0;
  uint64_t prepared_ = 0;
  std::vector<LookupTable::KeyCell> cells_;  // scratch: this call's key cells
};

}  // namespace lorvane::fuzzy

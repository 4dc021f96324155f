#include "fuzzy/lookup_table_cache.h"

#include <bit>

namespace lorvane::fuzzy {

namespace {

// Whether two key cells give the same key text: the same kind and the same content (a
// number by its bits and its type, as its text follows both).
bool SameCell(const WorksheetValue& a, const WorksheetValue& b) {
  if (a.kind() != b.kind()) return false;
  if (a.is_text()) return a.text() == b.text();
  if (a.is_number())
    return std::bit_cast<uint64_t>(a.number()) == std::bit_cast<uint64_t>(b.number()) &&
           a.number_type() == b.number_type();
  return a.boolean() == b.boolean();
}

std::size_t CellBytes(const WorksheetValue& cell) {
  return sizeof(std::size_t) + sizeof(WorksheetValue) + (cell.is_text() ? cell.text().size() * sizeof(char16_t) : 0);
}

}  // namespace

struct LookupTableCache::Table {
  std::size_t column;
  std::size_t columns;  // a list's ids depend on its width
  std::weak_ptr<const void> block;  // the block it was last seen in
  std::vector<std::size_t> ids;
  std::vector<WorksheetValue> cells;
  FuzzyKeyIndex index;
  std::size_t bytes = 0;

  bool Holds(std::size_t want_column, std::size_t want_columns, const std::vector<LookupTable::KeyCell>& key_cells) const {
    if (column != want_column || columns != want_columns || ids.size() != key_cells.size()) return false;
    for (std::size_t i = 0; i < ids.size(); ++i)
      if (ids[i] != key_cells[i].id || !SameCell(cells[i], *key_cells[i].value)) return false;
    return true;
  }
};

LookupTableCache::LookupTableCache() = default;
LookupTableCache::~LookupTableCache() = default;

Outcome<const FuzzyKeyIndex*> LookupTableCache::Index(const LookupTable& table, std::size_t column) {
  const std::size_t columns = column == LookupTable::kAllCells ? table.columns() : 0;
  auto reuse = [&](std::size_t i) {
    std::unique_ptr<Table> used = std::move(tables_[i]);
    tables_.erase(tables_.begin() + static_cast<std::ptrdiff_t>(i));
    used->block = table.block();
    tables_.push_back(std::move(used));
    return &tables_.back()->index;
  };
  // The very block a table was made from, still alive, holds its cells still: no need to
  // compare them.
  if (table.block())
    for (std::size_t i = tables_.size(); i-- > 0;)
      if (tables_[i]->column == column && tables_[i]->block.lock() == table.block()) return reuse(i);
  table.KeyCells(column, cells_);
  for (std::size_t i = tables_.size(); i-- > 0;)
    if (tables_[i]->Holds(column, columns, cells_)) return reuse(i);

  auto made = std::make_unique<Table>();
  made->column = column;
  made->columns = columns;
  made->block = table.block();
  std::size_t bytes = sizeof(Table);
  for (const LookupTable::KeyCell& cell : cells_) bytes += CellBytes(*cell.value);
  const bool keep = bytes <= kMaxBytes;
  try {
    if (keep) {
      made->ids.reserve(cells_.size());
      made->cells.reserve(cells_.size());
    }
    for (const LookupTable::KeyCell& cell : cells_) {
      LV_ASSIGN(const std::u16string key, KeyText(*cell.value));
      made->index.Add(cell.id, key);
      if (keep) {
        made->ids.push_back(cell.id);
        made->cells.push_back(*cell.value);
      }
    }
    made->index.Finish();
  } catch (const std::bad_alloc&) {
    return MakeFailure(FailureCode::kOutOfMemory, u"The table is too large to look up in");
  }
  ++prepared_;
  made->bytes = bytes + made->index.memory_bytes();
  if (!keep || made->bytes > kMaxBytes) {
    unkept_ = std::move(made);
    return &unkept_->index;
  }
  unkept_.reset();
  while (!tables_.empty() && (tables_.size() >= kMaxTables || bytes_ + made->bytes > kMaxBytes)) {
    bytes_ -= tables_.front()->bytes;
    tables_.erase(tables_.begin());
  }
  bytes_ += made->bytes;
  tables_.push_back(std::move(made));
  return &tables_.back()->index;
}

}  // namespace lorvane::fuzzy

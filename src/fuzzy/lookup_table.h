// A list or table argument of the fuzzy lookups as rows and columns of cells.
//
// A Range or a two-dimensional Array gives its rows; a one-dimensional Array is one row;
// any other value is a table of one cell, itself. lvFUZZYLOOKUP reads all cells row by
// row, counting positions from 1; lvFUZZYVLOOKUP reads the cells of one column.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "component/values/failure.h"
#include "component/values/worksheet_value.h"

namespace lorvane::fuzzy {

class LookupTable {
 public:
  // `value` must outlive the table.
  explicit LookupTable(const WorksheetValue& value);

  std::size_t rows() const { return rows_; }
  std::size_t columns() const { return columns_; }
  const WorksheetValue& cell(std::size_t row, std::size_t column) const;  // 0-based

  // A cell that takes part in a lookup, with its id: its position in the list from 0 (row
  // by row, every cell counted), or its row from 0 when one column is read.
  struct KeyCell {
    std::size_t id;
    const WorksheetValue* value;
  };
  // The cells that take part, in id order: Texts, Numbers and Booleans whose text is not
  // empty. `column` reads one column; kAllCells the whole list.
  static constexpr std::size_t kAllCells = static_cast<std::size_t>(-1);
  void KeyCells(std::size_t column, std::vector<KeyCell>& out) const;

  // The block behind the value, when it is an Array or a Range (null otherwise): while it
  // lives it holds the same cells, as both are immutable.
  const std::shared_ptr<const void>& block() const { return block_; }

 private:
  const WorksheetValue& single_;
  const RangeValue* range_ = nullptr;
  const ArrayValue* array_ = nullptr;
  std::shared_ptr<const void> block_;
  bool one_row_array_ = false;
  std::size_t rows_ = 1, columns_ = 1;
};

// Whether a cell takes part in a lookup.
inline bool IsKeyCell(const WorksheetValue& cell) {
  return (cell.is_text() && !cell.text().empty()) || cell.is_number() || cell.is_boolean();
}

// The key of a cell that takes part: UpperText of its ToText.
Outcome<std::u16string> KeyText(const WorksheetValue& cell);

}  // namespace lorvane::fuzzy

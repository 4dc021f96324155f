#include "fuzzy/lookup_table.h"

#include "component/values/conversions.h"
#include "component/values/text_primitives.h"

namespace lorvane::fuzzy {

LookupTable::LookupTable(const WorksheetValue& value) : single_(value) {
  if (value.is_range()) {
    range_ = &value.range();
    block_ = value.range_ptr();
    rows_ = range_->rows();
    columns_ = range_->columns();
  } else if (value.is_array()) {
    array_ = &value.array();
    block_ = value.array_ptr();
    one_row_array_ = array_->dimensions() == 1;
    rows_ = one_row_array_ ? 1 : array_->extent(1);
    columns_ = one_row_array_ ? array_->extent(1) : array_->extent(2);
  }
}

const WorksheetValue& LookupTable::cell(std::size_t row, std::size_t column) const {
  if (range_ != nullptr) return range_->cell(row, column);
  if (array_ != nullptr) return one_row_array_ ? array_->at_offset(column, 0) : array_->at_offset(row, column);
  return single_;
}

void LookupTable::KeyCells(std::size_t column, std::vector<KeyCell>& out) const {
  out.clear();
  auto take = [&](std::size_t id, const WorksheetValue& cell) {
    if (IsKeyCell(cell)) out.push_back(KeyCell{id, &cell});
  };
  // A list in the cross layout holds its m elements in the first row and the first
  // column only: reading those keeps the work at m, not m * m.
  const bool cross = array_ != nullptr && array_->is_cross_list();
  if (column != kAllCells) {
    for (std::size_t r = 0; r < rows_; ++r) {
      if (cross && r > 0 && column > 0) break;
      take(r, cell(r, column));
    }
    return;
  }
  for (std::size_t r = 0; r < rows_; ++r) {
    const std::size_t last = cross && r > 0 ? 1 : columns_;
    for (std::size_t c = 0; c < last; ++c) take(r * columns_ + c, cell(r, c));
  }
}

Outcome<std::u16string> KeyText(const WorksheetValue& cell) {
  if (cell.is_text()) return UpperText(cell.text());
  LV_ASSIGN(const std::u16string text, ToText(cell));
  return UpperText(text);
}

}  // namespace lorvane::fuzzy

/*
 * Counts a value's cells by recursion through nested Arrays, giving up once the bound is passed,
 * and words the refusal. A count of kMaxWrittenCells + 1 means only "too many".
 */
#include "hosting/result_size.h"

#include "component/values/utf.h"

namespace lorvane {

uint64_t WrittenCellCount(const WorksheetValue& value) {
  if (!value.is_array()) return 1;
  const ArrayValue& array = value.array();
  const uint64_t cells = array.cell_count();
  // Tested before the walk, so an oversized Array costs no visit to its elements.
  if (cells > kMaxWrittenCells) return kMaxWrittenCells + 1;
  // Nested Arrays are written inside their cell; a cross-layout list holds none off its
  // first row and column, so its elements are all there is to look at.
  uint64_t total = cells;
  const std::size_t rows = array.extent(1);
  const std::size_t columns = array.dimensions() == 2 ? array.extent(2) : 1;
  if (array.is_cross_list()) {
    for (const WorksheetValue& element : array.list_elements()) {
      if (element.is_array()) total += 2 * WrittenCellCount(element);
      if (total > kMaxWrittenCells) return kMaxWrittenCells + 1;
    }
    return total;
  }
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t c = 0; c < columns; ++c) {
      const WorksheetValue& element = array.at_offset(r, c);
      // The holding cell is already in `total`: a 2 by 2 Array with one nested 3-cell Array counts
      // 4 + 3 = 7.
      if (element.is_array()) total += WrittenCellCount(element);
      if (total > kMaxWrittenCells) return kMaxWrittenCells + 1;
    }
  }
  return total;
}

std::optional<std::u16string> TooLargeResult(const WorksheetValue& value, std::string_view host_gives) {
  const uint64_t cells = WrittenCellCount(value);
  if (cells <= kMaxWrittenCells) return std::nullopt;
  // The saturated count is no real size, so the outer Array's own count is shown if it alone
  // exceeds the bound (5,000 by 5,000 gives 25000000); otherwise "more than 16777216".
  uint64_t shown = value.is_array() ? value.array().cell_count() : cells;
  return Utf8ToUtf16("The result has " + std::string(shown > kMaxWrittenCells ? "" : "more than ") +
                     std::to_string(shown > kMaxWrittenCells ? shown : kMaxWrittenCells) +
                     " cells, more than " + std::string(host_gives) + " (" + std::to_string(kMaxWrittenCells) + ")");
}

}  // namespace lorvane

// A bound on the results that a host gives out: the command line's written answers, the
// Windows component's result arrays.
//
// A list result of m elements is an m by m Array (held in memory that grows with m), so
// a list of 100,000 pieces would be written as ten billion cells: hours of output
// that no reader wants, or an array that exhausts the caller's memory. Results above the
// bound are refused with a failure that says so.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "component/values/worksheet_value.h"

namespace lorvane {

// Cells that one written result may hold, nested Arrays included (as many as a
// spreadsheet's largest sheet block of 16,384 columns by 1,024 rows).
inline constexpr uint64_t kMaxWrittenCells = uint64_t{1} << 24;

// The cells of a value as it would be written: 1 for a single value, every cell of an
// Array (counting nested Arrays' cells), saturating above the bound.
uint64_t WrittenCellCount(const WorksheetValue& value);

// A description of the refusal when the value is too large to give out; nothing
// otherwise. `host_gives` says what the host does with a result ("the command line
// writes": "The result has N cells, more than the command line writes (16777216)").
std::optional<std::u16string> TooLargeResult(const WorksheetValue& value, std::string_view host_gives);

}  // namespace lorvane

#include "hosting/cell_display.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "component/values/conversions.h"
#include "hosting/error_names.h"

namespace lorvane {

namespace {

// Each writer below takes any output with OutputBuffer's appends: the buffer itself, or a
// CSV field built in place (CsvFieldWriter).
template <class Out>
void WriteCell(const WorksheetValue& value, Out& out);

// A whole-number result, and a whole number below 10^15 in magnitude, shows as its plain
// digits: NumberText's 15 significant digits hold it exactly, so it needs no rounding and
// no decimal separator. Any other number is NumberText's, written as UTF-8 in place.
template <class Out>
void WriteNumber(double number, NumberType type, Out& out) {
  if (type != NumberType::kDouble || (std::abs(number) < 1e15 && number == std::trunc(number))) {
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, static_cast<int64_t>(number)).ptr;
    return out.Append(std::string_view(digits, static_cast<std::size_t>(end - digits)));
  }
  out.AppendWith([number](std::string& text) { AppendNumberTextUtf8(number, text); });
}

// The cells row by row, read through at_offset, so that a cross-layout Array is shown
// from its m elements without building its m * m cells. A one-dimensional Array is one row.
template <class Out>
void WriteGrid(const ArrayValue& array, char column_separator, char row_separator, Out& out) {
  const bool one_row = array.dimensions() == 1;
  const std::size_t rows = one_row ? 1 : array.extent(1);
  const std::size_t columns = one_row ? array.extent(1) : array.extent(2);
  for (std::size_t r = 0; r < rows; ++r) {
    if (r > 0) out.Append(row_separator);
    for (std::size_t c = 0; c < columns; ++c) {
      if (c > 0) out.Append(column_separator);
      WriteCell(one_row ? array.at_offset(c, 0) : array.at_offset(r, c), out);
    }
  }
}

template <class Out>
void WriteCell(const WorksheetValue& value, Out& out) {
  switch (value.kind()) {
    case ValueKind::kEmpty:
    case ValueKind::kMissing: return;
    case ValueKind::kText: return out.AppendUtf16(value.text());
    case ValueKind::kNumber: return WriteNumber(value.number(), value.number_type(), out);
    case ValueKind::kBoolean: return out.Append(value.boolean() ? "TRUE" : "FALSE");
    case ValueKind::kError: {
      const auto name = ErrorName(value.error_number());
      return out.Append(name ? std::string(*name) : "Error " + std::to_string(value.error_number()));
    }
    case ValueKind::kRange: {
      const RangeValue& range = value.range();
      // A one-cell range is shown from its cell, without a copy of the cell's text.
      if (range.rows() == 1 && range.columns() == 1) return WriteCell(range.cell(0, 0), out);
      return WriteCell(range.Value(), out);
    }
    case ValueKind::kArray:
      out.Append('{');
      WriteGrid(value.array(), ',', ';', out);
      return out.Append('}');
  }
}

}  // namespace

void WriteCellDisplay(const WorksheetValue& value, OutputBuffer& out) {
  const WorksheetValue shown = value.is_range() ? value.range().Value() : value;
  if (!shown.is_array()) {
    WriteCell(shown, out);
    out.Append('\n');
    return;
  }
  WriteGrid(shown.array(), '\t', '\n', out);
  out.Append('\n');
}

void WriteOneCell(const WorksheetValue& value, OutputBuffer& out) { WriteCell(value, out); }
void WriteOneCell(const WorksheetValue& value, CsvFieldWriter& out) { WriteCell(value, out); }

std::string CellDisplay(const WorksheetValue& value) {
  OutputBuffer out;
  WriteCellDisplay(value, out);
  return out.Take();
}

}  // namespace lorvane

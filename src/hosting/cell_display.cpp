#include "hosting/cell_display.h"

#include "component/values/conversions.h"
#include "component/values/utf.h"
#include "hosting/error_names.h"

namespace lorvane {

namespace {

void WriteCell(const WorksheetValue& value, OutputBuffer& out);

// The cells row by row, read through at_offset, so that a cross-layout Array is shown
// from its m elements without building its m * m cells. A one-dimensional Array is one row.
void WriteGrid(const ArrayValue& array, char column_separator, char row_separator, OutputBuffer& out) {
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

void WriteCell(const WorksheetValue& value, OutputBuffer& out) {
  switch (value.kind()) {
    case ValueKind::kEmpty:
    case ValueKind::kMissing: return;
    case ValueKind::kText: return out.Append(Utf16ToUtf8(value.text()));
    case ValueKind::kNumber: return out.Append(Utf16ToUtf8(NumberText(value.number(), value.number_type())));
    case ValueKind::kBoolean: return out.Append(value.boolean() ? "TRUE" : "FALSE");
    case ValueKind::kError: {
      const auto name = ErrorName(value.error_number());
      return out.Append(name ? std::string(*name) : "Error " + std::to_string(value.error_number()));
    }
    case ValueKind::kRange: return WriteCell(value.range().Value(), out);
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

std::string CellDisplay(const WorksheetValue& value) {
  OutputBuffer out;
  WriteCellDisplay(value, out);
  return out.Take();
}

}  // namespace lorvane

#include "result_cell.h"

#include "component/column_body.h"
#include "hosting/cell_display.h"
#include "hosting/csv_writer.h"

namespace lorvane::cli {

namespace {

// Into the output buffer (the shown text) or straight into a CSV field.
template <class Out>
void WriteResult(const WorksheetValue& value, const std::string* join, Out& out) {
  // The result is read without a copy unless it is a range (most results are a text).
  if (join == nullptr || !(value.is_array() || value.is_range())) return WriteOneCell(value, out);
  const WorksheetValue shown = value.is_range() ? value.range().Value() : value;
  if (!shown.is_array()) return WriteOneCell(shown, out);
  const ArrayValue& array = shown.array();
  bool first = true;
  auto write = [&](const WorksheetValue& cell) {
    if (!first) out.Append(*join);
    first = false;
    WriteOneCell(cell, out);
  };
  if (array.is_cross_list()) {
    for (const WorksheetValue& cell : array.list_elements()) write(cell);
    return;
  }
  const bool one_row = array.dimensions() == 1;
  const std::size_t rows = one_row ? 1 : array.extent(1);
  const std::size_t columns = one_row ? array.extent(1) : array.extent(2);
  for (std::size_t r = 0; r < rows; ++r)
    for (std::size_t c = 0; c < columns; ++c) write(one_row ? array.at_offset(c, 0) : array.at_offset(r, c));
}

}  // namespace

void WriteResultCell(const WorksheetValue& value, const std::string* join, OutputBuffer& out) {
  WriteResult(value, join, out);
}

void AppendResultField(const WorksheetValue& value, const std::string* join, char separator, std::string& out) {
  if (const std::u16string* text = TextInPlace(value)) return AppendTextField(out, *text, separator);
  // Any other value is shown piece by piece straight into the row, and quoted there once
  // when a piece needs it.
  CsvFieldWriter field(out, separator);
  WriteResult(value, join, field);
  field.Finish();
}

}  // namespace lorvane::cli

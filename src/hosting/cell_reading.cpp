#include "hosting/cell_reading.h"

#include <atomic>

#include "component/values/conversions.h"
#include "component/values/utf.h"
#include "hosting/ascii_units.h"

namespace lorvane {

namespace {

// ParseNumberText's own first test (spaces, a sign, then a digit), made before the text is
// decoded, so that the common non-number cell costs no failed parse.
bool MayBeNumber(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
  return i < field.size() && field[i] >= '0' && field[i] <= '9';
}

// Decodes a field into `text`. Most fields are ASCII, which widens in one pass without a
// branch per byte (ascii_units.h): for a field of a few bytes, about half the general
// decoder's time.
void Decode(std::string_view field_utf8, std::u16string& text) {
  text.resize(field_utf8.size());
  if (!WidenAscii(field_utf8.data(), field_utf8.size(), text.data())) Utf8ToUtf16(field_utf8, text);
}

// ReadCell's value written into `cell`, with `decoded` as the buffer of the decoding.
void ReadCellInto(std::string_view field_utf8, bool keep_text, std::u16string& decoded, WorksheetValue& cell) {
  if (keep_text || !MayBeNumber(field_utf8)) {
    if (!keep_text && field_utf8.empty()) return void(cell = WorksheetValue::Empty());
    return Decode(field_utf8, cell.TextToRefill());  // a text for sure: decoded in place
  }
  Decode(field_utf8, decoded);
  const Outcome<double> number = ParseNumberText(decoded);
  if (number.ok()) return cell.AssignNumber(*number);
  cell.AssignText(decoded);  // into the storage of the cell's last text, when it has one
}

}  // namespace

bool ShowsAsWritten(std::string_view ascii_field, bool keep_text) { return keep_text || !MayBeNumber(ascii_field); }

WorksheetValue ReadCell(std::string_view field_utf8, bool keep_text) {
  std::u16string decoded;
  WorksheetValue cell;
  ReadCellInto(field_utf8, keep_text, decoded, cell);
  return cell;
}

WorksheetValue& CellSlot::Refill() {
  // The range made here, which nobody else has held since the last row: its cell, found
  // then, is written over (the fence orders this thread's writes after the last other
  // owner's release, as UnsharedSingleCell does).
  if (cell_ != nullptr && range_.range_ptr().use_count() == 1) {
    std::atomic_thread_fence(std::memory_order_acquire);
    return *cell_;
  }
  // The first row, or a range that a value still holds: a new range of its own.
  range_ = WorksheetValue::Range(RangeValue::SingleCell(WorksheetValue::Empty()));
  cell_ = RangeValue::UnsharedSingleCell(range_.range_ptr());
  return *cell_;
}

const WorksheetValue& CellSlot::Read(std::string_view field_utf8, bool keep_text) {
  ReadCellInto(field_utf8, keep_text, decoded_, Refill());
  return range_;
}

}  // namespace lorvane

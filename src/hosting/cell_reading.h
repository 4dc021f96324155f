// The value of an input cell, as a worksheet holds a typed-in entry: an empty field is an
// Empty cell, a text that reads as a number in the user's locale (ParseNumberText: spaces,
// a sign, digits with group separators, the decimal separator, an exponent) is a Number,
// anything else is Text. With keep_text, every field is Text, the empty one included.
#pragma once

#include <string>
#include <string_view>

#include "component/values/worksheet_value.h"

namespace lorvane {

WorksheetValue ReadCell(std::string_view field_utf8, bool keep_text);

// Whether the cell of an ASCII field shows as the field's own bytes, so that a formula
// that only passes the cell on can write them: a text that is no number, or an empty
// field. False leaves the question open (the field is then read and shown the general way).
bool ShowsAsWritten(std::string_view ascii_field, bool keep_text);

// One input column's cell, passed to formulas row after row as a one-cell Range (as a
// worksheet passes a cell). The value is ReadCell's; while nothing else holds the range,
// the next row's cell is written into it in place, a text into the storage of the last
// one, so that a row costs no allocation.
class CellSlot {
 public:
  // This row's cell as a one-cell Range, valid until the next Read.
  const WorksheetValue& Read(std::string_view field_utf8, bool keep_text);
  const WorksheetValue& value() const { return range_; }
  // The cell of this row's one-cell Range, for a host whose cells are no fields (Python's)
  // to write in place; valid until the next Read or Refill.
  WorksheetValue& Refill();

 private:
  WorksheetValue range_;
  WorksheetValue* cell_ = nullptr;  // the cell of `range_`, once made
  std::u16string decoded_;
};

}  // namespace lorvane

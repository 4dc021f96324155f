// The value of an input cell, as a worksheet holds a typed-in entry: an empty field is an
// Empty cell, a text that reads as a number in the user's locale (ParseNumberText: spaces,
// a sign, digits with group separators, the decimal separator, an exponent) is a Number,
// anything else is Text. With keep_text, every field is Text, the empty one included.
#pragma once

#include <string_view>

#include "component/values/worksheet_value.h"

namespace lorvane {

WorksheetValue ReadCell(std::string_view field_utf8, bool keep_text);

}  // namespace lorvane
